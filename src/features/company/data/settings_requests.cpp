/*
 * Reads and stores two small settings records. A save gives setOnce a pair of callables: one sends
 * the PUT, the other reads the record again and tells whether it holds the value sent. The
 * read-back uses the same address and decoding as an ordinary read.
 */
#include "features/company/data/settings_requests.h"

#include "core/network/dio_client.h"
#include "core/network/set_once.h"
#include "features/company/data/company_endpoints.h"

namespace zantiro::SettingsRequests {

namespace {

QCoro::Task<> putProfitability(DioClient* client, ProfitabilityCostBasis basis)
{
    // The basis travels as its name under a single key.
    const QJsonObject body { { QStringLiteral("profitabilityCostBasis"), costBasisName(basis) } };
    QCoro::Task<QJsonValue> pending
        = client->putJson<QJsonValue>(CompanyEndpoints::profitabilitySettingsUrl(), body);
    co_await pending;
}

QCoro::Task<bool> holdsBasis(DioClient* client, ProfitabilityCostBasis basis)
{
    QCoro::Task<QJsonObject> reading
        = client->getJson<QJsonObject>(CompanyEndpoints::profitabilitySettingsUrl());
    co_return ProfitabilitySettings::fromJson(co_await reading).costBasis == basis;
}

QCoro::Task<> putExternalNotifications(DioClient* client, ExternalNotificationSettings settings)
{
    QCoro::Task<QJsonValue> pending
        = client->putJson<QJsonValue>(CompanyEndpoints::externalNotificationSettingsUrl(), settings.toJson());
    co_await pending;
}

QCoro::Task<bool> holdsNotifications(DioClient* client, ExternalNotificationSettings sent)
{
    QCoro::Task<ExternalNotificationSettings> reading = fetchExternalNotifications(*client);
    // What was sent is passed through toJson and fromJson before comparing, because toJson trims
    // the texts. A chat id held as " 42 " is stored as "42"; compared untrimmed, a write that
    // succeeded would look as if it had not.
    co_return co_await reading == ExternalNotificationSettings::fromJson(sent.toJson());
}

} // namespace

// A lost answer is settled by the setting read again.
QCoro::Task<> saveProfitability(DioClient& client, ProfitabilityCostBasis basis)
{
    // A pointer the callables can copy. This function is no coroutine and returns while the task
    // may still be running, so the client must live until that task ends.
    DioClient* through = &client;
    return setOnce([through, basis] { return putProfitability(through, basis); },
        [through, basis] { return holdsBasis(through, basis); });
}

QCoro::Task<ExternalNotificationSettings> fetchExternalNotifications(DioClient& client)
{
    QCoro::Task<QJsonObject> pending
        = client.getJson<QJsonObject>(CompanyEndpoints::externalNotificationSettingsUrl());
    const QJsonObject answer = co_await pending;
    co_return ExternalNotificationSettings::fromJson(answer);
}

// A lost answer is settled by the settings read again.
QCoro::Task<> saveExternalNotifications(DioClient& client, ExternalNotificationSettings settings)
{
    DioClient* through = &client;
    // The settings are captured by value, since the parameter is gone once this function returns.
    return setOnce([through, settings] { return putExternalNotifications(through, settings); },
        [through, settings] { return holdsNotifications(through, settings); });
}

} // namespace zantiro::SettingsRequests
