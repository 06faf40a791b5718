#pragma once

#include "features/real_estate/domain/real_estate_sale.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class RealEstateRepository;

// What the contract pages read back when a write's answer was lost, to tell whether the server
// did it.

// The stored contract is the one sent and nothing more: everything the request writes (buyer,
// project, day, terms, units and their prices, agent, notes); what the server adds (number,
// totals, status) is not in the request.
bool holdsSentContract(const RealEstateClientContract& stored, const RealEstateClientContract& sent);

// The newest contract of the sent one's project that holds it; none when none does.
QCoro::Task<std::optional<RealEstateClientContract>> findSentContract(
    std::shared_ptr<RealEstateRepository> repository, RealEstateClientContract sent);

// The draft, read by its id, when it holds the terms sent; none when it does not.
QCoro::Task<std::optional<RealEstateClientContract>> draftHoldsSent(
    std::shared_ptr<RealEstateRepository> repository, qint64 contractId, RealEstateClientContract sent);

// The contract as the server holds it when its status is no longer `from` (a signature or a
// cancellation went through); none while it still is.
QCoro::Task<std::optional<RealEstateClientContract>> contractMovedOn(
    std::shared_ptr<RealEstateRepository> repository, qint64 contractId, QString from);

// A payment of `amount` on the instalment went through: its paid amount, read again, reached what
// it was before plus the amount (to the millime).
QCoro::Task<std::optional<RealEstatePaymentSchedule>> findRecordedPayment(
    std::shared_ptr<RealEstateRepository> repository, RealEstatePaymentSchedule before, double amount);

} // namespace zantiro
