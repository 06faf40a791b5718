/*
 * Sets up the app's side of a test over the HTTP fixture: the configured base URL, the client's
 * re-login hooks and a provider container filled with the fixture's own objects. Containers come
 * and go through newContainer(), while the stores, client and navigation stay, so a session
 * written by signInAs() is still there after a restart.
 */
#include "support/app_fixture.h"

#include "core/navigation/nav_service_provider.h"
#include "core/network/api_constants.h"
#include "core/network/dio_client_provider.h"
#include "core/network/reauth_interceptor.h"
#include "core/platform/platform_providers.h"
#include "core/session/session_service.h"
#include "standin/demo_data.h"

#include <QWidget>

namespace zantiro::test {

AppFixture::AppFixture(AppFixtureOptions options)
    : HttpFixture(options.receiveTimeout, nullptr, options.interceptors)
    , m_options(options)
{
    // The base constructor has already started the server, so its address is known here.
    ApiConstants::loadEnvText(QStringLiteral("API_BASE_URL=") + server.baseUrl().toString());
    client->reauthInterceptor().setPrompt(relogin);
    // As the app: a forced logout ends what the user's session held, in the container of the day.
    client->reauthInterceptor().setEndUserState([this] {
        // Looked up at each call, so the hook follows a replaced container.
        if (container)
            container->endUserScope();
    });
    newContainer();
}

AppFixture::~AppFixture()
{
    // The hook captures this, and the client belongs to the base, which outlives the container
    // member.
    client->reauthInterceptor().setEndUserState({});
    container.reset();
    ApiConstants::resetEnv();
}

ProviderContainer& AppFixture::newContainer()
{
    // Destroys the previous container, so references returned by earlier calls dangle.
    container = std::make_unique<ProviderContainer>();
    container->overrideWithValue(preferencesProvider, static_cast<Preferences*>(&preferences));
    container->overrideWithValue(secureStoreProvider, static_cast<SecureStore*>(&secureStore));
    container->overrideWithValue(dioClientProvider, client.get());
    container->overrideWithValue(navServiceProvider, &navigation);
    // One object serves as both scheduler and clock, so timers and time share a source.
    if (m_options.manualClock) {
        container->overrideWithValue(schedulerProvider, static_cast<Scheduler*>(&scheduler));
        container->overrideWithValue(clockProvider, static_cast<Clock*>(&scheduler));
    }
    return *container;
}

void AppFixture::signInAs(const QString& username, const QStringList& roles, const QString& companyName)
{
    const QString tenant = QStringLiteral("demo");
    storeToken(server.issueToken(tenant, username));
    preferences.setString(SessionService::kTenantId, tenant);
    preferences.setString(SessionService::kUsername, username);
    preferences.setString(SessionService::kCompanyName, companyName);
    preferences.setStringList(SessionService::kRoles, roles);
}

void AppFixture::storeDemoAdminToken()
{
    storeToken(server.issueToken(standin::demo::companyCode.toString(), standin::demo::adminUser.toString()));
}

QString AppFixture::storedToken()
{
    // A missing token reads as an empty string; hasToken() tells the two apart.
    return awaitTask(secureStore.read(SessionService::kAccessToken)).value_or(QString());
}

} // namespace zantiro::test
