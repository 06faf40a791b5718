/*
 * Loads the filtered first page of debts, pays single debts and checks the server's records after
 * an uncertain payment. payDebt and holdsPayment both end in loadPage, which turns its own
 * failures into state, so a failed reload cannot pass for a failed payment. The two free functions
 * at the end decide whether a history entry matches an attempt, and the customer payment
 * controller shares the time test.
 */
#include "features/debts/controllers/debt_controller.h"

#include "core/state/provider_container.h"
#include "features/debts/public/debt_use_case.h"
#include "features/debts/public/providers.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

namespace zantiro {

DebtController::DebtController(ProviderContainer& container, std::shared_ptr<DebtUseCase> useCase)
    : m_container(container)
    , m_useCase(std::move(useCase))
{
}

QCoro::Task<DebtController::Page> DebtController::fetchPage(int page, int size)
{
    // Both filters are read before the task is made, so a filter changed while the page is under
    // way does not affect it.
    const std::optional<qint64> customerId = m_container.read(debtFilterCustomerIdProvider);
    const QList<DebtStatus> statuses = m_container.read(debtFilterStatusesProvider);
    return m_useCase->getDebts(customerId, page, size, statuses);
}

QCoro::Task<> DebtController::loadPage()
{
    const std::uint64_t load = ++m_loads;
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    std::exception_ptr error;
    try {
        QCoro::Task<Page> pending = fetchPage(0, kPageSize);
        Page received = co_await pending;
        // The guard comes first because m_loads belongs to the controller and may be gone after
        // the await. With loads 1 and 2 overlapping, m_loads is 2, so the answer to load 1 is
        // dropped whenever it arrives.
        if (self && load == m_loads)
            setState(State::data(std::move(received)));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (self && load == m_loads)
        setState(State::failure(error));
}

QCoro::Task<Debt> DebtController::payDebt(qint64 debtId, DebtPaymentRequest request)
{
    const std::shared_ptr<DebtUseCase> useCase = m_useCase;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<Debt> paying = useCase->payDebt(debtId, std::move(request));
    const Debt debt = co_await paying;
    // The payment is done by now, so a vanished controller only skips the reload and the caller
    // still gets the debt.
    if (self) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
    co_return debt;
}

QCoro::Task<bool> DebtController::holdsPayment(qint64 debtId, DebtPaymentRequest request, QDateTime sentAt)
{
    const std::shared_ptr<DebtUseCase> useCase = m_useCase;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<QList<DebtPaymentHistory>> reading = useCase->getDebtPaymentsHistory(debtId);
    const QList<DebtPaymentHistory> history = co_await reading;
    const bool held = std::any_of(history.cbegin(), history.cend(),
        [&](const DebtPaymentHistory& paid) { return recordedAs(paid, request, sentAt); });
    if (held && self) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
    co_return held;
}

QCoro::Task<std::optional<double>> DebtController::remainingOf(Debt debt)
{
    // Enough for a customer's debts.
    constexpr int kDebtsRead = 200;
    const std::shared_ptr<DebtUseCase> useCase = m_useCase;
    // An id of zero or less means no customer, and the debt is then looked for in a listing asked
    // without one.
    const std::optional<qint64> customer
        = debt.customerId > 0 ? std::optional<qint64>(debt.customerId) : std::nullopt;
    try {
        QCoro::Task<PaginatedResponse<Debt>> reading = useCase->getDebts(customer, 0, kDebtsRead, {});
        const PaginatedResponse<Debt> debts = co_await reading;
        for (const Debt& listed : debts.content) {
            if (listed.id == debt.id)
                co_return listed.remainingAmount;
        }
    } catch (const std::exception&) {
        // Unread: the server judges the next payment against what it holds.
    }
    co_return std::nullopt;
}

bool recordedSince(const DebtPaymentHistory& paid, const QDateTime& sentAt)
{
    // The clocks of the server and of this computer may differ a little.
    constexpr qint64 kClockSlackSeconds = 300;
    // secsTo is positive when the entry is older than the attempt. For an attempt at 10:05:00, an
    // entry of 10:00:00 gives 300 and is accepted, one of 09:59:59 gives 301 and is not. Later
    // entries give a negative number and pass; an entry without a time never does.
    return paid.createdAt && paid.createdAt->secsTo(sentAt) <= kClockSlackSeconds;
}

bool recordedAs(const DebtPaymentHistory& paid, const DebtPaymentRequest& request, const QDateTime& sentAt)
{
    // Two missing sums match, but a missing one does not match a zero. Present ones are compared
    // as amount text, so differences that the text does not show are ignored.
    const auto same = [](std::optional<double> a, std::optional<double> b) {
        return a.has_value() == b.has_value() && (!a || debtAmountText(*a) == debtAmountText(*b));
    };
    return debtAmountText(paid.amount) == request.amount && paid.paymentType == request.paymentType
        && same(paid.givenAmount, request.givenAmount) && same(paid.renderedAmount, request.renderedAmount)
        && recordedSince(paid, sentAt);
}

} // namespace zantiro
