#pragma once

#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "features/pos/presentation/public/pos_feature.h"
#include "support/app_fixture.h"

namespace zantiro::test {

// What the boot and the sign-in open once signed in; the shell itself has its own tests.
class ShellStub : public QWidget {
public:
    ShellStub() { setObjectName(QStringLiteral("shellStub")); }
};

inline bool isShellStub(const QWidget* page)
{
    return page && page->objectName() == QStringLiteral("shellStub");
}

struct ShellStubRoute {
    explicit ShellStubRoute(NavService& navigation)
        : navigation(navigation)
    {
        navigation.routes().registerRoute(
            NavService::kHomeRoute, [](const QVariantMap&) { return std::make_unique<ShellStub>(); });
    }
    ~ShellStubRoute() { navigation.routes().unregisterRoute(NavService::kHomeRoute); }
    NavService& navigation;
};

// The app's fixture with a stand-in for the shell, which has tests of its own, and the till's
// start-up step the boot runs.
struct AuthFixture : AppFixture {
    ShellStubRoute shellRoute { navigation };

    explicit AuthFixture(const AppFixtureOptions& options = {})
        : AppFixture(options)
    {
        FeatureContext till(*container, navigation);
        registerPosFeature(till);
    }
};

} // namespace zantiro::test
