#include "features/real_estate/presentation/contracts/contract_read_backs.h"

#include "features/real_estate/public/real_estate_repository.h"

#include <QList>

#include <cmath>
#include <utility>

namespace zantiro {

namespace {

bool sameMillimes(double a, double b) { return std::llround(a * 1000) == std::llround(b * 1000); }

QString trimmedText(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

bool sameRate(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return sameMillimes(*a, *b);
}

} // namespace

bool holdsSentContract(const RealEstateClientContract& stored, const RealEstateClientContract& sent)
{
    if (stored.clientId != sent.clientId || stored.projectId != sent.projectId
        || stored.contractDate.date() != sent.contractDate.date() || stored.paymentMode != sent.paymentMode
        || stored.paymentFrequency != sent.paymentFrequency || stored.currency != sent.currency
        || !sameMillimes(stored.discountAmount, sent.discountAmount)
        || !sameMillimes(stored.downPayment, sent.downPayment) || !sameRate(stored.vatRate, sent.vatRate)
        || trimmedText(stored.salesAgent) != trimmedText(sent.salesAgent)
        || trimmedText(stored.notes) != trimmedText(sent.notes) || stored.units.size() != sent.units.size())
        return false;
    for (qsizetype i = 0; i < sent.units.size(); ++i)
        if (stored.units.at(i).unitId != sent.units.at(i).unitId
            || !sameMillimes(stored.units.at(i).agreedPrice, sent.units.at(i).agreedPrice))
            return false;
    return true;
}

QCoro::Task<std::optional<RealEstateClientContract>> findSentContract(
    std::shared_ptr<RealEstateRepository> repository, RealEstateClientContract sent)
{
    QCoro::Task<QList<RealEstateClientContract>> reading = repository->getContractsByProject(sent.projectId);
    const QList<RealEstateClientContract> stored = co_await reading;
    std::optional<RealEstateClientContract> newest;
    for (const RealEstateClientContract& contract : stored)
        if (holdsSentContract(contract, sent)
            && (!newest || contract.id.value_or(0) > newest->id.value_or(0)))
            newest = contract;
    co_return newest;
}

QCoro::Task<std::optional<RealEstateClientContract>> contractMovedOn(
    std::shared_ptr<RealEstateRepository> repository, qint64 contractId, QString from)
{
    QCoro::Task<RealEstateClientContract> reading = repository->getContractById(contractId);
    RealEstateClientContract contract = co_await reading;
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
