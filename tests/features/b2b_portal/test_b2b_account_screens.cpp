// The portal's home, supplier list, promotions, invoices, balance and account page as a buyer uses
// them, inside the portal page against the stand-in: what each shows of the server's answer, what
// can be chosen or opened, the invoices' pages, filters and late answers, the PDF, the link request
// and the sign-out. Screenshots of each page go to the test output folder, in French and with the
// application in Arabic.
#include "common/widgets/ui_locale.h"
#include "core/platform/system_opener.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "features/b2b_portal/domain/catalog_controller.h"
#include "features/b2b_portal/domain/invoices_controller.h"
#include "features/b2b_portal/presentation/account_screen.h"
#include "features/b2b_portal/presentation/auth_screens.h"
#include "features/b2b_portal/presentation/b2b_embedded_app.h"
#include "features/b2b_portal/presentation/b2b_module_page.h"
#include "features/b2b_portal/presentation/catalog_view.h"
#include "features/b2b_portal/presentation/dashboard_screen.h"
#include "features/b2b_portal/presentation/home_shell.h"
#include "features/b2b_portal/presentation/invoices_screen.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/presentation/product_detail_screen.h"
#include "features/b2b_portal/presentation/promotions_screen.h"
#include "features/b2b_portal/presentation/supplier_selector.h"
#include "features/b2b_portal/presentation/suppliers_screen.h"
#include "features/b2b_portal/public/b2b_format.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_router.h"
#include "standin/books/b2b_portal_book.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::b2b;
using namespace zantiro::test;

// Lets std::optional<QString> serve as a QTest column, so that the rows of promotionDates,
// invoiceFacts and identity can tell a missing value from an empty text.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Must stay first: constants of one file are built in the order they are written, and the paths
// below are joined from this one. Moved under them, it would be read before it exists.
const QString kPrefix = QStringLiteral("/api/v1/b2b");
// The tests count on the demo account listing this supplier first and kMill second, since they
// pick cards and selector entries by the indexes 0 and 1. The id is written out again in the paths
// below, so a change here has to be made there too.
const QString kDairy = QStringLiteral("laiterie-cap-bon");
const QString kMill = QStringLiteral("moulins-sfax");
const QString kDashboardPath = kPrefix + QStringLiteral("/dashboard");
const QString kInvoicesPath = kPrefix + QStringLiteral("/suppliers/laiterie-cap-bon/invoices");
const QString kBalancePath = kPrefix + QStringLiteral("/suppliers/laiterie-cap-bon/balance");
const QString kDirectoryPath = kPrefix + QStringLiteral("/suppliers/directory");
const QString kMePath = kPrefix + QStringLiteral("/me");

// Opens what it is given, or says it could not.
class ScriptedOpener final : public SystemOpener {
public:
    // Addresses in the order they were asked for, the refused ones included.
    QList<QUrl> opened;
    // What openUrl returns. A test sets it to false to play a system that refuses to open the
    // address.
    bool answer = true;
    bool openUrl(const QUrl& url) override
    {
        // Recorded before answering, so a test can check which address was tried even when the
        // opener refuses it.
        opened.append(url);
        return answer;
    }
};

// The portal page opened on the main session, the system's opener a scripted one.
struct AccountFixture : AppFixture {
    // The container receives the address of this member, not a copy, so a test can change its
    // answer after the portal has opened.
    ScriptedOpener opener;
    std::unique_ptr<B2BModulePage> page;

    // Order matters here: the main session, the server address and the opener are set first, then
    // beforeOpening scripts the server, and only then is the page built. The home asks for its
    // dashboard as it opens, so an answer or a fault added after construction would come too late
    // for that first request.
    explicit AccountFixture(std::function<void(AccountFixture&)> beforeOpening = {})
        : AppFixture(AppFixtureOptions { .manualClock = true })
    {
        signInAs(QStringLiteral("admin"), { QStringLiteral("ADMIN") });
        hostHooks().baseUrl = server.baseUrl().toString();
        // The cast hands over the pointer as the SystemOpener interface rather than as the
        // scripted class.
        container->overrideWithValue(systemOpenerProvider, static_cast<SystemOpener*>(&opener));
        if (beforeOpening)
            beforeOpening(*this);
        page = std::make_unique<B2BModulePage>(*container);
        page->resize(1366, 768);
        page->show();
        // portal() is tested first because home() goes through it and would follow a null pointer.
        // When ten seconds pass without a home, the constructor writes a warning and returns with
        // the page as it is.
        if (!QTest::qWaitFor([this] { return page->portal() && home(); }, 10000))
            qWarning("the portal did not open");
    }
    ~AccountFixture()
    {
        // The page goes while the container and the hooks it was built with are still in place.
        // The hooks are shared by the whole program, so putting back the defaults keeps this
        // server's address out of the next test.
        page.reset();
        hostHooks() = HostHooks {};
    }

    standin::B2BPortalBook& book() { return server.book<standin::B2BPortalBook>(); }
    QString demoAccountId()
    {
        // Follows the search result without a check, so the book must still hold the demo account
        // when this is called.
        return book().findAccount(QString::fromLatin1(standin::B2BPortalBook::kDemoEmail))->accountId;
    }
    B2BEmbeddedApp* portal() { return page->portal(); }
    HomeShell* home() { return portal()->homeShell(); }
    PortalRouter& router() { return portal()->router(); }
    // Gives null when the current view is of another class, so the tests also use it to ask which
    // screen is up. It needs an opened portal.
    template <class Screen> Screen* screen() { return qobject_cast<Screen*>(portal()->currentView()); }
    // A screen pushed above the home, once shown.
    template <class Screen> Screen* open(const QString& location)
    {
        router().push(location);
        // Pushing a location need not show its screen at once, hence the wait of up to five
        // seconds. If another kind of view is still up after that, the warning names the location
        // and the result is null.
        if (!QTest::qWaitFor([this] { return screen<Screen>() != nullptr; }, 5000))
            qWarning("%s did not open", qPrintable(location));
        return screen<Screen>();
    }
    AccountScreen* account()
    {
        // The account page is taken to be the fourth tab. If the order of tabs changes, the cast
        // below gives null instead of a wrong page.
        home()->setCurrentTab(3);
        return qobject_cast<AccountScreen*>(home()->tab(3));
    }
    QStringList queries(const QString& path, const QByteArray& method = "GET")
    {
        // The query texts are kept undecoded and in the order of the server's log, so a test can
        // compare the exact parameters and the sequence of pages. The list starts again from
        // nothing after clearLog.
        QStringList list;
        for (const standin::HttpRequest& request : server.requestsTo(path, method))
            list.append(request.rawQuery);
        return list;
    }
    int count(const QString& path, const QByteArray& method = "GET")
    {
        // Narrowed to int because the tests keep the count in int variables and compare it with a
        // later one plus 1.
        return int(server.requestsTo(path, method).size());
    }
    QList<Membership> memberships() { return container->read(b2bSessionProvider).memberships; }
};

// Gives the widget one fixed size so that pictures from different runs can be compared. A failed
// save marks the test as failed, but QVERIFY only leaves this helper: the calling test goes on.
void saveShot(QWidget& widget, const QString& file)
{
    widget.resize(1366, 768);
    // Handling one batch of events can post new ones, such as a layout followed by a repaint, so
    // several rounds run before the picture is taken.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QVERIFY(widget.grab().save(QDir(testOutputDir()).filePath(file)));
}

// True once the view shows something other than its loading state. An error view counts as shown
// too, so callers add a check on the content they expect.
template <class View> bool shows(View* view)
{
    // The class is compared by its full name as text. If LoadingView is renamed or moved to
    // another namespace, nothing fails to compile, but this turns true while the view is still
    // loading.
    return view && view->shownState()
        && view->shownState()->metaObject()->className() != QByteArray("zantiro::b2b::LoadingView");
}

// Order i costs 10.5 times i, so order 1 is 10.5 and order 2 is 21. The day is i % 9 + 1, which
// stays between 1 and 9 and so fits behind the fixed zero: order 1 is dated 2026-03-02 and order 9
// is dated 2026-03-01.
QJsonObject orderJson(int i)
{
    return QJsonObject { { QStringLiteral("orderId"), QStringLiteral("o%1").arg(i) },
        { QStringLiteral("orderNumber"), QStringLiteral("CMD-%1").arg(i) },
        { QStringLiteral("supplierName"), QStringLiteral("Laiterie du Cap Bon") },
        { QStringLiteral("status"), QStringLiteral("PENDING") }, { QStringLiteral("totalTtc"), 10.5 * i },
        { QStringLiteral("createdAt"), QStringLiteral("2026-03-0%1T10:00:00Z").arg(i % 9 + 1) } };
}

// The index i only goes into the title, while products sets the length of the list. No dates are
// given, and each product costs 2, or 1.5 in the promotion.
QJsonObject promotionJson(int i, int products)
{
    QJsonArray list;
    for (int p = 0; p < products; ++p)
        list.append(QJsonObject { { QStringLiteral("productId"), QStringLiteral("p%1").arg(p) },
            { QStringLiteral("name"), QStringLiteral("Produit %1").arg(p) },
            { QStringLiteral("priceTtc"), 2 }, { QStringLiteral("promotionPriceTtc"), 1.5 } });
    return QJsonObject { { QStringLiteral("title"), QStringLiteral("Promo %1").arg(i) },
        { QStringLiteral("products"), list } };
}

