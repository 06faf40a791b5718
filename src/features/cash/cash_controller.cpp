#include "features/cash/public/cash_controller.h"

#include "core/network/api_error.h"
#include "features/cash/domain/cash_use_case.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

namespace zantiro {

CashState CashState::copyWith(
    std::optional<QString> nextError, std::optional<CashPreviewResponse> nextPreview) const
{
    return CashState { cashRegisterId, sessionId, nextPreview ? std::move(nextPreview) : preview,
        std::move(nextError) };
}

CashController::CashController(std::shared_ptr<CashUseCase> useCase, qint64 userId)
    : StateNotifier<CashState>(CashState())
    , m_useCase(std::move(useCase))
    , m_userId(userId)
{
}

QString CashController::failureText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        // Shown to the cashier as it stands: the server's French detail, never the error's dump.
        return e.toUserMessage();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

QCoro::Task<> CashController::restore()
{
    QPointer<StateNotifierBase> self = this;
    setState(state().copyWith());
    try {
        QCoro::Task<CashStatusResponse> pending = m_useCase->restoreFromServerIfAnyMe();
        const CashStatusResponse status = co_await pending;
        if (!self)
            co_return;
        if (status.open && status.sessionId && status.cashRegisterId)
            setState(CashState { status.cashRegisterId, status.sessionId, std::nullopt, std::nullopt });
        else
            setState(CashState());
    } catch (const std::exception&) {
        if (self) {
            CashState failed;
            failed.error = failureText(std::current_exception());
            setState(failed);
        }
    }
}

QCoro::Task<CashPreviewResponse> CashController::open(double openingCashAmount, std::optional<QString> notes)
{
    QPointer<StateNotifierBase> self = this;
    setState(state().copyWith());
    std::exception_ptr failure;
    try {
        QCoro::Task<CashPreviewResponse> pending
            = m_useCase->openMe(CashOpenRequest { 0, m_userId, openingCashAmount, std::move(notes) });
        CashPreviewResponse reply = co_await pending;
        if (self)
            setState(CashState { reply.cashRegisterId, reply.sessionId, std::nullopt, std::nullopt });
        co_return reply;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (self)
        setState(state().copyWith(failureText(failure)));
    std::rethrow_exception(failure);
}

QCoro::Task<CashPreviewResponse> CashController::preview()
{
    QPointer<StateNotifierBase> self = this;
    setState(state().copyWith());
    std::exception_ptr failure;
    try {
        QCoro::Task<CashPreviewResponse> pending = m_useCase->previewMe();
        CashPreviewResponse reply = co_await pending;
        if (self)
            setState(state().copyWith(std::nullopt, reply));
        co_return reply;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (self)
        setState(state().copyWith(failureText(failure)));
    std::rethrow_exception(failure);
}

QCoro::Task<CashCloseResponse> CashController::close(
    AmountsByType countedByType, std::optional<QString> notes)
{
    if (!state().sessionId)
        throw std::logic_error("Aucune session de caisse ouverte");
    QPointer<StateNotifierBase> self = this;
    setState(state().copyWith());
    std::exception_ptr failure;
    try {
        QCoro::Task<CashCloseResponse> pending
            = m_useCase->closeMe(CashCloseRequest { m_userId, std::move(countedByType), std::move(notes) });
        CashCloseResponse reply = co_await pending;
        if (self)
            setState(CashState());
        co_return reply;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (self)
        setState(state().copyWith(failureText(failure)));
    std::rethrow_exception(failure);
}

} // namespace zantiro
