/*
 * Drives the home shell through real widgets, from menu and permissions to layout by width,
 * reading direction, failed loads and huge server answers. A test builds a Shell, which signs a
 * user in, registers plain pages and shows a window, then calls open() or openLoaded() to put a
 * HomeLayoutPage in the navigator. The answer to GET /api/me/context decides the menu and the
 * permissions, so a test that needs its own sets it on the fixture's server before opening, or
 * sets it later and invalidates appContextProvider. Widgets are then found by object name, and
 * results that arrive through the event loop are awaited with the QTRY macros rather than compared
 * at once.
 */
#include "common/widgets/plain_title_page.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "features/app_context/public/providers.h"
#include "features/dashboard/presentation/public/top_bar_buttons.h"
#include "features/home/presentation/home_layout_page.h"
#include "features/home/presentation/home_sidebar_content.h"
#include "features/home/presentation/home_top_app_bar.h"
#include "features/home/presentation/sidebar_rows.h"
#include "support/app_fixture.h"
#include "support/ran_dry.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "support/time_budget.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

// Makes the enum known to QVariant for the "mode" column of layoutByWidth. The macro belongs at
// global scope, hence its place before the anonymous namespace.
Q_DECLARE_METATYPE(zantiro::AppLayoutMode)

namespace {

// Builds one menu node as the server sends it, with the code doubling as the label. An empty
// pageKey is written as JSON null, not as an empty string, which is how a group with no page of
// its own is made: menuEntry("L1", "", { child }) gives pageKey null and one child. The code comes
// back in the row's object name, so "DASH" is found as sidebar-item-DASH.
QJsonObject menuEntry(const QString& code, const QString& pageKey, QJsonArray children = {})
{
    return QJsonObject { { QStringLiteral("code"), code }, { QStringLiteral("label"), code },
        { QStringLiteral("pageKey"), pageKey.isEmpty() ? QJsonValue() : QJsonValue(pageKey) },
        { QStringLiteral("children"), children } };
}

// The two lists are independent on purpose: a test can name a page in the menu without granting
// its permission, or grant the permission without naming the page, to see which of the two the
// shell refuses.
standin::Answer contextAnswer(QJsonArray menu, QStringList permissions)
{
    return standin::Answer::json(200,
        QJsonObject { { QStringLiteral("menu"), menu },
            { QStringLiteral("permissions"), QJsonArray::fromStringList(permissions) } });
}

// The pages this suite opens, with the rules their features register, each a page of its title.
struct StandInPage {
    const char* key;
    const char* permission;
    const char16_t* title;
};
// An empty permission stands for a page that asks for none. everyPageTypeOpensItsPage walks this
// table as the administrator, so an entry added here must also be one that the administrator's
// default context lets open.
const StandInPage kStandInPages[] = {
    { "dashboard", "", u"Tableau de bord" },
    { "analytics", "", u"Analyses" },
    { "pos", "SALE_CREATE", u"Caisse" },
    { "selling", "", u"Ventes" },
    { "articles", "PRODUCT_VIEW", u"Articles" },
    { "familles", "PRODUCT_VIEW", u"Familles" },
    { "depots", "STOCK_VIEW", u"Dépôts" },
    { "users", "USER_VIEW", u"Utilisateurs" },
    { "helpNotes", "", u"Notes pratiques" },
    { "finance", "", u"Finance" },
    { "negativeStock", "STOCK_VIEW", u"Stock négatif" },
    { "manufacturingOrders", "", u"Ordres de fabrication" },
};

// Gives the shell something to open for its keys without the real features. The registrations go
// through the FeatureContext handed in, as a feature's own would.
void registerStandInPages(FeatureContext& context)
{
    for (const StandInPage& page : kStandInPages) {
        const QString title = QString::fromUtf16(page.title);
        // The title is captured by value because the factory runs later, when the shell opens the
        // page and the loop's variable is gone. Only "negativeStock" gets alwaysOpens, which
        // refusedNavigationSaysSo relies on to open it without menu entry or permission.
        context.addShellPage(QString::fromLatin1(page.key),
            { .title = title,
                .permission = QString::fromLatin1(page.permission),
                .alwaysOpens = qstrcmp(page.key, "negativeStock") == 0 },
            [title](const ShellPageCallbacks&) { return std::make_unique<PlainTitlePage>(title); });
    }
}

// The shell of a signed-in demo user, in a window with the root navigator.
struct Shell {
    // The order of these members matters. The feature context takes the container and the
    // navigation out of the fixture, and the navigator takes the window as its parent, so each
    // must come after what it uses. Destruction runs in reverse: the navigator goes before its
    // parent window, and both before the fixture.
    AppFixture f;
    FeatureContext pages { *f.container, f.navigation };
    QWidget window;
    Navigator navigator { &window };
    // Not owned here: open() hands the page to the navigator and keeps this pointer for the tests.
    // It is null until the first open() and points to the newest shell after a later one.
    HomeLayoutPage* page = nullptr;

    // Prepares everything but the shell page itself, so that a test can still change the server's
    // answers, the layout direction or the preferences before calling open(). The locale is set to
    // French each time, which the French texts compared in the tests depend on.
    explicit Shell(const QString& username = QStringLiteral("admin"),
        const QStringList& roles = { QStringLiteral("ROLE_ADMIN") }, int width = 1280)
    {
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
        registerStandInPages(pages);
        f.navigation.setNavigator(&navigator);
        // The finance feature's route, reduced to a titled page, so that
        // remindersOpenAboveTheShell has a place to arrive at.
        f.navigation.routes().registerRoute(QStringLiteral("paymentReminders"), [](const QVariantMap&) {
            return std::make_unique<PlainTitlePage>(QStringLiteral("Échéancier"), true);
        });
        f.signInAs(username, roles);
        resize(width);
        window.show();
    }
    // This body runs before the members are destroyed, so the navigation service lets go of the
    // navigator while that object still exists.
    ~Shell()
    {
        f.navigation.routes().unregisterRoute(QStringLiteral("paymentReminders"));
        f.navigation.setNavigator(nullptr);
    }

    // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. Since
    // the new shell replaces the whole stack, calling this twice gives a second shell and lets the
    // first one go, as featureHooksAttachToEachShell does.
    void open()
    {
        auto shell = std::make_unique<HomeLayoutPage>(*f.container);
        page = shell.get();
        navigator.replaceAll(std::move(shell), NavService::kHomeRoute);
    }
    // The frame becomes visible once the context has loaded, so its visibility serves as the sign
    // that menu and pages are ready. The result is false if that does not happen within the wait's
    // default time limit, hence the QVERIFY around the calls. A test that expects a failed load
    // calls open() instead.
    bool openLoaded()
    {
        open();
        return QTest::qWaitFor([this] { return frame()->isVisible(); });
    }
    // No layout ties the navigator to the window, so both are resized here. The height stays at
    // 800; everyMenuEntryShowsWholeOnOneLine needs other heights and sets the two sizes itself.
    void resize(int width)
    {
        window.resize(width, 800);
        navigator.resize(window.size());
    }
    // The lookup is repeated at each call, and needs an opened page since it goes through the page
    // pointer. The widget is expected to exist as soon as the page does: openLoaded() uses the
    // result without a null check.
    QWidget* frame() const { return page->findChild<QWidget*>(QStringLiteral("shellFrame")); }
    // Gives null when no child has that name and type. Tests use this both ways, to reach a widget
    // and to show that a row was not built.
    template <class T> T* find(const QString& name) const { return page->findChild<T*>(name); }
    // The title is read from the page widget itself, so it shows what was really built and not
    // just which key is current. A widget of another type gives an empty string.
    QString pageTitle() const
    {
        auto* plain = qobject_cast<PlainTitlePage*>(page->currentPageWidget());
        return plain ? plain->title() : QString();
    }
    QString snackbar() const { return shownSnackbar(page); }
};

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot with the suffix
// _data first, to fill the rows of the test of the same name. The tests build their own Shell, so
// none relies on the state an earlier one left.
class TestHomeLayoutPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once ahead of the tests, so that the widgets they build are made with the theme's fonts
    // and colours, on which the measured sizes and compared icons depend.
    void initTestCase() { AppTheme::apply(*qApp); }
    void showsTheAdministratorsMenu();
    void cashierSeesWhatItsPermissionsAllow();
    void everyPageTypeOpensItsPage();
    void refusedNavigationSaysSo();
    void aPageMessageEndsWhenTheSidebarOpensAnother();
    void unregisteredKeySaysSo_data();
    void unregisteredKeySaysSo();
    void layoutByWidth_data();
    void layoutByWidth();
    void menuButtonPerLayout();
    void escapeClosesTheSlidingPanel_data();
    void escapeClosesTheSlidingPanel();
    void overlayFlagSurvivesAWiderWindow();
    void pageKeepsItsStateThroughRebuilds();
    void refusedCurrentPageFallsBack();
    void loadFailureOffersARetry();
    void loadFailureShowsItsTextsWhole_data();
    void loadFailureShowsItsTextsWhole();
    void reloadKeepsTheFrameUntilTheAnswer();
    void remindersOpenAboveTheShell();
    void featureHooksAttachToEachShell();
    void rightToLeftPutsTheMenuOnTheRight();
    void rightToLeftMirrorsTheTopBar();
    void hugeCompanyNameIsElided();
    void everyMenuEntryShowsWholeOnOneLine_data();
    void everyMenuEntryShowsWholeOnOneLine();
    void hugeMenusFromTheServer_data();
    void hugeMenusFromTheServer();
    void screenshots();
};

// Uses the fixture's default context and the default administrator, so it covers the ordinary
// path: first page, company name, reload button, selected row, then a click through a closed
// group.
void TestHomeLayoutPage::showsTheAdministratorsMenu()
{
    Shell s;
    QVERIFY(s.openLoaded());
    QCOMPARE(s.page->currentPage(), QStringLiteral("dashboard"));
    QCOMPARE(s.pageTitle(), QStringLiteral("Tableau de bord"));
    // The current user follows the context.
    QTRY_COMPARE(s.find<QLabel>(QStringLiteral("shellCompanyName"))->text(), QStringLiteral("Boutique Démo"));
    QVERIFY(s.find<QToolButton>(QStringLiteral("reloadModulesButton"))->isVisible());
    QVERIFY(s.page->sidebar()->lists(QStringLiteral("USERS")));
    QVERIFY(s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DASHBOARD"))->isSelected());

    // Picking a destination in a closed group opens its page.
    QTest::mouseClick(
        s.find<QWidget>(QStringLiteral("sidebar-group-header-STOCK")), Qt::LeftButton, {}, QPoint(4, 10));
    // The row is already there right after the click on the heading, but becomes visible on a
    // later turn of the event loop. So the pointer can be taken now, while the click on it has to
    // wait.
    auto* depots = s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DEPOTS"));
    QTRY_VERIFY(depots->isVisible());
    QTest::mouseClick(depots, Qt::LeftButton);
    QCOMPARE(s.page->currentPage(), QStringLiteral("depots"));
    // The shell marks the page widget with its key. Comparing both the current key and this mark
    // catches a shell that changes its state but leaves the former page on screen.
    QCOMPARE(s.page->currentPageWidget()->property("pageType").toString(), QStringLiteral("depots"));
}

void TestHomeLayoutPage::cashierSeesWhatItsPermissionsAllow()
{
    Shell s(QStringLiteral("caissier"), { QStringLiteral("ROLE_CASHIER") });
    QVERIFY(s.openLoaded());
    // Awaited first so that the missing reload button is checked on a top bar that has received
    // its user, not on one that is still empty.
    QTRY_VERIFY(s.find<QLabel>(QStringLiteral("shellCompanyName"))->isVisible());
    QVERIFY(!s.find<QToolButton>(QStringLiteral("reloadModulesButton"))->isVisible());
    // Rows of closed groups are built once opened: asked of the menu shown.
    QVERIFY(s.page->sidebar()->lists(QStringLiteral("POS")));
    QVERIFY(s.page->sidebar()->lists(QStringLiteral("ARTICLES")));
    QVERIFY(!s.page->sidebar()->lists(QStringLiteral("USERS")));
    QVERIFY(!s.page->sidebar()->lists(QStringLiteral("ADMINISTRATION")));
    // The refusal leaves the current page alone, and a permitted key right after it shows that
    // navigation still works.
    s.page->navigateFromPageKey(QStringLiteral("users"));
    QCOMPARE(s.page->currentPage(), QStringLiteral("dashboard"));
    s.page->navigateFromPageKey(QStringLiteral("pos"));
    QCOMPARE(s.page->currentPage(), QStringLiteral("pos"));
}

void TestHomeLayoutPage::everyPageTypeOpensItsPage()
{
    Shell s;
    QVERIFY(s.openLoaded());
    QSet<QWidget*> seen;
    // The first key is the page already shown, so that round checks only that asking for it again
    // leaves the matching page in place. From the second on, the widget must be one not met
    // before, which would fail if a page were reused under another key.
    for (const StandInPage& page : kStandInPages) {
        const QString key = QString::fromLatin1(page.key);
        s.page->navigateFromPageKey(key);
        QVERIFY2(s.page->currentPage() == key, qPrintable(key));
        QWidget* shown = s.page->currentPageWidget();
        QCOMPARE(shown->property("pageType").toString(), key);
        QVERIFY2(!seen.contains(shown), qPrintable(key));
        seen.insert(shown);
    }
}

// The menu names "Articles" while the registered key is "articles", so holding PRODUCT_VIEW is not
// enough: the test expects the menu to be compared with its case, and a page the menu does not
// name to be refused.
void TestHomeLayoutPage::refusedNavigationSaysSo()
{
    Shell s;
    s.f.server.answerWith("GET", QStringLiteral("/api/me/context"),
        contextAnswer({ menuEntry(QStringLiteral("DASH"), QStringLiteral("dashboard")),
                          menuEntry(QStringLiteral("ART"), QStringLiteral("Articles")) },
            { QStringLiteral("PRODUCT_VIEW") }));
    QVERIFY(s.openLoaded());
    s.page->navigateFromPageKey(QStringLiteral("articles"));
    QCOMPARE(s.page->currentPage(), QStringLiteral("dashboard"));
    QCOMPARE(s.snackbar(),
        QStringLiteral("Vous n'avez pas accès à cette page : votre compte n'a pas ce droit. Demandez-le à "
                       "votre administrateur."));
    // Neither a menu entry nor STOCK_VIEW is present in this answer. The page opens through its
    // alwaysOpens flag alone.
    s.page->navigateFromPageKey(QStringLiteral("negativeStock"));
    QCOMPARE(s.page->currentPage(), QStringLiteral("negativeStock"));
}

// "Sélectionnez le dépôt d'où sortent les matériaux." outlived its page and covered the next one's
// count: a page's message ends as the sidebar opens another page; the shell's own notice stays.
void TestHomeLayoutPage::aPageMessageEndsWhenTheSidebarOpensAnother()
{
    Shell s;
    QVERIFY(s.openLoaded());
    QTest::mouseClick(
        s.find<QWidget>(QStringLiteral("sidebar-group-header-STOCK")), Qt::LeftButton, {}, QPoint(4, 10));
    auto* depots = s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DEPOTS"));
    auto* dashboard = s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DASHBOARD"));
    QTRY_VERIFY(depots->isVisible());
    // The page that is about to be replaced; the message below is shown in its name, which is what
    // ties the message's life to the page.
    QWidget* shown = s.page->currentPageWidget();
    const QString hint = QStringLiteral("Sélectionnez le dépôt d'où sortent les matériaux.");
    SnackbarUtil::showInfo(shown, hint);
    QCOMPARE(s.snackbar(), hint);
    // A message may lie over the page but must not hide anything on it. The helper returns what is
    // covered, and that list becomes the failure text.
    QVERIFY2(
        coveredBySnackbar(shown).isEmpty(), qPrintable(coveredBySnackbar(shown).join(QStringLiteral("; "))));
    QTest::mouseClick(depots, Qt::LeftButton);
    QCOMPARE(s.page->currentPage(), QStringLiteral("depots"));
    // Compared without waiting: the message has to end as part of the click that changes the page,
    // not when its own time runs out.
    QCOMPARE(s.snackbar(), QString());

    const QString notice = QStringLiteral("Votre abonnement expire dans 3 jours.");
    // Same call, but with the shell as its widget instead of the page. This difference alone
    // decides that the notice survives the next change of page.
    SnackbarUtil::showInfo(s.page, notice);
    QTest::mouseClick(dashboard, Qt::LeftButton);
    QCOMPARE(s.page->currentPage(), QStringLiteral("dashboard"));
    QCOMPARE(s.snackbar(), notice);
}

// The second row shows that a key is matched with its case, since "articles" is registered. The
// third reaches the server's answer as a null pageKey, because menuEntry turns an empty key into
// null.
void TestHomeLayoutPage::unregisteredKeySaysSo_data()
{
    QTest::addColumn<QString>("key");
    // In the menu, but no feature registered the page: what a page left out of its feature gives.
    QTest::newRow("page of no feature") << QStringLiteral("transporteurs");
    QTest::newRow("capitalised key") << QStringLiteral("Articles");
    QTest::newRow("empty key") << QString();
}

void TestHomeLayoutPage::unregisteredKeySaysSo()
{
    QFETCH(QString, key);
    Shell s;
    // The odd key is put in the menu as well, so the expected refusal comes from the missing
    // registration and not from the menu or a permission.
    s.f.server.answerWith("GET", QStringLiteral("/api/me/context"),
        contextAnswer({ menuEntry(QStringLiteral("NEG"), QStringLiteral("negativeStock")),
                          menuEntry(QStringLiteral("DASH"), QStringLiteral("dashboard")),
                          menuEntry(QStringLiteral("ODD"), key) },
            { QStringLiteral("PRODUCT_VIEW") }));
    QVERIFY(s.openLoaded());
    // Starting from a page other than the dashboard matters: a shell that fell back to the
    // dashboard would otherwise go unnoticed.
    s.page->navigateFromPageKey(QStringLiteral("negativeStock"));
    // A QPointer turns null if the widget is deleted, so the comparison below fails for a page
    // that was destroyed and built again, even if the new one landed at the same address.
    QPointer<QWidget> shown = s.page->currentPageWidget();
    // The page shown stays (neither the dashboard nor an empty page opens) and the user learns why.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no page is registered")));
    // The warning announced just above has to be logged by this call. Qt Test fails a test whose
    // ignored message never arrives, so the log entry is checked too.
    s.page->navigateFromPageKey(key);
    QCOMPARE(s.page->currentPage(), QStringLiteral("negativeStock"));
    QCOMPARE(s.page->currentPageWidget(), shown.data());
    QCOMPARE(s.snackbar(),
        QStringLiteral("Cette page n'existe pas dans cette version de l'application : mettez "
                       "l'application à jour ou signalez-le à votre administrateur."));
}

// The rows sit on both sides of each threshold: below 600 is compact, 600 to 1099 is medium, 1100
// and more is expanded. A comparison off by one in either place breaks one of them, for instance
// 1099 taken as docked.
void TestHomeLayoutPage::layoutByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<AppLayoutMode>("mode");
    QTest::addColumn<int>("panelWidth");
    QTest::newRow("599 drawer") << 599 << AppLayoutMode::compact << HomeLayoutPage::kDrawerWidth;
    QTest::newRow("600 overlay") << 600 << AppLayoutMode::medium << HomeLayoutPage::kOverlayWidth;
    QTest::newRow("1099 overlay") << 1099 << AppLayoutMode::medium << HomeLayoutPage::kOverlayWidth;
    QTest::newRow("1100 docked") << 1100 << AppLayoutMode::expanded << HomeLayoutPage::kDockedWidth;
}

