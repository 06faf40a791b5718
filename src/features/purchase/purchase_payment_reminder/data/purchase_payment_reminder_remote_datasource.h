#pragma once

#include "common/paging/paginated_response.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

#include "core/network/write_intent.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>

#include <optional>

namespace zantiro {

class DioClient;

// The reminders resource under "/api/supplier-payments/reminders". Every POST says its body is
// JSON. Failures reach the caller: the client's ApiError, or the JsonTypeError of a page answer
// without its members.
class PurchasePaymentReminderRemoteDatasource {
public:
    explicit PurchasePaymentReminderRemoteDatasource(DioClient& client);

    // Ordered by due date, earliest first.
    QCoro::Task<PaginatedResponse<PurchasePaymentReminderLine>> search(
        int page, int size, PurchasePaymentReminderFilters filters);
    QCoro::Task<PurchasePaymentReminderSummary> getSummary();
    // Each answers the line as the server updated it; the key goes as its "Idempotency-Key".
    QCoro::Task<PurchasePaymentReminderLine> cancel(qint64 id, IdempotencyKey key);
    QCoro::Task<PurchasePaymentReminderLine> reschedule(qint64 id, QDateTime newDueDate, IdempotencyKey key);
    // A reason blank after trimming is sent as none.
    QCoro::Task<PurchasePaymentReminderLine> markRejected(
        qint64 id, std::optional<QString> reason, IdempotencyKey key);
    QCoro::Task<PurchasePaymentReminderLine> markCleared(
        qint64 id, QDateTime actualPaymentDate, IdempotencyKey key);

    // The given filters only, in their order; none gives {}.
    static QJsonObject searchBody(const PurchasePaymentReminderFilters& filters);

private:
    QCoro::Task<PurchasePaymentReminderLine> act(
        qint64 id, QString action, QJsonObject body, IdempotencyKey key);

    DioClient& m_client;
};

} // namespace zantiro
