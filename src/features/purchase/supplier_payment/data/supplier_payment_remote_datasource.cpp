/*
 * Talks to the supplier-payment routes over the network client. Each method builds a path under
 * the common base, awaits the client's answer and, except for validation and cancellation, reads
 * it into models. The three writes put the caller's idempotency key into the request options
 * before sending. After the wait the methods work on the local answer and no longer touch the
 * client.
 */
#include "features/purchase/supplier_payment/data/supplier_payment_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/network/write_intent.h"
#include "features/purchase/data/purchase_endpoints.h"

#include <QJsonArray>

namespace zantiro {

namespace {

QString pathOf(const QString& tail) { return PurchaseEndpoints::supplierPaymentsUrl() + tail; }

// Supplier 7 with "balance" gives "/suppliers/7/balance" after the base. The last part must be
// plain Latin-1 text.
QString supplierPath(qint64 supplierId, const char* what)
{
    return pathOf(QStringLiteral("/suppliers/%1/").arg(supplierId) + QLatin1StringView(what));
}

// The answer is not read: a text of any kind is fine.
const HttpOptions kAnswerIgnored { .responseType = ResponseType::plain };

} // namespace

// Kept by reference and not owned: the client has to outlive the datasource.
SupplierPaymentRemoteDatasource::SupplierPaymentRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<PaginatedResponse<SupplierPaymentModel>> SupplierPaymentRemoteDatasource::searchSupplierPayments(
    std::optional<SupplierPaymentFilterRequest> filter, int page, QString sort)
{
    // Written as it stands: the comma of the sort stays a comma.
    const QString path
        = pathOf(QStringLiteral("/search?page=%1&size=%2&sort=%3").arg(page).arg(kPageSize).arg(sort));
    // Page 2, newest first, goes out as "/search?page=2&size=20&sort=paymentDate,desc". The filter
    // travels in the body, which is why a search is a POST.
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(path, filter ? filter->toJson() : QJsonObject());
    const QJsonObject answer = co_await pending;
    // The page is read by PaginatedResponse, which is given the payment model's reader for its
    // records.
    co_return PaginatedResponse<SupplierPaymentModel>::fromJson(answer, &SupplierPaymentModel::fromJson);
}

QCoro::Task<SupplierPaymentModel> SupplierPaymentRemoteDatasource::findSupplierPaymentById(qint64 id)
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(pathOf(QStringLiteral("/%1").arg(id)));
    const QJsonObject answer = co_await pending;
    co_return SupplierPaymentModel::fromJson(answer);
}

QCoro::Task<SupplierPaymentModel> SupplierPaymentRemoteDatasource::createSupplierPayment(
    SupplierPaymentRequestModel request, IdempotencyKey key)
{
    HttpOptions options;
    // This must come before the call, as the options are moved into it. The key is the caller's;
    // none is made here, so sending again under the same intent is up to the caller.
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(pathOf({}), request.toJson(), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return SupplierPaymentModel::fromJson(answer);
}

QCoro::Task<> SupplierPaymentRemoteDatasource::validateSupplierPayment(qint64 id, IdempotencyKey key)
{
    // A copy, because the constant is shared with the cancellation and must not take on the key of
    // one write.
    HttpOptions options = kAnswerIgnored;
    key.applyTo(options);
    QCoro::Task<QString> pending = m_client.postJson<QString>(
        pathOf(QStringLiteral("/%1/validate").arg(id)), {}, {}, std::move(options));
    // The text is dropped, but the wait is still needed: it is how a refusal reaches the caller.
    co_await pending;
}

QCoro::Task<> SupplierPaymentRemoteDatasource::cancelSupplierPayment(qint64 id, IdempotencyKey key)
{
    HttpOptions options = kAnswerIgnored;
    key.applyTo(options);
    // An empty object is given explicitly as the body here, where the validation passes a default
    // value.
    QCoro::Task<QString> pending = m_client.postJson<QString>(
        pathOf(QStringLiteral("/%1/cancel").arg(id)), QJsonObject(), {}, std::move(options));
    co_await pending;
}

QCoro::Task<QList<OpenReceiptOrderModel>> SupplierPaymentRemoteDatasource::getOpenReceiptOrdersBySupplier(
    qint64 supplierId)
{
    QCoro::Task<QJsonArray> pending
        = m_client.getJson<QJsonArray>(supplierPath(supplierId, "open-receipt-orders"));
    const QJsonArray answer = co_await pending;
    QList<OpenReceiptOrderModel> orders;
    orders.reserve(answer.size());
    // The server's order is kept. A record that does not read throws, so the caller gets the full
    // list or an error, never a part of it.
    for (qsizetype i = 0; i < answer.size(); ++i)
        orders.append(OpenReceiptOrderModel::fromJson(paging::recordAt(answer, i)));
    co_return orders;
}

QCoro::Task<SupplierBalanceModel> SupplierPaymentRemoteDatasource::getSupplierBalance(qint64 supplierId)
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(supplierPath(supplierId, "balance"));
    const QJsonObject answer = co_await pending;
    co_return SupplierBalanceModel::fromJson(answer);
}

} // namespace zantiro
