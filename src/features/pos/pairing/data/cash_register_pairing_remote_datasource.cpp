/*
 * Asks the server about this device's pairing. One call posts a new pairing under an idempotency
 * key; the other looks through the listed registers for one that already carries the device's id.
 * Both answer with the same model, so the repository can save either result in the same way.
 */
#include "features/pos/pairing/data/cash_register_pairing_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/network/request_options.h"
#include "features/pos/registers/data/cash_register_endpoints.h"
#include "features/pos/registers/data/cash_register_remote_datasource.h"

namespace zantiro {

// Only a reference to the client is kept, so the client must outlive this object and its running
// requests.
CashRegisterPairingRemoteDatasource::CashRegisterPairingRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<PairCashRegisterResponseModel> CashRegisterPairingRemoteDatasource::pair(
    QString deviceName, QString deviceUuid, QString pairingCode, qint64 storeId, IdempotencyKey key)
{
    const QJsonObject body {
        { QStringLiteral("storeId"), storeId },
        { QStringLiteral("deviceUuid"), deviceUuid },
        { QStringLiteral("pairingCode"), pairingCode },
        { QStringLiteral("deviceName"), deviceName },
    };
    HttpOptions options;
    // The key has to be applied before the options are moved into the request below.
    key.applyTo(options);
    QCoro::Task<QJsonObject> sending
        = m_client.postJson<QJsonObject>(CashRegisterEndpoints::pairUrl(), body, {}, std::move(options));
    const QJsonObject reply = co_await sending;
    co_return PairCashRegisterResponseModel::fromJson(reply);
}

QCoro::Task<std::optional<PairCashRegisterResponseModel>> CashRegisterPairingRemoteDatasource::pairedRegister(
    QString deviceUuid)
{
    // This local lives in the coroutine's frame, so it stays valid while the listing is awaited.
    CashRegisterRemoteDatasource registers(m_client);
    QCoro::Task<QList<CashRegisterModel>> listing = registers.list();
    const QList<CashRegisterModel> listed = co_await listing;
    for (const CashRegisterModel& r : listed) {
        // Registers without a device id are passed over before the optional is read, and the first
        // match ends the search.
        if (r.deviceUuid && *r.deviceUuid == deviceUuid) {
            PairCashRegisterResponseModel paired;
            paired.cashRegisterId = r.id;
            paired.code = r.code;
            paired.name = r.name;
            paired.storeId = r.storeId;
            paired.deviceUuid = deviceUuid;
            co_return paired;
        }
    }
    co_return std::nullopt;
}

} // namespace zantiro
