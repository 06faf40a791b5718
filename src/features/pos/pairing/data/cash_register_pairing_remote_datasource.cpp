#include "features/pos/pairing/data/cash_register_pairing_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/pos/registers/data/cash_register_endpoints.h"

namespace zantiro {

CashRegisterPairingRemoteDatasource::CashRegisterPairingRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<PairCashRegisterResponseModel> CashRegisterPairingRemoteDatasource::pair(
    QString deviceName, QString deviceUuid, QString pairingCode, qint64 storeId)
{
    const QJsonObject body {
        { QStringLiteral("storeId"), storeId },
        { QStringLiteral("deviceUuid"), deviceUuid },
        { QStringLiteral("pairingCode"), pairingCode },
        { QStringLiteral("deviceName"), deviceName },
    };
    const QJsonObject reply = co_await m_client.postJson<QJsonObject>(CashRegisterEndpoints::pairUrl(), body);
    co_return PairCashRegisterResponseModel::fromJson(reply);
}

} // namespace zantiro
