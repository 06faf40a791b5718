// Every way into a page, for the demo users: the bell, the home page's links and tiles, and the
// pages that open another feature's page by its route. A user reaches a page only where the menu
// and the rights the server gave allow it, and never sends a request the server would refuse.
#include "app/my_app.h"
#include "core/navigation/access_gate.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/notifications/notification_sse_service.h"
#include "core/notifications/notification_stream_provider.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/auth/presentation/splash_router.h"
#include "features/dashboard/presentation/notification_dropdown.h"
#include "features/dashboard/presentation/public/top_bar_buttons.h"
#include "features/home/presentation/home_layout_page.h"
#include "features/home/presentation/home_top_app_bar.h"
#include "features/purchase/purchase_payment_reminder/presentation/public/purchase_payment_reminder_tab.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/snackbar_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

constexpr int kWaitMs = 10000;
const QString kReminders = QStringLiteral("/api/supplier-payments/reminders");
// The demo reminder of an overdue cheque given to a supplier.
constexpr qint64 kOverdueReminder = 1;
// A user of the finance page who may see the supplier payments but neither make nor cancel one.
const QString kAccountant = QStringLiteral("comptable");
// A user of the finance page who may not see the supplier payments.
const QString kAnalyst = QStringLiteral("analyste");

// The app as a user starts it with a stored session, on the stand-in.
struct SignedInApp {
    AppFixture f;
    std::unique_ptr<NotificationSseService> stream;
    QMainWindow window;
    std::unique_ptr<MyApp> app;
    QList<int> refusals; // statuses 403 the server answered

    explicit SignedInApp(const QString& user)
    {
        standin::Store& store = f.server.store();
        store.setRoleProfile(QStringLiteral("ACCOUNTANT"),
            { { QStringLiteral("FINANCE_VIEW"), QStringLiteral("SUPPLIER_PAYMENT_VIEW") },
                { QStringLiteral("dashboard"), QStringLiteral("finance") } });
        store.addUser(standin::User { 90, standin::demo::companyCode.toString(), kAccountant,
            QStringLiteral("comptable@boutique-demo.example"), QStringLiteral("x"),
            { QStringLiteral("ROLE_ACCOUNTANT") } });
        store.setRoleProfile(QStringLiteral("ANALYST"),
            { { QStringLiteral("FINANCE_VIEW") },
                { QStringLiteral("dashboard"), QStringLiteral("finance") } });
        store.addUser(standin::User { 91, standin::demo::companyCode.toString(), kAnalyst,
            QStringLiteral("analyste@boutique-demo.example"), QStringLiteral("x"),
            { QStringLiteral("ROLE_ANALYST") } });
        QObject::connect(&f.server, &standin::StandinServer::requestAnswered, &f.server,
            [this](const QByteArray&, const QString&, int status) {
                if (status == 403)
                    refusals.append(status);
            });
        stream = std::make_unique<NotificationSseService>(
            NotificationSseService::Dependencies { .client = *f.client,
                .preferences = f.preferences,
                .secureStore = f.secureStore,
                .scheduler = f.scheduler });
        f.container->overrideWithValue(notificationStreamProvider, stream.get());
        f.signInAs(user, {});
        window.resize(1366, 768);
        app = std::make_unique<MyApp>(*f.container, window);
        window.show();
    }
    ~SignedInApp() { app.reset(); }

