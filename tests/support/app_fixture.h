#pragma once

#include "core/navigation/nav_service.h"
#include "core/network/relogin_prompt.h"
#include "core/state/provider_container.h"
#include "features/pos/public/pos_device_interceptors.h"
#include "support/http_fixture.h"

#include <QString>
#include <QStringList>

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

struct AppFixtureOptions {
    // The container's clock and timers are the fixture's manual scheduler instead of real ones.
    bool manualClock = false;
    // The client's receive time-out (a real timer of the transport).
    std::chrono::milliseconds receiveTimeout { 10'000 };
    // The features' own request interceptors of the client: the app's (the till's) unless set.
    HttpFixture::Interceptors interceptors = posDeviceInterceptors;
};

// The HTTP fixture as the app sees it: the stand-in's address as the configured base URL, the
// client with a counting re-login prompt, the navigation, and a provider scope over the
// in-memory stores and the client.
struct AppFixture : HttpFixture {
    std::shared_ptr<CountingReloginPrompt> relogin = std::make_shared<CountingReloginPrompt>();
    // The app's navigation, kept across restarts of the container.
    NavService navigation;
    std::unique_ptr<ProviderContainer> container;

    explicit AppFixture(AppFixtureOptions options = {});
    ~AppFixture();

    // A fresh provider scope over the same stores: what a restart of the app sees.
    ProviderContainer& newContainer();

    // A stored session of a demo user, as a sign-in with "Rester connecté" leaves it.
    void signInAs(const QString& username, const QStringList& roles,
        const QString& companyName = QStringLiteral("Boutique Démo"));
    // Only the demo administrator's token, as the requests of a signed-in user need.
    void storeDemoAdminToken();

    QString storedToken();

private:
    AppFixtureOptions m_options;
};

} // namespace zantiro::test
