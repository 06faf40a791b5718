#pragma once

#include "core/layout/app_layout_mode.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

namespace zantiro {

// One labelled figure of a record, already formatted by the caller.
struct FinancialRecordValue {
    QString label;
    QString value;
    bool emphasized = false; // a remaining amount above zero
};

// The card of one financial record (a sale, a debt, a payment, a customer's total) in the
// receivables lists: one row from 600 pixels wide, stacked below.
class AdaptiveFinancialRecord : public QFrame {
    Q_OBJECT

public:
    static constexpr int kValueWidth = 104;

    struct Content {
        AppLayoutMode mode = AppLayoutMode::expanded;
        QString key; // prefix, the record's id and the mode's name: the object name
        QString title;
        QString subtitle;
        QList<FinancialRecordValue> values;
        QWidget* status = nullptr; // taken over by the record
        QWidget* trailing = nullptr; // taken over by the record
        std::function<void()> onTap; // none: the card does not react
    };

    explicit AdaptiveFinancialRecord(Content content, QWidget* parent = nullptr);

    AppLayoutMode mode() const { return m_mode; }
    bool isTappable() const { return bool(m_onTap); }
    // Raised when stacked, flat in a row.
    int elevation() const { return m_mode == AppLayoutMode::compact ? 1 : 0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppLayoutMode m_mode;
    std::function<void()> m_onTap;
};

} // namespace zantiro