void TestHomeLayoutPage::layoutByWidth()
{
    QFETCH(int, width);
    QFETCH(AppLayoutMode, mode);
    QFETCH(int, panelWidth);
    Shell s(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") }, width);
    QVERIFY(s.openLoaded());
    // Confirms that the page itself got the width asked for. A window held wider by some minimum
    // size would make the rows near the thresholds meaningless.
    QCOMPARE(s.page->width(), width);
    QCOMPARE(s.page->layoutMode(), mode);
    QWidget* panel = s.page->sidebarPanel();
    QWidget* area = s.find<QWidget>(QStringLiteral("shellPageArea"));
    // Docked, the panel takes its room from the page: the page area starts where the panel ends.
    // There is nothing to slide or close here, so the test ends in this branch.
    if (mode == AppLayoutMode::expanded) {
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->width(), panelWidth);
        QCOMPARE(area->x(), panelWidth);
        QVERIFY(!s.page->sidebar()->isRail());
        return;
    }
    // Out of sight until the menu button brings it in, over the page.
    QVERIFY(!panel->isVisible());
    // The area covers the entire body, so the panel takes no room from it in these modes.
    QCOMPARE(area->geometry(), s.find<QWidget>(QStringLiteral("shellBody"))->rect());
    QTest::mouseClick(s.page->topBar()->menuButton(), Qt::LeftButton);
    // The panel comes in from the left, so x climbs to 0 over the slide and has to be awaited.
    // Width, scrim and form are checked once it has arrived.
    QTRY_COMPARE(panel->x(), 0);
    QCOMPARE(panel->width(), panelWidth);
    QVERIFY(s.find<QWidget>(QStringLiteral("shellScrim"))->isVisible());
    QVERIFY(!s.page->sidebar()->isRail());

    // Choosing a destination closes the drawer or the panel.
    QTest::mouseClick(
        s.find<QWidget>(QStringLiteral("sidebar-group-header-SALES")), Qt::LeftButton, {}, QPoint(4, 10));
    auto* pos = s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-POS"));
    // The pointer is taken once, so a missing row makes this fail after the wait, without a crash
    // on null.
    QTRY_VERIFY(pos && pos->isVisible());
    QTest::mouseClick(pos, Qt::LeftButton);
    QCOMPARE(s.page->currentPage(), QStringLiteral("pos"));
    // One body serves the compact and the medium rows, so both flags are checked: the drawer's for
    // 599, the overlay's for 600 and 1099. They drop at once, while the panel stays visible until
    // its slide out has ended.
    QVERIFY(!s.page->isOverlayOpen() && !s.page->isDrawerOpen());
    QTRY_VERIFY(!panel->isVisible());
}

