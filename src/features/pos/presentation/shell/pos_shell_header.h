#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

// The till's title: the logo square, the name, the cash status pill and, by mode, the network,
// cashier and clock or an information menu holding them.
class PosShellHeader : public QWidget {
    Q_OBJECT

public:
    PosShellHeader(const PosLayoutSpec& spec, bool cashOpen, const QString& cashierName,
        const QString& timeText, QWidget* parent = nullptr);

    void setCashOpen(bool open);
    void setCashierName(const QString& name);
    void setTimeText(const QString& text);

    QLabel* statusPill() const { return m_status; }
    // The information menu of the compact and medium modes; null in the expanded mode.
    QToolButton* infoButton() const { return m_info; }

private:
    void refresh();

    PosLayoutSpec m_spec;
    bool m_open;
    QString m_cashier;
    QString m_time;
    QLabel* m_status;
    QLabel* m_cashierLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QToolButton* m_info = nullptr;
};

} // namespace zantiro