    HomeLayoutPage* shell() const
    {
        auto* router = qobject_cast<SplashRouter*>(app->navigator().currentPage());
        return router ? qobject_cast<HomeLayoutPage*>(router->currentPage()) : nullptr;
    }
    // The shell up with the user's menu, as after a sign-in.
    bool ready() const
    {
        return QTest::qWaitFor(
            [this] {
                return shell() && f.container->read(appContextProvider).hasValue()
                    && shell()->findChild<QWidget*>(QStringLiteral("shellFrame"))->isVisible();
            },
            kWaitMs);
    }
    NavService& navigation() const { return *f.container->read(navServiceProvider); }
    QString routeShown() const { return app->navigator().currentRouteName(); }
    qsizetype remindersAsked() const
    {
        qsizetype asked = 0;
        for (const standin::HttpRequest& request : f.server.requests())
            asked += request.path.startsWith(kReminders);
        return asked;
    }
    template <class T = QWidget> T* shown(const QString& name) const
    {
        for (T* widget : window.findChildren<T*>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
};

// One way in: true when it led the user to the page (or showed the link to it).
using WayIn = std::function<bool(SignedInApp&)>;

// The bell's "Voir dans Finance" of the overdue cheque, pressed if the bell offers it.
bool throughTheBell(SignedInApp& a)
{
    auto* bell = a.shell()->topBar()->findChild<NotificationBellButton*>();
    if (!bell)
        return false;
    bell->click();
    if (!QTest::qWaitFor([bell] { return bell->dropdown() && bell->dropdown()->list().hasValue(); }, kWaitMs))
        return false;
    const QString name = QStringLiteral("notificationOpenFinance_%1").arg(kOverdueReminder);
    if (!runUntilDry())
        return false;
    auto* link = bell->dropdown()->findChild<QToolButton*>(name);
    if (!bell->dropdown()->findChild<QWidget*>(QStringLiteral("notificationRow_%1").arg(kOverdueReminder)))
        qWarning("the bell does not list the overdue cheque");
    if (!link)
        return false;
    link->click();
    return QTest::qWaitFor([&a] { return a.routeShown() == QLatin1String("paymentReminders"); }, kWaitMs);
}

// The home page's "Voir dans Finance" under its urgent reminders.
bool throughTheHomeReminders(SignedInApp& a)
{
    // The link comes with the tiles, under them.
    if (!QTest::qWaitFor([&a] { return a.shown(QStringLiteral("homeReminderTile")) != nullptr; }, 3000))
        return false;
    return a.shown<QAbstractButton>(QStringLiteral("homeRemindersFinanceButton")) != nullptr;
}

WayIn homeShortcut(const QString& pageKey)
{
    return [pageKey](SignedInApp& a) {
        // The tiles come all at once, with the menu.
        const auto anyTile = [&a] {
            for (QWidget* tile : a.window.findChildren<QWidget*>())
                if (tile->objectName().startsWith(QLatin1String("homeShortcut_")) && tile->isVisible())
                    return true;
            return false;
        };
        if (!QTest::qWaitFor(anyTile, 1000))
            return false;
        return a.shown(QStringLiteral("homeShortcut_") + pageKey) != nullptr;
    };
}

// A page opening another feature's page by its route, as the stock investigation, the copilot
// or the health banner do.
WayIn byRoute(const QString& route, QVariantMap arguments = {})
{
    return [route, arguments](SignedInApp& a) {
        const bool pushed = a.navigation().pushRoute(route, arguments);
        if (pushed != (a.routeShown() == route))
            qWarning("the route's answer and the page shown disagree");
        return pushed && a.routeShown() == route;
    };
}

} // namespace

Q_DECLARE_METATYPE(WayIn)

class TestWaysIn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    // The app's teardown settles what was still waiting by a queued call; the suite's last test
    // lets it run before the process ends.
    void cleanup() { QCoreApplication::sendPostedEvents(); }
    void demoUsersReachOnlyWhatTheyMay_data();
    void demoUsersReachOnlyWhatTheyMay();
    void theScheduleOffersOnlyTheActionsOfTheRights_data();
    void theScheduleOffersOnlyTheActionsOfTheRights();
    void everyRouteNamesWhatReachingItTakes();
    void anArgumentNeedsItsRight_data();
    void anArgumentNeedsItsRight();
    void everyArgumentRightHasItsRow();
};

namespace {

// Every route argument that needs a right of its own: the route, its arguments, that right.
struct ArgumentRight {
    const char* name;
    QString route;
    QVariantMap arguments;
    QString right;
};

QList<ArgumentRight> argumentRights()
{
    return {
        { "finance on its schedule tab", QStringLiteral("finance"), { { QStringLiteral("tabIndex"), 6 } },
            QStringLiteral("SUPPLIER_PAYMENT_VIEW") },
        { "a sale opened for its correction", QStringLiteral("sellingDetail"),
            { { QStringLiteral("isCorrectionMode"), true } }, QStringLiteral("SALE_CANCEL") },
    };
}

// Every page open and every right held but the one named.
class AllBut final : public AccessGate {
public:
    explicit AllBut(QString right)
        : m_right(std::move(right))
    {
    }
    bool canOpenPage(const QString&) const override { return true; }
    bool hasPermission(const QString& code) const override { return code != m_right; }
    void tellRefusal(AccessRefusal) const override { }

private:
    QString m_right;
};

} // namespace

