/*
 * Fetches the ledger model through the datasource and hands back its domain form, letting failures
 * pass through untouched.
 */
#include "features/purchase/supplier_ledger/data/supplier_ledger_repository_impl.h"

#include "features/purchase/supplier_ledger/data/supplier_ledger_remote_datasource.h"

#include <utility>

namespace zantiro {

SupplierLedgerRepositoryImpl::SupplierLedgerRepositoryImpl(
    std::shared_ptr<SupplierLedgerRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<SupplierLedger> SupplierLedgerRepositoryImpl::getSupplierLedger(
    qint64 supplierId, std::optional<SupplierLedgerFilterRequest> filter)
{
    // A copy owned by the coroutine: the datasource stays alive until the answer arrives, even if
    // this repository is destroyed meanwhile.
    const std::shared_ptr<SupplierLedgerRemoteDatasource> datasource = m_datasource;
    QCoro::Task<SupplierLedgerModel> pending = datasource->getSupplierLedger(supplierId, std::move(filter));
    const SupplierLedgerModel model = co_await pending;
    co_return model.toEntity();
}

} // namespace zantiro