// Builds the dashboard the home test reads. The counts 2 and 4 and the balance 1234.5 are fixed
// and repeated in that test's expected labels, so they have to change together.
standin::Answer dashboardAnswer(int promotions, int orders, double overdue)
{
    QJsonArray promotionList;
    // Promotion i gets i + 1 products, so the first three hold 1, 2 and 3. Different counts let
    // the test see that each card shows its own.
    for (int i = 0; i < promotions; ++i)
        promotionList.append(promotionJson(i, i + 1));
    QJsonArray orderList;
    // Numbered from 1, as order 0 would have a total of 0 and could not show how an amount is
    // written.
    for (int i = 0; i < orders; ++i)
        orderList.append(orderJson(i + 1));
    return standin::Answer::json(200,
        QJsonObject { { QStringLiteral("suppliersCount"), 2 }, { QStringLiteral("pendingOrdersCount"), 4 },
            { QStringLiteral("currentBalanceTotal"), 1234.5 },
            { QStringLiteral("overdueAmountTotal"), overdue },
            { QStringLiteral("currency"), QStringLiteral("TND") },
            { QStringLiteral("latestOrders"), orderList },
            { QStringLiteral("activePromotions"), promotionList } });
}

// Keeps the amounts consistent: 100 plus 19 of tax is 119, and the paid part is 119 minus what
// remains. With 12 remaining, 107 is paid and the status is UNPAID; with 0 remaining, the status
// is PAID. A partly paid invoice is therefore UNPAID here too.
QJsonObject invoiceJson(const QString& id, double remaining, const std::optional<QString>& due)
{
    QJsonObject json { { QStringLiteral("invoiceId"), id },
        { QStringLiteral("invoiceNumber"), QString(QStringLiteral("FAC-") + id) },
        { QStringLiteral("supplierName"), QStringLiteral("Laiterie du Cap Bon") },
        { QStringLiteral("status"), remaining > 0 ? QStringLiteral("UNPAID") : QStringLiteral("PAID") },
        { QStringLiteral("issuedAt"), QStringLiteral("2026-02-01") }, { QStringLiteral("totalHt"), 100 },
        { QStringLiteral("totalTva"), 19 }, { QStringLiteral("totalTtc"), 119 },
        { QStringLiteral("paidAmount"), 119 - remaining }, { QStringLiteral("remainingAmount"), remaining },
        { QStringLiteral("currency"), QStringLiteral("TND") } };
    // Without a date the key is left out altogether, rather than sent as null or as an empty text.
    if (due)
        json.insert(QStringLiteral("dueDate"), *due);
    return json;
}

// A list of one invoice on one page. The invoice has 1 remaining, so its status is UNPAID whatever
// the id says; tests using this answer should tell invoices apart by number and not by status.
standin::Answer invoicePageAnswer(const QString& id)
{
    return standin::Answer::json(200,
        QJsonObject { { QStringLiteral("content"), QJsonArray { invoiceJson(id, 1, {}) } },
            { QStringLiteral("page"), 0 }, { QStringLiteral("totalPages"), 1 } });
}

QStringList invoiceNumbers(const QList<Invoice>& invoices)
{
    QStringList numbers;
    for (const Invoice& invoice : invoices)
        numbers.append(invoice.invoiceNumber);
    return numbers;
}

// The button of the account page or of a dialog with this text.
QPushButton* buttonNamed(QWidget* root, const QString& text)
{
    // A hidden button is passed over, and so is one whose parent is hidden, so a page in the
    // background cannot supply the match. The result is null when nothing visible carries the
    // text.
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

// Searches down from the top-level window, so it finds the sheet wherever it hangs in that window.
// It also finds a sheet that exists but is hidden, which is why callers wait for isVisible as
// well.
LinkRequestSheet* openSheet(QWidget* root) { return root->window()->findChild<LinkRequestSheet*>(); }

} // namespace

// Most slots build their own AccountFixture, so server data, faults and the request log do not
// pass from one test to another. promotionDates and identity build a single widget without a
// server. A slot ending in _data fills the table for the slot of the same name, which QTest then
// runs once per row.
class TestB2BAccountScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Theme and locale belong to the whole application and are set once before the first test.
        // The expected dates, amounts and labels are written for French, so a test that changes
        // the locale has to put it back.
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void home_data();
    void home();
    void homeCardsOpenTheirScreens();
    void eachScreenShowsItsFailureAndRetries_data();
    void eachScreenShowsItsFailureAndRetries();
    void suppliersNotActiveAreGreyAndCannotBeChosen_data();
    void suppliersNotActiveAreGreyAndCannotBeChosen();
    void choosingASupplierGoesHomeAndTheCatalogueFollows();
    void promotionDates_data();
    void promotionDates();
    void promotionsOfTheSupplierOpenTheProduct();
    void invoicesPageAndTheChosenChipReloads();
    void eachSupplierHasItsOwnInvoicesAndFilter();
    void aLateAnswerForAnEarlierChipIsDropped();
    void anInvoiceWhateverItsIdOpens_data();
    void anInvoiceWhateverItsIdOpens();
    void invoicesStayBetweenVisitsButEndWithTheUser();
    void invoiceFacts_data();
    void invoiceFacts();
    void thePdfOpensInEveryState_data();
    void thePdfOpensInEveryState();
    void thePdfIsServedWithoutAToken();
    void balanceRows_data();
    void balanceRows();
    void identity_data();
    void identity();
    void aLinkRequestShowsThePendingLink();
    void linkRequestOffers_data();
    void linkRequestOffers();
    void aFailedLinkRequestKeepsTheSession_data();
    void aFailedLinkRequestKeepsTheSession();
    void aLostLinkRequestAnswerReadsTheAccount();
    void anUnsettledLinkRequestIsAskedAgainUnderItsKey_data();
    void anUnsettledLinkRequestIsAskedAgainUnderItsKey();
    void aLinkAlreadyAskedElsewhereReadsTheAccount();
    void signOutAsksFirst();
    void screenshotsInArabic();
};

// The last three columns say what must be on screen for the numbers before them.
void TestB2BAccountScreens::home_data()
{
    QTest::addColumn<int>("promotions");
    QTest::addColumn<int>("orders");
    QTest::addColumn<double>("overdue");
    QTest::addColumn<int>("promotionsShown");
    QTest::addColumn<int>("ordersShown");
    QTest::addColumn<bool>("warning");
    // Goes over both limits of the home: four promotions give three cards and seven orders give
    // five. The row below stays under the limits, where everything sent is shown.
    QTest::newRow("four promotions, seven orders, 0.5 overdue") << 4 << 7 << 0.5 << 3 << 5 << true;
    QTest::newRow("two promotions, three orders, nothing overdue") << 2 << 3 << 0.0 << 2 << 3 << false;
    QTest::newRow("nothing") << 0 << 0 << 0.0 << 0 << 0 << false;
}

// Compares the home with a scripted dashboard: the four figures, the cards of promotions and
// orders, and the parts that appear or disappear with the counts.
void TestB2BAccountScreens::home()
{
    QFETCH(int, promotions);
    QFETCH(int, orders);
    QFETCH(double, overdue);
    QFETCH(int, promotionsShown);
    QFETCH(int, ordersShown);
    QFETCH(bool, warning);
    AccountFixture f([&](AccountFixture& fixture) {
        fixture.server.answerWith("GET", kDashboardPath, dashboardAnswer(promotions, orders, overdue));
    });
    auto* home = qobject_cast<DashboardScreen*>(f.home()->tab(0));
    QVERIFY(home);
    // The dashboard arrives after the page has opened, so the test waits for the figures instead
    // of reading them at once.
    QTRY_VERIFY(shows(home) && home->statCards().size() == 4);
    QStringList labels;
    for (StatCard* card : home->statCards())
        labels.append(card->label() + QLatin1Char('=') + card->value());
    QCOMPARE(labels,
        (QStringList { QStringLiteral("Fournisseurs=2"), QStringLiteral("Commandes en attente=4"),
            QStringLiteral("Encours total=") + Fmt::money(1234.5, QStringLiteral("TND")),
            QStringLiteral("Échu=") + Fmt::money(overdue, QStringLiteral("TND")) }));
    // The overdue figure is the fourth card. An amount of 0.5 must already turn it into a warning,
    // so a comparison that rounds to whole units would fail here.
    QCOMPARE(home->statCards()[3]->isWarning(), warning);
    // The total balance is 1234.5 in each row and still is no warning: a debt counts as one only
    // when it is overdue.
    QVERIFY(!home->statCards()[2]->isWarning());
    QCOMPARE(home->promotionCards().size(), promotionsShown);
    for (int i = 0; i < promotionsShown; ++i) {
        // Card i must count i + 1 products, as dashboardAnswer made them: "1 réf." on the first
        // card, "2 réf." on the second.
        QLabel* count = home->promotionCards()[i]->findChild<QLabel*>(QStringLiteral("portalPromotionCount"));
        QCOMPARE(count->text(), QStringLiteral("%1 réf.").arg(i + 1));
        QVERIFY(!home->promotionCards()[i]->isTappable());
    }
    QCOMPARE(home->orderCards().size(), ordersShown);
    bool seeAll = false;
    for (QPushButton* button : home->findChildren<QPushButton*>())
        seeAll = seeAll || button->text() == QStringLiteral("Voir tout");
    // The link to all promotions depends on there being one. The last row has none, and the button
    // must be gone.
    QCOMPARE(seeAll, promotions > 0);
    const bool empty = !home->shownState()->findChildren<EmptyView*>().isEmpty();
    QCOMPARE(empty, orders == 0);
    if (ordersShown > 0) {
        // The first card is order 1 with its total of 10.5, written with three decimals and the
        // French comma.
        QCOMPARE(home->orderCards().first()->findChild<QLabel*>(QStringLiteral("portalOrderTotal"))->text(),
            QStringLiteral("10,500 TND"));
    }
}