void TestWaysIn::demoUsersReachOnlyWhatTheyMay_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<WayIn>("way");
    QTest::addColumn<bool>("reached");

    const QString cashier = standin::demo::cashierUser.toString();
    const QString purchasing = standin::demo::purchasingUser.toString();
    const QString manager = standin::demo::managerUser.toString();
    const QString admin = standin::demo::adminUser.toString();
    const QVariantMap schedule { { QStringLiteral("tabIndex"), 6 } };
    const QVariantMap receipt { { QStringLiteral("receiptOrderId"), 1 } };
    const QVariantMap article { { QStringLiteral("productId"), 1 } };
    const QString reminders = QStringLiteral("purchasePaymentReminders");
    // A correction cancels the document it corrects.
    const QVariantMap correction { { QStringLiteral("isCorrectionMode"), true },
        { QStringLiteral("correctionSaleId"), 1 } };

    struct Row {
        const char* name;
        QString user;
        WayIn way;
        bool reached;
    };
    const QList<Row> rows {
        // The bell lists the overdue cheque to everyone; it leads to the schedule only those who may.
        { "cashier, bell", cashier, throughTheBell, false },
        { "purchasing, bell", purchasing, throughTheBell, false },
        { "manager, bell", manager, throughTheBell, false },
        { "accountant, bell", kAccountant, throughTheBell, true },
        { "admin, bell", admin, throughTheBell, true },
        { "cashier, home reminders", cashier, throughTheHomeReminders, false },
        { "manager, home reminders", manager, throughTheHomeReminders, false },
        { "admin, home reminders", admin, throughTheHomeReminders, true },
        { "cashier, purchases tile", cashier, homeShortcut(QStringLiteral("purchases")), false },
        { "purchasing, purchases tile", purchasing, homeShortcut(QStringLiteral("purchases")), true },
        { "cashier, finance page by route", cashier, byRoute(QStringLiteral("finance")), false },
        { "cashier, schedule by route", cashier, byRoute(QStringLiteral("finance"), schedule), false },
        // The finance page without the schedule's right: the page, not its schedule tab.
        { "analyst, finance page by route", kAnalyst, byRoute(QStringLiteral("finance")), true },
        { "analyst, schedule by route", kAnalyst, byRoute(QStringLiteral("finance"), schedule), false },
        { "accountant, schedule by route", kAccountant, byRoute(QStringLiteral("finance"), schedule), true },
        // The reminders' own route, the bell's and the home page's way.
        { "cashier, reminders by route", cashier, byRoute(QStringLiteral("paymentReminders")), false },
        { "analyst, reminders by route", kAnalyst, byRoute(QStringLiteral("paymentReminders")), false },
        { "accountant, reminders by route", kAccountant, byRoute(QStringLiteral("paymentReminders")), true },
        { "cashier, schedule page (health banner)", cashier, byRoute(reminders), false },
        { "purchasing, schedule page (health banner)", purchasing, byRoute(reminders), false },
        { "accountant, schedule page (health banner)", kAccountant, byRoute(reminders), true },
        { "cashier, receipt order (stock investigation)", cashier,
            byRoute(QStringLiteral("receiptOrderDetail"), receipt), false },
        { "purchasing, receipt order (stock investigation)", purchasing,
            byRoute(QStringLiteral("receiptOrderDetail"), receipt), true },
        { "cashier, article (copilot)", cashier, byRoute(QStringLiteral("articleDetail"), article), true },
        { "accountant, article (copilot)", kAccountant, byRoute(QStringLiteral("articleDetail"), article),
            false },
        { "manager, sale (gap analysis)", manager, byRoute(QStringLiteral("sellingDetail")), true },
        { "accountant, sale (gap analysis)", kAccountant, byRoute(QStringLiteral("sellingDetail")), false },
        { "cashier, sale", cashier, byRoute(QStringLiteral("sellingDetail")), true },
        { "cashier, sale correction", cashier, byRoute(QStringLiteral("sellingDetail"), correction), false },
        { "manager, sale correction", manager, byRoute(QStringLiteral("sellingDetail"), correction), true },
        { "manager, gap analysis", manager, byRoute(QStringLiteral("financialGapAnalysis")), false },
        { "admin, gap analysis", admin, byRoute(QStringLiteral("financialGapAnalysis")), true },
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.user << row.way << row.reached;
}

void TestWaysIn::demoUsersReachOnlyWhatTheyMay()
{
    QFETCH(QString, user);
    QFETCH(WayIn, way);
    QFETCH(bool, reached);
    SignedInApp a(user);
    QVERIFY(a.ready());
    QCOMPARE(way(a), reached);
    if (!reached) {
        // Nothing of the schedule was asked for: its requests would have been refused.
        QVERIFY(a.f.waitForWhatWasSent());
        QCOMPARE(a.remindersAsked(), 0);
    } else if (user != kAnalyst
        && (a.routeShown() == QLatin1String("finance") || a.routeShown() == QLatin1String("paymentReminders")
            || a.routeShown() == QLatin1String("purchasePaymentReminders"))) {
        QTRY_VERIFY_WITH_TIMEOUT(a.remindersAsked() > 0, kWaitMs);
    }
    // No request was sent that the server refuses for want of a right.
    QVERIFY(a.f.waitForWhatWasSent());
    QCOMPARE(a.refusals, QList<int> {});
}

