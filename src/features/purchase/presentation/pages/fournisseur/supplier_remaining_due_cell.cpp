/*
 * Follows one supplier's balance and turns each state it reports into the cell's text or its
 * waiting display.
 */
#include "features/purchase/presentation/pages/fournisseur/supplier_remaining_due_cell.h"

#include "common/money/fixed_decimals.h"
#include "core/state/provider_container.h"
#include "features/purchase/providers/purchases_provider.h"

namespace zantiro {

SupplierRemainingDueCell::SupplierRemainingDueCell(
    ProviderContainer& container, qint64 supplierId, QWidget* parent)
    : LoadingTextCell(
        QStringLiteral("supplier_remaining_due"), QStringLiteral("supplier_remaining_due_text"), parent)
{
    m_balance = container.listen(
        supplierBalanceProvider(supplierId),
        [this](const AsyncValue<SupplierBalance>& state) {
            // Waits only while there is no value yet: a balance loading again keeps the amount
            // already shown.
            if (state.isLoading() && !state.hasValue()) {
                showWaiting();
                return;
            }
            // An error wins over a value kept from before, so an outdated amount is not shown
            // after a failure.
            const SupplierBalance* balance = state.hasError() ? nullptr : state.value();
            showText(balance ? fixedDecimals(balance->remainingDue, 3) + QStringLiteral(" DT")
                             : QStringLiteral("-"));
        },
        true);
}

SupplierRemainingDueCell::~SupplierRemainingDueCell() = default;

} // namespace zantiro
