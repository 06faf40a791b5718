/*
 * Sends the payment reminder requests and reads their answers into lines, pages and a summary.
 * Searching and the summary have their own requests, while cancel, reschedule, markRejected and
 * markCleared prepare a body and go through act(). That one posts the action with its idempotency
 * key and reads the answer as a line.
 */
#include "features/purchase/purchase_payment_reminder/data/purchase_payment_reminder_remote_datasource.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "features/purchase/data/purchase_http.h"
#include "features/purchase/purchase_payment_reminder/data/purchase_payment_reminder_models.h"

namespace zantiro {

namespace {

using purchase_http::jsonBody;

// Plain joining: the callers supply the leading slash.
QString remindersPath(const QString& subPath)
{
    return ApiConstants::purchasePaymentRemindersUrl() + subPath;
}

// The date-time as the server reads it: a local value travels without a zone.
QString isoText(const QDateTime& moment) { return moment.toString(Qt::ISODateWithMs); }

} // namespace

// The client is kept by reference and must outlive this object.
PurchasePaymentReminderRemoteDatasource::PurchasePaymentReminderRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QJsonObject PurchasePaymentReminderRemoteDatasource::searchBody(const PurchasePaymentReminderFilters& filters)
{
    // The tests ask whether a filter is set, not whether it is true: dueToday set to false is sent
    // as false, while an unset one is left out. With no filter the body is an empty object.
    QJsonObject body;
    if (filters.paymentType)
        body.insert(QStringLiteral("paymentType"), *filters.paymentType);
    if (filters.status)
        body.insert(QStringLiteral("status"), *filters.status);
    if (filters.dueToday)
        body.insert(QStringLiteral("dueToday"), *filters.dueToday);
    if (filters.overdueOnly)
        body.insert(QStringLiteral("overdueOnly"), *filters.overdueOnly);
    if (filters.finalized)
        body.insert(QStringLiteral("finalized"), *filters.finalized);
    if (filters.receiptOrderId)
        body.insert(QStringLiteral("receiptOrderId"), *filters.receiptOrderId);
    return body;
}

QCoro::Task<PaginatedResponse<PurchasePaymentReminderLine>> PurchasePaymentReminderRemoteDatasource::search(
    int page, int size, PurchasePaymentReminderFilters filters)
{
    // Paging and sorting travel in the query, the filters in the body. The earliest due date comes
    // first.
    const QueryParameters query { { QStringLiteral("page"), page }, { QStringLiteral("size"), size },
        { QStringLiteral("sort"), QStringLiteral("dueDate,asc") } };
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        remindersPath(QStringLiteral("/search")), RequestData(searchBody(filters)), query, jsonBody());
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<PurchasePaymentReminderLine>::fromJson(
        answer, &PurchasePaymentReminderLineModel::fromJson);
}

QCoro::Task<PurchasePaymentReminderSummary> PurchasePaymentReminderRemoteDatasource::getSummary()
{
    QCoro::Task<QJsonObject> pending
        = m_client.getJson<QJsonObject>(remindersPath(QStringLiteral("/summary")));
    const QJsonObject answer = co_await pending;
    co_return PurchasePaymentReminderSummaryModel::fromJson(answer);
}

QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderRemoteDatasource::cancel(
    qint64 id, IdempotencyKey key)
{
    return act(id, QStringLiteral("cancel"), {}, std::move(key));
}

QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderRemoteDatasource::reschedule(
    qint64 id, QDateTime newDueDate, IdempotencyKey key)
{
    // isoText adds no zone to a local time, but a UTC one would end in "Z", so newDueDate should
    // be a local value.
    return act(id, QStringLiteral("reschedule"), { { QStringLiteral("newDueDate"), isoText(newDueDate) } },
        std::move(key));
}

QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderRemoteDatasource::markRejected(
    qint64 id, std::optional<QString> reason, IdempotencyKey key)
{
    // No reason, an empty one and one made of spaces all leave the key out of the body.
    const QString trimmed = reason.value_or(QString()).trimmed();
    QJsonObject body;
    if (!trimmed.isEmpty())
        body.insert(QStringLiteral("reason"), trimmed);
    return act(id, QStringLiteral("mark-rejected"), body, std::move(key));
}

QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderRemoteDatasource::markCleared(
    qint64 id, QDateTime actualPaymentDate, IdempotencyKey key)
{
    return act(id, QStringLiteral("mark-cleared"),
        { { QStringLiteral("actualPaymentDate"), isoText(actualPaymentDate) } }, std::move(key));
}

// The parameters are taken by value because the four callers return this task without awaiting it:
// their own arguments and temporaries may be gone when it resumes.
QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderRemoteDatasource::act(
    qint64 id, QString action, QJsonObject body, IdempotencyKey key)
{
    HttpOptions options = jsonBody();
    // The key must go in before the options are moved into the request. Repeating the same action
    // with the same key lets the server recognise it as a repeat.
    key.applyTo(options);
    // For id 42 and "cancel" the sub-path is "/42/cancel".
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(remindersPath(QStringLiteral("/%1/%2").arg(id).arg(action)),
            RequestData(body), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return PurchasePaymentReminderLineModel::fromJson(answer);
}

} // namespace zantiro
