/*
 * Runs the cash operations through the repository and keeps the stored session id in step with the
 * replies. Opening and restoring may write the record, closing and restoring may remove it, and
 * statusMe() and previewMe() leave it alone.
 */
#include "features/cash/domain/cash_use_case.h"

#include "core/platform/preferences.h"

#include <utility>

namespace zantiro {

CashUseCase::CashUseCase(std::shared_ptr<CashRepository> repository, Preferences& preferences)
    : m_repository(std::move(repository))
    , m_preferences(preferences)
{
}

QCoro::Task<CashPreviewResponse> CashUseCase::openMe(CashOpenRequest request, IdempotencyKey key)
{
    QCoro::Task<CashPreviewResponse> pending = m_repository->open(std::move(request), std::move(key));
    // This object must outlive the wait, since the next step reaches the preferences through it.
    CashPreviewResponse reply = co_await pending;
    saveSessionIdMe(reply.sessionId);
    co_return reply;
}

QCoro::Task<CashStatusResponse> CashUseCase::statusMe() { return m_repository->status(); }

QCoro::Task<CashStatusResponse> CashUseCase::restoreFromServerIfAnyMe()
{
    QCoro::Task<CashStatusResponse> pending = statusMe();
    // A failure leaves here as an exception before either branch, so a lost connection does not
    // remove the record.
    CashStatusResponse status = co_await pending;
    // An open status with session 12 but no register id still removes the record.
    if (status.open && status.sessionId && status.cashRegisterId)
        saveSessionIdMe(*status.sessionId);
    else
        clearSessionIdMe();
    co_return status;
}

QCoro::Task<CashPreviewResponse> CashUseCase::previewMe() { return m_repository->preview(); }

QCoro::Task<CashCloseResponse> CashUseCase::closeMe(CashCloseRequest request, IdempotencyKey key)
{
    QCoro::Task<CashCloseResponse> pending = m_repository->close(std::move(request), std::move(key));
    CashCloseResponse reply = co_await pending;
    clearSessionIdMe();
    co_return reply;
}

void CashUseCase::saveSessionIdMe(qint64 sessionId) { m_preferences.setInt(kSessionKey, sessionId); }

void CashUseCase::clearSessionIdMe() { m_preferences.remove(kSessionKey); }

} // namespace zantiro