// One button has three roles, by layout: it folds the docked sidebar to a rail, opens or closes
// the sliding panel, or opens the drawer. The tooltip is read after each step because it must
// follow both the layout and the state. The same button object serves throughout.
void TestHomeLayoutPage::menuButtonPerLayout()
{
    Shell s;
    QVERIFY(s.openLoaded());
    QToolButton* button = s.page->topBar()->menuButton();
    QCOMPARE(button->toolTip(), QStringLiteral("Réduire le menu"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The state changes with the click, whereas the width is animated down to kRailWidth and needs
    // the wait that follows.
    QVERIFY(!s.page->isSidebarExpanded());
    QCOMPARE(button->toolTip(), QStringLiteral("Déplier le menu"));
    QTRY_COMPARE(s.page->sidebarPanel()->width(), HomeLayoutPage::kRailWidth);
    QVERIFY(s.page->sidebar()->isRail());

    // The sidebar is still folded when the window narrows, which is what makes the check of the
    // sliding panel's form below worth doing.
    s.resize(900);
    QTRY_COMPARE(s.page->layoutMode(), AppLayoutMode::medium);
    QCOMPARE(button->toolTip(), QStringLiteral("Ouvrir le menu"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->toolTip(), QStringLiteral("Fermer le menu"));
    // The folded docked sidebar does not make the sliding panel a rail.
    QVERIFY(!s.page->sidebar()->isRail());
    // A click beside the panel lands on the scrim, which closes it just as the button does.
    QTest::mouseClick(s.find<QWidget>(QStringLiteral("shellScrim")), Qt::LeftButton);
    QVERIFY(!s.page->isOverlayOpen());

    s.resize(500);
    QTRY_COMPARE(s.page->layoutMode(), AppLayoutMode::compact);
    QCOMPARE(button->toolTip(), QStringLiteral("Ouvrir le menu"));
}

// "consumed" says whether the shell keeps Escape for itself. That is so in the one row where a
// panel is open over the page; closed or docked, the key has to reach the page, which may have a
// use for it.
void TestHomeLayoutPage::escapeClosesTheSlidingPanel_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("openPanel");
    QTest::addColumn<bool>("consumed");
    QTest::newRow("1000 open") << 1000 << true << true;
    QTest::newRow("1000 closed") << 1000 << false << false;
    QTest::newRow("1200") << 1200 << false << false;
}

void TestHomeLayoutPage::escapeClosesTheSlidingPanel()
{
    QFETCH(int, width);
    QFETCH(bool, openPanel);
    QFETCH(bool, consumed);
    Shell s(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") }, width);
    QVERIFY(s.openLoaded());
    if (openPanel)
        s.page->toggleOverlay();

    // A widget of the page sees the key only when the shell lets it pass.
    int reachedPage = 0;
    // Counts the key presses delivered to the page's widget. A local struct cannot carry Q_OBJECT
    // and does not need it, since overriding eventFilter is plain C++.
    struct Counter : QObject {
        int& count;
        explicit Counter(int& c)
            : count(c)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++count;
            // Returning false lets the event go on, so counting does not change what happens to
            // the key.
            return false;
        }
    } counter(reachedPage);
    QWidget* target = s.page->currentPageWidget();
    target->setFocusPolicy(Qt::StrongFocus);
    // The filter sits on the target itself, so a count of 0 means that the shell took the key
    // before it was delivered there, not that the page ignored it.
    target->installEventFilter(&counter);
    QTest::keyClick(target, Qt::Key_Escape);
    // With the panel open at 1000 the count must be 0; closed at 1000, or docked at 1200, it must
    // be 1.
    QCOMPARE(reachedPage, consumed ? 0 : 1);
    // Holds for every row: the panel was either closed by the key or not open to begin with.
    QVERIFY(!s.page->isOverlayOpen());
}

// Opens the panel at 900, widens to 1280 and comes back. The open flag is kept while the docked
// layout has no use for it; only its visible effect, the scrim, goes.
void TestHomeLayoutPage::overlayFlagSurvivesAWiderWindow()
{
    Shell s(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") }, 900);
    QVERIFY(s.openLoaded());
    s.page->toggleOverlay();
    s.resize(1280);
    QTRY_COMPARE(s.page->layoutMode(), AppLayoutMode::expanded);
    QVERIFY(s.page->isOverlayOpen());
    QVERIFY(!s.find<QWidget>(QStringLiteral("shellScrim"))->isVisible());
    s.resize(900);
    QTRY_COMPARE(s.page->layoutMode(), AppLayoutMode::medium);
    // Not awaited: as soon as the layout is medium again, the panel must be shown in its place,
    // without another slide from the edge.
    QVERIFY(s.page->sidebarPanel()->isVisible());
    QCOMPARE(s.page->sidebarPanel()->x(), 0);
}

void TestHomeLayoutPage::pageKeepsItsStateThroughRebuilds()
{
    Shell s;
    QVERIFY(s.openLoaded());
    s.page->navigateFromPageKey(QStringLiteral("articles"));
    QPointer<QWidget> shown = s.page->currentPageWidget();
    // Stands for what a user has typed in the page. A dynamic property lives and dies with its
    // widget, so a page built again would have lost it.
    shown->setProperty("typed", QStringLiteral("coca"));

    s.resize(900);
    QTRY_COMPARE(s.page->layoutMode(), AppLayoutMode::medium);
    s.page->toggleOverlay();
    s.f.container->invalidate(appContextProvider);
    // One request came from opening the shell, the second from the invalidation. Waiting for it
    // ensures that a reload is really under way before its end is awaited.
    QTRY_COMPARE(s.f.server.requestsTo(QStringLiteral("/api/me/context")).size(), 2);
    // The shell rebuilt with the new answer: a page it replaced would be gone from the area by then.
    QTRY_VERIFY(!s.f.container->read(appContextProvider).isLoading());
    // Gives the shell a turn to rebuild with the new context, since the provider has its answer
    // before the widgets have caught up.
    QCoreApplication::processEvents();
    QCOMPARE(s.page->currentPageWidget(), shown.data());
    QCOMPARE(shown->property("typed").toString(), QStringLiteral("coca"));

    s.page->navigateFromPageKey(QStringLiteral("familles"));
    // The counterpart: a real change of page does destroy the former widget. Its deletion may be
    // deferred, so the QPointer is polled until it turns null.
    QTRY_VERIFY(!shown);
}

// The context changes under an open page. PRODUCT_VIEW is gone from the second answer, so
// "articles" is refused although the menu lists it, and the shell must leave it by itself.
void TestHomeLayoutPage::refusedCurrentPageFallsBack()
{
    Shell s;
    QVERIFY(s.openLoaded());
    s.page->navigateFromPageKey(QStringLiteral("articles"));
    QCOMPARE(s.page->currentPage(), QStringLiteral("articles"));

    // After a reload the menu still names the page but the code is gone.
    s.f.server.answerWith("GET", QStringLiteral("/api/me/context"),
        contextAnswer({ menuEntry(QStringLiteral("ART"), QStringLiteral("articles")),
                          menuEntry(QStringLiteral("HELP"), QStringLiteral("helpNotes")),
                          menuEntry(QStringLiteral("SELL"), QStringLiteral("selling")) },
            {}));
    s.f.container->invalidate(appContextProvider);
    // "helpNotes" comes first among the entries that need no permission, yet "selling" is the page
    // expected, so the fallback is not simply the first permitted entry of the menu. The page
    // shown and the current key are two states, and both have to arrive there.
    QTRY_COMPARE(s.page->shownPage(), std::optional(QStringLiteral("selling")));
    QTRY_COMPARE(s.page->currentPage(), QStringLiteral("selling"));
    // The refused entry must also disappear from the sidebar: no row is built for a page the user
    // could not open.
    QVERIFY(!s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-ART")));

    // With an empty menu the dashboard is shown although refused, and stays current.
    s.f.server.answerWith("GET", QStringLiteral("/api/me/context"), contextAnswer({}, {}));
    s.f.container->invalidate(appContextProvider);
    // Nothing in this answer is permitted, so there is no better page to fall back to. Both states
    // must settle on the dashboard, and the sidebar shows its empty-menu label in place of rows.
    QTRY_COMPARE(s.page->currentPage(), QStringLiteral("dashboard"));
    QCOMPARE(s.page->shownPage(), std::optional(QStringLiteral("dashboard")));
    QTRY_VERIFY(s.find<QLabel>(QStringLiteral("sidebarEmptyMenu")));
}

void TestHomeLayoutPage::loadFailureOffersARetry()
{
    Shell s;
    s.f.server.answerWith("GET", QStringLiteral("/api/me/context"),
        standin::Answer::problem(
            503, QStringLiteral("Service Unavailable"), QStringLiteral("Maintenance en cours.")));
    // Plain open(), because the frame that openLoaded() waits for does not appear after a failed
    // load.
    s.open();
    QTRY_VERIFY(s.find<QWidget>(QStringLiteral("loadErrorCard")));
    QTRY_VERIFY(s.find<QWidget>(QStringLiteral("loadErrorCard"))->isVisible());
    QCOMPARE(s.find<QLabel>(QStringLiteral("loadErrorTitle"))->text(),
        QStringLiteral("Impossible de charger les modules."));
    // The title is the shell's own text, while this line is the detail of the server's problem
    // answer, passed on unchanged.
    QCOMPARE(
        s.find<QLabel>(QStringLiteral("loadErrorDetail"))->text(), QStringLiteral("Maintenance en cours."));
    QCOMPARE(s.find<QLabel>(QStringLiteral("shellPlainTitleBar"))->text(), QStringLiteral("Zantiro ERP"));

    // The failing answer is taken away before the working one is set, so that the retry meets the
    // new route.
    s.f.server.removeRoute("GET", QStringLiteral("/api/me/context"));
    s.f.server.route("GET", QStringLiteral("/api/me/context"), [](const standin::HttpRequest&) {
        return contextAnswer({ menuEntry(QStringLiteral("DASH"), QStringLiteral("dashboard")) }, {});
    });
    // The same shell has to recover: no second open() is made, and the row from the new menu shows
    // that the answer was used.
    QTest::mouseClick(s.find<QPushButton>(QStringLiteral("loadErrorRetry")), Qt::LeftButton);
    QTRY_VERIFY(s.frame()->isVisible());
    QVERIFY(s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DASH")));
}

// Two languages by two widths. At 420 the detail has to wrap, and the Arabic rows repeat this in a
// script that reads from right to left.
void TestHomeLayoutPage::loadFailureShowsItsTextsWhole_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("detail");
    const QString french = QStringLiteral(
        "Connexion au serveur impossible ou interrompue. Vérifiez la connexion puis réessayez.");
    const QString arabic = QStringLiteral("تعذّر الاتصال بالخادم أو انقطع. تحقّق من الاتصال ثم أعد المحاولة.");
    const QLocale fr(QLocale::French, QLocale::France);
    const QLocale ar(QLocale::Arabic, QLocale::Tunisia);
    QTest::newRow("french, wide") << fr << 1280 << french;
    QTest::newRow("french, narrow") << fr << 420 << french;
    QTest::newRow("arabic, wide") << ar << 1280 << arabic;
    QTest::newRow("arabic, narrow") << ar << 420 << arabic;
}

// The card's height is worked out for the width it is given: a detail over several lines pushes
// the button down rather than squeezing it.
void TestHomeLayoutPage::loadFailureShowsItsTextsWhole()
{
    QFETCH(QLocale, locale);
    QFETCH(int, width);
    QFETCH(QString, detail);
    Shell s(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") }, width);
    // Has to follow the Shell, whose constructor sets French, and precede open(), so that the card
    // is built in the row's language.
    applyUiLocale(locale);
    s.f.server.answerWith("GET", QStringLiteral("/api/me/context"),
        standin::Answer::problem(503, QStringLiteral("Service Unavailable"), detail));
    s.open();
    QTRY_VERIFY(s.find<QWidget>(QStringLiteral("loadErrorCard"))
        && s.find<QWidget>(QStringLiteral("loadErrorCard"))->isVisible());
    // Lets the pending layout work run, so that the sizes measured below are those of the finished
    // card.
    QCoreApplication::processEvents();
    auto* card = s.find<QWidget>(QStringLiteral("loadErrorCard"));
    auto* retry = s.find<QPushButton>(QStringLiteral("loadErrorRetry"));
    auto* shown = s.find<QLabel>(QStringLiteral("loadErrorDetail"));
    QCOMPARE(shown->text(), detail);
    // Saved before the measurements, so a picture is there to look at when one of them fails. The
    // name carries the row, as in home-load-error-ar_TN-420.png.
    QVERIFY(card->grab().save(
        testOutputDir() + QStringLiteral("/home-load-error-%1-%2.png").arg(locale.name()).arg(width)));
    QVERIFY2(card->width() <= width, qPrintable(QString::number(card->width())));
    // heightForWidth tells how tall the wrapped text is at the width the label was given. A lower
    // label would cut off its last line.
    for (auto* label : { s.find<QLabel>(QStringLiteral("loadErrorTitle")), shown })
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
            qPrintable(QStringLiteral("%1: %2 < %3")
                           .arg(label->objectName())
                           .arg(label->height())
                           .arg(label->heightForWidth(label->width()))));
    // The button is what gives way first when a column is too short, so it must keep its preferred
    // size and still lie inside the card.
    QVERIFY2(retry->height() >= retry->sizeHint().height(),
        qPrintable(QStringLiteral("%1 < %2").arg(retry->height()).arg(retry->sizeHint().height())));
    QVERIFY(retry->width() >= retry->sizeHint().width());
    QVERIFY(card->rect().contains(retry->geometry()));
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

void TestHomeLayoutPage::reloadKeepsTheFrameUntilTheAnswer()
{
    Shell s;
    QVERIFY(s.openLoaded());
    // With the answer held back, the time between request and answer lasts as long as the test
    // needs, and can be looked at without a race.
    s.f.server.holdAnswers("GET", QStringLiteral("/api/me/context"));
    QTest::mouseClick(s.find<QToolButton>(QStringLiteral("reloadModulesButton")), Qt::LeftButton);
    // Shows that the button did send a request. Without this, the checks of the unchanged frame
    // could pass before the reload had begun.
    QTRY_COMPARE(s.f.server.heldCount(), 1);
    QVERIFY(s.frame()->isVisible());
    QVERIFY(s.page->sidebar()->lists(QStringLiteral("USERS")));
    // A failed reload replaces the frame with the error screen.
    s.f.server.releaseHeld(
        standin::Answer::problem(500, QStringLiteral("Internal Server Error"), QStringLiteral("Panne.")));
    QTRY_VERIFY(s.find<QWidget>(QStringLiteral("loadErrorCard"))
        && s.find<QWidget>(QStringLiteral("loadErrorCard"))->isVisible());
    QVERIFY(!s.frame()->isVisible());
    // Without a context only the negative-stock page may open.
    s.page->navigateFromPageKey(QStringLiteral("dashboard"));
    QCOMPARE(s.page->currentPage(), QStringLiteral("dashboard"));
    // The administrator could open this page before the failed reload. With no context there is no
    // permission to rely on, so the key is refused and the page stays.
    s.page->navigateFromPageKey(QStringLiteral("pos"));
    QCOMPARE(s.page->currentPage(), QStringLiteral("dashboard"));
}

// The bell's overdue cheque leads to the finance feature's reminders, above the shell, which keeps
// its page; a page of the shell opens another by its key.
void TestHomeLayoutPage::remindersOpenAboveTheShell()
{
    Shell s;
    ShellPageCallbacks given;
    // In place of the stand-in dashboard, a page that keeps what the shell hands it.
    s.f.navigation.shellPages().unregisterPage(QStringLiteral("dashboard"));
    // Registration reports whether it worked, and is checked because the rest depends on this
    // factory: it copies the callbacks into "given" when the shell builds its first page.
    QVERIFY(s.f.navigation.shellPages().registerPage(QStringLiteral("dashboard"),
        { .title = QStringLiteral("Tableau de bord") }, [&given](const ShellPageCallbacks& callbacks) {
            given = callbacks;
            return std::make_unique<QWidget>();
        }));
    QVERIFY(s.openLoaded());
    auto* bell = s.page->topBar()->findChild<NotificationBellButton*>();
    QVERIFY(bell);
    bell->click();
    QToolButton* link = nullptr;
    // The dropdown and its rows appear later, so the condition looks for both on each try. The
    // test of the dropdown comes first and guards the lookup, and the assignment leaves the link
    // ready for the click.
    QTRY_VERIFY(bell->dropdown()
        && (link = bell->dropdown()->findChild<QToolButton*>(QStringLiteral("notificationOpenFinance_1"))));
    link->click();
    // The navigator's route changes, while the shell below keeps its current key: the reminders
    // are a page over the shell, not one inside it.
    QTRY_COMPARE(s.navigator.currentRouteName(), QStringLiteral("paymentReminders"));
    QCOMPARE(s.page->currentPage(), QStringLiteral("dashboard"));
    // Removes the reminders again, so that the callback below acts on a shell that is on top.
    s.navigator.pop();
    QVERIFY(given.navigateByKey);
    given.navigateByKey(QStringLiteral("depots"));
    QCOMPARE(s.page->currentPage(), QStringLiteral("depots"));
    // The factory holds a reference to the local "given", so it is withdrawn before that variable
    // goes out of scope.
    s.f.navigation.shellPages().unregisterPage(QStringLiteral("dashboard"));
}

void TestHomeLayoutPage::featureHooksAttachToEachShell()
{
    Shell s;
    // Guarded pointers, so that the test can see the first probe disappear with its shell without
    // touching a deleted object.
    QList<QPointer<QObject>> attached;
    {
        // Lives in a block of its own, because the end of its life is part of the test: when it is
        // destroyed, the hook it added must be withdrawn. That also keeps the references captured
        // by the lambda from outliving their use.
        FeatureContext feature(*s.f.container, s.f.navigation);
        feature.addShellHook(
            QStringLiteral("probe"), [&attached, &s](QWidget* shell, ProviderContainer& container) {
                QCOMPARE(&container, s.f.container.get());
                // Made a child of the shell, which ties its life to it. A hook that attaches its
                // objects this way needs no clean-up of its own.
                auto* probe = new QObject(shell);
                probe->setObjectName(QStringLiteral("probe"));
                attached << probe;
            });
        QVERIFY(s.openLoaded());
        // One call for one shell. A hook run again on each rebuild would give more.
        QCOMPARE(attached.size(), 1);
        QCOMPARE(attached.first()->parent(), s.page);

        // A new shell gets its own; the last one's goes with it.
        QVERIFY(s.openLoaded());
        QCOMPARE(attached.size(), 2);
        QCOMPARE(attached.last()->parent(), s.page);
        // The replaced shell may be deleted on a later turn of the event loop, so the
        // disappearance of its probe is awaited.
        QTRY_VERIFY(!attached.first());
    }
    // Once the feature's context is gone, its hook is too.
    QVERIFY(s.openLoaded());
    // A third shell was opened and the count did not move, so the hook was not called for it.
    QCOMPARE(attached.size(), 2);
    QVERIFY(!s.page->findChild<QObject*>(QStringLiteral("probe")));
}

void TestHomeLayoutPage::rightToLeftPutsTheMenuOnTheRight()
{
    Shell s;
    // Set on the window before the shell exists: child widgets take the direction from their
    // parent, so the shell is laid out from right to left from its first layout.
    s.window.setLayoutDirection(Qt::RightToLeft);
    QVERIFY(s.openLoaded());
    QWidget* panel = s.page->sidebarPanel();
    QWidget* body = s.find<QWidget>(QStringLiteral("shellBody"));
    // The mirror of the docked case: the panel's x is the body's width less the panel's own, and
    // the page area starts at 0 instead of beside the panel.
    QCOMPARE(panel->geometry(),
        QRect(body->width() - HomeLayoutPage::kDockedWidth, 0, HomeLayoutPage::kDockedWidth, body->height()));
    QCOMPARE(s.find<QWidget>(QStringLiteral("shellPageArea"))->x(), 0);

    // The rail's active bar sits at the row's leading edge, now its right one.
    s.page->toggleExpand();
    QTRY_COMPARE(panel->width(), HomeLayoutPage::kRailWidth);
    // Folding makes the rows again, so the row is awaited and looked up afresh, not kept from
    // before.
    QTRY_VERIFY(s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DASHBOARD")));
    auto* dashboard = s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DASHBOARD"));
    QWidget* bar = dashboard->findChild<QWidget*>(QStringLiteral("sidebarRailActiveIndicator"));
    // QRect::right() is x + width - 1, so for a row 64 wide its last column is 63. A bar whose
    // right edge is at 64 - 5 = 59 leaves the columns 60 to 63, a margin of 4 pixels.
    QTRY_COMPARE(bar->geometry().right(), dashboard->width() - 5);

    // Narrower, the panel slides in from the right edge.
    s.resize(900);
    QTRY_COMPARE(s.page->layoutMode(), AppLayoutMode::medium);
    s.page->toggleOverlay();
    // Again by the inclusive right edge: body->width() - 1 means flush with the side, the end of
    // the slide.
    QTRY_COMPARE(panel->geometry().right(), body->width() - 1);
    // The picture is taken once the panel's slide has ended and what it left has run.
    QTRY_VERIFY(animationsEnded(&s.window));
    QVERIFY(runUntilDry());
    QVERIFY(s.window.grab().save(testOutputDir() + QStringLiteral("/shell-900-rtl.png")));
}

void TestHomeLayoutPage::rightToLeftMirrorsTheTopBar()
{
    Shell s;
    s.window.setLayoutDirection(Qt::RightToLeft);
    QVERIFY(s.openLoaded());
    HomeTopAppBar* bar = s.page->topBar();
    // The widgets sit at different depths inside the bar, so their own x values cannot be
    // compared. Mapping the left corner to the bar gives them a common origin.
    const auto left = [bar](QWidget* widget) { return widget->mapTo(bar, QPoint(0, 0)).x(); };
    QToolButton* menu = bar->menuButton();
    auto* title = s.find<QLabel>(QStringLiteral("shellTitle"));
    QWidget* account = s.find<QWidget>(QStringLiteral("accountMenuButton"));
    // From the right: the menu button, the logo and title, then the actions, the account last on the left.
    QVERIFY(left(menu) > bar->width() / 2);
    QVERIFY(left(title) < left(menu));
    QVERIFY(left(account) < bar->width() / 4);
    // The title's text sits by the logo, on its right, though its characters read left to right.
    QVERIFY(title->alignment().testFlag(Qt::AlignRight));
    QVERIFY(s.find<QLabel>(QStringLiteral("shellCompanyName"))->alignment().testFlag(Qt::AlignRight));

    // The fold arrow points to the menu's edge, the right one.
    const auto sameIcon = [](const QIcon& a, const QIcon& b) {
        // QIcon has no comparison, so both are drawn at the same size and compared pixel by pixel.
        // This needs the same ink colour on both sides, hence the theme's top bar colour below.
        return a.pixmap(QSize(22, 22)).toImage() == b.pixmap(QSize(22, 22)).toImage();
    };
    const QColor ink = AppTheme::colors().topBarText;
    QVERIFY(sameIcon(menu->icon(), MaterialIcons::icon(QStringLiteral("keyboard_double_arrow_right"), ink)));
    // Unfolded, the arrow points right, where the menu would shrink to; folded, it points left,
    // where it would grow. Both are the reverse of what a left-hand menu needs.
    s.page->toggleExpand();
    QVERIFY(sameIcon(menu->icon(), MaterialIcons::icon(QStringLiteral("keyboard_double_arrow_left"), ink)));
}

void TestHomeLayoutPage::hugeCompanyNameIsElided()
{
    Shell s;
    // 50 x 1024 x 1024 is 52 428 800 characters, at two bytes each about 100 MB. Measuring or
    // laying out a text of that length even once would use up the time allowed below.
    const QString huge(50 * 1024 * 1024, QLatin1Char('x'));
    // Stored before the shell opens, so the top bar meets the huge name on its first layout.
    s.f.preferences.setString(SessionService::kCompanyName, huge);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(s.openLoaded());
    auto* company = s.find<QLabel>(QStringLiteral("shellCompanyName"));
    // The character 0x2026 is the ellipsis: its presence at the end shows that the label received
    // a shortened text.
    QTRY_VERIFY(company->isVisible() && company->text().endsWith(QChar(0x2026)));
    QCoreApplication::processEvents();
    // The whole text is never measured: the shell opens in a few frames, not minutes.
    QVERIFY2(
        clock.elapsed() < zantiro::test::timeBudgetMs(3000), qPrintable(QString::number(clock.elapsed())));
    // Bounds what the label itself holds, so that later paints and size requests work on a short
    // text too.
    QVERIFY(company->text().size() < 600);
    // Times a second layout on its own. repaint() draws at once instead of scheduling it, so the
    // painting falls within the measured time.
    clock.restart();
    s.window.resize(1000, 800);
    s.window.repaint();
    QVERIFY2(
        clock.elapsed() < zantiro::test::timeBudgetMs(250), qPrintable(QString::number(clock.elapsed())));
}

// For both directions, three situations: all groups open at 768 scrolls, one group open at 768
// fits, the same at 480 scrolls again. The last two differ in height alone, so they show whether
// the scroll bar changes the room of the labels.
void TestHomeLayoutPage::everyMenuEntryShowsWholeOnOneLine_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("everyGroupOpen");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("fr, 768 high, every group open") << Qt::LeftToRight << 768 << true << true;
    QTest::newRow("ar, 768 high, every group open") << Qt::RightToLeft << 768 << true << true;
    QTest::newRow("fr, 768 high, one group open") << Qt::LeftToRight << 768 << false << false;
    QTest::newRow("ar, 768 high, one group open") << Qt::RightToLeft << 768 << false << false;
    QTest::newRow("fr, 480 high, one group open") << Qt::LeftToRight << 480 << false << true;
    QTest::newRow("ar, 480 high, one group open") << Qt::RightToLeft << 480 << false << true;
}

// At 1366 wide, with "Ordres de fabrication" chosen (in bold), whether the menu scrolls or not, each
// entry of the demo menu is drawn whole, on one line: the scroll bar takes no room from the labels.
// Only the three the docked width cannot hold on one line take two.
void TestHomeLayoutPage::everyMenuEntryShowsWholeOnOneLine()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, height);
    QFETCH(bool, everyGroupOpen);
    QFETCH(bool, scrolls);
    const QStringList twoLines { QStringLiteral("Commandes fournisseurs"),
        QStringLiteral("Règlements fournisseurs"), QStringLiteral("Tableau de bord immobilier") };
    Shell s(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") }, 1366);
    s.window.setLayoutDirection(direction);
    s.window.resize(1366, height);
    s.navigator.resize(s.window.size());
    QVERIFY(s.openLoaded());
    QCOMPARE(s.page->layoutMode(), AppLayoutMode::expanded);
    // The chosen row is drawn in bold, which is wider, so choosing this entry tests a long label
    // in its widest form.
    s.page->navigateFromPageKey(QStringLiteral("manufacturingOrders"));
    QCOMPARE(s.page->currentPage(), QStringLiteral("manufacturingOrders"));
    HomeSidebarContent* sidebar = s.page->sidebar();
    auto* bar = sidebar->findChild<QScrollBar*>(QStringLiteral("sidebarScrollBar"));
    QVERIFY(bar);
    // The rows are shown on the turn of the event loop after they are made.
    const auto chosen
        = [&s] { return s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-MANUFACTURING_ORDERS")); };
    // Its group was closed when the shell opened on the dashboard, and stays so until clicked.
    const auto production
        = [&s] { return s.find<QWidget>(QStringLiteral("sidebar-group-header-MANUFACTURING")); };
    // The heading is looked up again on each try, since the rows are made anew and an older
    // pointer might no longer stand for the one on screen.
    QTRY_VERIFY(production() && production()->isVisible());
    QTest::mouseClick(production(), Qt::LeftButton, {}, QPoint(4, 10));
    QTRY_VERIFY(chosen() && chosen()->isVisible());
    // Every group opened as a user does, by a click on its heading; the rows are made again each time.
    for (int clicks = 0; everyGroupOpen && clicks < 40; ++clicks) {
        // Opens one group per round, the last closed one found. A click makes the rows again, so
        // going on with the same list of children would mean using old rows. The limit of 40
        // rounds keeps a group that refuses to open from looping forever.
        QWidget* closed = nullptr;
        for (SidebarGroupRow* group : sidebar->findChildren<SidebarGroupRow*>())
            if (group->isVisible() && !group->isOpen())
                closed = group->header();
        if (!closed) {
            // The rows past the view are made once the list is scrolled to them.
            if (bar->value() == bar->maximum())
                break;
            // No closed group is in view, but more may follow further down. The round ends by
            // scrolling there, and the next one searches again; the loop stops once nothing is
            // closed at the very end of the list.
            bar->setValue(bar->maximum());
            QVERIFY(runUntilDry());
            continue;
        }
        QTest::mouseClick(closed, Qt::LeftButton, {}, QPoint(4, 10));
        QVERIFY(runUntilDry());
    }
    // Scrolls to the end so that the last rows are made as well. The comparison that follows
    // requires every row to be built, without which the checks below would pass over some entries.
    bar->setValue(bar->maximum());
    QVERIFY(runUntilDry());
    QCOMPARE(sidebar->builtRowCount(), sidebar->rowCount());
    QCOMPARE(bar->isVisible(), scrolls);

    // Cut, a label's ink is narrower than its text; wrapped, taller than a line.
    const auto problem = [&twoLines](QWidget* drawn, const QString& text, const QRect& ink, bool strong) {
        // Measured in the font the label is really drawn with, bold for the chosen row. Regular
        // metrics would expect too little width there and miss a cut label.
        const QFontMetrics metrics(sidebarLabelFont(drawn->font(), strong));
        const bool two = twoLines.contains(text);
        // Say a line is 16 high with a spacing of 17. An entry of the list must then have ink 17
        // to 34 high, which is two lines. Any other needs ink of at most 16, and, for a text 120
        // wide, at least 117 across: ink can be slightly narrower than the advance, hence the 3
        // pixels.
        const bool whole = two
            ? ink.height() > metrics.height() && ink.height() <= 2 * metrics.lineSpacing()
            : ink.width() >= metrics.horizontalAdvance(text) - 3 && ink.height() <= metrics.height();
        return whole ? QString()
                     : QStringLiteral("\"%1\": %2 x %3 drawn in %4, %5 wide on one line")
                           .arg(text)
                           .arg(ink.width())
                           .arg(ink.height())
                           .arg(drawn->width())
                           .arg(metrics.horizontalAdvance(text));
    };
    // Counts rows and group titles together, to be held against the sidebar's own number of rows
    // at the end.
    int checked = 0;
    for (SidebarLeafRow* row : sidebar->findChildren<SidebarLeafRow*>()) {
        if (!row->isVisible())
            continue;
        // The text of a row is its ink past the icon, in reading order.
        QList<QPair<int, int>> words = inkWords(row->grab().toImage(), 8);
        // The icon and at least one word. With fewer, the removal below would leave nothing to
        // measure.
        QVERIFY2(words.size() >= 2, qPrintable(row->text()));
        // The runs are ordered from left to right in the picture, so the icon is the first one
        // when reading from the left and the last one when reading from the right.
        if (direction == Qt::LeftToRight)
            words.removeFirst();
        else
            words.removeLast();
        // Both ends are columns that belong to the ink, hence the + 1: words at 30 to 50 and 58 to
        // 90 give x = 30 and a width of 61. The height is left at the full row, so a label on two
        // lines is caught whole.
        const QRect text(
            words.first().first, 0, words.last().second - words.first().first + 1, row->height());
        const QString found = problem(row, row->text(), inkBounds(row, text), row->isSelected());
        QVERIFY2(found.isEmpty(), qPrintable(found));
        ++checked;
    }
    // Group titles hold no icon, so their entire rectangle is measured, with the highlight
    // deciding on bold.
    for (SidebarGroupTitle* title : sidebar->findChildren<SidebarGroupTitle*>()) {
        if (!title->isVisible())
            continue;
        const QString found
            = problem(title, title->text(), inkBounds(title, title->rect()), title->isHighlighted());
        QVERIFY2(found.isEmpty(), qPrintable(found));
        ++checked;
    }
    // Ensures that nothing was skipped as invisible: each row the sidebar counts was checked once,
    // either as a leaf or as a title.
    QCOMPARE(checked, sidebar->rowCount());
    // The chosen row must still be there and selected after all the clicks, rebuilding and
    // scrolling.
    QVERIFY(chosen() && chosen()->isSelected());
}

void TestHomeLayoutPage::hugeMenusFromTheServer_data()
{
    QTest::addColumn<bool>("deep");
    QTest::newRow("50 000 entries") << false;
    QTest::newRow("500 levels") << true;
}

void TestHomeLayoutPage::hugeMenusFromTheServer()
{
    QFETCH(bool, deep);
    Shell s;
    QJsonArray menu;
    if (deep) {
        // The chain is built from the inside out, as an entry needs its children when it is made.
        // L500 holds the page, then 499 down to 1 each wrap the level before, so L1 ends up
        // outermost. The levels above the page have no key and are plain groups.
        QJsonObject level = menuEntry(QStringLiteral("L500"), QStringLiteral("articles"));
        for (int i = 499; i >= 1; --i)
            level = menuEntry(QStringLiteral("L%1").arg(i), QString(), QJsonArray { level });
        menu.append(level);
    } else {
        // Only E0 leads to a registered page; the others carry keys such as page1 that nothing
        // registers. They still count as rows.
        for (int i = 0; i < 50000; ++i)
            menu.append(menuEntry(QStringLiteral("E%1").arg(i),
                i == 0 ? QStringLiteral("articles") : QStringLiteral("page%1").arg(i)));
    }
    // Put in front, the dashboard is the page the shell opens on. It also explains the row counts
    // expected below: 1 + 50 000 = 50 001 for the flat menu, and 1 + 1 closed group = 2 for the
    // deep one.
    menu.prepend(menuEntry(QStringLiteral("DASH"), QStringLiteral("dashboard")));
    s.f.server.answerWith(
        "GET", QStringLiteral("/api/me/context"), contextAnswer(menu, { QStringLiteral("PRODUCT_VIEW") }));
    QVERIFY(s.openLoaded());
    // The deep chain starts closed: the dashboard is shown, not its page.
    QCOMPARE(s.page->sidebar()->rowCount(), deep ? 2 : 50001);
    // Rows are counted without being built: widgets are made for the part in view, which keeps 50
    // 001 entries affordable.
    QVERIFY(s.page->sidebar()->builtRowCount() < 100);

    // Each change of page rebuilds the sidebar: still within a few frames.
    QElapsedTimer clock;
    clock.start();
    s.page->navigateFromPageKey(QStringLiteral("articles"));
    // Inside the measured time on purpose, so that work the navigation leaves to the event loop is
    // counted too.
    QCoreApplication::processEvents();
    QVERIFY2(
        clock.elapsed() < zantiro::test::timeBudgetMs(250), qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(s.page->currentPage(), QStringLiteral("articles"));
    // The limit on built rows must also hold after the change of page, when the entry now current
    // may lie 500 levels down.
    QVERIFY(s.page->sidebar()->builtRowCount() < 100);
}

void TestHomeLayoutPage::screenshots()
{
    // 1280 gives the docked layout and 800 the sliding panel, each with a shell of its own.
    for (int width : { 1280, 800 }) {
        Shell s(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") }, width);
        QVERIFY(s.openLoaded());
        s.page->navigateFromPageKey(QStringLiteral("articles"));
        // The pictures are taken once the fade and the slide have ended and what they left has run.
        QTRY_VERIFY(animationsEnded(&s.window));
        QVERIFY(runUntilDry());
        QVERIFY(s.window.grab().save(testOutputDir() + QStringLiteral("/shell-%1-closed.png").arg(width)));
        // At 800 the panel is out of sight and has to be opened for the second picture. At 1280 it
        // is docked, and the button's overlay has no part in that layout.
        if (width < 1100)
            s.page->toggleOverlay();
        QTRY_VERIFY(animationsEnded(&s.window));
        QVERIFY(runUntilDry());
        QVERIFY(s.window.grab().save(testOutputDir() + QStringLiteral("/shell-%1.png").arg(width)));
    }
}

QTEST_MAIN(TestHomeLayoutPage)
#include "test_home_layout_page.moc"
