#pragma once

#include "support/app_fixture.h"

namespace zantiro::test {

// What the boot and the sign-in open once signed in; the shell itself has its own tests.
class ShellStub : public QWidget {
public:
    ShellStub() { setObjectName(QStringLiteral("shellStub")); }
};

inline bool isShellStub(const QWidget* page) { return page && page->objectName() == QStringLiteral("shellStub"); }

struct ShellStubRoute {
    ShellStubRoute()
    {
        NavService::instance().routes().registerRoute(
            NavService::kHomeRoute, [](const QVariantMap&) { return std::make_unique<ShellStub>(); });
    }
    ~ShellStubRoute() { NavService::instance().routes().unregisterRoute(NavService::kHomeRoute); }
};

// The app's fixture with a stand-in for the shell, which has tests of its own.
struct AuthFixture : AppFixture {
    ShellStubRoute shellRoute;
};

} // namespace zantiro::test
