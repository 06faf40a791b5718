#pragma once

#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "core/network/reauth_interceptor.h"
#include "core/network/relogin_prompt.h"
#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/platform/secure_store.h"
#include "core/session/session_service.h"
#include "core/state/provider_container.h"
#include "standin/standin_server.h"
#include "support/await_task.h"

#include <QWidget>

#include <memory>

namespace zantiro::test {

// Counts the re-login dialogs the request path would open.
class CountingReloginPrompt final : public ReloginPrompt {
public:
    bool hasContext() const override { return true; }
    QCoro::Task<bool> show(bool) override
    {
        ++shown;
        co_return false;
    }
    void close() override { }
    void goToLogin(const LogoutResult&) override { }
    int shown = 0;
};

// A container over in-memory stores and a client pointed at a fresh stand-in.
struct AppFixture {
    standin::StandinServer server;
    InMemoryPreferences preferences;
    InMemorySecureStore secureStore;
    ManualScheduler scheduler;
    PerformanceMonitorService performance { scheduler, scheduler };
    std::shared_ptr<CountingReloginPrompt> relogin = std::make_shared<CountingReloginPrompt>();
    std::unique_ptr<DioClient> client;
    std::unique_ptr<ProviderContainer> container;

    AppFixture()
    {
        if (!server.listen())
            qFatal("stand-in did not start: %s", qPrintable(server.errorString()));
        ApiConstants::loadEnvText(QStringLiteral("API_BASE_URL=") + server.baseUrl().toString());
        client = std::make_unique<DioClient>(DioClient::Dependencies {
            .preferences = preferences,
            .secureStore = secureStore,
            .performance = performance,
            .baseUrl = server.baseUrl().toString(),
        });
        client->reauthInterceptor().setPrompt(relogin);
        DioClient::setInstance(client.get());
        newContainer();
    }
    ~AppFixture()
    {
        container.reset();
        DioClient::setInstance(nullptr);
        ApiConstants::resetEnv();
    }

    // A fresh provider scope over the same stores: what a restart of the app sees.
    ProviderContainer& newContainer()
    {
        container = std::make_unique<ProviderContainer>();
        container->overrideWithValue(preferencesProvider, static_cast<Preferences*>(&preferences));
        container->overrideWithValue(secureStoreProvider, static_cast<SecureStore*>(&secureStore));
        container->overrideWithValue(dioClientProvider, client.get());
        return *container;
    }

    // A stored session of a demo user, as a sign-in with "Rester connecté" leaves it.
    void signInAs(const QString& username, const QStringList& roles, const QString& companyName = QStringLiteral("Boutique Démo"))
    {
        const QString tenant = QStringLiteral("demo");
        awaitTask(secureStore.write(SessionService::kAccessToken, server.issueToken(tenant, username)));
        preferences.setString(SessionService::kTenantId, tenant);
        preferences.setString(SessionService::kUsername, username);
        preferences.setString(SessionService::kCompanyName, companyName);
        preferences.setStringList(SessionService::kRoles, roles);
    }

    QString storedToken() { return awaitTask(secureStore.read(SessionService::kAccessToken)).value_or(QString()); }
    bool hasToken() { return awaitTask(secureStore.read(SessionService::kAccessToken)).has_value(); }
};

inline QString shownSnackbar(QWidget* anyWidget)
{
    SnackbarHost* host = SnackbarHost::of(anyWidget);
    return host && host->current() ? host->current()->message() : QString();
}

} // namespace zantiro::test
