/*
 * Forwards the ticket settings and sale snapshot requests to the receipt repository and returns
 * its tasks as they are. No checks or defaults are added here, so an absent store is passed on as
 * absent and failures reach the caller unchanged.
 */
#include "features/pos/domain/usecases/receipt_use_case.h"

#include "features/pos/domain/repositories/receipt_repository.h"

namespace zantiro {

ReceiptUseCase::ReceiptUseCase(std::shared_ptr<ReceiptRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<TicketConfig> ReceiptUseCase::fetchConfig(qint64 companyId, std::optional<qint64> storeId)
{
    return m_repository->fetchConfig(companyId, storeId);
}

QCoro::Task<TicketConfig> ReceiptUseCase::updateConfig(
    qint64 companyId, TicketConfig config, std::optional<qint64> storeId)
{
    return m_repository->updateConfig(companyId, std::move(config), storeId);
}

QCoro::Task<> ReceiptUseCase::snapshotSale(qint64 companyId, qint64 saleId, std::optional<qint64> storeId)
{
    return m_repository->snapshotSale(companyId, saleId, storeId);
}

} // namespace zantiro