// Runs on the server's own demo data and follows each way out of the home. It returns to the home
// after each one, since the next click needs its cards on screen.
void TestB2BAccountScreens::homeCardsOpenTheirScreens()
{
    AccountFixture f;
    auto* home = qobject_cast<DashboardScreen*>(f.home()->tab(0));
    QTRY_VERIFY(shows(home) && !home->orderCards().isEmpty());
    saveShot(*f.page, QStringLiteral("b2b_portal_dashboard.png"));
    // Only the suppliers' figure opens something.
    QVERIFY(home->statCards()[0]->isTappable());
    QVERIFY(!home->statCards()[1]->isTappable());
    QTest::mouseClick(home->statCards()[0], Qt::LeftButton);
    QTRY_VERIFY(f.screen<SuppliersScreen>());
    QCOMPARE(f.router().current().title, QStringLiteral("Mes fournisseurs"));
    f.router().pop();
    QTRY_VERIFY(f.screen<HomeShell>());
    const QString first = home->orderCards().first()->accessibleName();
    QTest::mouseClick(home->orderCards().first(), Qt::LeftButton);
    // Only the start of the location is compared, because the order's id comes from the demo data.
    QTRY_VERIFY(f.router().location().startsWith(QStringLiteral("/orders/")));
    f.router().pop();
    QTRY_VERIFY(f.screen<HomeShell>());
    QTest::mouseClick(buttonNamed(home, QStringLiteral("Voir tout")), Qt::LeftButton);
    QTRY_COMPARE(f.router().location(), QStringLiteral("/promotions"));
    Q_UNUSED(first);

    // A reload asks again and keeps the figures on screen meanwhile.
    f.router().pop();
    // Taken after the earlier visits, so the difference of 1 below belongs to the refresh alone.
    const int before = f.count(kDashboardPath);
    QTest::mouseClick(home->refreshButton(), Qt::LeftButton);
    // A plain QVERIFY on purpose: the figures must be there right after the click, before the
    // answer is in. A waiting check would also pass if the loading view replaced them for a
    // moment.
    QVERIFY(shows(home));
    QTRY_COMPARE(f.count(kDashboardPath), before + 1);
}

// Pairs each location with the request that fills its screen, so that exactly this request can be
// made to fail. The list of suppliers has no request of its own here; it is read from the account.
void TestB2BAccountScreens::eachScreenShowsItsFailureAndRetries_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("path");
    QTest::newRow("home") << "/" << kDashboardPath;
    QTest::newRow("suppliers") << "/suppliers" << kMePath;
    QTest::newRow("promotions") << "/promotions"
                                << kPrefix + QStringLiteral("/suppliers/laiterie-cap-bon/promotions");
    QTest::newRow("invoices") << "/invoices" << kInvoicesPath;
    QTest::newRow("an invoice") << "/invoices/inv-x" << kPrefix + QStringLiteral("/invoices/inv-x");
    QTest::newRow("balance") << "/balance" << kBalancePath;
}

void TestB2BAccountScreens::eachScreenShowsItsFailureAndRetries()
{
    QFETCH(QString, location);
    QFETCH(QString, path);
    AccountFixture f([&](AccountFixture& fixture) {
        // Added before the portal opens, as the home asks for its dashboard straight away. Nothing
        // removes the fault later, yet the retry below is expected to succeed, so the test relies
        // on the fault being spent by then.
        fixture.server.faults().add(standin::Fault {
            .method = "GET", .path = path, .kind = standin::FaultKind::status, .status = 503 });
        // The invoice inv-x is made up for this test, so the retry needs a scripted answer. The
        // other locations are answered from the demo data.
        if (location == QLatin1String("/invoices/inv-x"))
            fixture.server.answerWith(
                "GET", path, standin::Answer::json(200, invoiceJson(QStringLiteral("inv-x"), 0, {})));
    });
    // The home is already open and is taken as it is. Other screens are pushed, and the view is
    // picked up once it differs from the home.
    QWidget* screen = location == QLatin1String("/") ? f.home()->tab(0) : nullptr;
    if (!screen) {
        f.router().push(location);
        QTRY_VERIFY(f.portal()->currentView() && f.portal()->currentView() != f.home());
        screen = f.portal()->currentView();
    }
    ErrorView* error = nullptr;
    // The assignment sits inside the condition so that the search is repeated at each attempt,
    // until the answer has failed and the error view exists.
    QTRY_VERIFY((error = screen->findChild<ErrorView*>()) != nullptr && error->isVisible());
    QVERIFY(!error->message().isEmpty());
    // The buyer must read a sentence, not the status code of the answer.
    QVERIFY(!error->message().contains(QStringLiteral("503")));
    QCOMPARE(error->retryButton()->text(), QStringLiteral("Réessayer"));
    const int before = f.count(path);
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(f.count(path), before + 1);
    // The error view may be deleted or only hidden when the content arrives, and both are
    // accepted. The test for an empty list comes first, so the pointer after it is not null.
    QTRY_VERIFY(
        screen->findChildren<ErrorView*>().isEmpty() || !screen->findChild<ErrorView*>()->isVisible());
}

// The three statuses must look the same on the card: grey, with the waiting line, and not to be
// chosen.
void TestB2BAccountScreens::suppliersNotActiveAreGreyAndCannotBeChosen_data()
{
    QTest::addColumn<QString>("status");
    QTest::newRow("pending") << "PENDING";
    QTest::newRow("suspended") << "SUSPENDED";
    QTest::newRow("revoked") << "REVOKED";
}

void TestB2BAccountScreens::suppliersNotActiveAreGreyAndCannotBeChosen()
{
    QFETCH(QString, status);
    AccountFixture f([&](AccountFixture& fixture) {
        // Changed before the portal opens, so the links it loads already carry the tested status.
        fixture.book().setLinkStatus(QString::fromLatin1(standin::B2BPortalBook::kDemoEmail), kMill, status);
    });
    auto* list = f.open<SuppliersScreen>(QStringLiteral("/suppliers"));
    QVERIFY(list);
    QTRY_COMPARE(list->cards().size(), 3);
    SupplierCard* mill = list->cards()[1];
    // Confirms that the second card is the mill before its look is judged, as the other checks
    // rely on its position alone.
    QCOMPARE(mill->membership().supplierTenantId, kMill);
    QVERIFY(mill->details().contains(QStringLiteral("En attente de validation par le fournisseur")));
    QCOMPARE(mill->badge()->color(), PortalColors::outline);
    QVERIFY(!mill->isTappable());
    QTest::mouseClick(mill, Qt::LeftButton);
    // There is no change to wait for when a click must do nothing. Handling the pending events
    // gives a wrong navigation the chance to appear before the check below.
    QCoreApplication::processEvents();
    QVERIFY(f.screen<SuppliersScreen>());
    // The active dairy is green, without the waiting line.
    SupplierCard* dairy = list->cards()[0];
    QVERIFY(dairy->isTappable());
    QCOMPARE(dairy->details(), QStringList { QStringLiteral("Code client : CLI-0042") });
    QCOMPARE(dairy->badge()->color(), QColor(statusColourHex(StatusColour::green)));
}

// Choosing a supplier must change the shared selection, close the list and make the catalogue ask
// for the new supplier.
void TestB2BAccountScreens::choosingASupplierGoesHomeAndTheCatalogueFollows()
{
    AccountFixture f;
    // The starting choice is checked first; if the mill were already selected, the later
    // comparison would prove nothing.
    QCOMPARE(f.container->read(selectedSupplierProvider)->supplierTenantId, kDairy);
    auto* list = f.open<SuppliersScreen>(QStringLiteral("/suppliers"));
    QTRY_COMPARE(list->cards().size(), 3);
    saveShot(*f.page, QStringLiteral("b2b_portal_suppliers.png"));
    QTest::mouseClick(list->cards()[1], Qt::LeftButton);
    QTRY_VERIFY(f.screen<HomeShell>());
    // The home must be the only entry left. A second home pushed above the list would show the
    // same screen but leave the list underneath.
    QCOMPARE(f.router().stack(), QStringList { QStringLiteral("/") });
    QCOMPARE(f.container->read(selectedSupplierProvider)->supplierTenantId, kMill);
    f.home()->setCurrentTab(1);
    QTRY_VERIFY(f.home()->tab(1)->findChild<CatalogView*>());
    // The supplier's id is part of the path, so one request here shows that the catalogue uses the
    // new choice.
    QTRY_VERIFY(f.count(kPrefix + QStringLiteral("/suppliers/moulins-sfax/catalog")) > 0);
}

