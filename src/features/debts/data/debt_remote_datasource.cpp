/*
 * Sends the debt requests through the shared client and turns the answers into models. A call
 * builds its query or body, awaits the raw JSON value, normalises it with _ensureMap() or
 * _ensureList(), and then parses it. The payment calls first pass through paymentOptions(), which
 * refuses a missing cashier before anything is sent and attaches the idempotency key. The client
 * is held by reference, so it must outlive this object and its running requests.
 */
#include "features/debts/data/debt_remote_datasource.h"

#include "core/network/body_decoding.h"
#include "core/network/dio_client.h"
#include "core/session/signed_in_user.h"
#include "core/util/json_read.h"
#include "features/debts/data/debt_endpoints.h"

#include <QStringList>
#include <QVariant>

namespace zantiro {

namespace {

// The names travel as one list value under a single "status" key, in the order of the given list.
QVariant statusNames(const QList<DebtStatus>& statuses)
{
    QStringList names;
    for (const DebtStatus status : statuses)
        names << debtStatusName(status);
    return names;
}

QJsonValue decodedText(const QString& text)
{
    // Used when the body arrived as a string: its content is parsed a second time as JSON, and
    // text that does not parse is an error, not an empty answer.
    const std::optional<QJsonValue> json = parseJson(text.toUtf8());
    if (!json)
        throw JsonTypeError(QStringLiteral("the answer is text that is not JSON"));
    return *json;
}

// Reads all items or none: the first element that is not an object, or that its model rejects,
// throws and discards what was read. An empty array gives an empty list.
template <class Model> QList<Model> readList(const QJsonArray& items)
{
    QList<Model> models;
    models.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i).isObject())
            throw JsonTypeError(QStringLiteral("item %1 of the answer: expected an object").arg(i));
        models.append(Model::fromJson(items.at(i).toObject()));
    }
    return models;
}

// A payment is sent once per key, and only on behalf of a known cashier.
HttpOptions paymentOptions(qint64 cashierUserId, const QString& idempotencyKey)
{
    // Ids below 1 stand for no signed-in user. The payment methods are coroutines, so this error
    // reaches the caller when the task is awaited, not at the call itself.
    if (cashierUserId < 1)
        throw NoSignedInUserError();
    HttpOptions options;
    options.headers.set(QByteArrayLiteral("Idempotency-Key"), idempotencyKey.toUtf8());
    return options;
}

} // namespace

DebtRemoteDatasource::DebtRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QJsonObject DebtRemoteDatasource::_ensureMap(const QJsonValue& body) { return paging::ensureMap(body); }

QJsonArray DebtRemoteDatasource::_ensureList(const QJsonValue& body)
{
    if (body.isArray())
        return body.toArray();
    if (body.isString()) {
        const QJsonValue decoded = decodedText(body.toString());
        if (!decoded.isArray())
            throw JsonTypeError(QStringLiteral("the answer's text is not a JSON array"));
        return decoded.toArray();
    }
    // Null, a number, a boolean or an object all read as no items, so such an answer does not
    // raise an error.
    return {};
}

QCoro::Task<PaginatedResponse<DebtModel>> DebtRemoteDatasource::fetchDebts(
    int page, int size, QList<DebtStatus> statuses, std::optional<qint64> customerId)
{
    QueryParameters query { { QStringLiteral("page"), page }, { QStringLiteral("size"), size } };
    if (customerId)
        query.append({ QStringLiteral("customerId"), *customerId });
    // Leaving the parameter out for an empty set means no status filter is sent, rather than a
    // filter that is empty.
    if (!statuses.isEmpty())
        query.append({ QStringLiteral("status"), statusNames(statuses) });
    QCoro::Task<QJsonValue> pending = m_client.getJson<QJsonValue>(DebtEndpoints::debtsUrl(), query);
    const QJsonObject answer = _ensureMap(co_await pending);
    co_return PaginatedResponse<DebtModel>::fromJson(answer, &DebtModel::fromJson);
}

QCoro::Task<QList<ClientDebtSummaryModel>> DebtRemoteDatasource::fetchClientDebtSummary(
    QList<DebtStatus> statuses)
{
    QueryParameters query;
    if (!statuses.isEmpty())
        query.append({ QStringLiteral("status"), statusNames(statuses) });
    QCoro::Task<QJsonValue> pending
        = m_client.getJson<QJsonValue>(DebtEndpoints::summaryByClientUrl(), query);
    const QJsonArray answer = _ensureList(co_await pending);
    co_return readList<ClientDebtSummaryModel>(answer);
}

QCoro::Task<DebtModel> DebtRemoteDatasource::payDebt(qint64 debtId, DebtPaymentRequest request)
{
    // Built before the post, so a missing cashier throws while no request exists yet.
    HttpOptions options = paymentOptions(request.cashierUserId, request.idempotencyKey);
    QCoro::Task<QJsonValue> pending = m_client.postJson<QJsonValue>(
        DebtEndpoints::paymentsUrl(debtId), RequestData(debtPaymentBody(request)), {}, std::move(options));
    const QJsonObject answer = _ensureMap(co_await pending);
    // The answer is read as a debt, so the caller gets the debt's values from the server and need
    // not compute them from the payment.
    co_return DebtModel::fromJson(answer);
}

QCoro::Task<ClientDebtPaymentResultModel> DebtRemoteDatasource::payClientDebts(
    ClientDebtPaymentRequest request)
{
    HttpOptions options = paymentOptions(request.cashierUserId, request.idempotencyKey);
    QCoro::Task<QJsonValue> pending = m_client.postJson<QJsonValue>(DebtEndpoints::clientPaymentsUrl(),
        RequestData(clientDebtPaymentBody(request)), {}, std::move(options));
    // An answer that is neither an object nor text still goes on to fromJson(), where the required
    // customerId decides whether it is accepted.
    const QJsonObject answer = _ensureMap(co_await pending);
    co_return ClientDebtPaymentResultModel::fromJson(answer);
}

QCoro::Task<QList<DebtPaymentHistoryModel>> DebtRemoteDatasource::fetchDebtPaymentsHistory(qint64 debtId)
{
    // The same URL as payDebt(): a GET lists the payments, a POST adds one.
    QCoro::Task<QJsonValue> pending = m_client.getJson<QJsonValue>(DebtEndpoints::paymentsUrl(debtId));
    const QJsonArray answer = _ensureList(co_await pending);
    co_return readList<DebtPaymentHistoryModel>(answer);
}

} // namespace zantiro
