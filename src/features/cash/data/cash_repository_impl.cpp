/*
 * Hands each repository call to the datasource one for one and returns its task as it is. Nothing
 * is cached, converted or caught here, so a caller gets the datasource's models and failures
 * unchanged.
 */
#include "features/cash/data/cash_repository_impl.h"

#include "features/cash/data/cash_me_remote_datasource.h"

#include <utility>

namespace zantiro {

CashRepositoryImpl::CashRepositoryImpl(std::shared_ptr<CashMeRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<CashPreviewResponse> CashRepositoryImpl::open(CashOpenRequest request, IdempotencyKey key)
{
    // The request and key are moved on, so the datasource's coroutine holds them, not this object.
    return m_datasource->openSession(std::move(request), std::move(key));
}

QCoro::Task<CashStatusResponse> CashRepositoryImpl::status() { return m_datasource->status(); }

QCoro::Task<CashPreviewResponse> CashRepositoryImpl::preview() { return m_datasource->previewSession(); }

QCoro::Task<CashCloseResponse> CashRepositoryImpl::close(CashCloseRequest request, IdempotencyKey key)
{
    return m_datasource->closeSession(std::move(request), std::move(key));
}

} // namespace zantiro