// The line of dates needs both ends. With only a start or only an end it is left out, while an end
// that cannot be read keeps the line and puts a dash in its place.
void TestB2BAccountScreens::promotionDates_data()
{
    QTest::addColumn<std::optional<QString>>("start");
    QTest::addColumn<std::optional<QString>>("end");
    QTest::addColumn<std::optional<QString>>("line");
    const std::optional<QString> none;
    QTest::newRow("both") << std::optional<QString>("2026-03-01") << std::optional<QString>("2026-03-31")
                          << std::optional<QString>("Du 01/03/2026 au 31/03/2026");
    QTest::newRow("start only") << std::optional<QString>("2026-03-01") << none << none;
    QTest::newRow("end only") << none << std::optional<QString>("2026-03-31") << none;
    QTest::newRow("unreadable end") << std::optional<QString>("2026-03-01")
                                    << std::optional<QString>("bientôt")
                                    << std::optional<QString>("Du 01/03/2026 au —");
}

void TestB2BAccountScreens::promotionDates()
{
    QFETCH(std::optional<QString>, start);
    QFETCH(std::optional<QString>, end);
    QFETCH(std::optional<QString>, line);
    Promotion promotion;
    promotion.title = QStringLiteral("Promo");
    promotion.startDate = start;
    promotion.endDate = end;
    // The card is built alone, without page or server, and the empty function takes the place of
    // what a click on a product would call.
    PromotionCard card(promotion, [](const QString&) {});
    // dates() must be null exactly when the row expects no line, so a line that is present but
    // empty would fail as well.
    QCOMPARE(card.dates() != nullptr, line.has_value());
    if (line)
        QCOMPARE(card.dates()->text(), *line);
}

void TestB2BAccountScreens::promotionsOfTheSupplierOpenTheProduct()
{
    AccountFixture f;
    auto* screen = f.open<PromotionsScreen>(QStringLiteral("/promotions"));
    QTRY_VERIFY(screen->view() && screen->view()->cards().size() == 4);
    saveShot(*f.page, QStringLiteral("b2b_portal_promotions.png"));
    QStringList titles;
    // The mark added to a title records whether the card has a line of dates, so one comparison
    // covers titles, order and dates. Only the third promotion has none.
    for (PromotionCard* card : screen->view()->cards())
        titles.append(card->accessibleName() + (card->dates() ? QStringLiteral(" +dates") : QString()));
    QCOMPARE(titles,
        (QStringList { QStringLiteral("Semaine du frais +dates"), QStringLiteral("Yaourts en fête +dates"),
            QStringLiteral("Offre de lancement"), QStringLiteral("Déstockage crèmes +dates") }));
    PortalCard* row = screen->view()->cards()[1]->productRows().first();
    // Read before the click, to look for the same name on the product's page afterwards.
    const QString name = row->accessibleName();
    QTest::mouseClick(row, Qt::LeftButton);
    QTRY_VERIFY(f.screen<ProductDetailScreen>());
    QVERIFY(f.router().location().startsWith(QStringLiteral("/product/")));
    const QString id = f.router().current().params.value(QStringLiteral("productId"));
    // The id comes from the opened location, so this ties the screen and its request to the same
    // product and allows no second request.
    QTRY_COMPARE(f.count(kPrefix + QStringLiteral("/suppliers/laiterie-cap-bon/catalog/") + id), 1);
    // Looks through the labels afresh at each call, because the name only appears once the
    // product's answer has been shown.
    auto named = [&] {
        for (QLabel* label : f.screen<ProductDetailScreen>()->findChildren<QLabel*>()) {
            if (label->text() == name)
                return true;
        }
        return false;
    };
    QTRY_VERIFY(named());
}

// Follows the list from its first page to its last, then changes the filter, presses the same
// filter again and opens an invoice.
void TestB2BAccountScreens::invoicesPageAndTheChosenChipReloads()
{
    AccountFixture f;
    auto* screen = f.open<InvoicesScreen>(QStringLiteral("/invoices"));
    // The demo supplier has 25 invoices and a page holds 20, so the first answer gives 20 cards
    // and leaves 5 for the second.
    QTRY_VERIFY(screen->view() && screen->view()->cards().size() == 20);
    InvoicesView* view = screen->view();
    saveShot(*f.page, QStringLiteral("b2b_portal_invoices.png"));
    QStringList chipTexts;
    for (QPushButton* chip : view->chips())
        chipTexts.append(chip->text());
    QCOMPARE(chipTexts,
        (QStringList { QStringLiteral("Toutes"), QStringLiteral("Impayée"),
            QStringLiteral("Partiellement payée"), QStringLiteral("Payée"), QStringLiteral("En retard") }));
    QVERIFY(view->chips()[0]->isChecked());
    QVERIFY(view->progressRow()->isVisible());
    QScrollBar* bar = view->list()->verticalScrollBar();
    // The bar has no range until the cards are laid out. Moving it earlier would leave it at 0,
    // and the next page would not be asked for.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QTRY_COMPARE(view->cards().size(), 25);
    // With 25 of 25 shown there is no further page, so the row that announces more must go.
    QTRY_VERIFY(!view->progressRow()->isVisible());
    // The exact list also proves that reaching the end does not ask for the same page twice or for
    // a third one.
    QCOMPARE(f.queries(kInvoicesPath),
        (QStringList { QStringLiteral("page=0&size=20"), QStringLiteral("page=1&size=20") }));

    // The log is emptied so that the comparison below sees only the requests made by the chips.
    f.server.clearLog();
    QTest::mouseClick(view->chips()[1], Qt::LeftButton);
    QTRY_COMPARE(view->cards().size(), 5);
    QTest::mouseClick(view->chips()[1], Qt::LeftButton);
    // The five cards are already there from the first press, so counting them could not show the
    // reload. The second request is what tells the two presses apart.
    QTRY_COMPARE(f.queries(kInvoicesPath).size(), 2);
    QTRY_COMPARE(view->cards().size(), 5);
    QCOMPARE(f.queries(kInvoicesPath),
        (QStringList { QStringLiteral("status=UNPAID&page=0&size=20"),
            QStringLiteral("status=UNPAID&page=0&size=20") }));
    // A checkable button normally switches off when it is pressed again; this chip must stay
    // chosen after its reload.
    QVERIFY(view->chips()[1]->isChecked());
    for (PortalCard* card : view->cards()) {
        QVERIFY(card->findChild<QLabel*>(QStringLiteral("portalInvoiceSubtitle"))
                    ->text()
                    .startsWith(QStringLiteral("Émise le ")));
        QCOMPARE(card->findChild<PortalStatusBadge*>()->text(), QStringLiteral("Impayée"));
    }
    QTest::mouseClick(view->cards().first(), Qt::LeftButton);
    QTRY_VERIFY(f.screen<InvoiceDetailScreen>());
    QVERIFY(f.router().location().startsWith(QStringLiteral("/invoices/inv-")));
}

void TestB2BAccountScreens::eachSupplierHasItsOwnInvoicesAndFilter()
{
    AccountFixture f;
    auto* screen = f.open<InvoicesScreen>(QStringLiteral("/invoices"));
    QTRY_VERIFY(screen->view() && screen->view()->cards().size() == 20);
    // The fifth chip, "En retard". A filter other than the first makes it visible below whether it
    // is kept for one supplier and not carried over to the other.
    QTest::mouseClick(screen->view()->chips()[4], Qt::LeftButton);
    QTRY_COMPARE(screen->view()->cards().size(), 5);
    QComboBox* choice = screen->view()->findChild<SupplierSelector*>()->choice();
    QVERIFY(choice);
    choice->setCurrentIndex(1);
    // setCurrentIndex changes the box without sending activated, which Qt keeps for a choice made
    // by the user. It is sent by hand so that the page reacts.
    emit choice->activated(1);
    // The view is asked for again at each attempt, since the screen may have none or still the
    // former one while the supplier changes.
    QTRY_VERIFY(
        screen->view() && screen->view()->supplierTenantId() == kMill && screen->view()->cards().size() == 3);
    // The mill starts with "Toutes", although the dairy was left on "En retard".
    QVERIFY(screen->view()->chips()[0]->isChecked());
    QCOMPARE(f.queries(kPrefix + QStringLiteral("/suppliers/moulins-sfax/invoices")),
        QStringList { QStringLiteral("page=0&size=20") });
    // Back to the dairy: its list and filter as left, not asked again.
    const int asked = f.count(kInvoicesPath);
    // Looked up again in the present view, because the earlier pointer came from the view of the
    // other supplier.
    choice = screen->view()->findChild<SupplierSelector*>()->choice();
    choice->setCurrentIndex(0);
    emit choice->activated(0);
    QTRY_VERIFY(screen->view() && screen->view()->supplierTenantId() == kDairy
        && screen->view()->cards().size() == 5);
    QVERIFY(screen->view()->chips()[4]->isChecked());
    // The number of requests has not moved, so the five cards and the filter came from the state
    // that was kept.
    QCOMPARE(f.count(kInvoicesPath), asked);
}

