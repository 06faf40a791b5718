// The shell's pages as the app registers them: every page key of the stand-in's menu names a page a
// feature registered, and each opens from its menu entry as its feature's own page.
#include "app/my_app.h"
#include "common/widgets/plain_title_page.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/articles/public/providers.h"
#include "features/auth/presentation/splash_router.h"
#include "features/home/presentation/home_layout_page.h"
#include "support/app_fixture.h"

#include <QMainWindow>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

void collectKeys(const QList<standin::MenuEntry>& entries, QStringList& keys)
{
    for (const standin::MenuEntry& entry : entries) {
        if (!entry.pageKey.isEmpty())
            keys.append(entry.pageKey);
        collectKeys(entry.children, keys);
    }
}

} // namespace

class TestShellPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }
    void everyMenuKeyOpensItsPage();
};

void TestShellPages::everyMenuKeyOpensItsPage()
{
    AppFixture f;
    QStringList keys;
    collectKeys(f.server.store().menu(), keys);
    QVERIFY(keys.size() > 40);

    f.signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
    QMainWindow window;
    window.resize(1366, 768);
    MyApp app(*f.container, window);
    window.show();
    HomeLayoutPage* shell = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        auto* router = qobject_cast<SplashRouter*>(app.navigator().currentPage());
        shell = router ? qobject_cast<HomeLayoutPage*>(router->currentPage()) : nullptr;
        return shell && f.container->read(appContextProvider).hasValue();
    }));
    // The dashboard's counts answered before it goes: a count still awaited when the app ends
    // would leave its task behind.
    QVERIFY(QTest::qWaitFor([&] {
        return !f.container->read(negativeStockCountProvider).isLoading()
            && !f.container->read(outOfStockCountProvider).isLoading();
    }));

    const ShellPageCatalog& pages = f.container->read(navServiceProvider)->shellPages().catalog();
    for (const QString& key : std::as_const(keys)) {
        const ShellPageInfo* page = pages.find(key);
        QVERIFY2(page, qPrintable(QStringLiteral("no feature registers the menu's page %1").arg(key)));
        QVERIFY2(!page->title.isEmpty(), qPrintable(key));
        shell->navigateFromPageKey(key);
        QVERIFY2(shell->currentPage() == key, qPrintable(QStringLiteral("%1 did not open").arg(key)));
        QWidget* shown = shell->currentPageWidget();
        QCOMPARE(shown->property("pageType").toString(), key);
        QVERIFY2(
            !qobject_cast<PlainTitlePage*>(shown), qPrintable(QStringLiteral("%1 has no page").arg(key)));
    }
}

QTEST_MAIN(TestShellPages)
#include "test_shell_pages.moc"
