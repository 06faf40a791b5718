#include "app/my_app.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/language_selector.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/splash_router.h"
#include "features/home/presentation/home_layout_page.h"
#include "support/app_fixture.h"
#include "support/test_output.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The application as main() builds it, in a window of a common laptop screen.
struct RunningApp {
    QMainWindow window;
    MyApp app;

    explicit RunningApp(AppFixture& f)
        : app(*f.container, window)
    {
        window.resize(1366, 768);
        window.show();
    }
    AuthPage* authPage() const
    {
        auto* router = qobject_cast<SplashRouter*>(app.navigator().currentPage());
        return router ? qobject_cast<AuthPage*>(router->currentPage()) : nullptr;
    }
    HomeLayoutPage* shell() const { return qobject_cast<HomeLayoutPage*>(app.navigator().currentPage()); }
    bool save(const QString& name)
    {
        QCoreApplication::processEvents(); // the pending layout, as the event loop would run it
        return window.grab().save(testOutputDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

// Whether a label, a list cell or an item view under the widget shows the text.
bool showsText(const QWidget* root, const QString& text)
{
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(text))
            return true;
    }
    for (const ElidedLabel* label : root->findChildren<ElidedLabel*>()) {
        if (label->isVisible() && label->text().contains(text))
            return true;
    }
    for (const QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (view->isVisible() && model
            && !model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchContains | Qt::MatchWrap)
                    .isEmpty())
            return true;
    }
    return false;
}

// Nothing veils the page: no list reloading under its veil, no scrim of a sliding menu, no page
// fading in.
bool settled(const QWidget* root)
{
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->graphicsEffect())
            return false;
    }
    for (const char* name : { "generic_list_veil", "shellScrim" }) {
        for (const QWidget* cover : root->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (cover->isVisible())
                return false;
        }
    }
    return true;
}

void typeInFocus(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
void pressInFocus(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void signInShellAndWarehouses_data();
    void signInShellAndWarehouses();
};

void TestScreenshots::signInShellAndWarehouses_data()
{
    QTest::addColumn<int>("language"); // entry of the language selector
    QTest::addColumn<QString>("suffix");
    QTest::newRow("French") << 0 << "fr";
    QTest::newRow("Arabic") << 2 << "ar";
}

void TestScreenshots::signInShellAndWarehouses()
{
    QFETCH(int, language);
    QFETCH(QString, suffix);
    AppFixture f;
    RunningApp running(f);
    QVERIFY(QTest::qWaitForWindowActive(&running.window));
    QTRY_VERIFY(running.authPage());
    auto* selector = running.authPage()->findChild<LanguageSelector*>();
    selector->menu()->actions().at(language)->trigger();
    QTRY_COMPARE(QGuiApplication::layoutDirection(), language == 2 ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(running.save(QStringLiteral("screen_sign_in_") + suffix));

    // Signed in by the keyboard, as a user would.
    typeInFocus(QStringLiteral("demo"));
    pressInFocus(Qt::Key_Tab);
    typeInFocus(QStringLiteral("admin"));
    pressInFocus(Qt::Key_Tab);
    typeInFocus(standin::StandinSettings().demoPassword);
    pressInFocus(Qt::Key_Return);
    QTRY_VERIFY(running.shell());
    QTRY_VERIFY(showsText(running.shell(), QStringLiteral("Tableau de bord")));
    QTRY_VERIFY(settled(running.shell()));
    QVERIFY(running.save(QStringLiteral("screen_shell_") + suffix));

    running.shell()->navigateFromPageKey(QStringLiteral("depots"));
    QTRY_VERIFY(showsText(running.shell(), QStringLiteral("Dépôt central Tunis")));
    QTRY_VERIFY(settled(running.shell()));
    QVERIFY(running.save(QStringLiteral("screen_warehouses_") + suffix));
}

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
