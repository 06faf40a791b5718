#pragma once

#include "auth_fixture.h"

#include "app/my_app.h"
#include "common/widgets/custom_text_field.h"
#include "common/widgets/language_selector.h"
#include "core/navigation/navigator.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/splash_router.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

namespace zantiro::test {

// The application's root view in its window, as main() builds it, over the fixture's container.
struct RunningApp {
    QMainWindow window;
    // The app registers the real shell: the fixture's stand-in for it gives way first.
    bool stubRemoved;
    MyApp app;

    explicit RunningApp(AuthFixture& f, QSize size = QSize(1280, 800))
        : stubRemoved((f.navigation.routes().unregisterRoute(NavService::kHomeRoute), true))
        , app(*f.container, window)
    {
        window.resize(size);
        window.show();
    }
    AuthPage* authPage() const
    {
        auto* router = qobject_cast<SplashRouter*>(app.navigator().currentPage());
        return router ? qobject_cast<AuthPage*>(router->currentPage()) : nullptr;
    }
    CustomTextField* field(const char* name) const { return authPage()->findChild<CustomTextField*>(name); }
    LanguageSelector* languageSelector() const { return authPage()->findChild<LanguageSelector*>(); }
};

// Picks an entry of the language menu, as a click on it does.
inline void choose(LanguageSelector* selector, int entry)
{
    selector->menu()->actions().at(entry)->trigger();
}

// The sign-in page drawn in a language of its menu (an entry; 0, French, as it starts), as a user
// who chose it meets it; the page is left in French again. A null picture when the page or the
// language did not come.
inline QImage signInPageShot(RunningApp& running, int language)
{
    QImage image;
    if (!QTest::qWaitFor([&] { return running.authPage() != nullptr; }))
        return image;
    if (language != 0) {
        choose(running.languageSelector(), language);
        if (!QTest::qWaitFor([] { return QGuiApplication::layoutDirection() == Qt::RightToLeft; }))
            return image;
    }
    QCoreApplication::processEvents(); // the pending layout, as the event loop would run it
    image = running.window.grab().toImage();
    if (language != 0)
        choose(running.languageSelector(), 0);
    return image;
}

} // namespace zantiro::test
