#pragma once

#include "core/http/http_fixture.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "standin/demo_data.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace zantiro::test {

// A signed-in client of a fresh stand-in, and a provider scope over it with a manual clock.
struct DepotFixture : HttpFixture {
    std::unique_ptr<ProviderContainer> container = std::make_unique<ProviderContainer>();

    DepotFixture()
    {
        ApiConstants::loadEnvText(QStringLiteral("API_BASE_URL=") + server.baseUrl().toString());
        storeToken(server.issueToken(standin::demo::companyCode.toString(), standin::demo::adminUser.toString()));
        container->overrideWithValue(preferencesProvider, static_cast<Preferences*>(&preferences));
        container->overrideWithValue(secureStoreProvider, static_cast<SecureStore*>(&secureStore));
        container->overrideWithValue(dioClientProvider, client.get());
        container->overrideWithValue(schedulerProvider, static_cast<Scheduler*>(&scheduler));
        container->overrideWithValue(clockProvider, static_cast<Clock*>(&scheduler));
    }
    ~DepotFixture()
    {
        container.reset();
        ApiConstants::resetEnv();
    }

    QList<standin::HttpRequest> searches() const { return server.requestsTo(QStringLiteral("/api/warehouses/search"), "POST"); }
};

// A search answer holding these warehouses as one page.
inline QJsonObject warehousePage(const QJsonArray& warehouses, int totalPages = 1, int number = 0)
{
    return QJsonObject { { "content", warehouses }, { "totalPages", totalPages },
        { "totalElements", warehouses.size() }, { "number", number } };
}

inline QJsonObject warehouse(int id, const QString& name, bool active, const QString& code = {})
{
    QJsonObject w { { "id", id }, { "name", name }, { "active", active }, { "central", false } };
    if (!code.isEmpty())
        w.insert("code", code);
    return w;
}

} // namespace zantiro::test