// Each id holds characters with a meaning in an address, and the second column is how they must
// travel. A bare slash would split "FAC/2026/007" into three segments, a question mark or a hash
// would cut the path short, and a bare percent sign would be taken for the start of an escape,
// hence "50%25".
void TestB2BAccountScreens::anInvoiceWhateverItsIdOpens_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("sent"); // the id's segment of the request
    QTest::newRow("plain") << "inv-3"
                           << "inv-3";
    QTest::newRow("slashes") << "FAC/2026/007"
                             << "FAC%2F2026%2F007";
    QTest::newRow("query and fragment marks") << "A?b#c"
                                              << "A%3Fb%23c";
    QTest::newRow("percent") << "50%"
                             << "50%25";
}

// The card's id reaches the screen and the request as it is, whatever it holds.
void TestB2BAccountScreens::anInvoiceWhateverItsIdOpens()
{
    QFETCH(QString, id);
    QFETCH(QString, sent);
    AccountFixture f([&](AccountFixture& fixture) {
        // The list holds just the tested id, and the detail answer is set for whatever invoice is
        // asked. An id that is wrongly encoded therefore shows in the logged path below and not as
        // a missing invoice.
        fixture.server.answerWith("GET", kInvoicesPath, invoicePageAnswer(id));
        fixture.server.answerWith("GET", kPrefix + QStringLiteral("/invoices/{invoice}"),
            standin::Answer::json(200, invoiceJson(id, 0, {})));
    });
    auto* screen = f.open<InvoicesScreen>(QStringLiteral("/invoices"));
    QTRY_VERIFY(screen->view() && screen->view()->cards().size() == 1);
    f.server.clearLog();
    QTest::mouseClick(screen->view()->cards().first(), Qt::LeftButton);
    QTRY_VERIFY(f.screen<InvoiceDetailScreen>());
    // The location must give back the id decoded, equal to the one the card held.
    QCOMPARE(f.router().current().params.value(QStringLiteral("invoiceId")), id);
    QTRY_VERIFY(f.screen<InvoiceDetailScreen>()->fact(QStringLiteral("Total TTC")));
    QStringList asked;
    // The raw path is compared because a decoded one would hide how the id was sent. The prefix
    // leaves out the supplier's list, whose path continues with "/suppliers/" instead.
    for (const standin::HttpRequest& request : f.server.requests())
        if (request.rawPath.startsWith(f.server.basePath() + kPrefix + QStringLiteral("/invoices/")))
            asked << request.rawPath;
    QCOMPARE(asked, QStringList { f.server.basePath() + kPrefix + QStringLiteral("/invoices/") + sent });
}

// "Impayée" asked for, then "Payée" answered before it: "Payée" stays.
void TestB2BAccountScreens::aLateAnswerForAnEarlierChipIsDropped()
{
    AccountFixture f;
    // Asking for the controller creates it and starts its first load. The wait below lets that
    // load finish, so that it cannot mix with the two requests under test.
    InvoicesController* invoices = f.container->notifier(invoicesControllerProvider(kDairy));
    QTRY_VERIFY(!f.container->read(invoicesControllerProvider(kDairy)).loading);
    QList<standin::Responder> held;
    f.server.routeAsync(
        "GET", kInvoicesPath,
        [&held](const standin::HttpRequest& request, standin::Responder reply) {
            // Keeps the answer for UNPAID back and replies to other filters at once, which turns
            // the order of the answers round.
            if (request.queryValue(QStringLiteral("status")) == QLatin1String("UNPAID"))
                held.append(reply);
            else
                reply.send(invoicePageAnswer(QStringLiteral("paid")));
        },
        standin::StandinServer::Access::Public);
    invoices->setStatus(InvoiceStatus::unpaid);
    // The first request must have reached the server before the filter changes. Otherwise the
    // second choice could replace it before it was sent, and no late answer would exist.
    QTRY_COMPARE(held.size(), 1);
    invoices->setStatus(InvoiceStatus::paid);
    QTRY_VERIFY(!f.container->read(invoicesControllerProvider(kDairy)).loading);
    QCOMPARE(invoiceNumbers(f.container->read(invoicesControllerProvider(kDairy)).items),
        QStringList { QStringLiteral("FAC-paid") });
    held.takeFirst().send(invoicePageAnswer(QStringLiteral("unpaid")));
    // The held answer arrives and is dropped.
    QVERIFY(f.waitForWhatWasSent());
    const InvoicesState after = f.container->read(invoicesControllerProvider(kDairy));
    // Items, filter and loading flag are checked together: a late answer could leave the right
    // filter above the wrong invoices, or leave the list marked as loading.
    QCOMPARE(invoiceNumbers(after.items), QStringList { QStringLiteral("FAC-paid") });
    QCOMPARE(after.status, std::optional<InvoiceStatus>(InvoiceStatus::paid));
    QVERIFY(!after.loading);
}

void TestB2BAccountScreens::invoicesStayBetweenVisitsButEndWithTheUser()
{
    AccountFixture f;
    auto* screen = f.open<InvoicesScreen>(QStringLiteral("/invoices"));
    QTRY_VERIFY(screen->view() && screen->view()->cards().size() == 20);
    // The fourth chip, "Payée", gives five of the 25 invoices, so the state found on return
    // differs from that of a fresh list.
    QTest::mouseClick(screen->view()->chips()[3], Qt::LeftButton);
    QTRY_COMPARE(screen->view()->cards().size(), 5);
    f.router().pop();
    QTRY_VERIFY(f.screen<HomeShell>());
    const int asked = f.count(kInvoicesPath);
    screen = f.open<InvoicesScreen>(QStringLiteral("/invoices"));
    QTRY_VERIFY(screen->view() && screen->view()->cards().size() == 5);
    QVERIFY(screen->view()->chips()[3]->isChecked());
    // Opening the screen a second time sends nothing: the controller outlives the screen and still
    // holds its invoices.
    QCOMPARE(f.count(kInvoicesPath), asked);

    // The main logout ends the user's lists: the next user starts with every invoice.
    f.page.reset();
    // The page has been destroyed first, so none of its views still uses the lists when the scope
    // ends. The controller must then be gone, not merely emptied.
    f.container->endUserScope();
    QVERIFY(!f.container->exists(invoicesControllerProvider(kDairy)));
}

// The amount left decides the red mark and the due date decides its own line; the two do not
// depend on each other. In the second row the last column is not read, as there is no due date to
// show.
void TestB2BAccountScreens::invoiceFacts_data()
{
    QTest::addColumn<double>("remaining");
    QTest::addColumn<std::optional<QString>>("due");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("dueShown");
    QTest::newRow("paid, with a due date")
        << 0.0 << std::optional<QString>("2026-03-03") << false << "03/03/2026";
    QTest::newRow("to pay, without a due date") << 0.5 << std::optional<QString>() << true << "";
    QTest::newRow("unreadable due date") << 12.0 << std::optional<QString>("plus tard") << true << "—";
}

void TestB2BAccountScreens::invoiceFacts()
{
    QFETCH(double, remaining);
    QFETCH(std::optional<QString>, due);
    QFETCH(bool, red);
    QFETCH(QString, dueShown);
    AccountFixture f([&](AccountFixture& fixture) {
        fixture.server.answerWith("GET", kPrefix + QStringLiteral("/invoices/i1"),
            standin::Answer::json(200, invoiceJson(QStringLiteral("i1"), remaining, due)));
    });
    auto* screen = f.open<InvoiceDetailScreen>(QStringLiteral("/invoices/i1"));
    QTRY_VERIFY(screen->fact(QStringLiteral("Reste à payer")));
    // The red colour is read from the property set on the label, so the test does not depend on
    // the theme's exact shade.
    QCOMPARE(screen->fact(QStringLiteral("Reste à payer"))->property("portalAlert").toBool(), red);
    // Three decimals in the French manner: 0.5 gives "0,500 TND" and 12 gives "12,000 TND".
    QCOMPARE(screen->fact(QStringLiteral("Reste à payer"))->text(),
        QLocale(QLocale::French).toString(remaining, 'f', 3) + QStringLiteral(" TND"));
    // A missing date removes the line, while a date that cannot be read keeps it and shows a dash.
    QCOMPARE(screen->fact(QStringLiteral("Échéance")) != nullptr, due.has_value());
    if (due)
        QCOMPARE(screen->fact(QStringLiteral("Échéance"))->text(), dueShown);
    // This date and the total below are the fixed ones from invoiceJson, so they are the same in
    // each row.
    QCOMPARE(screen->fact(QStringLiteral("Émise le"))->text(), QStringLiteral("01/02/2026"));
    QCOMPARE(screen->fact(QStringLiteral("Total TTC"))->text(), QStringLiteral("119,000 TND"));
    QVERIFY(screen->bottomBar()->isVisible());
}

// The address of the PDF needs only the invoice's id, so the button in the title bar has to work
// before the invoice has loaded and after its loading has failed.
void TestB2BAccountScreens::thePdfOpensInEveryState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("opens");
    QTest::newRow("loading") << "loading" << true;
    QTest::newRow("failed") << "failed" << true;
    QTest::newRow("loaded") << "loaded" << true;
    QTest::newRow("loaded, the opener refuses") << "loaded" << false;
}

