/*
 * Asks whether a receipt order may be regularised and posts the regularisation itself, both
 * addressed by the receipt order's id in the URL. The two answers are read by different rules: the
 * eligibility has one required member and typed optional ones, the result has no required member.
 */
#include "features/purchase/data/historical_regularization/historical_regularization_remote_datasource.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "core/network/write_intent.h"
#include "core/util/json_read.h"

namespace zantiro {

HistoricalRegularizationEligibilityModel HistoricalRegularizationEligibilityModel::fromJson(
    const QJsonObject& json)
{
    // Only the id is required. A missing "eligible" counts as false, so an answer that does not
    // say so never allows a regularisation, while a missing "remainingAmount" stays unset and is
    // not turned into 0.
    return HistoricalRegularizationEligibilityModel {
        .receiptOrderId = json::reqIntegerPart(json, QStringLiteral("receiptOrderId")),
        .numberBE = json::optText(json, QStringLiteral("numberBE")),
        .eligible = json::optBool(json, QStringLiteral("eligible")).value_or(false),
        .paymentStatus = json::optText(json, QStringLiteral("paymentStatus")),
        .remainingAmount = json::optNumber(json, QStringLiteral("remainingAmount")),
    };
}

HistoricalRegularizationResultModel HistoricalRegularizationResultModel::fromJson(const QJsonObject& json)
{
    // By the time this is read the server has already answered the post, so a missing member
    // leaves its field empty and does not make a finished operation look failed.
    const auto value = [&json](const char* name) { return json.value(QString::fromLatin1(name)); };
    return HistoricalRegularizationResultModel {
        .receiptOrderId = json::lenientInt(value("receiptOrderId")),
        .numberBE = json::lenientText(value("numberBE")),
        .supplierPaymentId = json::lenientInt(value("supplierPaymentId")),
        .paymentStatus = json::lenientText(value("paymentStatus")),
        .paidAmount = json::lenientNumber(value("paidAmount")),
        .remainingAmount = json::lenientNumber(value("remainingAmount")),
    };
}

HistoricalRegularizationRemoteDatasource::HistoricalRegularizationRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<HistoricalRegularizationEligibilityModel>
HistoricalRegularizationRemoteDatasource::checkEligibility(qint64 receiptOrderId)
{
    QCoro::Task<QJsonObject> pending
        = m_client.getJson<QJsonObject>(ApiConstants::historicalRegularizationEligibilityUrl(receiptOrderId));
    const QJsonObject answer = co_await pending;
    co_return HistoricalRegularizationEligibilityModel::fromJson(answer);
}

QCoro::Task<HistoricalRegularizationResultModel> HistoricalRegularizationRemoteDatasource::regularize(
    qint64 receiptOrderId, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    // The first empty braces are the body and the second the query parameters. The key travels in
    // the options, so it must be applied before they are moved.
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        ApiConstants::historicalRegularizationUrl(receiptOrderId), {}, {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return HistoricalRegularizationResultModel::fromJson(answer);
}

} // namespace zantiro
