#include "features/cash/public/cash_controller.h"

#include "core/network/failure_words.h"

#include "common/money/receipt_math.h"
#include "core/network/api_error.h"
#include "core/network/write_once.h"
#include "core/util/json_holds.h"
#include "features/cash/domain/cash_use_case.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

namespace zantiro {

namespace {

const QLatin1StringView kAlreadyOpen("CASH_SESSION_ALREADY_OPEN");
const QLatin1StringView kNotOpen("CASH_SESSION_NOT_OPEN");

// The session the server holds open for this device, when it is the one the opening asked for:
// opened by this cashier with the float sent (the server gives no notes back). Another one, or
// none, is none.
QCoro::Task<std::optional<CashPreviewResponse>> openedSession(
    std::shared_ptr<CashUseCase> useCase, CashOpenRequest request)
{
    QCoro::Task<CashStatusResponse> reading = useCase->statusMe();
    const CashStatusResponse status = co_await reading;
    if (!status.open || !status.sessionId || !status.cashRegisterId)
        co_return std::nullopt;
    QCoro::Task<CashPreviewResponse> previewing = useCase->previewMe();
    const CashPreviewResponse preview = co_await previewing;
    const CashOpenRequest held { request.cashRegisterId, status.openedByUserId.value_or(0),
        preview.openingCashAmount, request.notes };
    if (preview.sessionId != *status.sessionId || !jsonSame(held.toJson(), request.toJson()))
        co_return std::nullopt;
    useCase->saveSessionIdMe(preview.sessionId);
    co_return preview;
}

// "déjà ouverte" may be another cashier's session, or one opened with another float: the session
// read back says whose it is. A register switched off is a plain refusal, not an opening done.
std::optional<WriteFailure> openingRefusal(const ApiError& error)
{
    if (error.code() == kAlreadyOpen)
        return WriteFailure::alreadyDone;
    if (error.code() == QLatin1StringView("CASH_REGISTER_INACTIVE"))
        return WriteFailure::refused;
    return std::nullopt;
}

// No session open any more: a close done, the earlier attempt's only when it is retried.
std::optional<WriteFailure> closingRefusal(const ApiError& error)
{
    if (error.code() == kNotOpen)
        return WriteFailure::alreadyDone;
    return std::nullopt;
}

// The refusal of an opening whose session is not the one asked, in words that say what to do.
std::exception_ptr notTheCashiersSession(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        if (error.code() != kAlreadyOpen)
            return failure;
        return std::make_exception_ptr(ApiError(error.type(), error.title(), error.status(),
            QStringLiteral("Une session de caisse est déjà ouverte sur ce poste, par un autre caissier ou "
                           "avec un autre fond de caisse. Reprenez-la depuis la caisse, ou faites-la "
                           "clôturer avant d'ouvrir la vôtre."),
            error.code(), error.path()));
    } catch (...) {
        return failure;
    }
}

double sum(const AmountsByType& amounts)
{
    double total = 0;
    for (double amount : amounts)
        total += amount;
    return ReceiptMath::r3(total);
}

// The closing's answer when the answer itself was lost but the session is closed: the expected
// figures are the preview's, each difference the counted amount less the expected one.
CashCloseResponse closedFrom(
    qint64 sessionId, const CashPreviewResponse& preview, const AmountsByType& counted)
{
    CashCloseResponse closed;
    closed.sessionId = sessionId;
    closed.cashRegisterId = preview.cashRegisterId;
    closed.expectedByType = preview.expectedByType;
    closed.countedByType = counted;
    AmountsByType every = preview.expectedByType;
    every.insert(counted);
    for (auto it = every.cbegin(); it != every.cend(); ++it)
        closed.differenceByType.insert(
            it.key(), ReceiptMath::r3(counted.value(it.key()) - preview.expectedByType.value(it.key())));
    closed.expectedTotal = preview.expectedTotal;
    closed.countedTotal = sum(counted);
    closed.differenceTotal = ReceiptMath::r3(closed.countedTotal - preview.expectedTotal);
    closed.openingCashAmount = preview.openingCashAmount;
    closed.salesInTotal = preview.salesInTotal;
    closed.creditOutTotal = preview.creditOutTotal;
    closed.creditInTotal = preview.creditInTotal;
    closed.refundOutTotal = preview.refundOutTotal;
    closed.netExpectedTotal = preview.netExpectedTotal;
    return closed;
}

QCoro::Task<std::optional<CashCloseResponse>> closedSession(std::shared_ptr<CashUseCase> useCase,
    qint64 sessionId, std::optional<CashPreviewResponse> preview, AmountsByType counted)
{
    QCoro::Task<CashStatusResponse> reading = useCase->statusMe();
    const CashStatusResponse status = co_await reading;
    if (!preview || (status.open && status.sessionId == sessionId))
        co_return std::nullopt;
    useCase->clearSessionIdMe();
    co_return closedFrom(sessionId, *preview, counted);
}

} // namespace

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