void TestB2BAccountScreens::thePdfOpensInEveryState()
{
    QFETCH(QString, state);
    QFETCH(bool, opens);
    const QString path = kPrefix + QStringLiteral("/invoices/i7");
    AccountFixture f([&](AccountFixture& fixture) {
        // Puts the screen in the wanted state through the server: the answer is held back, refused
        // with 500 or given at once.
        if (state == QLatin1String("loading"))
            fixture.server.holdAnswers("GET", path);
        else if (state == QLatin1String("failed"))
            fixture.server.faults().add(standin::Fault {
                .method = "GET", .path = path, .kind = standin::FaultKind::status, .status = 500 });
        else
            fixture.server.answerWith(
                "GET", path, standin::Answer::json(200, invoiceJson(QStringLiteral("i7"), 3, {})));
    });
    f.opener.answer = opens;
    auto* screen = f.open<InvoiceDetailScreen>(QStringLiteral("/invoices/i7"));
    // Each state is recognised by its own sign: a held request, an error view or a filled line.
    // Without this wait the click might fall in the loading state in each row.
    if (state == QLatin1String("loading"))
        QTRY_COMPARE(f.server.heldCount(), 1);
    else if (state == QLatin1String("failed"))
        QTRY_VERIFY(screen->shownState()->inherits("zantiro::b2b::ErrorView"));
    else
        QTRY_VERIFY(screen->fact(QStringLiteral("Total TTC")));
    // The bar at the bottom, with its own PDF button, comes only with a loaded invoice. In the
    // other two states the title bar has the one usable button.
    QCOMPARE(screen->bottomBar()->isVisible(), state == QLatin1String("loaded"));
    QCOMPARE(screen->barPdfButton()->toolTip(), QStringLiteral("Ouvrir le PDF"));
    QTest::mouseClick(screen->barPdfButton(), Qt::LeftButton);
    // Checked whether or not the opener accepts, as the scripted one notes the address in both
    // cases.
    QCOMPARE(
        f.opener.opened, QList<QUrl> { QUrl(f.server.baseUrl().toString() + path + QStringLiteral("/pdf")) });
    QCOMPARE(shownSnackbar(screen), opens ? QString() : InvoiceDetailScreen::kOpenFailed);
    if (state == QLatin1String("loaded")) {
        QTest::mouseClick(screen->pdfButton(), Qt::LeftButton);
        // The second button adds a second address, also in the row where the opener refuses.
        QCOMPARE(f.opener.opened.size(), 2);
    }
    // Gives the waiting request its answer before the fixture is taken down.
    if (state == QLatin1String("loading"))
        f.server.releaseHeld(standin::Answer::json(200, invoiceJson(QStringLiteral("i7"), 3, {})));
}

// The system's viewer receives a bare address and none of the portal's headers, so the document
// must be served to a request that carries no token.
void TestB2BAccountScreens::thePdfIsServedWithoutAToken()
{
    AccountFixture f;
    f.container->notifier(invoicesControllerProvider(kDairy));
    QTRY_VERIFY(!f.container->read(invoicesControllerProvider(kDairy)).loading);
    const Invoice first = f.container->read(invoicesControllerProvider(kDairy)).items.first();
    // A manager of its own, outside the portal's client, so nothing adds an authorisation header
    // to the request.
    QNetworkAccessManager plain;
    // The caller owns a reply from QNetworkAccessManager, hence the unique_ptr. It is declared
    // after the manager and so is destroyed before it.
    std::unique_ptr<QNetworkReply> reply(plain.get(QNetworkRequest(QUrl(f.server.baseUrl().toString()
        + kPrefix + QStringLiteral("/invoices/") + first.invoiceId + QStringLiteral("/pdf")))));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/pdf"));
    // PDF documents start with these characters, so this tells a real document from an error page
    // sent under the same content type.
    QVERIFY(reply->readAll().startsWith("%PDF"));
    // An id that is no invoice's has nothing.
    std::unique_ptr<QNetworkReply> unknown(plain.get(QNetworkRequest(
        QUrl(f.server.baseUrl().toString() + kPrefix + QStringLiteral("/invoices/inv-1/pdf")))));
    QTRY_VERIFY_WITH_TIMEOUT(unknown->isFinished(), 10000);
    QCOMPARE(unknown->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
}

// A figure missing from the answer loses its line, except the update time, which stays with a
// dash. An overdue amount of 2 is red and one of 0 is not.
void TestB2BAccountScreens::balanceRows_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("updated");
    QTest::addColumn<bool>("overdueRed");
    QTest::newRow("every figure") << QByteArray(
        R"({"currentBalance": 10, "creditLimit": 100, "availableCredit": 90, "overdueAmount": 2,
            "nextDueDate": "2026-04-10", "currency": "TND", "lastUpdatedAt": "2026-03-01T09:30:00"})")
                                  << QStringList { "Plafond de crédit", "Crédit disponible", "Montant échu",
                                         "Prochaine échéance", "Mis à jour le" }
                                  << "01/03/2026 09:30" << true;
    QTest::newRow("no limit, no credit, no update time")
        << QByteArray(R"({"currentBalance": 10, "overdueAmount": 0, "currency": "TND"})")
        << QStringList { "Montant échu", "Mis à jour le" } << "—" << false;
}

void TestB2BAccountScreens::balanceRows()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, rows);
    QFETCH(QString, updated);
    QFETCH(bool, overdueRed);
    AccountFixture f([&](AccountFixture& fixture) {
        fixture.server.answerWith(
            "GET", kBalancePath, standin::Answer::json(200, QJsonDocument::fromJson(json).object()));
    });
    auto* screen = f.open<BalanceScreen>(QStringLiteral("/balance"));
    // Waits for the update time because it is the one line besides the overdue amount that both
    // rows show.
    QTRY_VERIFY(screen->view() && screen->view()->fact(QStringLiteral("Mis à jour le")));
    QStringList shown;
    // The accessible name of a value is the label of its line. Collecting the names in the order
    // found checks which lines there are and how they follow one another.
    for (QLabel* value :
        screen->view()->shownState()->findChildren<QLabel*>(QStringLiteral("portalFactValue")))
        shown.append(value->accessibleName());
    QCOMPARE(shown, rows);
    QCOMPARE(screen->view()->fact(QStringLiteral("Mis à jour le"))->text(), updated);
    QCOMPARE(
        screen->view()->fact(QStringLiteral("Montant échu"))->property("portalAlert").toBool(), overdueRed);
    // The balance of 10 with three decimals: the comma is the French decimal sign, so this reads
    // ten and not ten thousand.
    QCOMPARE(screen->view()->shownState()->findChild<QLabel*>(QStringLiteral("portalBalanceAmount"))->text(),
        QStringLiteral("10,000 TND"));
}

// The title is the first of these that is there: the company name from the host, the account's
// display name, its e-mail address, and last the plain word "Compte". An empty display name counts
// as missing.
void TestB2BAccountScreens::identity_data()
{
    QTest::addColumn<std::optional<QString>>("company");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<std::optional<QString>>("displayName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");
    const std::optional<QString> none;
    const QString email = QStringLiteral("achats@exemple.tn");
    QTest::newRow("company name") << std::optional<QString>("Boutique Démo") << true
                                  << std::optional<QString>("Achats") << "Boutique Démo"
                                  << QStringList { email, "+216 71 000 111" };
    QTest::newRow("display name") << none << true << std::optional<QString>("Achats") << "Achats"
                                  << QStringList { email, "+216 71 000 111" };
    QTest::newRow("e-mail only") << none << true << none << email << QStringList { email, "+216 71 000 111" };
    QTest::newRow("empty display name")
        << none << true << std::optional<QString>("") << email << QStringList { email, "+216 71 000 111" };
    QTest::newRow("no account") << none << false << none << "Compte" << QStringList {};
}

void TestB2BAccountScreens::identity()
{
    QFETCH(std::optional<QString>, company);
    QFETCH(bool, signedIn);
    QFETCH(std::optional<QString>, displayName);
    QFETCH(QString, title);
    QFETCH(QStringList, lines);
    // A bare container is enough, as the page reads its identity from the session and the hooks;
    // no server is involved.
    ProviderContainer container;
    hostHooks().companyName = company;
    if (signedIn) {
        Account account;
        account.email = QStringLiteral("achats@exemple.tn");
        account.phone = QStringLiteral("+216 71 000 111");
        account.displayName = displayName;
        // Signs in with an empty list of links, which the check on the single card below depends
        // on.
        container.notifier(b2bSessionProvider)->setAuthenticated(account, {});
    }
    AccountScreen screen(container, [](const QString&) {});
    QCOMPARE(screen.identityTitle(), title);
    QCOMPARE(screen.identityLines(), lines);
    // Without any link, the card that says so.
    QCOMPARE(screen.linkCards().size(), 1);
    QVERIFY(screen.linkCards().first()->findChild<QLabel*>()->text().startsWith(
        QStringLiteral("Aucun fournisseur.")));
    // The hooks are shared by the program, so the row's company name must not remain for the tests
    // that follow.
    hostHooks() = HostHooks {};
}