void TestWaysIn::theScheduleOffersOnlyTheActionsOfTheRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("accountant: sees them, changes nothing") << kAccountant << QStringList {};
    QTest::newRow("admin: every action")
        << standin::demo::adminUser.toString()
        << QStringList { QStringLiteral("reminder_mark_cleared"), QStringLiteral("reminder_mark_rejected"),
               QStringLiteral("reminder_reschedule"), QStringLiteral("reminder_cancel") };
}

void TestWaysIn::theScheduleOffersOnlyTheActionsOfTheRights()
{
    QFETCH(QString, user);
    QFETCH(QStringList, actions);
    SignedInApp a(user);
    QVERIFY(a.ready());
    QVERIFY(a.navigation().pushRoute(QStringLiteral("purchasePaymentReminders")));
    QTRY_VERIFY_WITH_TIMEOUT(
        a.shown(QStringLiteral("reminder_table")) || a.shown(QStringLiteral("reminder_cards")), kWaitMs);
    auto* tab = a.app->navigator().currentPage()->findChild<PurchasePaymentReminderTab*>();
    QVERIFY(tab);
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : tab->findChildren<QAbstractButton*>())
        if (button->objectName().startsWith(QLatin1String("reminder_actions_")) && button->isEnabled())
            buttons << button;
    QCOMPARE(buttons.isEmpty(), actions.isEmpty());
    if (!buttons.isEmpty()) {
        buttons.first()->click();
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = a.shown<QMenu>(QStringLiteral("reminder_actions_menu"))));
        QStringList offered;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                offered << action->objectName();
        QCOMPARE(offered, actions);
        menu->close();
    }
    QCOMPARE(a.refusals, QList<int> {});
}

// A route added without saying what reaching it takes would be open to every signed-in user.
void TestWaysIn::everyRouteNamesWhatReachingItTakes()
{
    SignedInApp a(standin::demo::adminUser.toString());
    QVERIFY(a.ready());
    QVERIFY(a.navigation().accessGate());
    QStringList open;
    for (const QString& name : a.navigation().routes().names()) {
        const RouteAccess* access = a.navigation().routes().access(name);
        QVERIFY(access);
        if (access->pageKeys.isEmpty() && access->permissions.isEmpty())
            open << name;
    }
    open.sort();
    QStringList expected { NavService::kHomeRoute, NavService::kSplashRoute,
        QString(FeatureAnnouncementIconButton::kRoute) };
    expected.sort();
    QCOMPARE(open, expected);
}

void TestWaysIn::anArgumentNeedsItsRight_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QString>("right");
    for (const ArgumentRight& row : argumentRights())
        QTest::newRow(row.name) << row.route << row.arguments << row.right;
}

// Without its right the argument is refused as an action the user may not do; with it, or without
// the argument, the route opens.
void TestWaysIn::anArgumentNeedsItsRight()
{
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, right);
    SignedInApp a(standin::demo::adminUser.toString());
    QVERIFY(a.ready());
    const RouteAccess* access = a.navigation().routes().access(route);
    QVERIFY(access);
    QCOMPARE(accessRefusal(AllBut(right), *access, arguments), AccessRefusal::permission);
    QCOMPARE(accessRefusal(AllBut(QString()), *access, arguments), AccessRefusal::none);
    QCOMPARE(accessRefusal(AllBut(right), *access, {}), AccessRefusal::none);
}

// A route whose arguments add a right is tried above, or its right goes unchecked.
void TestWaysIn::everyArgumentRightHasItsRow()
{
    SignedInApp a(standin::demo::adminUser.toString());
    QVERIFY(a.ready());
    QStringList tried;
    for (const ArgumentRight& row : argumentRights())
        tried << row.route;
    for (const QString& name : a.navigation().routes().names()) {
        const RouteAccess* access = a.navigation().routes().access(name);
        if (access && access->argumentPermissions)
            QVERIFY2(
                tried.contains(name), qPrintable(name + QStringLiteral(": arguments with a right, no row")));
    }
}

QTEST_MAIN(TestWaysIn)
#include "test_ways_in.moc"
