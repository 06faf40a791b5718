/*
 * Reads contracts and instalments back from the repository and compares them with what was sent,
 * so that a write without an answer can be told apart as done or not. The coroutines share no
 * state and take their arguments by value, which keeps the data and the repository alive across
 * the wait. Each gives the stored record as proof, or none; a read that throws passes its
 * exception to the caller instead of answering none.
 */
#include "features/real_estate/presentation/contracts/contract_read_backs.h"

#include "core/util/json_holds.h"
#include "features/real_estate/data/real_estate_sale_models.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QList>

#include <cmath>
#include <utility>

namespace zantiro {

bool holdsSentContract(const RealEstateClientContract& stored, const RealEstateClientContract& sent)
{
    // Both written by the request's own writer: the number, totals and status are not in it.
    return jsonSame(RealEstateClientContractModel::toJson(stored),
        RealEstateClientContractModel::toJson(sent), { QStringLiteral("id") });
}

QCoro::Task<std::optional<RealEstateClientContract>> findSentContract(
    std::shared_ptr<RealEstateRepository> repository, RealEstateClientContract sent)
{
    QCoro::Task<QList<RealEstateClientContract>> reading = repository->getContractsByProject(sent.projectId);
    const QList<RealEstateClientContract> stored = co_await reading;
    std::optional<RealEstateClientContract> newest;
    // Identical contracts can exist in one project; if 12 and 15 both match, 15 is kept. A
    // contract without an id counts as 0 and gives way to a numbered one.
    for (const RealEstateClientContract& contract : stored)
        if (holdsSentContract(contract, sent)
            && (!newest || contract.id.value_or(0) > newest->id.value_or(0)))
            newest = contract;
    co_return newest;
}

QCoro::Task<std::optional<RealEstateClientContract>> draftHoldsSent(
    std::shared_ptr<RealEstateRepository> repository, qint64 contractId, RealEstateClientContract sent)
{
    QCoro::Task<RealEstateClientContract> reading = repository->getContractById(contractId);
    RealEstateClientContract stored = co_await reading;
    if (!holdsSentContract(stored, sent))
        co_return std::nullopt;
    co_return stored;
}

QCoro::Task<std::optional<RealEstateClientContract>> contractMovedOn(
    std::shared_ptr<RealEstateRepository> repository, qint64 contractId, QString from)
{
    QCoro::Task<RealEstateClientContract> reading = repository->getContractById(contractId);
    RealEstateClientContract contract = co_await reading;
    // Any other status counts as moved on, so the caller must look at the returned status to know
    // which change happened.
    if (contract.status == from)
        co_return std::nullopt;
    co_return contract;
}

QCoro::Task<std::optional<RealEstatePaymentSchedule>> findRecordedPayment(
    std::shared_ptr<RealEstateRepository> repository, RealEstatePaymentSchedule before, double amount)
{
    QCoro::Task<QList<RealEstatePaymentSchedule>> reading
        = repository->getScheduleByContract(before.contractId);
    const QList<RealEstatePaymentSchedule> schedule = co_await reading;
    for (const RealEstatePaymentSchedule& installment : schedule)
        if (installment.id == before.id)
            if (std::llround(installment.paidAmount * 1000)
                >= std::llround((before.paidAmount + amount) * 1000))
                co_return installment;
    co_return std::nullopt;
}

} // namespace zantiro