// Follows a request from start to end: the suppliers offered, the choice, the request sent, the
// new pending link and the shorter offer afterwards.
void TestB2BAccountScreens::aLinkRequestShowsThePendingLink()
{
    AccountFixture f;
    AccountScreen* account = f.account();
    QTRY_COMPARE(account->linkCards().size(), 3);
    QCOMPARE(account->identityTitle(), QStringLiteral("Boutique Démo"));
    QStringList statuses;
    for (QWidget* card : account->linkCards())
        statuses.append(card->findChild<QLabel*>(QStringLiteral("portalLinkStatus"))->text());
    QCOMPARE(statuses,
        (QStringList { QStringLiteral("Actif"), QStringLiteral("Actif"), QStringLiteral("En attente") }));
    saveShot(*f.page, QStringLiteral("b2b_portal_account.png"));
    QTest::mouseClick(account->requestButton(), Qt::LeftButton);
    LinkRequestSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = openSheet(account)) != nullptr && sheet->isVisible());
    // The directory has five suppliers and the account is linked to three, a pending link
    // included, so two remain to be offered.
    QCOMPARE(sheet->rowNames(),
        (QStringList { QStringLiteral("Conserverie de Nabeul"), QStringLiteral("Huilerie de Zaghouan") }));
    // The logo is fetched after the row is shown, hence the wait. The second supplier keeps the
    // shop symbol in its place.
    QTRY_COMPARE(sheet->avatarOf(0), QStringLiteral("logo"));
    QCOMPARE(sheet->avatarOf(1), QStringLiteral("store"));
    QVERIFY(sheet->findChild<QLabel*>(QStringLiteral("portalLinkRequestCompany")));
    QVERIFY(
        sheet->grab().save(QDir(testOutputDir()).filePath(QStringLiteral("b2b_portal_link_request.png"))));
    // A second press while the sheet is open sends nothing more.
    QVERIFY(!account->requestButton()->isEnabled());
    QTest::mouseClick(sheet->rows()[1], Qt::LeftButton);
    QTRY_COMPARE(f.count(kPrefix + QStringLiteral("/suppliers/huilerie-zaghouan/attachment"), "POST"), 1);
    QTRY_COMPARE(account->linkCards().size(), 4);
    // The new link is expected at the end of the list, where this test and the later ones look for
    // it.
    QCOMPARE(f.memberships().last().supplierName, QStringLiteral("Huilerie de Zaghouan"));
    QCOMPARE(f.memberships().last().linkStatus, LinkStatus::pending);
    QCOMPARE(shownSnackbar(account),
        QStringLiteral("Demande envoyée à Huilerie de Zaghouan. En attente de validation."));
    QCOMPARE(account->linkCards().last()->findChild<QLabel*>(QStringLiteral("portalLinkStatus"))->text(),
        QStringLiteral("En attente"));
    // The button stays disabled until the whole request is over, so the next press has to wait for
    // it.
    QTRY_VERIFY(account->requestButton()->isEnabled());
    // No longer offered.
    QTest::mouseClick(account->requestButton(), Qt::LeftButton);
    // The first sheet may still exist for a moment after closing. Waiting for a visible one makes
    // sure that the new sheet is read.
    QTRY_VERIFY((sheet = openSheet(account)) != nullptr && sheet->isVisible());
    QCOMPARE(sheet->rowNames(), QStringList { QStringLiteral("Conserverie de Nabeul") });
    sheet->reject();
    QTRY_VERIFY(account->requestButton()->isEnabled());
    // Closing the sheet without a choice must send no request for the supplier it offered.
    QCOMPARE(f.count(kPrefix + QStringLiteral("/suppliers/conserverie-nabeul/attachment"), "POST"), 0);
}

// The two ends of the offer: with each of the five suppliers linked nothing is left, and without
// links the five are offered.
void TestB2BAccountScreens::linkRequestOffers_data()
{
    QTest::addColumn<QString>("links");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("every supplier linked, whatever the status") << "all" << QStringList {};
    QTest::newRow("no membership") << "none"
                                   << QStringList { "Laiterie du Cap Bon", "Moulins de Sfax",
                                          "Grossiste du Sahel", "Conserverie de Nabeul",
                                          "Huilerie de Zaghouan" };
}

void TestB2BAccountScreens::linkRequestOffers()
{
    QFETCH(QString, links);
    QFETCH(QStringList, offered);
    AccountFixture f([&](AccountFixture& fixture) {
        // An account without links: the reload of its links says so too.
        if (links == QLatin1String("none"))
            fixture.server.answerWith("GET", kMePath,
                standin::Answer::json(200,
                    QJsonObject { { QStringLiteral("account"),
                                      QJsonObject { { QStringLiteral("email"),
                                          QStringLiteral("achats@exemple.tn") } } },
                        { QStringLiteral("memberships"), QJsonArray {} } }));
        // The demo account has links to three of the five suppliers. The other two are added as
        // revoked and suspended, to show that a link counts whatever its status.
        if (links == QLatin1String("all")) {
            const QString id = fixture.demoAccountId();
            fixture.book().addMembership(
                id, { "conserverie-nabeul", "Conserverie de Nabeul", QString(), "REVOKED" });
            fixture.book().addMembership(
                id, { "huilerie-zaghouan", "Huilerie de Zaghouan", QString(), "SUSPENDED" });
        }
    });
    AccountScreen* account = f.account();
    if (links == QLatin1String("none")) {
        B2BSession session = f.container->read(b2bSessionProvider);
        // Signs the same account in again with no links, as the session still holds those it had
        // at opening. Together with the scripted account above, a reload then gives the same empty
        // list.
        f.container->notifier(b2bSessionProvider)->setAuthenticated(*session.account, {});
        QTRY_COMPARE(account->linkCards().size(), 1);
    }
    QTest::mouseClick(account->requestButton(), Qt::LeftButton);
    if (offered.isEmpty()) {
        // With nothing to offer, a message appears instead of an empty sheet, and the button must
        // become usable again.
        QTRY_COMPARE(shownSnackbar(account), QStringLiteral("Aucun nouveau fournisseur disponible."));
        QVERIFY(!openSheet(account));
        QTRY_VERIFY(account->requestButton()->isEnabled());
        return;
    }
    LinkRequestSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = openSheet(account)) != nullptr && sheet->isVisible());
    QCOMPARE(sheet->rowNames(), offered);
    sheet->reject();
    QTRY_VERIFY(account->requestButton()->isEnabled());
}

// Breaks the sequence at each of its three steps. The last column is how many requests must have
// been sent by then: none if the directory fails, one if the request or the reading of the account
// after it fails.
void TestB2BAccountScreens::aFailedLinkRequestKeepsTheSession_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("posts");
    QTest::newRow("directory") << "GET" << kDirectoryPath << 0;
    QTest::newRow("request") << "POST" << kPrefix + QStringLiteral("/suppliers/conserverie-nabeul/attachment")
                             << 1;
    QTest::newRow("account reload") << "GET" << kMePath << 1;
}

void TestB2BAccountScreens::aFailedLinkRequestKeepsTheSession()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, posts);
    AccountFixture f;
    AccountScreen* account = f.account();
    QTRY_COMPARE(account->linkCards().size(), 3);
    // Added only after the links are on screen, so that opening the portal is not hit by the
    // fault.
    f.server.faults().add(standin::Fault { .method = method.toLatin1(),
        .path = path,
        .kind = standin::FaultKind::status,
        .status = 500,
        .times = 0 });
    const QList<Membership> before = f.memberships();
    QTest::mouseClick(account->requestButton(), Qt::LeftButton);
    // A failing directory ends the attempt before a sheet can open, so the message is awaited at
    // once. In the other rows a supplier is chosen first, and row 0 is the one named in the path.
    if (method == QLatin1String("GET") && path == kDirectoryPath) {
        QTRY_VERIFY(!shownSnackbar(account).isEmpty());
    } else {
        LinkRequestSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = openSheet(account)) != nullptr && sheet->isVisible());
        sheet->choose(0);
        QTRY_VERIFY(!shownSnackbar(account).isEmpty());
    }
    // Also holds for the failing account reload, where the request itself went through: success is
    // not announced while the new link is unconfirmed.
    QVERIFY(!shownSnackbar(account).startsWith(QStringLiteral("Demande envoyée")));
    QVERIFY(!shownSnackbar(account).contains(QStringLiteral("500")));
    // A count of 1 also shows that a request answered with 500 is not repeated without the user.
    QCOMPARE(f.count(kPrefix + QStringLiteral("/suppliers/conserverie-nabeul/attachment"), "POST"), posts);
    QCOMPARE(f.memberships().size(), before.size());
    QCOMPARE(account->linkCards().size(), 3);
    QTRY_VERIFY(account->requestButton()->isEnabled());
}

// The request reached the server but its answer was lost: never sent again, the account read
// again shows the pending link, and the request is said sent.
void TestB2BAccountScreens::aLostLinkRequestAnswerReadsTheAccount()
{
    AccountFixture f;
    AccountScreen* account = f.account();
    // The links are counted before the request, so that the fourth card below can only come from
    // reading the account again.
    QTRY_COMPARE(account->linkCards().size(), 3);
    const QString path = kPrefix + QStringLiteral("/suppliers/conserverie-nabeul/attachment");
    f.server.faults().add(
        standin::Fault { .method = "POST", .path = path, .kind = standin::FaultKind::reset });
    QTest::mouseClick(account->requestButton(), Qt::LeftButton);
    LinkRequestSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = openSheet(account)) != nullptr && sheet->isVisible());
    sheet->choose(0);
    QTRY_COMPARE(account->linkCards().size(), 4);
    // One request in all: the lost answer was settled by reading the account and not by sending
    // again.
    QCOMPARE(f.count(path, "POST"), 1);
    QCOMPARE(f.memberships().last().supplierName, QStringLiteral("Conserverie de Nabeul"));
    QTRY_COMPARE(shownSnackbar(account),
        QStringLiteral("Demande envoyée à Conserverie de Nabeul. En attente de validation."));
}

