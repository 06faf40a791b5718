/*
 * Holds the instalments of one contract at a time and records payments on them. loadForContract
 * remembers the contract and publishes its schedule, reload repeats that for the remembered one,
 * and recordPayment writes first, then reloads.
 */
#include "features/real_estate/controllers/real_estate_payment_schedule_controller.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace zantiro {

RealEstatePaymentScheduleController::RealEstatePaymentScheduleController(
    std::shared_ptr<RealEstateRepository> repository)
    : StateNotifier(State::loading())
    , m_repository(std::move(repository))
{
}

QCoro::Task<> RealEstatePaymentScheduleController::loadForContract(qint64 contractId)
{
    // This local copy keeps the repository alive across the co_await even if the holder is
    // destroyed meanwhile.
    const std::shared_ptr<RealEstateRepository> repository = m_repository;
    const LatestAnswer::Ticket ticket = m_loads.take();
    QPointer<StateNotifierBase> self = this;
    m_contractId = contractId;
    setState(State::loading());
    std::optional<QList<RealEstatePaymentSchedule>> instalments;
    std::exception_ptr error;
    try {
        QCoro::Task<QList<RealEstatePaymentSchedule>> pending = repository->getScheduleByContract(contractId);
        instalments = co_await pending;
    } catch (...) {
        error = std::current_exception();
    }
    // If contract 8 is asked for while 5 is still loading, the late answer or failure of 5 is
    // dropped here.
    if (!self || !ticket.isLatest())
        co_return;
    // error is null only when instalments was filled.
    setState(error ? State::failure(error) : State::data(std::move(*instalments)));
}

QCoro::Task<> RealEstatePaymentScheduleController::reload()
{
    if (!m_contractId)
        co_return;
    QCoro::Task<> load = loadForContract(*m_contractId);
    co_await load;
}

QCoro::Task<RealEstatePaymentSchedule> RealEstatePaymentScheduleController::recordPayment(qint64 scheduleId,
    double amount, QDateTime paidDate, std::optional<QString> attachmentReference,
    std::optional<QString> paymentReference, std::optional<QString> paymentBank, IdempotencyKey key)
{
    const std::shared_ptr<RealEstateRepository> repository = m_repository;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<RealEstatePaymentSchedule> pending
        = repository->recordPayment(scheduleId, amount, std::move(paidDate), std::move(attachmentReference),
            std::move(paymentReference), std::move(paymentBank), std::move(key));
    RealEstatePaymentSchedule paid = co_await pending;
    if (self) {
        // reload reads m_contractId now, not when the payment was sent, so it lists the contract
        // last asked for; without one it does nothing.
        QCoro::Task<> again = reload();
        co_await again;
    }
    co_return paid;
}

} // namespace zantiro
