#pragma once

#include "core/async/widget_task.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

// The instalments of one sale contract at a time, in the server's order. Loading until the first
// contract is loaded; overlapping loads are numbered and only the latest one started lands.
class RealEstatePaymentScheduleController final
    : public StateNotifier<AsyncValue<QList<RealEstatePaymentSchedule>>> {
public:
    using State = AsyncValue<QList<RealEstatePaymentSchedule>>;

    explicit RealEstatePaymentScheduleController(std::shared_ptr<RealEstateRepository> repository);

    std::optional<qint64> contractId() const { return m_contractId; }

    // Remembers the contract and reads its instalments; a failure is the error state. Never fails.
    QCoro::Task<> loadForContract(qint64 contractId);
    // The remembered contract again; nothing before the first one.
    QCoro::Task<> reload();
    // One payment on the instalment, then the instalments again; gives back the server's
    // instalment. A refused payment reaches the caller as it is, and nothing is reloaded.
    QCoro::Task<RealEstatePaymentSchedule> recordPayment(qint64 scheduleId, double amount, QDateTime paidDate,
        std::optional<QString> attachmentReference, std::optional<QString> paymentReference,
        std::optional<QString> paymentBank, IdempotencyKey key);
    const std::shared_ptr<RealEstateRepository>& repository() const { return m_repository; }

private:
    const std::shared_ptr<RealEstateRepository> m_repository;
    std::optional<qint64> m_contractId;
    LatestAnswer m_loads;
};

} // namespace zantiro