// A server error leaves the request unsettled: the account is read again, nothing new is shown,
// and asking the same supplier again goes under the same key and makes one request.
void TestB2BAccountScreens::anUnsettledLinkRequestIsAskedAgainUnderItsKey_data()
{
    QTest::addColumn<bool>("leave"); // the portal left and opened again before the retry
    QTest::newRow("asked again on the same screen") << false;
    QTest::newRow("asked again once the portal is opened again") << true;
}

void TestB2BAccountScreens::anUnsettledLinkRequestIsAskedAgainUnderItsKey()
{
    QFETCH(bool, leave);
    AccountFixture f;
    AccountScreen* account = f.account();
    QTRY_COMPARE(account->linkCards().size(), 3);
    const QString path = kPrefix + QStringLiteral("/suppliers/conserverie-nabeul/attachment");
    f.server.faults().add(
        standin::Fault { .method = "POST", .path = path, .kind = standin::FaultKind::status, .status = 502 });
    // Taken before the request, so that the one further read expected below is the check made
    // after the 502.
    const int reads = f.count(kMePath);
    // The page is captured by reference, so after the portal is reopened the second call uses the
    // new one. A failed check inside leaves only this function, not the test.
    const auto request = [&] {
        QTest::mouseClick(account->requestButton(), Qt::LeftButton);
        LinkRequestSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = openSheet(account)) != nullptr && sheet->isVisible());
        sheet->choose(0);
    };
    request();
    QTRY_VERIFY(!shownSnackbar(account).isEmpty());
    QVERIFY(!shownSnackbar(account).startsWith(QStringLiteral("Demande envoyée")));
    QVERIFY(!shownSnackbar(account).contains(QStringLiteral("502")));
    // The server refused before a link was made, so the account is read once and the three cards
    // stay as they were.
    QTRY_COMPARE(f.count(kMePath), reads + 1);
    QCOMPARE(account->linkCards().size(), 3);
    QTRY_VERIFY(account->requestButton()->isEnabled());

    // Only the page is replaced while the container stays. The key of the unsettled request must
    // therefore be kept outside the page, or the retry would go under a new one.
    if (leave) {
        f.page.reset();
        f.page = std::make_unique<B2BModulePage>(*f.container);
        f.page->resize(1366, 768);
        f.page->show();
        QTRY_VERIFY(f.page->portal() && f.home());
        // The former pointer died with the old page and has to be fetched again before the next
        // request.
        account = f.account();
        QTRY_COMPARE(account->linkCards().size(), 3);
    }
    request();
    // Waits for this very text, since the message of the failed attempt may still be on screen.
    QTRY_VERIFY(shownSnackbar(account).startsWith(QStringLiteral("Demande envoyée à Conserverie de Nabeul")));
    QTRY_COMPARE(account->linkCards().size(), 4);
    const QList<standin::HttpRequest> posts = f.server.requestsTo(path, "POST");
    QCOMPARE(posts.size(), 2);
    // Checked before the comparison, because two missing headers would also be equal to each
    // other.
    QVERIFY(!posts.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

// Asked meanwhile from another device: the server's refusal is said in its words and the account
// read again shows the pending link.
void TestB2BAccountScreens::aLinkAlreadyAskedElsewhereReadsTheAccount()
{
    AccountFixture f;
    AccountScreen* account = f.account();
    QTRY_COMPARE(account->linkCards().size(), 3);
    // The link is added on the server alone, after the page has loaded. The page still shows three
    // links and goes on offering this supplier.
    QVERIFY(f.book().addMembership(f.demoAccountId(),
        { QStringLiteral("conserverie-nabeul"), QStringLiteral("Conserverie de Nabeul"), QString(),
            QStringLiteral("PENDING") }));
    QTest::mouseClick(account->requestButton(), Qt::LeftButton);
    LinkRequestSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = openSheet(account)) != nullptr && sheet->isVisible());
    sheet->choose(0);
    QTRY_COMPARE(shownSnackbar(account), QStringLiteral("Une demande existe déjà pour ce fournisseur."));
    // The refusal brings no link with it; the fourth card appears because the account is read
    // again.
    QTRY_COMPARE(account->linkCards().size(), 4);
    QCOMPARE(f.memberships().last().supplierName, QStringLiteral("Conserverie de Nabeul"));
    // A refusal in plain words is final, so the request is not sent a second time.
    QCOMPARE(f.count(kPrefix + QStringLiteral("/suppliers/conserverie-nabeul/attachment"), "POST"), 1);
}

// Cancelling must leave the session and the screen alone, and confirming must end both. The dialog
// is opened twice, once for each answer.
void TestB2BAccountScreens::signOutAsksFirst()
{
    AccountFixture f;
    AccountScreen* account = f.account();
    QTest::mouseClick(account->signOutButton(), Qt::LeftButton);
    // A QPointer turns null when the dialog is destroyed, which the check after the cancel waits
    // for. It also ensures that the second search cannot find the old dialog.
    QPointer<QDialog> dialog;
    QTRY_VERIFY((dialog = f.page->findChild<QDialog*>(QStringLiteral("portalSignOutDialog"))) != nullptr
        && dialog->isVisible());
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("portalSignOutDialog_cancel"))->text(),
        QStringLiteral("Annuler"));
    QTest::mouseClick(
        dialog->findChild<QPushButton*>(QStringLiteral("portalSignOutDialog_cancel")), Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::authenticated);
    QVERIFY(f.screen<HomeShell>());
    // Nothing must reach the server before the user has confirmed.
    QCOMPARE(f.count(kPrefix + QStringLiteral("/auth/logout"), "POST"), 0);

    QTest::mouseClick(account->signOutButton(), Qt::LeftButton);
    QPointer<QDialog> again;
    QTRY_VERIFY((again = f.page->findChild<QDialog*>(QStringLiteral("portalSignOutDialog"))) != nullptr
        && again->isVisible());
    QPushButton* confirm = again->findChild<QPushButton*>(QStringLiteral("portalSignOutDialog_confirm"));
    QCOMPARE(confirm->text(), QStringLiteral("Déconnexion"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTRY_VERIFY(f.screen<LoginScreen>());
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::unauthenticated);

    // The demo portal account signs in again.
    awaitTask(f.container->notifier(authControllerProvider)
                  ->login(QString::fromLatin1(standin::B2BPortalBook::kDemoEmail),
                      f.server.settings().demoPassword));
    QTRY_VERIFY(f.screen<HomeShell>());
}

// The application runs in Arabic here, yet lines are still looked up by their French names: the
// portal's own labels do not follow the application's language.
void TestB2BAccountScreens::screenshotsInArabic()
{
    applyUiLocale(QLocale(QLocale::Arabic));
    {
        // The inner block destroys the portal while Arabic is still set, so none of its widgets
        // sees the change back to French.
        AccountFixture f;
        auto* home = qobject_cast<DashboardScreen*>(f.home()->tab(0));
        QTRY_VERIFY(shows(home) && !home->orderCards().isEmpty());
        saveShot(*f.page, QStringLiteral("b2b_portal_dashboard_ar.png"));
        // Called for its effect of selecting the account tab; the page it returns is not needed.
        f.account();
        saveShot(*f.page, QStringLiteral("b2b_portal_account_ar.png"));
        auto* invoices = f.open<InvoicesScreen>(QStringLiteral("/invoices"));
        QTRY_VERIFY(invoices->view() && invoices->view()->cards().size() == 20);
        saveShot(*f.page, QStringLiteral("b2b_portal_invoices_ar.png"));
        QTest::mouseClick(invoices->view()->cards()[1], Qt::LeftButton);
        QTRY_VERIFY(f.screen<InvoiceDetailScreen>()
            && f.screen<InvoiceDetailScreen>()->fact(QStringLiteral("Total TTC")));
        saveShot(*f.page, QStringLiteral("b2b_portal_invoice_ar.png"));
        // Returns to the home before the next screen is opened, so the screens do not pile up on
        // one another.
        f.router().go(QStringLiteral("/"));
        auto* balance = f.open<BalanceScreen>(QStringLiteral("/balance"));
        QTRY_VERIFY(balance->view() && balance->view()->fact(QStringLiteral("Plafond de crédit")));
        saveShot(*f.page, QStringLiteral("b2b_portal_balance_ar.png"));
        f.router().go(QStringLiteral("/"));
        auto* promotions = f.open<PromotionsScreen>(QStringLiteral("/promotions"));
        QTRY_VERIFY(promotions->view() && promotions->view()->cards().size() == 4);
        saveShot(*f.page, QStringLiteral("b2b_portal_promotions_ar.png"));
    }
    // The locale belongs to the application, and a later test would compare French texts with
    // Arabic formats if it stayed.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Makes the program's main function with a QApplication, which the widgets need. The file included
// below is generated by moc from this source, because the class with Q_OBJECT is declared here and
// not in a header.
QTEST_MAIN(TestB2BAccountScreens)
#include "test_b2b_account_screens.moc"
