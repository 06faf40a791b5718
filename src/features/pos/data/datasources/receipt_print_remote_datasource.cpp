/*
 * Reads and writes the receipt configuration and posts sale snapshots through one HTTP client. The
 * two configuration calls share an address, name the company and store in the query and parse the
 * answer with TicketConfigJson, so an update returns what the server answered, not what was sent.
 * The snapshot names them in the JSON body instead. The client is held by reference and must
 * outlive this object.
 */
#include "features/pos/data/datasources/receipt_print_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/pos/data/models/ticket_config_json.h"
#include "features/pos/data/receipt_print_endpoints.h"

#include <QJsonObject>

namespace zantiro {

namespace {

QString configUrl() { return ReceiptPrintEndpoints::receiptPrintUrl() + QStringLiteral("/config"); }

QueryParameters scope(qint64 companyId, const std::optional<qint64>& storeId)
{
    // The storeId key stays in the map without a store, with a null QVariant as its value.
    return {
        { QStringLiteral("companyId"), companyId },
        { QStringLiteral("storeId"), storeId ? QVariant(*storeId) : QVariant() },
    };
}

} // namespace

ReceiptPrintRemoteDatasource::ReceiptPrintRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<TicketConfig> ReceiptPrintRemoteDatasource::fetchConfig(
    qint64 companyId, std::optional<qint64> storeId)
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(configUrl(), scope(companyId, storeId));
    const QJsonObject answer = co_await pending;
    co_return TicketConfigJson::fromJson(answer);
}

QCoro::Task<TicketConfig> ReceiptPrintRemoteDatasource::updateConfig(
    qint64 companyId, TicketConfig config, std::optional<qint64> storeId)
{
    QCoro::Task<QJsonObject> pending = m_client.putJson<QJsonObject>(
        configUrl(), RequestData(TicketConfigJson::toJson(config)), scope(companyId, storeId));
    const QJsonObject answer = co_await pending;
    co_return TicketConfigJson::fromJson(answer);
}

QCoro::Task<> ReceiptPrintRemoteDatasource::snapshotSale(
    qint64 companyId, qint64 saleId, std::optional<qint64> storeId)
{
    // arg() applies to the literal alone, before the join, so a percent sign in the base URL is
    // left as it is. Sale 42 ends in "/sales/42/snapshot".
    const QString path
        = ReceiptPrintEndpoints::receiptPrintUrl() + QStringLiteral("/sales/%1/snapshot").arg(saleId);
    const QJsonObject body {
        { QStringLiteral("companyId"), companyId },
        { QStringLiteral("storeId"), storeId ? QJsonValue(*storeId) : QJsonValue() },
    };
    HttpOptions options;
    options.headers = HttpHeaders {
        { "Content-Type", "application/json; charset=utf-8" },
        { "Accept", "application/json" },
    };
    options.sendTimeout = kSnapshotSendTimeout;
    options.receiveTimeout = kSnapshotReceiveTimeout;
    QCoro::Task<QJsonValue> pending
        = m_client.postJson<QJsonValue>(path, RequestData(body), {}, std::move(options));
    // The answer is dropped, but the wait is needed for a failure to reach the caller.
    co_await pending;
}

} // namespace zantiro
