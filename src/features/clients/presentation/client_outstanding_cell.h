#pragma once

#include "core/state/provider_base.h"

#include <QWidget>

class QLabel;

namespace zantiro {

class CircularProgressIndicator;
class ProviderContainer;

// The "Crédit restant" cell of one customer: its outstanding credit as the server gives it, a small
// progress while it loads and "-" when it fails. Rows of one id share the request.
class ClientOutstandingCell : public QWidget {
    Q_OBJECT

public:
    ClientOutstandingCell(ProviderContainer& container, qint64 clientId, QWidget* parent = nullptr);
    ~ClientOutstandingCell() override;

    QString text() const;
    bool isLoading() const;

private:
    CircularProgressIndicator* m_progress = nullptr;
    QLabel* m_label = nullptr;
    ProviderSubscription m_status;
};

} // namespace zantiro
