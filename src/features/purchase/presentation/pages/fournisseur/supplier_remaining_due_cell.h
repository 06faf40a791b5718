#pragma once

#include "core/state/provider_base.h"

#include <QWidget>

class QLabel;

namespace zantiro {

class CircularProgressIndicator;
class ProviderContainer;

// The "Reste à payer" cell of one supplier: what remains due from its balance, a small progress
// while it loads and "-" when it fails. The balance is kept once loaded, so rows drawn again
// ask nothing.
class SupplierRemainingDueCell : public QWidget {
    Q_OBJECT

public:
    SupplierRemainingDueCell(ProviderContainer& container, qint64 supplierId, QWidget* parent = nullptr);
    ~SupplierRemainingDueCell() override;

    // Empty while loading.
    QString text() const;
    bool isLoading() const;

private:
    CircularProgressIndicator* m_progress = nullptr;
    QLabel* m_label = nullptr;
    ProviderSubscription m_balance;
};

} // namespace zantiro
