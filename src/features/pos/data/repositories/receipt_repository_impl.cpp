/*
 * Passes the receipt calls on to the remote data source. No method here is a coroutine: each
 * returns the data source's own task unchanged, so results and failures reach the caller directly.
 */
#include "features/pos/data/repositories/receipt_repository_impl.h"

#include "features/pos/data/datasources/receipt_print_remote_datasource.h"

namespace zantiro {

// The pointer is used later without a null test, so it must not be null.
ReceiptRepositoryImpl::ReceiptRepositoryImpl(std::shared_ptr<ReceiptPrintRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<TicketConfig> ReceiptRepositoryImpl::fetchConfig(qint64 companyId, std::optional<qint64> storeId)
{
    return m_datasource->fetchConfig(companyId, storeId);
}

QCoro::Task<TicketConfig> ReceiptRepositoryImpl::updateConfig(
    qint64 companyId, TicketConfig config, std::optional<qint64> storeId)
{
    return m_datasource->updateConfig(companyId, std::move(config), storeId);
}

QCoro::Task<> ReceiptRepositoryImpl::snapshotSale(
    qint64 companyId, qint64 saleId, std::optional<qint64> storeId)
{
    return m_datasource->snapshotSale(companyId, saleId, storeId);
}

} // namespace zantiro
