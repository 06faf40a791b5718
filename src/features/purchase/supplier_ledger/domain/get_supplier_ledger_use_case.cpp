/*
 * Forwards a ledger request to the repository, adding no rule of its own.
 */
#include "features/purchase/supplier_ledger/domain/get_supplier_ledger_use_case.h"

#include <utility>

namespace zantiro {

GetSupplierLedgerUseCase::GetSupplierLedgerUseCase(std::shared_ptr<SupplierLedgerRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<SupplierLedger> GetSupplierLedgerUseCase::call(
    qint64 supplierId, std::optional<SupplierLedgerFilterRequest> filter)
{
    // Not a coroutine: the repository's task is returned as it is, and this object is not needed
    // once the call returns.
    return m_repository->getSupplierLedger(supplierId, std::move(filter));
}

} // namespace zantiro
