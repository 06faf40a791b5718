#pragma once

#include "core/state/provider_base.h"

#include <QWidget>

class QLabel;
class QStackedLayout;

namespace zantiro {

class ProviderContainer;

// The credit position stored on the server for one customer (not the values being edited): the
// outstanding, the ceiling and what is left with the share in use, or the outstanding alone when
// credit is not allowed.
class ClientCreditStatusBlock : public QWidget {
    Q_OBJECT

public:
    ClientCreditStatusBlock(ProviderContainer& container, qint64 clientId, QWidget* parent = nullptr);
    ~ClientCreditStatusBlock() override;

    // The texts shown, in reading order; empty while loading.
    QStringList texts() const;

private:
    void showFigures(double outstanding, double limit, double available, double usagePercent);
    void showMessage(const QString& text);

    QStackedLayout* m_stack = nullptr;
    QWidget* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_figures = nullptr;
    QList<QLabel*> m_figureTexts;
    ProviderSubscription m_status;
};

} // namespace zantiro