QString CashController::failureText(const std::exception_ptr& error) { return failureWords(error); }

QCoro::Task<> CashController::restore()
{
    QPointer<StateNotifierBase> self = this;
    setState(state().copyWith());
    try {
        QCoro::Task<CashStatusResponse> pending = m_useCase->restoreFromServerIfAnyMe();
        const CashStatusResponse status = co_await pending;
        if (!self)
            co_return;
        if (status.open && status.sessionId && status.cashRegisterId) {
            // A session is open on this device: an opening left unknown is settled by it, and a
            // close left unknown was another session's.
            m_opening.renew();
            if (m_closingSession != status.sessionId)
                m_closing.renew();
            setState(CashState { status.cashRegisterId, status.sessionId, std::nullopt, std::nullopt });
        } else {
            m_closing.renew(); // no session to close any more
            setState(CashState());
        }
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
    const std::shared_ptr<CashUseCase> useCase = m_useCase;
    const CashOpenRequest request { 0, m_userId, openingCashAmount, std::move(notes) };
    QCoro::Task<WriteResult<CashPreviewResponse>> writing = writeOnce(
        m_opening,
        [useCase, request](IdempotencyKey key) { return useCase->openMe(request, std::move(key)); },
        [useCase, request]() { return openedSession(useCase, request); },
        WriteRules { ReadAfterDone::always, openingRefusal });
    const WriteResult<CashPreviewResponse> result = co_await writing;
    // The session read back is the one asked (this cashier, this float), or the opening sent first
    // settled in place of a changed one (its float is in the answer): the cashier works in it.
    if (result.isSaved() || result.earlierIsSaved()
        || (result.status == WriteStatus::alreadyDone && result.record)) {
        const CashPreviewResponse& reply = *result.record;
        m_closing.renew();
        if (self)
            setState(CashState { reply.cashRegisterId, reply.sessionId, std::nullopt, std::nullopt });
        co_return reply;
    }
    const std::exception_ptr failure
        = result.status == WriteStatus::alreadyDone ? notTheCashiersSession(result.failure) : result.failure;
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
    const qint64 sessionId = *state().sessionId;
    // A close left unknown was of another session: this one is another intent.
    if (m_closingSession != sessionId)
        m_closing.renew();
    m_closingSession = sessionId;
    const std::optional<CashPreviewResponse> preview = state().preview;
    setState(state().copyWith());
    const std::shared_ptr<CashUseCase> useCase = m_useCase;
    const CashCloseRequest request { m_userId, countedByType, std::move(notes) };
    QCoro::Task<WriteResult<CashCloseResponse>> writing = writeOnce(
        m_closing,
        [useCase, request](IdempotencyKey key) { return useCase->closeMe(request, std::move(key)); },
        [useCase, sessionId, preview, countedByType]() {
            return closedSession(useCase, sessionId, preview, countedByType);
        },
        WriteRules { ReadAfterDone::whenRetried, closingRefusal });
    const WriteResult<CashCloseResponse> result = co_await writing;
    // A close has no update: the one sent first, settled in place of a changed count, is what the
    // server recorded, and its answer says which count that is.
    if (result.isSaved() || result.earlierIsSaved()
        || (result.status == WriteStatus::alreadyDone && result.record)) {
        if (self)
            setState(CashState());
        co_return *result.record;
    }
    if (self)
        setState(state().copyWith(failureText(result.failure)));
    std::rethrow_exception(result.failure);
}

} // namespace zantiro
