#pragma once

#include "common/widgets/loading_text_cell.h"
#include "core/state/provider_base.h"

namespace zantiro {

class ProviderContainer;

// The "Reste à payer" cell of one supplier: what remains due from its balance, a small progress
// while it loads and "-" when it fails. The balance is kept once loaded, so rows drawn again
// ask nothing.
class SupplierRemainingDueCell : public LoadingTextCell {
    Q_OBJECT

public:
    SupplierRemainingDueCell(ProviderContainer& container, qint64 supplierId, QWidget* parent = nullptr);
    ~SupplierRemainingDueCell() override;

private:
    ProviderSubscription m_balance;
};

} // namespace zantiro
