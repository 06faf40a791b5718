// The company's supplier side of the portal against the stand-in: the link requests page (its
// load, identity panel, approvals and link management), the incoming orders page (buttons by
// status, actions, the delivery note) and the purchase made from a delivered portal order with its
// pickers, driven as a user would.
#include "common/widgets/amount_input.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/session/session_service.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/b2b_portal/presentation/supplier/b2b_supplier_orders_page.h"
#include "features/b2b_portal/presentation/supplier/b2b_supplier_requests_page.h"
#include "features/b2b_portal/presentation/supplier/generate_b2b_purchase.h"
#include "features/b2b_portal/presentation/supplier/search_picker_sheet.h"
#include "features/b2b_portal/presentation/supplier/supplier_dialog.h"
#include "features/b2b_portal/presentation/supplier/supplier_sheets.h"
#include "features/b2b_portal/public/b2b_records.h"
#include "features/clients/presentation/public/client_picker_sheet.h"
#include "standin/books/b2b_portal_book.h"
#include "standin/books/b2b_shop_book.h"
#include "standin/books/b2b_supplier_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/sales_book.h"
#include "standin/books/supplier_book.h"
#include "support/app_fixture.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::b2b;
using namespace zantiro::test;

namespace {

// Drives the supplier pages, sheets and dialogs with clicks and keys while a server answers, loses
// or refuses their requests. SupplierFixture signs an admin in and shows a window; the fixtures
// built on it add the page or the navigator under test. A test finds the open sheet through
// shown(), acts on it, waits for a snackbar or a card, then compares the server's books and its
// request log. Faults set beforehand break single requests: "reset" loses the answer to a write
// that was carried out, a status refuses it before the write. The idempotency keys and bodies of a
// retry then show whether the write happened once.
const QString kEnable = QStringLiteral("/api/v1/erp/b2b/admin/tenants/demo/enable");
const QString kPending = QStringLiteral("/api/v1/erp/b2b/links/pending");
const QString kOrders = QStringLiteral("/api/v1/erp/b2b/orders");
// A route pattern for answers that are set or held for whichever order action comes next. Request
// counts use the concrete paths instead.
const QString kActionRoute = QStringLiteral("/api/v1/erp/b2b/orders/{order}/{action}");
const QString kProductSearch = QStringLiteral("/api/products/searchByReferenceOrName");
const QString kWarehouseSearch = QStringLiteral("/api/warehouses/searchByCodeOrName");

// The visible sheet or dialog of a type over the window, the newest first.
template <class T> T* shown(QWidget* anyWidget, const QString& name = {})
{
    // Qt appends a new child to its parent's list, so walking it backwards meets the newest sheet
    // first. Closed sheets can still be children for a while, hence the visibility check. The
    // result is null while nothing is open, which is why callers wrap it in QTRY_VERIFY before
    // using it.
    const QList<T*> all = anyWidget->window()->findChildren<T*>(name);
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

// Choices are numbered from 0 in the order shown. A missing tile marks the test failed, but
// QVERIFY returns from this helper alone: the calling test runs on.
void tapChoice(ChoiceSheet* sheet, int index)
{
    auto* tile = sheet->findChild<QWidget*>(QStringLiteral("sheetChoice%1").arg(index));
    QVERIFY(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
}

// Null means either that the widget has no host or that no message is showing.
Snackbar* snackbarOf(QWidget* widget)
{
    SnackbarHost* host = SnackbarHost::of(widget);
    return host ? host->current() : nullptr;
}

QJsonObject bodyOf(const standin::HttpRequest& request) { return request.jsonObject(); }

struct SupplierFixture : AppFixture {
    QWidget window;

    SupplierFixture()
    {
        signInAs(QStringLiteral("admin"), { QStringLiteral("ADMIN") });
        // The size matters to allMappedAsksOnlyTheWarehouse, which expects a sheet of 70 percent
        // of this height.
        window.resize(1366, 768);
        // A child of a hidden window is not visible itself, so without this line shown() would
        // never find a sheet.
        window.show();
    }

    int count(const QString& path, QByteArrayView method = {})
    {
        return int(server.requestsTo(path, method).size());
    }
    // A reference into the running server: tests use it to read what was stored, and to change a
    // link or an order behind the page's back.
    standin::B2BSupplierBook& book() { return server.book<standin::B2BSupplierBook>(); }
    // The demo company's own portal order in this status, as its order sheet holds it.
    OrderDetail customerOrder(const QString& status)
    {
        const std::optional<standin::B2BAccountRecord> account
            = server.book<standin::B2BPortalBook>().accountForCompany(QStringLiteral("demo"));
        // Returns the first order in that status; the loop is a way to take one if there is one.
        for (const standin::B2BOrderRecord& order :
            server.book<standin::B2BShopBook>().orders(account->accountId, {}, status))
            return OrderDetail::fromJson(order.detailJson());
        // The empty order returned next makes the test fail somewhere later; this line tells why.
        qWarning("no order %s", qPrintable(status));
        return {};
    }
};

struct RequestsFixture : SupplierFixture {
    B2BSupplierRequestsPage* page = nullptr;

    // Kept out of the constructor so that a test can change the preferences, set an answer or add
    // a fault before the page sends its first load. It may be called again after delete f.page,
    // which is how tests leave the page and come back.
    void open()
    {
        // The window is the parent and owns the page; deleting the page by hand takes it out of
        // the window.
        page = new B2BSupplierRequestsPage(*container, &window);
        page->resize(window.size());
        page->show();
    }
    // True once no load runs, and so after a failed one too. A test that needs a good load also
    // checks that messageText() is empty.
    bool loaded() { return page && !page->isLoading(); }
    ChoiceSheet* choices() { return shown<ChoiceSheet>(page); }
};

struct OrdersFixture : SupplierFixture {
    Navigator navigator;
    B2BSupplierOrdersPage* page = nullptr;
    QVariantMap openedNote;

    // The page loads as soon as it is built here, so a fault or an answer set by the test body
    // applies to later requests, not to this first load.
    OrdersFixture()
    {
        navigation.setNavigator(&navigator);
        // Takes the place of the sale ticket page: it records the arguments it was opened with and
        // returns a label whose object name tells the test that the navigator went there.
        navigation.routes().registerRoute(
            QStringLiteral("saleTicketDetails"), [this](const QVariantMap& arguments) {
                openedNote = arguments;
                auto label = std::make_unique<QLabel>(QStringLiteral("ticket"));
                label->setObjectName(QStringLiteral("ticketPage"));
                return label;
            });
        navigator.resize(1366, 768);
        auto orders = std::make_unique<B2BSupplierOrdersPage>(*container);
        // The raw pointer is taken before the page is moved into the navigator, which owns it from
        // then on.
        page = orders.get();
        navigator.push(std::move(orders));
        navigator.show();
    }
    // The inherited navigation outlives this fixture's own members, so it must let go of the
    // navigator before that is destroyed.
    ~OrdersFixture() { navigation.setNavigator(nullptr); }

    // Searches the current cards at each call, so a test holds no card pointer across a reload.
    // Null when the order is not listed.
    QWidget* card(const QString& orderId)
    {
        for (QWidget* card : page->orderCards())
            if (card->property("orderId").toString() == orderId)
                return card;
        return nullptr;
    }
    // The list is empty for a card without buttons and for an order without a card. To prove that
    // the buttons are gone, a test also has to find the card.
    QStringList buttonsOf(const QString& orderId)
    {
        QStringList names;
        if (QWidget* c = card(orderId))
            for (QPushButton* button : c->findChildren<QPushButton*>())
                names.append(button->text());
        return names;
    }
    // Buttons are found by their action word and not by their French label. Null when the card is
    // absent or does not offer that action.
    QPushButton* button(const QString& orderId, const QString& action)
    {
        QWidget* c = card(orderId);
        return c ? c->findChild<QPushButton*>(QStringLiteral("b2bOrderAction_") + action) : nullptr;
    }
};

struct PurchaseFixture : SupplierFixture {
    Navigator navigator;
    QVariantMap opened;

    PurchaseFixture()
    {
        navigation.setNavigator(&navigator);
        // Records the arguments of the receipt order page, so a test can check which one the
        // snackbar's action opened.
        navigation.routes().registerRoute(
            QStringLiteral("receiptOrderDetail"), [this](const QVariantMap& arguments) {
                opened = arguments;
                auto label = std::make_unique<QLabel>(QStringLiteral("BE"));
                label->setObjectName(QStringLiteral("receiptOrderPage"));
                return label;
            });
        navigator.push(std::make_unique<QLabel>(QStringLiteral("portail")));
    }
    // As in OrdersFixture, the inherited navigation must drop its pointer before the navigator
    // member goes.
    ~PurchaseFixture() { navigation.setNavigator(nullptr); }

    // Counts the demo company's receipt orders with an empty search. Tests compare it before and
    // after a run to see that exactly one was made.
    int receiptOrders() { return int(server.book<standin::ReceiptOrderBook>().search("demo", {}).size()); }
    // One run over an order whose supplier and products are known: the warehouse, then the generation.
    void run(const OrderDetail& order, const std::function<void()>& beforeChoosing = {})
    {
        // The generation runs on its own and stops at the warehouse sheet. Its rows must have
        // loaded before choose(0) can take one. By then the order's mapping has been read and
        // nothing has been posted, so beforeChoosing is the moment to change the server under the
        // run.
        fireAndForget(generateB2BPurchase(&window, *container, order));
        QTRY_VERIFY(shown<SearchPickerSheet>(&window) && !shown<SearchPickerSheet>(&window)->isLoading());
        if (beforeChoosing)
            beforeChoosing();
        shown<SearchPickerSheet>(&window)->choose(0);
    }
};

// Both %1 markers are replaced by the same number, padded to two digits: orderId(1) is
// "9f3c01a7-b2b-order-01". The first eight characters therefore differ between orders, and those
// are what the card title shows.
QString orderId(int n) { return QStringLiteral("9f3c%1a7-b2b-order-%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

class TestB2BSupplierPages : public QObject {
    Q_OBJECT

private slots:
    // The expected messages are French, so the locale is fixed for the whole class and does not
    // follow the machine. screenshotsInArabic changes it and puts it back.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Handles what one test left in the event queue before the next one builds its fixture.
    void cleanup() { QApplication::processEvents(); }

    // Requests page.
    void noTenantSendsNothing_data();
    void noTenantSendsNothing();
    void enableWithoutSupplierId();
    void loadShowsIdentityAndRequests();
    void tradeName();
    void resyncReadsItsAnswerAsText();
    void counterClientEndsApproval();
    void prefill_data();
    void prefill();
    void approveWithNewClientThenManage();
    void terms_data();
    void terms();
    void creditLimitNotAnAmountStaysInDialog();
    void suspendAndRevoke_data();
    void suspendAndRevoke();
    void linkWritesHappenOnce_data();
    void linkWritesHappenOnce();
    void aChangedSettingGoesAfterTheFirst_data();
    void aChangedSettingGoesAfterTheFirst();
    void aLostSuspensionIsAskedAgainFromItsRow_data();
    void aLostSuspensionIsAskedAgainFromItsRow();
    void everyLoadEnablesUnderAKey_data();
    void everyLoadEnablesUnderAKey();
    void failedApprovalKeepsThePage();
    void approvalMakesOneClient_data();
    void approvalMakesOneClient();
    void aLostClientCreationKeepsItsKeyWhenThePageIsOpenedAgain();

    // Orders page.
    void buttonsByStatus_data();
    void buttonsByStatus();
    void ordersFromConfirmToDelivery();
    void deliverWithoutNote();
    void failedActionDoesNotReload();
    void deliverHappensOnce_data();
    void anUnknownActionSaysWhatIsUnconfirmed_data();
    void anUnknownActionSaysWhatIsUnconfirmed();
    void deliverHappensOnce();
    void overlappingActionsKeepTheirMarks();
    void firstFiftyAndOddOrders();

    // Purchase from a delivered portal order.
    void allMappedAsksOnlyTheWarehouse();
    void deliveredOrderEndToEnd();
    void closingSecondProductSheetSendsNothing();
    void sameProductTwiceSendsTheLaterChoice();
    void oneSearchPerKeystroke();
    void theCurrentRowStandsOutWithItsText();
    void emptyTaxIdEndsTheRun();
    void aSupplierIsCreatedOnce_data();
    void aSupplierIsCreatedOnce();
    void aChangedSupplierIsItsUpdate_data();
    void aChangedSupplierIsItsUpdate();
    void anUnconfirmedSupplierIsForgottenAtLogout();
    void secondPressWhileRunningDoesNothing();
    void generationHappensOnce_data();
    void generationHappensOnce();
    void aChangedGenerationSettlesTheFirst();
    void supersededSearchAnswerIsDropped();
    void screenshotsInArabic();
};

// A tenant of blanks must be treated like a missing one; otherwise it would end up inside the
// request path.
void TestB2BSupplierPages::noTenantSendsNothing_data()
{
    QTest::addColumn<bool>("blank");
    QTest::newRow("no preference") << false;
    QTest::newRow("blanks only") << true;
}

void TestB2BSupplierPages::noTenantSendsNothing()
{
    QFETCH(bool, blank);
    RequestsFixture f;
    if (blank)
        f.preferences.setString(SessionService::kTenantId, QStringLiteral("   "));
    else
        f.preferences.remove(SessionService::kTenantId);
    // The message is compared without waiting: the tenant is checked before anything is sent, so
    // the page shows it as soon as it is opened.
    f.open();
    QCOMPARE(f.page->messageText(), QStringLiteral("Erreur : Tenant courant inconnu (reconnectez-vous)."));
    // Counting at once could miss a request still on its way, so the test first waits for what was
    // sent. Signing in through the fixture sends nothing, which is why the expected total can be
    // 0.
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(f.server.requests().size(), 0);

    OrdersFixture g;
    if (blank)
        g.preferences.setString(SessionService::kTenantId, QStringLiteral(" "));
    else
        g.preferences.remove(SessionService::kTenantId);
    // OrdersFixture has already loaded under a known tenant by the time the preference changes, so
    // the page has to be asked again. That first load is also why no request count is checked for
    // this page.
    g.page->reload();
    QCOMPARE(g.page->messageText(), QStringLiteral("Erreur : Tenant courant inconnu (reconnectez-vous)."));
}

void TestB2BSupplierPages::enableWithoutSupplierId()
{
    RequestsFixture f;
    // Set before open(), because opening sends the enable. The answer leaves out the supplier's
    // id.
    f.server.answerWith("POST", kEnable, standin::Answer::json(200, QJsonObject { { "enabled", true } }));
    f.open();
    QTRY_VERIFY(f.loaded());
    QVERIFY(f.page->messageText().isEmpty());
    // A missing id is not an error: the page loads, hides the identity panel it could not fill,
    // and asks for the pending links without a supplierTenantId parameter.
    QVERIFY(!f.page->supplierTenantId());
    QVERIFY(f.page->identityPanel()->isHidden());
    const QList<standin::HttpRequest> pending = f.server.requestsTo(kPending, "GET");
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.first().rawQuery, QString()); // asked with no supplier id
}

void TestB2BSupplierPages::loadShowsIdentityAndRequests()
{
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    QCOMPARE(f.page->supplierTenantId(), QStringLiteral("sup-demo"));
    QVERIFY(f.page->identityPanel()->isVisible());
    // The id shown is the one the enable answer brought, and the pending links are then asked for
    // with that same id.
    QCOMPARE(f.page->identityPanel()->findChild<QLabel*>(QStringLiteral("b2bSupplierTenantId"))->text(),
        QStringLiteral("sup-demo"));
    QStringList titles;
    for (QWidget* card : f.page->requestCards())
        titles.append(card->findChild<QLabel*>(QStringLiteral("b2bRequestTitle"))->text());
    // The order of the cards is part of the check. The third request has no e-mail, so its title
    // falls back to the account id.
    QCOMPARE(titles,
        QStringList({ "north.shop-team@epicerie-nord.example", "solo@kiosque.example", "Client acc-103" }));
    QCOMPARE(f.server.requestsTo(kPending).first().rawQuery, QStringLiteral("supplierTenantId=sup-demo"));
    // The picture is kept for looking at; the test only checks that it could be written.
    QVERIFY(f.page->grab().save(QDir(testOutputDir()).filePath("b2b_supplier_requests_fr.png")));
}

void TestB2BSupplierPages::tradeName()
{
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    // Saving the name goes through the same enable path as each load, so one count covers both: a
    // save adds one, and a reload after it would add another.
    const int loads = f.count(kEnable);
    // A name of blanks is not sent. The wait before counting makes sure that nothing is still
    // under way.
    f.page->tradeNameField()->setText(QStringLiteral("   "));
    QTest::mouseClick(f.page->saveNameButton(), Qt::LeftButton);
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(f.count(kEnable), loads);

    f.page->tradeNameField()->setText(QStringLiteral("  Grossiste Médina "));
    // The first attempt used the button and this one the Return key, so both ways of saving are
    // covered.
    QTest::keyClick(f.page->tradeNameField(), Qt::Key_Return);
    QTRY_COMPARE(shownSnackbar(f.page), QStringLiteral("Nom commercial enregistré : Grossiste Médina"));
    const QJsonObject sent = bodyOf(f.server.requestsTo(kEnable).last());
    // The whole body is compared: the name goes trimmed and nothing goes with it.
    QCOMPARE(sent, QJsonObject({ { "displayName", "Grossiste Médina" } }));
    QCOMPARE(f.book().displayName(QStringLiteral("demo")), QStringLiteral("Grossiste Médina"));
    QCOMPARE(f.count(kEnable), loads + 1); // no reload
    // What was typed stays in the field with its blanks. The trimmed form appears once the page is
    // opened again and reads the name from the server.
    QCOMPARE(f.page->tradeNameField()->text(), QStringLiteral("  Grossiste Médina "));
    QVERIFY(f.page->saveNameButton()->isEnabled());

    // Opened again, the field shows the name the server holds, where it used to come back empty.
    delete f.page;
    f.open();
    QTRY_COMPARE(f.page->tradeNameField()->text(), QStringLiteral("Grossiste Médina"));
    QTRY_VERIFY(f.loaded());
}

void TestB2BSupplierPages::resyncReadsItsAnswerAsText()
{
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    const int loads = f.count(kEnable);
    QTest::mouseClick(f.page->resyncButton(), Qt::LeftButton);
    // Checked right after the click, before events run: the button has to be busy from the press
    // on, not from the answer.
    QVERIFY(f.page->resyncButton()->isBusy());
    QTRY_VERIFY(shownSnackbar(f.page).startsWith(QStringLiteral("Catalogue publié : ")));
    // A successful publication reloads the page, which shows up as one more enable.
    QTRY_COMPARE(f.count(kEnable), loads + 1); // reloaded
    QVERIFY(!f.page->resyncButton()->isBusy());

    f.server.answerWith("POST", QStringLiteral("/api/v1/erp/b2b/admin/tenants/demo/resync-catalog"),
        standin::Answer::problem(503, "Service Unavailable", "Catalogue indisponible", "DOWN", "/x"));
    // The failure message carries the detail text of the server's problem answer, not its title or
    // its status.
    QTest::mouseClick(f.page->resyncButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(f.page), QStringLiteral("Échec synchro catalogue : Catalogue indisponible"));
}

void TestB2BSupplierPages::counterClientEndsApproval()
{
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    QTest::mouseClick(f.page->requestCards().first()->findChild<QPushButton*>("b2bApprove"), Qt::LeftButton);
    QTRY_VERIFY(f.choices());
    // Choice 0 attaches a client that exists, choice 1 creates one. Picking the counter in the
    // client picker yields no client to attach, so the approval has to end there.
    tapChoice(f.choices(), 0);
    QTRY_VERIFY(shown<ClientPickerSheet>(f.page));
    ClientPickerSheet* picker = shown<ClientPickerSheet>(f.page);
    QTest::mouseClick(picker->findChild<QPushButton*>("pos-client-picker-counter"), Qt::LeftButton);
    QTRY_VERIFY(!shown<ClientPickerSheet>(f.page));
    // An activation sent in error might still be under way, so the test waits before it counts
    // zero.
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(f.count(QStringLiteral("/api/v1/erp/b2b/links/lnk-1/activate")), 0);
}

// The part before the @ is cut at dots, dashes and underscores, and runs of them count as one. The
// first word becomes the first name and the rest the last name, each with a capital: "a__b..c@x"
// gives "A" and "B c". With a single word or no e-mail the last name is "Client B2B".
void TestB2BSupplierPages::prefill_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("separators") << "north.shop-team@x.example" << true << "North"
                                << "Shop team";
    QTest::newRow("one word") << "solo@x.example" << true << "Solo"
                              << "Client B2B";
    QTest::newRow("runs of separators") << "a__b..c@x" << true << "A"
                                        << "B c";
    QTest::newRow("no at sign") << "jean_dupont" << true << "Jean"
                                << "Dupont";
    QTest::newRow("no e-mail") << "" << false << ""
                               << "Client B2B";
}

void TestB2BSupplierPages::prefill()
{
    QFETCH(QString, email);
    QFETCH(bool, known);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // The column holds a plain string, so the known flag turns the row without an e-mail into a
    // real nullopt instead of an empty text.
    const auto names = B2BSupplierRequestsPage::prefilledNames(known ? std::optional(email) : std::nullopt);
    QCOMPARE(names.first, first);
    QCOMPARE(names.second, last);
}

void TestB2BSupplierPages::approveWithNewClientThenManage()
{
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    QTest::mouseClick(f.page->requestCards().first()->findChild<QPushButton*>("b2bApprove"), Qt::LeftButton);
    QTRY_VERIFY(f.choices());
    QCOMPARE(f.choices()->findChild<QLabel*>("sheetChoiceSubtitle")->text(),
        QStringLiteral("north.shop-team@epicerie-nord.example"));
    tapChoice(f.choices(), 1);
    QTRY_VERIFY(shown<SupplierDialog>(f.page, "b2bNewClientDialog"));
    SupplierDialog* dialog = shown<SupplierDialog>(f.page, "b2bNewClientDialog");
    QLineEdit* first = dialog->findChild<QLineEdit*>("b2bFirstName");
    QCOMPARE(first->text(), QStringLiteral("North"));
    QCOMPARE(dialog->findChild<QLineEdit*>("b2bLastName")->text(), QStringLiteral("Shop team"));
    // The cursor waits in the first field, so the proposed name can be corrected without a click.
    QCOMPARE(dialog->focusWidget(), first);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

    // Waits for the beginning only, so that the comparison below prints the whole message if the
    // name in it is wrong.
    QTRY_VERIFY(shownSnackbar(f.page).startsWith(QStringLiteral("Client rattaché à ")));
    QCOMPARE(shownSnackbar(f.page), QStringLiteral("Client rattaché à North Shop team ✓"));
    const QJsonObject client = bodyOf(f.server.requestsTo(QStringLiteral("/api/clients"), "POST").last());
    // Compared as a whole object, so an extra or an empty field in the creation fails the test
    // too. The names and the e-mail come from the prefilled dialog.
    QCOMPARE(client,
        QJsonObject({ { "customerType", "INDIVIDUAL" }, { "walkIn", false }, { "firstName", "North" },
            { "lastName", "Shop team" }, { "email", "north.shop-team@epicerie-nord.example" } }));
    // The activation must carry the id of the client just created; ids start at 1, so a missing
    // value, read as 0, fails.
    const QJsonObject activated
        = bodyOf(f.server.requestsTo(QStringLiteral("/api/v1/erp/b2b/links/lnk-1/activate")).last());
    QVERIFY(activated.value("supplierCustomerRef").toInteger() >= 1);
    // Three requests were listed; the approved one is gone after the reload.
    QTRY_COMPARE(f.page->requestCards().size(), 2);
    // The message stays, with its action, after the reload.
    Snackbar* message = snackbarOf(f.page);
    // A message with an action must not vanish by itself, or the way to the link's settings would
    // go with it.
    QVERIFY(message && !message->closesByItself());
    QCOMPARE(message->actionButton()->text(), QStringLiteral("Gérer"));

    // The action opens the same choice sheet as manageLink: 0 for the terms, 1 to suspend, 2 to
    // revoke.
    QTest::mouseClick(message->actionButton(), Qt::LeftButton);
    QTRY_VERIFY(f.choices());
    tapChoice(f.choices(), 0);
    QTRY_VERIFY(shown<SupplierDialog>(f.page, "b2bTermsDialog"));
    SupplierDialog* terms = shown<SupplierDialog>(f.page, "b2bTermsDialog");
    terms->findChild<QLineEdit*>("b2bCreditLimit")->setText(QStringLiteral("1500"));
    QTest::mouseClick(terms->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(f.page), QStringLiteral("Conditions mises à jour."));
    // The limit goes as a number, and the tier left blank is not in the body.
    QCOMPARE(bodyOf(f.server.requestsTo(QStringLiteral("/api/v1/erp/b2b/links/lnk-1/terms"), "PATCH").last()),
        QJsonObject({ { "creditLimit", 1500 } }));
}

// Blank fields are left out of the body instead of being sent empty, so an untouched dialog sends
// {}. Other texts are trimmed, and amounts become numbers: "2000" goes as 2000, and both "12.5"
// and "12,5" go as 12.5.
void TestB2BSupplierPages::terms_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("tier");
    QTest::addColumn<QJsonObject>("sent");
    QTest::newRow("both blank") << "  "
                                << "" << QJsonObject {};
    QTest::newRow("a whole limit") << "2000"
                                   << " " << QJsonObject { { "creditLimit", 2000 } };
    QTest::newRow("a point") << "12.5"
                             << "" << QJsonObject { { "creditLimit", 12.5 } };
    // The application's one amount reader takes a decimal comma too.
    QTest::newRow("a comma") << "12,5"
                             << "" << QJsonObject { { "creditLimit", 12.5 } };
    QTest::newRow("a tier only") << ""
                                 << "  GOLD " << QJsonObject { { "pricingTier", "GOLD" } };
}

void TestB2BSupplierPages::terms()
{
    QFETCH(QString, limit);
    QFETCH(QString, tier);
    QFETCH(QJsonObject, sent);
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    // Called on the page directly, so the terms can be tested without approving the link first.
    f.page->manageLink(QStringLiteral("lnk-2"), QStringLiteral("Solo Client B2B"));
    QTRY_VERIFY(f.choices());
    tapChoice(f.choices(), 0);
    QTRY_VERIFY(shown<SupplierDialog>(f.page, "b2bTermsDialog"));
    SupplierDialog* dialog = shown<SupplierDialog>(f.page, "b2bTermsDialog");
    dialog->findChild<QLineEdit*>("b2bCreditLimit")->setText(limit);
    dialog->findChild<QLineEdit*>("b2bPricingTier")->setText(tier);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The log is waited for and not a message: as soon as the request is there, its body can be
    // compared.
    QTRY_COMPARE(f.count(QStringLiteral("/api/v1/erp/b2b/links/lnk-2/terms"), "PATCH"), 1);
    QCOMPARE(bodyOf(f.server.requestsTo(QStringLiteral("/api/v1/erp/b2b/links/lnk-2/terms")).first()), sent);
}

void TestB2BSupplierPages::creditLimitNotAnAmountStaysInDialog()
{
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    f.page->manageLink(QStringLiteral("lnk-2"), QStringLiteral("Solo Client B2B"));
    QTRY_VERIFY(f.choices());
    tapChoice(f.choices(), 0);
    QTRY_VERIFY(shown<SupplierDialog>(f.page, "b2bTermsDialog"));
    SupplierDialog* dialog = shown<SupplierDialog>(f.page, "b2bTermsDialog");
    QLineEdit* limit = dialog->findChild<QLineEdit*>("b2bCreditLimit");
    // Typed letters never reach the field; a text set otherwise is refused at the confirmation.
    QTest::keyClicks(limit, QStringLiteral("abc"));
    QCOMPARE(limit->text(), QString());
    // setText goes round the filter that keeps letters out while typing, so this text with two
    // commas reaches the check made at the confirmation.
    limit->setText(QStringLiteral("12,5,0"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QVERIFY(f.waitForWhatWasSent());
    QVERIFY(dialog->isVisible());
    // The dialog stays open and says why next to the field, so the user can correct the amount;
    // nothing has been sent.
    QVERIFY(!AmountInput::of(limit)->refusal().isEmpty());
    QCOMPARE(f.count(QStringLiteral("/api/v1/erp/b2b/links/lnk-2/terms")), 0);
    // Ends the dialog the page is still waiting on before the fixture is destroyed.
    dialog->reject();
}

// choice is the position in the management sheet: 1 suspends, 2 revokes. Each has its own warning
// text, and the one for revoking says that it is final.
void TestB2BSupplierPages::suspendAndRevoke_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("suspend")
        << 1 << "Suspendre ce lien ?"
        << "Solo. Le client ne pourra plus commander tant que le lien n'est pas réactivé."
        << "suspend"
        << "Lien suspendu.";
    QTest::newRow("revoke")
        << 2 << "Révoquer ce lien ?"
        << "Solo. Le client ne pourra plus jamais commander via ce lien — action définitive."
        << "revoke"
        << "Lien révoqué.";
}

void TestB2BSupplierPages::suspendAndRevoke()
{
    QFETCH(int, choice);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, action);
    QFETCH(QString, message);
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    standin::B2BLinkRecord* link = f.book().link(QStringLiteral("sup-demo"), QStringLiteral("lnk-2"));
    // Made active straight in the server's book, so that the link can be suspended or revoked
    // without an approval beforehand.
    link->status = QStringLiteral("ACTIVE");
    const int loads = f.count(kEnable);
    f.page->manageLink(QStringLiteral("lnk-2"), QStringLiteral("Solo"));
    QTRY_VERIFY(f.choices());
    tapChoice(f.choices(), choice);
    QTRY_VERIFY(shown<QDialog>(f.page, "b2bLinkConfirm"));
    QDialog* confirm = shown<QDialog>(f.page, "b2bLinkConfirm");
    QCOMPARE(confirm->windowTitle(), title);
    QCOMPARE(confirm->findChild<QLabel*>("b2bLinkConfirm_text")->text(), text);
    // The confirming button repeats the verb of the question: the first word of "Suspendre ce lien
    // ?" is "Suspendre".
    QCOMPARE(confirm->findChild<QPushButton*>("b2bLinkConfirm_confirm")->text(), title.section(' ', 0, 0));
    QTest::mouseClick(confirm->findChild<QPushButton*>("b2bLinkConfirm_confirm"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(f.page), message);
    QCOMPARE(f.count(QStringLiteral("/api/v1/erp/b2b/links/lnk-2/") + action, "POST"), 1);
    // The write is announced without loading the page again, so the number of enables stays as it
    // was.
    QCOMPARE(f.count(kEnable), loads); // no reload
}

// Each fault text names a method, a path and what happens to the request, and is used up by the
// request it hits. Two faults on one path therefore apply in turn: the suspension's first POST
// loses its answer and its second gets a 409. readBack tells whether one press is enough.
void TestB2BSupplierPages::linkWritesHappenOnce_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("readBack"); // the first press's lost answer is settled by its read-back
    const QString link = QStringLiteral("/api/v1/erp/b2b/links/lnk-2/");
    // Fails the reading of the link that follows a lost answer. The page then cannot tell whether
    // the write took place and has to ask for a second press.
    const QString linkRead = QStringLiteral("GET /api/v1/erp/b2b/links/lnk-2 status=500");
    // Lost, and the link read again says it is done: saved at once, nothing to press again.
    QTest::newRow("suspend, answer lost, read back")
        << "suspend" << QStringList { "POST " + link + "suspend reset" } << "Lien suspendu." << true;
    QTest::newRow("suspend, answer lost, unread")
        << "suspend" << QStringList { "POST " + link + "suspend reset", linkRead } << "Lien suspendu."
        << false;
    QTest::newRow("suspend, lost, unread, retry refused as done")
        << "suspend"
        << QStringList { "POST " + link + "suspend reset", linkRead, "POST " + link + "suspend status=409" }
        << "Lien suspendu." << false;
    QTest::newRow("revoke, answer lost, read back")
        << "revoke" << QStringList { "POST " + link + "revoke reset" } << "Lien révoqué." << true;
    // No fault on the read-back here: it works but shows the link still active, so the outcome
    // counts as unconfirmed and the second press does the revoking.
    QTest::newRow("revoke, 5xx") << "revoke" << QStringList { "POST " + link + "revoke status=503" }
                                 << "Lien révoqué." << false;
    QTest::newRow("terms, answer lost, read back")
        << "terms" << QStringList { "PATCH " + link + "terms reset" } << "Conditions mises à jour." << true;
    QTest::newRow("terms, answer lost, unread")
        << "terms" << QStringList { "PATCH " + link + "terms reset", linkRead } << "Conditions mises à jour."
        << false;
    // The trade name read back from the enable answer.
    QTest::newRow("trade name, answer lost, read back")
        << "name" << QStringList { "POST " + kEnable + " reset" }
        << "Nom commercial enregistré : Grossiste Médina" << true;
    // The name has no read address of its own: it is read back by another enable. The second fault
    // on the same path is therefore the one that makes the read-back fail.
    QTest::newRow("trade name, answer lost, unread")
        << "name" << QStringList { "POST " + kEnable + " reset", "POST " + kEnable + " status=500" }
        << "Nom commercial enregistré : Grossiste Médina" << false;
}

// Each write pressed again after its answer was lost: the same key, the link in its new state once.
void TestB2BSupplierPages::linkWritesHappenOnce()
{
    QFETCH(QString, write);
    QFETCH(QStringList, faults);
    QFETCH(QString, message);
    QFETCH(bool, readBack);
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    // Kept for the checks at the end, which read the link's new state through the same record.
    standin::B2BLinkRecord* link = f.book().link(QStringLiteral("sup-demo"), QStringLiteral("lnk-2"));
    link->status = QStringLiteral("ACTIVE");
    for (const QString& text : faults)
        f.server.faults().add(*standin::Fault::parse(text));
    // One full user action, from opening the sheet to confirming. The second press has to repeat
    // the same input, since a repeat under the first key must carry the same body.
    const auto press = [&] {
        if (write == QLatin1String("name")) {
            f.page->tradeNameField()->setText(QStringLiteral("Grossiste Médina"));
            QTest::mouseClick(f.page->saveNameButton(), Qt::LeftButton);
            return;
        }
        f.page->manageLink(QStringLiteral("lnk-2"), QStringLiteral("Solo"));
        QTRY_VERIFY(f.choices());
        // The positions in the management sheet: terms 0, suspend 1, revoke 2.
        tapChoice(f.choices(),
            write == QLatin1String("terms")         ? 0
                : write == QLatin1String("suspend") ? 1
                                                    : 2);
        if (write == QLatin1String("terms")) {
            QTRY_VERIFY(shown<SupplierDialog>(f.page, "b2bTermsDialog"));
            SupplierDialog* dialog = shown<SupplierDialog>(f.page, "b2bTermsDialog");
            dialog->findChild<QLineEdit*>("b2bPricingTier")->setText(QStringLiteral("GROS"));
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            return;
        }
        QTRY_VERIFY(shown<QDialog>(f.page, "b2bLinkConfirm"));
        QTest::mouseClick(
            shown<QDialog>(f.page, "b2bLinkConfirm")->findChild<QPushButton*>("b2bLinkConfirm_confirm"),
            Qt::LeftButton);
    };
    const QString path
        = write == QLatin1String("name") ? kEnable : QStringLiteral("/api/v1/erp/b2b/links/lnk-2/") + write;
    const QByteArray method = write == QLatin1String("terms") ? "PATCH" : "POST";
    // The write's own requests: the trade name's read-back is an enable without a name.
    const auto written = [&] {
        // The loads and the name's read-back use the enable path as well. They carry no
        // displayName, so that field picks out the saves.
        QList<standin::HttpRequest> own;
        for (const standin::HttpRequest& request : f.server.requestsTo(path, method))
            if (write != QLatin1String("name")
                || request.jsonObject().contains(QStringLiteral("displayName")))
                own.append(request);
        return own;
    };
    // Requests counted from here on are the presses' own.
    const qsizetype before = written().size();
    press();
    if (!readBack) {
        // The wording follows the French subject: the terms are plural, the other writes singular.
        // Both forms must promise that a retry is not carried out twice.
        QTRY_VERIFY(shownSnackbar(f.page).contains(QStringLiteral("n'est pas confirmé"))
            || shownSnackbar(f.page).contains(QStringLiteral("ne sont pas confirmées")));
        QVERIFY(shownSnackbar(f.page).contains(QStringLiteral("ce ne sera pas fait deux fois")));
        press();
    }
    QTRY_COMPARE(shownSnackbar(f.page), message);
    const QList<standin::HttpRequest> sent = written().mid(before);
    // A lost answer that was read back needs no second request; the other rows send two.
    QCOMPARE(sent.size(), readBack ? 1 : 2);
    // The shared key is what lets the server recognise the second request as the first. In the 409
    // row the server refuses the repeat, the link is read again, and the message is the ordinary
    // one for success.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    if (write == QLatin1String("suspend"))
        QCOMPARE(link->status, QStringLiteral("SUSPENDED"));
    else if (write == QLatin1String("revoke"))
        QCOMPARE(link->status, QStringLiteral("REVOKED"));
    else if (write == QLatin1String("terms"))
        QCOMPARE(link->terms.value("pricingTier"), QJsonValue("GROS"));
    else
        QCOMPARE(f.book().displayName(QStringLiteral("demo")), QStringLiteral("Grossiste Médina"));
}

void TestB2BSupplierPages::aChangedSettingGoesAfterTheFirst_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("first"); // the first press: answer lost and read-back failing, or a 503
    QTest::addColumn<bool>("firstAgain"); // the first value typed again after the change
    // Terms and trade name go through the same three cases, which makes six rows.
    for (const char* write : { "terms", "name" }) {
        const QString name = QString::fromLatin1(write);
        QTest::addRow("%s: %s", write, "lost and unread, changed") << name << "lost" << false;
        QTest::addRow("%s: %s", write, "503 first, changed") << name << "503" << false;
        // The first, still bound to its key, is never replayed over the change.
        QTest::addRow("%s: %s", write, "lost and unread, changed, then the first again")
            << name << "lost" << true;
    }
}

// A link's terms or the trade name whose answer and read-back were lost, then changed: the first
// is settled under its key, then the change goes under a key of its own, and the server holds what
// was typed last. Never the change under the first key (a 422), never a stale request replayed.
void TestB2BSupplierPages::aChangedSettingGoesAfterTheFirst()
{
    QFETCH(QString, write);
    QFETCH(QString, first);
    QFETCH(bool, firstAgain);
    const bool terms = write == QLatin1String("terms");
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    f.book().link(QStringLiteral("sup-demo"), QStringLiteral("lnk-2"))->status = QStringLiteral("ACTIVE");
    // a is the value whose outcome stays unknown, b the change typed afterwards. They differ, so
    // sending b under a's key would be a key used for two bodies.
    const QString a = terms ? QStringLiteral("GROS") : QStringLiteral("Grossiste Médina");
    const QString b = terms ? QStringLiteral("DETAIL") : QStringLiteral("Grossiste du Sud");
    const QString path = terms ? QStringLiteral("/api/v1/erp/b2b/links/lnk-2/terms") : kEnable;
    const QByteArray method = terms ? "PATCH" : "POST";
    // `opensWith`: what the terms dialog shows, the terms left unconfirmed or nothing.
    const auto press = [&](const QString& value, const QString& opensWith) {
        // The trade name has no dialog, so opensWith applies to the terms alone.
        if (!terms) {
            f.page->tradeNameField()->setText(value);
            QTest::mouseClick(f.page->saveNameButton(), Qt::LeftButton);
            return;
        }
        f.page->manageLink(QStringLiteral("lnk-2"), QStringLiteral("Solo"));
        QTRY_VERIFY(f.choices());
        tapChoice(f.choices(), 0);
        QTRY_VERIFY(shown<SupplierDialog>(f.page, "b2bTermsDialog"));
        SupplierDialog* dialog = shown<SupplierDialog>(f.page, "b2bTermsDialog");
        // After an unconfirmed save the dialog opens with the value that was sent. Once everything
        // is settled it opens empty again, which the third press relies on.
        QCOMPARE(dialog->findChild<QLineEdit*>("b2bPricingTier")->text(), opensWith);
        dialog->findChild<QLineEdit*>("b2bPricingTier")->setText(value);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    };
    // Reads the value from the server's book and not from the page, so the comparison shows what
    // was really stored.
    const auto held = [&] {
        return terms ? f.book()
                           .link(QStringLiteral("sup-demo"), QStringLiteral("lnk-2"))
                           ->terms.value(QStringLiteral("pricingTier"))
                           .toString()
                     : f.book().displayName(QStringLiteral("demo"));
    };
    const QString saved
        = terms ? QStringLiteral("Conditions mises à jour.") : QStringLiteral("Nom commercial enregistré : ");
    // "lost" needs two faults: the write is carried out but its answer dropped, then the read-back
    // fails. With "503" one is enough, as the write did not happen and the read-back finds the old
    // value.
    if (first == QLatin1String("lost")) {
        f.server.faults().add(*standin::Fault::parse(
            QString::fromLatin1(method) + QLatin1Char(' ') + path + QStringLiteral(" reset")));
        f.server.faults().add(*standin::Fault::parse(terms
                ? QStringLiteral("GET /api/v1/erp/b2b/links/lnk-2 status=500")
                : QStringLiteral("POST ") + kEnable + QStringLiteral(" status=500")));
    } else {
        f.server.faults().add(*standin::Fault::parse(
            QString::fromLatin1(method) + QLatin1Char(' ') + path + QStringLiteral(" status=503")));
    }
    press(a, QString());
    QTRY_VERIFY2(
        shownSnackbar(f.page).contains(QStringLiteral("pas confirmé")), qPrintable(shownSnackbar(f.page)));
    // Waits until the page has finished with the first save; a press while the button is disabled
    // would do nothing.
    QTRY_VERIFY(f.page->saveNameButton()->isEnabled());
    // One press, two requests: the unconfirmed value goes again under its old key, and b follows
    // under a new one. That order is what leaves b as the stored value.
    press(b, a);
    QTRY_VERIFY2(shownSnackbar(f.page).startsWith(saved), qPrintable(shownSnackbar(f.page)));
    QCOMPARE(held(), b);
    if (firstAgain) {
        QTRY_VERIFY(f.page->saveNameButton()->isEnabled());
        // Typing a once more is a new wish, not the old request. Were it sent under a's first key,
        // the server would replay the old answer and b would stay in place.
        press(a, QString());
        QTRY_VERIFY2(shownSnackbar(f.page).startsWith(saved), qPrintable(shownSnackbar(f.page)));
        QTRY_COMPARE(held(), a);
    }
    // Every key went with one body, and the server refused none; the first went again, under its
    // key, before the change went under its own.
    QHash<QByteArray, QByteArray> bodies;
    // Collects the keys in the order sent. For the lost case this gives k1, k1, k2, and with the
    // first value typed again k1, k1, k2, k3.
    QList<QByteArray> keys;
    for (const standin::HttpRequest& sent : f.server.requestsTo(path, method)) {
        if (!terms && !sent.jsonObject().contains(QStringLiteral("displayName")))
            continue; // a load's enable, or the name's read-back
        const QByteArray key = sent.header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
        // A key may come back only with the body it first went with.
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == sent.body, key.constData());
        bodies.insert(key, sent.body);
        keys.append(key);
    }
    // Distinct keys are counted here, 2 or 3. The requests counted next are one more, since the
    // first key goes out twice.
    QCOMPARE(bodies.size(), firstAgain ? 3 : 2);
    QCOMPARE(keys.size(), firstAgain ? 4 : 3);
    QCOMPARE(keys.at(1), keys.at(0));
    // The server's own record agrees: it saw no key arrive with a different request.
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

// Two texts of the link's row are checked, one while the outcome is unknown and one once it is
// settled.
void TestB2BSupplierPages::aLostSuspensionIsAskedAgainFromItsRow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("unconfirmed"); // what the row says while the outcome is unknown
    QTest::addColumn<QString>("done");
    QTest::newRow("suspend") << "suspend"
                             << "Suspension non confirmée"
                             << "Suspendu";
    QTest::newRow("revoke") << "revoke"
                            << "Révocation non confirmée"
                            << "Révoqué";
}

// A link approved, then suspended (or revoked) with the answer lost and the link unreadable: its
// row says so, on the page and on one opened anew, and offers "Gérer"; asked again from there the
// write goes under its key, and the link is suspended once.
void TestB2BSupplierPages::aLostSuspensionIsAskedAgainFromItsRow()
{
    QFETCH(QString, action);
    QFETCH(QString, unconfirmed);
    QFETCH(QString, done);
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    // Before the approval the page has no link rows; the approval below adds the one this test
    // works with.
    QVERIFY(f.page->linkRows().isEmpty());
    QTest::mouseClick(f.page->requestCards().first()->findChild<QPushButton*>("b2bApprove"), Qt::LeftButton);
    QTRY_VERIFY(f.choices());
    tapChoice(f.choices(), 1);
    QTRY_VERIFY(shown<SupplierDialog>(f.page, "b2bNewClientDialog"));
    QTest::mouseClick(shown<SupplierDialog>(f.page, "b2bNewClientDialog")->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(f.page).startsWith(QStringLiteral("Client rattaché à ")));
    // The load and the row are checked together, because the approval starts a reload and the row
    // comes with it.
    QTRY_VERIFY(f.loaded() && f.page->linkRows().size() == 1);
    // Gives an empty text while no row exists, so QTRY_COMPARE can go on polling through a reload
    // instead of reading a missing widget.
    const auto stateOf = [&f] {
        return f.page->linkRows().isEmpty()
            ? QString()
            : f.page->linkRows().first()->findChild<QLabel*>("b2bLinkState")->text();
    };
    QCOMPARE(stateOf(), QStringLiteral("Actif"));
    const QString path = QStringLiteral("/api/v1/erp/b2b/links/lnk-1/") + action;
    // Takes the way a user has from the row: manage, pick the action, confirm. It is used
    // unchanged for the first attempt and for the one from the reopened page.
    const auto fromTheRow = [&f, &action] {
        QPushButton* manage = f.page->linkRows().first()->findChild<QPushButton*>("b2bManageLink");
        QVERIFY(manage);
        QTest::mouseClick(manage, Qt::LeftButton);
        QTRY_VERIFY(f.choices());
        tapChoice(f.choices(), action == QLatin1String("suspend") ? 1 : 2);
        QTRY_VERIFY(shown<QDialog>(f.page, "b2bLinkConfirm"));
        QTest::mouseClick(
            shown<QDialog>(f.page, "b2bLinkConfirm")->findChild<QPushButton*>("b2bLinkConfirm_confirm"),
            Qt::LeftButton);
    };
    // Added after the approval so that its own requests go through. The first fault hides the
    // outcome of the write, the second makes the link unreadable, and the row cannot know its
    // state.
    f.server.faults().add(*standin::Fault::parse(QStringLiteral("POST ") + path + QStringLiteral(" reset")));
    f.server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET /api/v1/erp/b2b/links/lnk-1 status=500")));
    fromTheRow();
    QTRY_VERIFY2(shownSnackbar(f.page).contains(QStringLiteral("n'est pas confirmée")),
        qPrintable(shownSnackbar(f.page)));
    QTRY_COMPARE(stateOf(), unconfirmed);

    // The page closed and opened again: the row is still there, with its state.
    delete f.page;
    // The new page object has no memory of the attempt, so the row and its unconfirmed state must
    // have been kept outside the page.
    f.open();
    QTRY_VERIFY(f.loaded());
    QCOMPARE(f.page->linkRows().size(), 1);
    QCOMPARE(stateOf(), unconfirmed);
    fromTheRow();
    QTRY_COMPARE(shownSnackbar(f.page),
        action == QLatin1String("suspend") ? QStringLiteral("Lien suspendu.")
                                           : QStringLiteral("Lien révoqué."));
    QTRY_COMPARE(stateOf(), done);
    const QList<standin::HttpRequest> sent = f.server.requestsTo(path, "POST");
    // Two requests under one key: the second finds the work done by the first and settles it.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QCOMPARE(f.book().link(QStringLiteral("sup-demo"), QStringLiteral("lnk-1"))->status,
        action == QLatin1String("suspend") ? QStringLiteral("SUSPENDED") : QStringLiteral("REVOKED"));
    // A revoked link offers nothing more.
    QCOMPARE(f.page->linkRows().first()->findChild<QPushButton*>("b2bManageLink") == nullptr,
        action == QLatin1String("revoke"));
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

void TestB2BSupplierPages::everyLoadEnablesUnderAKey_data()
{
    QTest::addColumn<bool>("reopened"); // the page left and opened again rather than refreshed
    QTest::newRow("refreshed") << false;
    QTest::newRow("opened again") << true;
}

// The enable both supplier pages send at each load carries a key; its answer lost, the load fails,
// and the refresh, or the page opened again, sends it again under that key.
void TestB2BSupplierPages::everyLoadEnablesUnderAKey()
{
    QFETCH(bool, reopened);
    RequestsFixture f;
    // Added before open(), since the page's very first enable is the one to lose.
    f.server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST ") + kEnable + QStringLiteral(" reset")));
    f.open();
    QTRY_VERIFY(f.page->messageText().startsWith(QStringLiteral("Erreur : ")));
    if (reopened) {
        delete f.page;
        f.open();
    } else {
        f.page->reload();
    }
    // loaded() alone is true after the failure as well, so the empty message is what shows that
    // the second load went through.
    QTRY_VERIFY(f.loaded() && f.page->messageText().isEmpty());
    QVERIFY(f.page->supplierTenantId().has_value());
    // A second fixture with its own server, so the orders page's enables are not mixed with those
    // of the requests page. Its constructor loads once and reload() makes the second request.
    OrdersFixture g;
    QTRY_VERIFY(!g.page->isLoading());
    g.page->reload();
    QTRY_VERIFY(!g.page->isLoading());
    // The casts give both elements one type, which the braced list needs; the loop uses nothing
    // but the shared server member.
    for (AppFixture* fixture : { static_cast<AppFixture*>(&f), static_cast<AppFixture*>(&g) }) {
        const QList<standin::HttpRequest> enables = fixture->server.requestsTo(kEnable, "POST");
        QVERIFY(enables.size() >= 2);
        for (const standin::HttpRequest& enable : enables)
            QVERIFY(!enable.header("Idempotency-Key").isEmpty());
    }
    const QList<standin::HttpRequest> first = f.server.requestsTo(kEnable, "POST");
    // The first enable got no answer, so the second one repeats it and keeps its key.
    QCOMPARE(first.at(1).header("Idempotency-Key"), first.at(0).header("Idempotency-Key"));
    // Each load its own intent once the last one ended.
    const QList<standin::HttpRequest> orders = g.server.requestsTo(kEnable, "POST");
    // Both of these loads ended well, so the second is a new request and must not reuse the key. A
    // key kept for good would bring back the first answer at each load.
    QVERIFY(orders.at(1).header("Idempotency-Key") != orders.at(0).header("Idempotency-Key"));
}

void TestB2BSupplierPages::failedApprovalKeepsThePage()
{
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    // Answers the activation of whichever link with a 500. The client's creation is not touched
    // and goes through, so the failure falls on the second of the two writes.
    f.server.answerWith("POST", QStringLiteral("/api/v1/erp/b2b/links/{link}/activate"),
        standin::Answer::problem(500, "Internal Server Error", "Panne", "INTERNAL", "/activate"));
    QTest::mouseClick(f.page->requestCards().at(1)->findChild<QPushButton*>("b2bApprove"), Qt::LeftButton);
    QTRY_VERIFY(f.choices());
    tapChoice(f.choices(), 1);
    QTRY_VERIFY(shown<SupplierDialog>(f.page, "b2bNewClientDialog"));
    QTest::mouseClick(shown<SupplierDialog>(f.page, "b2bNewClientDialog")->confirmButton(), Qt::LeftButton);
    // A 5xx leaves the outcome unknown: the server's words, then that the retry is safe.
    QTRY_VERIFY(shownSnackbar(f.page).startsWith(QStringLiteral("Échec : ")));
    // The server's words come first, then the notice that the outcome is open, all in one message.
    QCOMPARE(shownSnackbar(f.page),
        QStringLiteral("Échec : Panne. L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait "
                       "deux fois."));
    // The request has not been settled, so its card stays and can be approved again.
    QCOMPARE(f.page->requestCards().size(), 3);
    QVERIFY(!f.page->isLoading());
}

// An approval is two writes, creating the client and activating the link, and here the second one
// fails. retries tells whether the user has to approve again; activatedElsewhere changes the link
// between the two attempts.
void TestB2BSupplierPages::approvalMakesOneClient_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("activatedElsewhere");
    QTest::addColumn<bool>("retries");
    const QString activate = QStringLiteral("POST /api/v1/erp/b2b/links/lnk-1/activate");
    // Activated, answer lost: the pending list read back no longer holds the request.
    QTest::newRow("activation lost, read back")
        << QStringList { activate + QStringLiteral(" reset") } << false << false;
    // The read-back lost too: the retry goes under the same key with the client made.
    QTest::newRow("activation and read-back lost, retried") << QStringList {
        activate + QStringLiteral(" reset"), QStringLiteral("GET /api/v1/erp/b2b/links/pending reset")
    } << false << true;
    // Refused before the write: the retry activates it with the client made, not a second one.
    QTest::newRow("5xx before the write, retried")
        << QStringList { activate + QStringLiteral(" status=503") } << false << true;
    // Activated meanwhile: the retry's refusal reads the list again.
    QTest::newRow("retry refused as done, read again")
        << QStringList { activate + QStringLiteral(" status=503") } << true << true;
}

void TestB2BSupplierPages::approvalMakesOneClient()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, activatedElsewhere);
    QFETCH(bool, retries);
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    for (const QString& words : faults)
        f.server.faults().add(*standin::Fault::parse(words));
    // The first attempt takes the whole way through the new client dialog; the client is created
    // even though the activation then fails.
    QTest::mouseClick(f.page->requestCards().first()->findChild<QPushButton*>("b2bApprove"), Qt::LeftButton);
    QTRY_VERIFY(f.choices());
    tapChoice(f.choices(), 1);
    QTRY_VERIFY(shown<SupplierDialog>(f.page, "b2bNewClientDialog"));
    QTest::mouseClick(shown<SupplierDialog>(f.page, "b2bNewClientDialog")->confirmButton(), Qt::LeftButton);
    if (retries) {
        QTRY_VERIFY2(shownSnackbar(f.page).contains(QStringLiteral("n'est pas confirmé")),
            qPrintable(shownSnackbar(f.page)));
        // While the outcome is unknown the request keeps its card, and the retry starts from it.
        QCOMPARE(f.page->requestCards().size(), 3);
        if (activatedElsewhere)
            f.book().link(QStringLiteral("sup-demo"), QStringLiteral("lnk-1"))->status
                = QStringLiteral("ACTIVE");
        QTest::mouseClick(
            f.page->requestCards().first()->findChild<QPushButton*>("b2bApprove"), Qt::LeftButton);
        QTRY_VERIFY(f.choices());
        // The same choice as before, but no dialog may follow: the client of the first attempt is
        // taken again. Waiting for a dialog at this point would time out.
        tapChoice(f.choices(), 1);
    }
    QTRY_COMPARE(shownSnackbar(f.page), QStringLiteral("Client rattaché à North Shop team ✓"));
    QTRY_COMPARE(f.page->requestCards().size(), 2);
    QVERIFY(!shown<SupplierDialog>(f.page, "b2bNewClientDialog")); // the client made, not asked again
    QCOMPARE(f.count(QStringLiteral("/api/clients"), "POST"), 1);
    // A set of the client ids sent with the activations. Size 1 means that the first attempt and
    // the retry named the same client.
    QSet<qint64> refs;
    for (const standin::HttpRequest& request :
        f.server.requestsTo(QStringLiteral("/api/v1/erp/b2b/links/lnk-1/activate"), "POST"))
        refs.insert(bodyOf(request).value("supplierCustomerRef").toInteger());
    QCOMPARE(refs.size(), 1);
    QVERIFY(*refs.begin() >= 1);
    // Where the link was activated elsewhere, the test set its status and no client, so the book
    // holds no id to compare with.
    if (!activatedElsewhere)
        QCOMPARE(f.book()
                     .link(QStringLiteral("sup-demo"), QStringLiteral("lnk-1"))
                     ->supplierCustomerRef.toInteger(),
            *refs.begin());
}

// The new client's creation outlives the page: opened again and created again, it goes under the
// first key and the server holds one client.
void TestB2BSupplierPages::aLostClientCreationKeepsItsKeyWhenThePageIsOpenedAgain()
{
    RequestsFixture f;
    f.open();
    QTRY_VERIFY(f.loaded());
    // The client is created, but its answer is lost. No other request is broken.
    f.server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/clients reset")));
    // Both attempts type the same thing, since the dialog is prefilled from the same request. That
    // is what makes the second body equal to the first.
    const auto create = [&f] {
        QTest::mouseClick(
            f.page->requestCards().first()->findChild<QPushButton*>("b2bApprove"), Qt::LeftButton);
        QTRY_VERIFY(f.choices());
        tapChoice(f.choices(), 1);
        QTRY_VERIFY(shown<SupplierDialog>(f.page, "b2bNewClientDialog"));
        QTest::mouseClick(
            shown<SupplierDialog>(f.page, "b2bNewClientDialog")->confirmButton(), Qt::LeftButton);
    };
    create();
    QTRY_VERIFY2(shownSnackbar(f.page).contains(QStringLiteral("La création du client n'est pas confirmée")),
        qPrintable(shownSnackbar(f.page)));
    // Noted before the page is deleted, to compare with what the new page sends.
    const QByteArray key
        = f.server.requestsTo(QStringLiteral("/api/clients"), "POST").first().header("Idempotency-Key");
    QVERIFY(!key.isEmpty());
    delete f.page;
    f.open();
    QTRY_VERIFY(f.loaded());
    create();
    QTRY_COMPARE(shownSnackbar(f.page), QStringLiteral("Client rattaché à North Shop team ✓"));
    const QList<standin::HttpRequest> made = f.server.requestsTo(QStringLiteral("/api/clients"), "POST");
    QCOMPARE(made.size(), 2);
    // The key must outlive the page object. A new page that made a fresh key would have the server
    // create a second client.
    QCOMPARE(made.last().header("Idempotency-Key"), key);
    QCOMPARE(made.last().body, made.first().body);
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

// The status is matched whatever its case. Only the next steps are offered: a pending order can be
// confirmed or rejected, a confirmed one prepared or cancelled. The statuses of the last loop, the
// empty one included, offer nothing.
void TestB2BSupplierPages::buttonsByStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("PENDING") << "PENDING" << QStringList { "confirm", "reject" };
    QTest::newRow("pending in lower case") << "pending" << QStringList { "confirm", "reject" };
    QTest::newRow("CONFIRMED") << "CONFIRMED" << QStringList { "prepare", "cancel" };
    QTest::newRow("Preparing") << "Preparing" << QStringList { "ready" };
    QTest::newRow("READY") << "READY" << QStringList { "deliver" };
    for (const char* other : { "DELIVERED", "INVOICED", "CLOSED", "REJECTED", "CANCELLED", "" })
        QTest::newRow(other) << other << QStringList {};
}

void TestB2BSupplierPages::buttonsByStatus()
{
    QFETCH(QString, status);
    QFETCH(QStringList, actions);
    QStringList words;
    // actionsFor gives pairs of label and action word. The action word alone is compared, because
    // it is what goes into the request path.
    for (const auto& [label, action] : B2BSupplierOrdersPage::actionsFor(status))
        words.append(action);
    QCOMPARE(words, actions);
}

void TestB2BSupplierPages::ordersFromConfirmToDelivery()
{
    OrdersFixture f;
    // The server starts with ten orders for this supplier; other tests use the same number to know
    // that the list has arrived.
    QTRY_COMPARE(f.page->orderCards().size(), 10);
    QCOMPARE(f.buttonsOf(orderId(2)), QStringList({ "Confirmer", "Rejeter" })); // stored in lower case
    // Turning the order down is the red button.
    const auto statusOf = [&f](const QString& id) {
        // An order without a card gives an empty text, so the waits below can poll while the cards
        // are being replaced.
        return f.card(id) ? f.card(id)->findChild<QLabel*>("b2bOrderStatus")->text() : QString();
    };
    QCOMPARE(f.button(orderId(2), QStringLiteral("reject"))->property("variant").toString(),
        QStringLiteral("destructive"));
    QVERIFY(f.button(orderId(2), QStringLiteral("confirm"))->property("variant").toString().isEmpty());
    QCOMPARE(f.card(orderId(1))->findChild<QLabel*>("b2bOrderTitle")->text(),
        QStringLiteral("Commande 9f3c01a7…"));
    // The total is printed as received, 25.5, without being padded to two decimals.
    QCOMPARE(f.card(orderId(1))->findChild<QLabel*>("b2bOrderSummary")->text(),
        QStringLiteral("2 ligne(s) • Total : 25.5"));
    QVERIFY(f.page->grab().save(QDir(testOutputDir()).filePath("b2b_supplier_orders_fr.png")));

    // Each step's button exists only once the step before it has changed the status, so the three
    // have to run in this order.
    const struct {
        const char* action;
        const char* next;
    } steps[] = { { "confirm", "CONFIRMED" }, { "prepare", "PREPARING" }, { "ready", "READY" } };
    for (const auto& step : steps) {
        QTRY_VERIFY(f.button(orderId(1), QString::fromLatin1(step.action)));
        QTest::mouseClick(f.button(orderId(1), QString::fromLatin1(step.action)), Qt::LeftButton);
        QTRY_COMPARE(shownSnackbar(f.page), QStringLiteral("Commande mise à jour ✓"));
        // The three steps share one message, and the previous one may still be showing. The status
        // on the card is what proves that this step was done.
        QTRY_COMPARE(statusOf(orderId(1)), QString::fromLatin1(step.next));
        // Cancelling is offered after the confirmation only, so the check is skipped for the other
        // two steps.
        if (QPushButton* cancel = f.button(orderId(1), QStringLiteral("cancel")))
            QCOMPARE(cancel->property("variant").toString(), QStringLiteral("destructive"));
    }
    QTest::mouseClick(f.button(orderId(1), QStringLiteral("deliver")), Qt::LeftButton);
    // Delivering has its own message because the answer names a delivery note, and the message
    // stays until the user has had the chance to open it.
    QTRY_COMPARE(shownSnackbar(f.page), QStringLiteral("Commande livrée — bon de livraison généré ✓"));
    Snackbar* message = snackbarOf(f.page);
    QVERIFY(!message->closesByItself());
    QCOMPARE(message->actionButton()->text(), QStringLiteral("Voir le BL"));
    // The card is looked up again in each poll, as the reload after the delivery may replace it.
    QTRY_VERIFY(f.card(orderId(1)) && f.card(orderId(1))->findChild<QPushButton*>("b2bOrderDeliveryNote"));
    // The note's id is read from the server's book, so the page cannot pass by showing an id of
    // its own. value_or(0) turns a missing note into a failure on the next line.
    const qint64 note
        = f.book().order(QStringLiteral("sup-demo"), orderId(1))->deliveryNoteSaleId.value_or(0);
    QVERIFY(note > 0);
    QTest::mouseClick(f.card(orderId(1))->findChild<QPushButton*>("b2bOrderDeliveryNote"), Qt::LeftButton);
    // The button on the card opens the ticket route with the note's sale id; the route registered
    // by the fixture recorded it.
    QCOMPARE(f.openedNote.value("saleId").toLongLong(), note);
    QCOMPARE(f.navigator.currentWidget()->objectName(), QStringLiteral("ticketPage"));
}

void TestB2BSupplierPages::deliverWithoutNote()
{
    OrdersFixture f;
    QTRY_COMPARE(f.page->orderCards().size(), 10);
    // A delivery that succeeds but names no note. The page must then use the general message and
    // offer no button, as there would be nothing to open.
    f.server.answerWith(
        "POST", kActionRoute, standin::Answer::json(200, QJsonObject { { "status", "DELIVERED" } }));
    QTest::mouseClick(f.button(orderId(5), QStringLiteral("deliver")), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(f.page), QStringLiteral("Commande mise à jour ✓"));
    QVERIFY(!snackbarOf(f.page)->actionButton());
}

void TestB2BSupplierPages::failedActionDoesNotReload()
{
    OrdersFixture f;
    QTRY_COMPARE(f.page->orderCards().size(), 10);
    // Counts the list requests, so that a reload after the refusal would show.
    const int loads = f.count(kOrders, "GET");
    // Confirming an order already confirmed: the server refuses it.
    f.book().order(QStringLiteral("sup-demo"), orderId(1))->status = QStringLiteral("CONFIRMED");
    QTest::mouseClick(f.button(orderId(1), QStringLiteral("confirm")), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(f.page),
        QStringLiteral("Échec : Action « confirm » impossible pour une commande CONFIRMED."));
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(f.count(kOrders, "GET"), loads);
    // The card keeps the buttons of the status it was loaded with, although the server already has
    // the order as confirmed. A clear refusal does not load the list again.
    QCOMPARE(f.buttonsOf(orderId(1)), QStringList({ "Confirmer", "Rejeter" }));
}

// Each row uses an order whose status offers the action: 3 is confirmed, 1 pending and 5 ready.
// The words follow the French gender, so "confirmée" and "confirmé" are both right.
void TestB2BSupplierPages::anUnknownActionSaysWhatIsUnconfirmed_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("words");
    QTest::newRow("cancel") << 3 << "cancel"
                            << "L'annulation de la commande n'est pas confirmée";
    QTest::newRow("reject") << 1 << "reject"
                            << "Le rejet de la commande n'est pas confirmé";
    QTest::newRow("deliver") << 5 << "deliver"
                             << "La livraison n'est pas confirmée";
}

// An order action whose outcome is unknown (a 5xx, the orders read back unchanged) says which step
// is not confirmed and that the retry is safe; never "enregistrement", never "Échec".
void TestB2BSupplierPages::anUnknownActionSaysWhatIsUnconfirmed()
{
    QFETCH(int, order);
    QFETCH(QString, action);
    QFETCH(QString, words);
    OrdersFixture f;
    QTRY_COMPARE(f.page->orderCards().size(), 10);
    // Refuses the action before the write. The orders read back then show no change, which does
    // not prove that the request was never carried out, so the outcome stays open.
    f.server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/v1/erp/b2b/orders/")
        + orderId(order) + QLatin1Char('/') + action + QStringLiteral(" status=503")));
    QTest::mouseClick(f.button(orderId(order), action), Qt::LeftButton);
    QTRY_VERIFY2(shownSnackbar(f.page).contains(words), qPrintable(shownSnackbar(f.page)));
    QVERIFY(shownSnackbar(f.page).contains(QStringLiteral("ce ne sera pas fait deux fois")));
    QVERIFY(!shownSnackbar(f.page).startsWith(QStringLiteral("Échec")));
}

// notes is how many delivery notes the sales book gains. In the last row the order is marked
// delivered by the test, which makes no note, so the count stays the same and the message is the
// general one.
void TestB2BSupplierPages::deliverHappensOnce_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("deliveredElsewhere");
    QTest::addColumn<QString>("finalMessage");
    QTest::addColumn<int>("notes");
    const QString deliver
        = QStringLiteral("POST /api/v1/erp/b2b/orders/") + orderId(5) + QStringLiteral("/deliver");
    const QString delivered = QStringLiteral("Commande livrée — bon de livraison généré ✓");
    // Delivered, answer lost: the orders read back show it delivered, no retry needed.
    QTest::newRow("answer lost, read back")
        << QStringList { deliver + QStringLiteral(" reset") } << false << delivered << 1;
    // The read-back lost too: the card stays; the retry goes under the same key, answered as before.
    QTest::newRow("answer and read-back lost, retried") << QStringList { deliver + QStringLiteral(" reset"),
        QStringLiteral("GET /api/v1/erp/b2b/orders malformed") }
                                                        << false << delivered << 1;
    // Refused before the write: the retry delivers it.
    QTest::newRow("5xx before the write, retried")
        << QStringList { deliver + QStringLiteral(" status=503") } << false << delivered << 1;
    // Delivered meanwhile: the retry's refusal reads the orders again and shows the real state.
    QTest::newRow("retry refused as done, read again")
        << QStringList { deliver + QStringLiteral(" status=503") } << true
        << QStringLiteral("Commande mise à jour ✓") << 0;
}

void TestB2BSupplierPages::deliverHappensOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, deliveredElsewhere);
    QFETCH(QString, finalMessage);
    QFETCH(int, notes);
    OrdersFixture f;
    QTRY_COMPARE(f.page->orderCards().size(), 10);
    standin::SalesBook& sales = f.server.book<standin::SalesBook>();
    // Counted before the delivery, since the book may already hold other sales documents.
    const qsizetype before = sales.documents(QStringLiteral("demo")).size();
    for (const QString& words : faults)
        f.server.faults().add(*standin::Fault::parse(words));
    // Derived from the faults: a second fault breaks the read-back, and a 503 means that nothing
    // was delivered. In both cases the user must press again; a lost answer alone is settled by
    // reading the orders.
    const bool retries = faults.size() > 1 || faults.first().endsWith(QStringLiteral("status=503"));
    QTest::mouseClick(f.button(orderId(5), QStringLiteral("deliver")), Qt::LeftButton);
    if (retries) {
        QTRY_VERIFY2(shownSnackbar(f.page).contains(QStringLiteral("n'est pas confirmé")),
            qPrintable(shownSnackbar(f.page)));
        // While the action runs the card has no buttons, so the test waits for the mark to go
        // before it looks for the deliver button.
        QTRY_VERIFY(f.page->runningOrders().isEmpty());
        QVERIFY(f.button(orderId(5), QStringLiteral("deliver")));
        if (deliveredElsewhere)
            f.book().order(QStringLiteral("sup-demo"), orderId(5))->status = QStringLiteral("DELIVERED");
        QTest::mouseClick(f.button(orderId(5), QStringLiteral("deliver")), Qt::LeftButton);
    }
    QTRY_COMPARE(shownSnackbar(f.page), finalMessage);
    // A missing card reads as an empty text, so the wait carries on over the reload.
    QTRY_COMPARE(
        f.card(orderId(5)) ? f.card(orderId(5))->findChild<QLabel*>("b2bOrderStatus")->text() : QString(),
        QStringLiteral("DELIVERED"));
    QVERIFY(!f.button(orderId(5), QStringLiteral("deliver")));
    // This is where a second delivery would show: two presses must still add one document.
    QCOMPARE(sales.documents(QStringLiteral("demo")).size(), before + notes);
    QCOMPARE(
        f.book().order(QStringLiteral("sup-demo"), orderId(5))->deliveryNoteSaleId.has_value(), notes == 1);
}

void TestB2BSupplierPages::overlappingActionsKeepTheirMarks()
{
    OrdersFixture f;
    QTRY_COMPARE(f.page->orderCards().size(), 10);
    // Keeps the actions' answers back so that both are running at the same moment.
    f.server.holdAnswers("POST", kActionRoute);
    QTest::mouseClick(f.button(orderId(1), QStringLiteral("confirm")), Qt::LeftButton);
    // The first action must have reached the server before the second is pressed, which fixes the
    // order in which they start.
    QTRY_COMPARE(f.server.heldCount(), 1);
    QTest::mouseClick(f.button(orderId(3), QStringLiteral("prepare")), Qt::LeftButton);
    QTRY_COMPARE(f.server.heldCount(), 2);
    // The running orders are a set: starting the second must not clear the mark of the first.
    QCOMPARE(f.page->runningOrders(), QSet<QString>({ orderId(1), orderId(3) }));
    QVERIFY(f.card(orderId(1))->findChild<QWidget*>("b2bOrderRunning"));
    QVERIFY(f.card(orderId(3))->findChild<QWidget*>("b2bOrderRunning"));
    // A running card shows its mark in place of the buttons, so the action cannot be pressed
    // twice. The card of order 2 is not affected.
    QVERIFY(f.buttonsOf(orderId(1)).isEmpty());
    QCOMPARE(f.buttonsOf(orderId(2)), QStringList({ "Confirmer", "Rejeter" }));
    // Answers both held requests at once; each one then has to take away its own mark.
    f.server.releaseHeld(standin::Answer::json(200, QJsonObject {}));
    QTRY_VERIFY(f.page->runningOrders().isEmpty());
}

void TestB2BSupplierPages::firstFiftyAndOddOrders()
{
    OrdersFixture f;
    QTRY_COMPARE(f.page->orderCards().size(), 10);
    // 10 + 45 = 55 orders, five more than the page asks for, so the list has to stop at 50.
    for (int i = 0; i < 45; ++i)
        f.book().addOrder(QStringLiteral("sup-demo"),
            { QStringLiteral("extra-%1").arg(i), QStringLiteral("PENDING"), 1, {}, {} });
    f.page->reload();
    QTRY_COMPARE(f.page->orderCards().size(), 50);
    QVERIFY(f.server.requestsTo(kOrders, "GET").last().rawQuery.contains(QStringLiteral("page=0&size=50")));

    // Another server's page: "content", an "orderId", no lines, no total.
    f.server.answerWith("GET", kOrders,
        standin::Answer::json(200,
            QJsonObject { { "content",
                QJsonArray { QJsonObject { { "orderId", "ab12" }, { "status", "DELIVERED" } },
                    QJsonObject { { "orderId", "cd34" }, { "status", "ON_HOLD" } }, 7 } } }));
    f.page->reload();
    QTRY_COMPARE(f.page->orderCards().size(), 2);
    QWidget* card = f.page->orderCards().first();
    // The title takes at most the first eight characters and puts the ellipsis behind a shorter id
    // as well. The 7 in the content is not an object and gets no card, which leaves two.
    QCOMPARE(card->findChild<QLabel*>("b2bOrderTitle")->text(), QStringLiteral("Commande ab12…"));
    QCOMPARE(card->findChild<QLabel*>("b2bOrderStatus")->text(), QStringLiteral("DELIVERED"));
    // A status the client does not know shows as it came too.
    QCOMPARE(
        f.page->orderCards().last()->findChild<QLabel*>("b2bOrderStatus")->text(), QStringLiteral("ON_HOLD"));
    // Without lines the count is 0, and without a total that part of the text is left out rather
    // than shown as zero.
    QCOMPARE(card->findChild<QLabel*>("b2bOrderSummary")->text(), QStringLiteral("0 ligne(s)"));
    QVERIFY(card->findChildren<QPushButton*>().isEmpty());

    // A bare empty array is also taken as a list, and it gives the message for no orders instead
    // of an error.
    f.server.answerWith("GET", kOrders, standin::Answer::json(200, QJsonArray {}));
    f.page->reload();
    QTRY_COMPARE(f.page->messageText(), QStringLiteral("Aucune commande reçue."));
}

void TestB2BSupplierPages::allMappedAsksOnlyTheWarehouse()
{
    SupplierFixture f;
    // For the closed order the server already knows the supplier and each product, so the run
    // skips those sheets.
    const OrderDetail order = f.customerOrder(QStringLiteral("CLOSED"));
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window));
    SearchPickerSheet* sheet = shown<SearchPickerSheet>(&f.window);
    // The supplier choice would come first if it came at all, so finding the warehouse sheet
    // without it shows that it was skipped.
    QVERIFY(!shown<ChoiceSheet>(&f.window));
    QCOMPARE(sheet->findChild<QLabel*>("searchPickerTitle")->text(), QStringLiteral("Dépôt de réception"));
    QTRY_VERIFY(!sheet->isLoading() && !sheet->rowLabels().isEmpty());
    // int() cuts off the fraction: 768 × 0.7 = 537.6 gives 537.
    QCOMPARE(sheet->height(), int(f.window.height() * 0.7));
    QCOMPARE(sheet->rowLabels().first(), QStringLiteral("Dépôt central Tunis"));
    // By keys: Down from the search onto the first row, Return takes it.
    auto* search = sheet->findChild<QLineEdit*>(QStringLiteral("searchPickerField"));
    search->setFocus();
    // Down in the search field has to move the focus to the list and select its first row, so that
    // Return can take it without the mouse.
    QTest::keyClick(search, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), sheet->findChild<QListWidget*>(QStringLiteral("searchPickerRows")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(shownSnackbar(&f.window).startsWith(QStringLiteral("Achat enregistré (BE #")));
    const QList<standin::HttpRequest> posts = f.server.requestsTo(
        QStringLiteral("/api/v1/erp/b2b/orders/") + order.orderId + QStringLiteral("/generate-purchase"),
        "POST");
    QCOMPARE(posts.size(), 1);
    const QJsonObject body = bodyOf(posts.first());
    // Products known to the server are not sent back as choices, so the list is present but empty.
    QCOMPARE(body.value("productMappings"), QJsonValue(QJsonArray {}));
    QCOMPARE(body.value("warehouseId").toInteger(), 1);
    QVERIFY(body.value("supplierId").toInteger() > 0);
    QCOMPARE(f.count(kProductSearch), 0);
}

void TestB2BSupplierPages::deliveredOrderEndToEnd()
{
    SupplierFixture f;
    // The delivered order has three lines, one of them already mapped, and no known supplier. The
    // run therefore asks for a supplier, two products and a warehouse.
    const OrderDetail order = f.customerOrder(QStringLiteral("DELIVERED"));
    QCOMPARE(order.lines.size(), 3);
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_VERIFY(shown<ChoiceSheet>(&f.window));
    QCOMPARE(shown<ChoiceSheet>(&f.window)->findChild<QLabel*>("choiceSheetTitle")->text(),
        QStringLiteral("Fournisseur (achat)"));
    tapChoice(shown<ChoiceSheet>(&f.window), 0);
    QStringList titles;
    // Three sheets in a row, the supplier and then the two products. Each pass takes a different
    // row, so the two products chosen are not the same.
    for (int pick = 0; pick < 3; ++pick) {
        QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && !shown<SearchPickerSheet>(&f.window)->isLoading());
        SearchPickerSheet* sheet = shown<SearchPickerSheet>(&f.window);
        titles.append(sheet->findChild<QLabel*>("searchPickerTitle")->text());
        QVERIFY(!sheet->rowLabels().isEmpty());
        sheet->choose(pick);
        // The sheet must be gone before the next pass, or shown() could return it again and the
        // choice would be made on the old one.
        QTRY_VERIFY(!sheet->isVisible());
    }
    QCOMPARE(titles.first(), QStringLiteral("Choisir un fournisseur"));
    QCOMPARE(
        titles.at(1), QStringLiteral("Produit ERP pour « ") + order.lines.at(0).name + QStringLiteral(" »"));
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && !shown<SearchPickerSheet>(&f.window)->isLoading());
    QCOMPARE(shown<SearchPickerSheet>(&f.window)->findChild<QLabel*>("searchPickerTitle")->text(),
        QStringLiteral("Dépôt de réception"));
    shown<SearchPickerSheet>(&f.window)->choose(1);
    QTRY_VERIFY(shownSnackbar(&f.window).startsWith(QStringLiteral("Achat enregistré (BE #")));
    // The generation is the last thing sent, so its body is the last request's.
    const QJsonObject body = bodyOf(f.server.lastRequest());
    QCOMPARE(body.value("productMappings").toArray().size(), 2); // the third line was mapped already
    // The id comes from the server's book; the message must name that receipt order, and the
    // receipt order must exist.
    const std::optional<qint64> made = f.book().receiptOrderOf(QStringLiteral("demo"), order.orderId);
    QVERIFY(made);
    QVERIFY(shownSnackbar(&f.window).contains(QString::number(*made)));
    QVERIFY(f.server.book<standin::ReceiptOrderBook>().find(QStringLiteral("demo"), *made));
}

void TestB2BSupplierPages::closingSecondProductSheetSendsNothing()
{
    SupplierFixture f;
    OrderDetail order = f.customerOrder(QStringLiteral("DELIVERED"));
    // The supplier is given and no product is, so the first sheet to open is already one for a
    // product.
    f.server.answerWith("GET", QStringLiteral("/api/v1/erp/b2b/orders/{order}/purchase-mapping"),
        standin::Answer::json(
            200, QJsonObject { { "supplierId", 1 }, { "productMappings", QJsonArray {} } }));
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && !shown<SearchPickerSheet>(&f.window)->isLoading());
    SearchPickerSheet* first = shown<SearchPickerSheet>(&f.window);
    first->choose(0);
    // Compared with the first sheet, since that one may still be there when the second opens.
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && shown<SearchPickerSheet>(&f.window) != first);
    shown<SearchPickerSheet>(&f.window)->reject();
    // Closing a sheet ends the whole run: the product chosen before it is not used, the warehouse
    // is not asked for and nothing is posted.
    QVERIFY(f.waitForWhatWasSent());
    QVERIFY(!shown<SearchPickerSheet>(&f.window));
    QCOMPARE(f.count(QStringLiteral("/api/v1/erp/b2b/orders/") + order.orderId
                 + QStringLiteral("/generate-purchase")),
        0);
    QCOMPARE(f.count(kWarehouseSearch), 0);
}

void TestB2BSupplierPages::sameProductTwiceSendsTheLaterChoice()
{
    SupplierFixture f;
    OrderDetail order;
    // The id contains a blank, a question mark and a hash, which would cut the path or start a
    // query if they went out unescaped.
    order.orderId = QStringLiteral("ord 7?x#y");
    order.lines = { { QStringLiteral("p1"), QStringLiteral("Lait"), 1, 1, 0, 1 },
        { QStringLiteral("p2"), QStringLiteral("Beurre"), 1, 1, 0, 1 },
        { QStringLiteral("p1"), QStringLiteral("Lait"), 2, 1, 0, 2 } };
    // The server knows the supplier but maps a product that is not in the order, so the run has to
    // ask for each of the three lines.
    f.server.answerWith("GET", QStringLiteral("/api/v1/erp/b2b/orders/{order}/purchase-mapping"),
        standin::Answer::json(200,
            QJsonObject { { "supplierId", 4 },
                { "productMappings",
                    QJsonArray { QJsonObject { { "b2bProductId", "p3" }, { "productId", 9 } } } } }));
    f.server.answerWith("POST", QStringLiteral("/api/v1/erp/b2b/orders/{order}/generate-purchase"),
        standin::Answer::json(201, QJsonObject { { "receiptOrderId", 77 } }));
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QList<qint64> ids;
    SearchPickerSheet* previous = nullptr;
    // One sheet per line: p1 takes row 0, p2 row 1, and p1 again row 2. The ids chosen are kept so
    // they can be compared with the body.
    for (int pick : { 0, 1, 2 }) {
        QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && shown<SearchPickerSheet>(&f.window) != previous
            && !shown<SearchPickerSheet>(&f.window)->isLoading());
        previous = shown<SearchPickerSheet>(&f.window);
        // The previous sheet is remembered so that the next pass waits for a new one; chosen() is
        // read at once, while this sheet still exists.
        previous->choose(pick);
        ids.append(*previous->chosen());
    }
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && shown<SearchPickerSheet>(&f.window) != previous
        && !shown<SearchPickerSheet>(&f.window)->isLoading());
    shown<SearchPickerSheet>(&f.window)->choose(0);
    QTRY_COMPARE(shownSnackbar(&f.window), QStringLiteral("Achat enregistré (BE #77) ✓"));
    const standin::HttpRequest post = f.server.lastRequest();
    // The order id stays one path segment.
    QCOMPARE(post.rawPath.section('/', -2, -2), QStringLiteral("ord%207%3Fx%23y"));
    // Each product goes once. p1 keeps its first place but carries the id of its second choice,
    // ids.at(2), and p2 has ids.at(1). The server's own mapping for p3 is not sent along.
    QCOMPARE(bodyOf(post).value("productMappings"),
        QJsonValue(QJsonArray { QJsonObject { { "b2bProductId", "p1" }, { "productId", ids.at(2) } },
            QJsonObject { { "b2bProductId", "p2" }, { "productId", ids.at(1) } } }));
    QCOMPARE(bodyOf(post).value("supplierId").toInteger(), 4);
}

void TestB2BSupplierPages::oneSearchPerKeystroke()
{
    SupplierFixture f;
    const OrderDetail order = f.customerOrder(QStringLiteral("CLOSED"));
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && !shown<SearchPickerSheet>(&f.window)->isLoading());
    SearchPickerSheet* sheet = shown<SearchPickerSheet>(&f.window);
    // The search field has the focus when the sheet opens, so typing starts a search without a
    // click.
    QCOMPARE(sheet->focusWidget(), sheet->searchField());
    QTest::keyClicks(sheet->searchField(), QStringLiteral("Sfa"));
    // One search with an empty value when the sheet opens, then one for each of "S", "Sf" and
    // "Sfa": four in all.
    QTRY_COMPARE(f.count(kWarehouseSearch), 4);
    // The keystrokes' searches go out together over separate connections: they may land in any order.
    QStringList queries;
    for (const standin::HttpRequest& request : f.server.requestsTo(kWarehouseSearch))
        queries.append(request.rawQuery);
    queries.sort();
    QCOMPARE(queries,
        QStringList({ "value=&page=0&size=30", "value=S&page=0&size=30", "value=Sf&page=0&size=30",
            "value=Sfa&page=0&size=30" }));
    QTRY_VERIFY(!sheet->isLoading());
    QCOMPARE(sheet->rowLabels(), QStringList({ "Dépôt Sfax Nord", "Entrepôt Sfax Sud" }));
    QTest::keyClicks(sheet->searchField(), QStringLiteral("zzz"));
    // An answer without rows gives its own text, different from the one shown for a failed search.
    QTRY_COMPARE(sheet->stateText(), QStringLiteral("Aucun résultat."));
    f.server.answerWith("GET", kWarehouseSearch,
        standin::Answer::problem(500, "Internal Server Error", "Panne", "INTERNAL", kWarehouseSearch));
    // Removing one character is a change of the text as well and sends the search that now fails.
    QTest::keyClick(sheet->searchField(), Qt::Key_Backspace);
    QTRY_COMPARE(sheet->stateText(), QStringLiteral("Erreur : Panne"));
    sheet->reject();
}

// The colours a row is drawn with, the most used first.
QList<QRgb> rowColours(QListWidget* rows, int row)
{
    // Grabs just the row's rectangle from the viewport and counts its pixels by colour. The
    // background covers the most pixels, so it comes first in the result.
    const QImage shot = rows->viewport()->grab(rows->visualItemRect(rows->item(row))).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    QList<QRgb> colours = counts.keys();
    // Sorted by count, highest first. Colours with equal counts may come in either order, so a
    // caller should rely on the first entry alone.
    std::sort(colours.begin(), colours.end(), [&](QRgb a, QRgb b) { return counts[a] > counts[b]; });
    return colours;
}

void TestB2BSupplierPages::theCurrentRowStandsOutWithItsText()
{
    SupplierFixture f;
    fireAndForget(generateB2BPurchase(&f.window, *f.container, f.customerOrder(QStringLiteral("CLOSED"))));
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && !shown<SearchPickerSheet>(&f.window)->isLoading());
    SearchPickerSheet* sheet = shown<SearchPickerSheet>(&f.window);
    auto* rows = sheet->findChild<QListWidget*>(QStringLiteral("searchPickerRows"));
    // Two rows are needed, one to be current and one to compare it with.
    QVERIFY(rows && rows->count() > 1);
    QTest::keyClick(sheet->searchField(), Qt::Key_Down);
    // The row is compared once it is current, since the key press has to pass from the search
    // field to the list.
    QTRY_COMPARE(rows->currentRow(), 0);
    const QList<QRgb> current = rowColours(rows, 0);
    const QList<QRgb> other = rowColours(rows, 1);
    // Its own background, not the others', and its label drawn on it.
    QVERIFY(current.first() != other.first());
    sheet->reject();
}

void TestB2BSupplierPages::emptyTaxIdEndsTheRun()
{
    SupplierFixture f;
    const OrderDetail order = f.customerOrder(QStringLiteral("DELIVERED"));
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_VERIFY(shown<ChoiceSheet>(&f.window));
    // Choice 1 of the supplier sheet opens the dialog for a new supplier; choice 0 searches among
    // the existing ones.
    tapChoice(shown<ChoiceSheet>(&f.window), 1);
    QTRY_VERIFY(shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog"));
    SupplierDialog* dialog = shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog");
    QVERIFY(!dialog->findChild<QLineEdit*>("b2bSupplierCode")->text().isEmpty()); // the proposed code
    // The code is proposed and the name filled in, so the tax number is the only one of the three
    // required fields left empty.
    dialog->findChild<QLineEdit*>("b2bSupplierName")->setText(QStringLiteral("Laiterie du Cap Bon"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(
        shownSnackbar(&f.window), QStringLiteral("Code, raison sociale et matricule fiscal obligatoires."));
    QVERIFY(f.waitForWhatWasSent());
    // The missing field ends the run instead of leaving the dialog open: nothing is created and no
    // product sheet follows.
    QCOMPARE(f.count(QStringLiteral("/api/suppliers"), "POST"), 0);
    QVERIFY(!shown<SearchPickerSheet>(&f.window));

    // Filled in whole, the supplier is created and the run goes on to the products.
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_VERIFY(shown<ChoiceSheet>(&f.window));
    tapChoice(shown<ChoiceSheet>(&f.window), 1);
    QTRY_VERIFY(shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog"));
    dialog = shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog");
    dialog->findChild<QLineEdit*>("b2bSupplierName")->setText(QStringLiteral(" Laiterie du Cap Bon "));
    dialog->findChild<QLineEdit*>("b2bSupplierTaxId")->setText(QStringLiteral("1234567A"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window));
    const QJsonObject created = bodyOf(f.server.requestsTo(QStringLiteral("/api/suppliers"), "POST").last());
    // The blanks around the name are cut before sending, and the new supplier is created as
    // active.
    QCOMPARE(created.value("raisonSociale"), QJsonValue("Laiterie du Cap Bon"));
    QCOMPARE(created.value("active"), QJsonValue(true));
    // Closes the product sheet, which ends the second run before the fixture goes.
    shown<SearchPickerSheet>(&f.window)->reject();
}

// createdAgain tells whether the user has to go through the dialog a second time. It is false only
// when the lost answer can be read back by the supplier's code; a 503 is read back too, but finds
// no supplier.
void TestB2BSupplierPages::aSupplierIsCreatedOnce_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("createdAgain");
    QTest::newRow("answer lost, read back") << QStringList { "POST /api/suppliers reset" } << false;
    QTest::newRow("5xx, created again") << QStringList { "POST /api/suppliers status=503" } << true;
    QTest::newRow("answer lost, unread, created again")
        << QStringList { "POST /api/suppliers reset", "GET /api/suppliers/searchByCodeOrName status=500" }
        << true;
    QTest::newRow("answer lost, unread, retry refused as done") << QStringList { "POST /api/suppliers reset",
        "GET /api/suppliers/searchByCodeOrName status=500", "POST /api/suppliers status=409" }
                                                                << true;
}

void TestB2BSupplierPages::aSupplierIsCreatedOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, createdAgain);
    SupplierFixture f;
    const OrderDetail order = f.customerOrder(QStringLiteral("DELIVERED"));
    for (const QString& text : faults)
        f.server.faults().add(*standin::Fault::parse(text));
    // Runs the generation up to the confirmed dialog. With typing the fields are filled in;
    // without it they are expected to hold the supplier of the first attempt, which is then sent
    // unchanged.
    const auto create = [&](bool typing) {
        fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
        QTRY_VERIFY(shown<ChoiceSheet>(&f.window));
        tapChoice(shown<ChoiceSheet>(&f.window), 1);
        QTRY_VERIFY(shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog"));
        SupplierDialog* dialog = shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog");
        if (typing) {
            dialog->findChild<QLineEdit*>("b2bSupplierCode")->setText(QStringLiteral("FR-CAP"));
            dialog->findChild<QLineEdit*>("b2bSupplierName")->setText(QStringLiteral("Laiterie du Cap Bon"));
            dialog->findChild<QLineEdit*>("b2bSupplierTaxId")->setText(QStringLiteral("1234567A"));
        } else {
            // The supplier not confirmed is offered again as typed.
            QCOMPARE(dialog->findChild<QLineEdit*>("b2bSupplierCode")->text(), QStringLiteral("FR-CAP"));
            QCOMPARE(dialog->findChild<QLineEdit*>("b2bSupplierTaxId")->text(), QStringLiteral("1234567A"));
        }
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    };
    create(true);
    if (createdAgain) {
        QTRY_VERIFY(shownSnackbar(&f.window).contains(QStringLiteral("n'est pas confirmée")));
        // An unconfirmed creation stops the run, since the products cannot be asked for without a
        // supplier.
        QVERIFY(!shown<SearchPickerSheet>(&f.window));
        create(false);
    }
    // The run goes on to the products with the supplier made.
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window));
    // Adds 1 for each supplier with the typed code, so two creations would give 2.
    qsizetype made = 0;
    for (const QJsonObject& supplier :
        f.server.book<standin::SupplierBook>().suppliers(QStringLiteral("demo")))
        made += supplier.value("code").toString() == QStringLiteral("FR-CAP");
    QCOMPARE(made, 1);
    const QList<standin::HttpRequest> posts = f.server.requestsTo(QStringLiteral("/api/suppliers"), "POST");
    QCOMPARE(posts.size(), createdAgain ? 2 : 1);
    // The repeat goes under the first key. That also covers the 409 row, where the repeat is
    // refused because the supplier exists; the run goes on with that one.
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    shown<SearchPickerSheet>(&f.window)->reject();
}

void TestB2BSupplierPages::aChangedSupplierIsItsUpdate_data()
{
    QTest::addColumn<QStringList>("first"); // faults of the creation
    QTest::addColumn<QStringList>("settle"); // faults of the run with the name changed
    QTest::addColumn<QString>("message"); // what that run says, when it does not go on
    QTest::addColumn<int>("puts"); // updates sent in all

    // Both faults are needed to leave the outcome open: the POST is carried out without an answer,
    // and the search by code, which would have found the supplier, fails.
    const QStringList lostAndUnread { "POST /api/suppliers reset",
        "GET /api/suppliers/searchByCodeOrName status=500" };
    // The first stored, its answer and its read-back lost: sent again as it was, it is replayed,
    // and the name changed since is that supplier's update.
    QTest::newRow("lost and unread, the name changed") << lostAndUnread << QStringList() << QString() << 1;
    // Refused before the write: sent again as it was, it is made now; then its update.
    QTest::newRow("503 first, the name changed")
        << QStringList { "POST /api/suppliers status=503" } << QStringList() << QString() << 1;
    // Sent again, the first is refused: it made nothing, the supplier goes as now typed.
    QTest::newRow("503 first, refused when sent again")
        << QStringList { "POST /api/suppliers status=503" }
        << QStringList { "POST /api/suppliers status=422" } << QString() << 0;
    // Still unknown when sent again: nothing else goes; the next run offers the first again.
    QTest::newRow("lost and unread twice")
        << lostAndUnread << lostAndUnread
        << QStringLiteral("La création du fournisseur FR-CAP n'est pas confirmée") << 1;
    // The update lost too: the next run offers it as sent, and sends it again under its key.
    QTest::newRow("lost and unread, the update lost and unread")
        << lostAndUnread
        << QStringList { "PUT /api/suppliers/* reset", "GET /api/suppliers/searchByCodeOrName status=500" }
        << QStringLiteral("La modification du fournisseur FR-CAP n'est pas confirmée") << 2;
}

// A supplier created inside "Générer l'achat" whose answer was lost, its name completed in the next
// run: one supplier, holding the name as completed; never a second one with the same tax number.
void TestB2BSupplierPages::aChangedSupplierIsItsUpdate()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, settle);
    QFETCH(QString, message);
    QFETCH(int, puts);
    SupplierFixture f;
    const OrderDetail order = f.customerOrder(QStringLiteral("DELIVERED"));
    // Called at two moments, because a fault is meant for the next request it fits: once before
    // the first confirmation and once before the changed one.
    const auto arm = [&f](const QStringList& faults) {
        for (const QString& text : faults)
            f.server.faults().add(*standin::Fault::parse(text));
    };
    // Starts a run and opens the new supplier dialog. QTRY_VERIFY returns without a value, so the
    // steps sit in an inner lambda; the outer one can then return the dialog, or null if it never
    // opened.
    const auto dialog = [&f, &order]() -> SupplierDialog* {
        fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
        [&] {
            QTRY_VERIFY(shown<ChoiceSheet>(&f.window));
            tapChoice(shown<ChoiceSheet>(&f.window), 1);
            QTRY_VERIFY(shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog"));
        }();
        return shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog");
    };
    const auto field = [](SupplierDialog* d, const char* name) { return d->findChild<QLineEdit*>(name); };
    const QString name = QStringLiteral("Laiterie du Cap Bon");
    // Only the name is completed. The code and the tax number stay, so a second supplier would
    // show up under the same tax number.
    const QString completed = name + QStringLiteral(" SARL");

    SupplierDialog* creating = dialog();
    QVERIFY(creating);
    field(creating, "b2bSupplierCode")->setText(QStringLiteral("FR-CAP"));
    field(creating, "b2bSupplierName")->setText(name);
    field(creating, "b2bSupplierTaxId")->setText(QStringLiteral("1234567A"));
    // Added after the dialog is open and just before the confirmation, so the faults meet the
    // creation.
    arm(first);
    QTest::mouseClick(creating->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(&f.window).contains(QStringLiteral("n'est pas confirmée")));

    // Checks first what the dialog offers, then completes the name. shownName is the name as last
    // sent, which after a lost update is already the completed one.
    const auto completeAndCreate = [&](const QString& shownName) {
        SupplierDialog* again = dialog();
        QVERIFY(again);
        // The supplier not confirmed, as it was sent.
        QCOMPARE(field(again, "b2bSupplierCode")->text(), QStringLiteral("FR-CAP"));
        QCOMPARE(field(again, "b2bSupplierName")->text(), shownName);
        QCOMPARE(field(again, "b2bSupplierTaxId")->text(), QStringLiteral("1234567A"));
        field(again, "b2bSupplierName")->setText(completed);
        QTest::mouseClick(again->confirmButton(), Qt::LeftButton);
    };
    // For this second run. In the row refused with a 422 the first request is known to have made
    // nothing, so the supplier goes as one new creation with the completed name and no update is
    // sent.
    arm(settle);
    completeAndCreate(name);
    if (!message.isEmpty()) {
        // The run over: its read-back asked and failed.
        QTRY_COMPARE(f.count(QStringLiteral("/api/suppliers/searchByCodeOrName"), "GET"), 2);
        QTRY_VERIFY2(shownSnackbar(&f.window).startsWith(message), qPrintable(shownSnackbar(&f.window)));
        QCoreApplication::processEvents();
        QVERIFY(!shown<SearchPickerSheet>(&f.window));
        // What the third run offers depends on what stayed open. After a lost update the dialog
        // shows the completed name; after a creation lost twice it still shows the first one.
        completeAndCreate(message.contains(QStringLiteral("modification")) ? completed : name);
    }
    // The run goes on to the products with the one supplier.
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window));
    // The suppliers are collected by tax number and not by code, so a second one created under
    // another code would be found as well.
    QList<QJsonObject> sameTaxId;
    for (const QJsonObject& supplier :
        f.server.book<standin::SupplierBook>().suppliers(QStringLiteral("demo")))
        if (supplier.value("matriculeFiscal").toString() == QStringLiteral("1234567A"))
            sameTaxId.append(supplier);
    QCOMPARE(sameTaxId.size(), 1);
    QCOMPARE(sameTaxId.first().value("raisonSociale").toString(), completed);
    QCOMPARE(sameTaxId.first().value("code").toString(), QStringLiteral("FR-CAP"));
    int updates = 0;
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& request : f.server.requests()) {
        // Only the writes are looked at; the searches that read a supplier back carry no key to
        // check.
        if (!request.path.startsWith(QStringLiteral("/api/suppliers")) || request.method == "GET")
            continue;
        updates += request.method == "PUT";
        const QByteArray key = request.header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == request.body, key.constData());
        bodies.insert(key, request.body);
    }
    // Usually one update; none where the creation was refused and sent anew; two where the update
    // itself was lost and went again under its key.
    QCOMPARE(updates, puts);
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
    shown<SearchPickerSheet>(&f.window)->reject();
}

void TestB2BSupplierPages::anUnconfirmedSupplierIsForgottenAtLogout()
{
    SupplierFixture f;
    const OrderDetail order = f.customerOrder(QStringLiteral("DELIVERED"));
    // The two faults leave the creation unconfirmed, so there is a supplier waiting to be offered
    // again, which is what must not reach the next user.
    f.server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/suppliers reset")));
    f.server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET /api/suppliers/searchByCodeOrName status=500")));
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_VERIFY(shown<ChoiceSheet>(&f.window));
    tapChoice(shown<ChoiceSheet>(&f.window), 1);
    QTRY_VERIFY(shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog"));
    SupplierDialog* dialog = shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog");
    dialog->findChild<QLineEdit*>("b2bSupplierCode")->setText(QStringLiteral("FR-CAP"));
    dialog->findChild<QLineEdit*>("b2bSupplierName")->setText(QStringLiteral("Laiterie du Cap Bon"));
    dialog->findChild<QLineEdit*>("b2bSupplierTaxId")->setText(QStringLiteral("1234567A"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(&f.window).contains(QStringLiteral("n'est pas confirmée")));

    // Another user signs in: what the first one typed is not offered to them.
    f.container->endUserScope();
    f.signInAs(QStringLiteral("gerant"), { QStringLiteral("ADMIN") });
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_VERIFY(shown<ChoiceSheet>(&f.window));
    tapChoice(shown<ChoiceSheet>(&f.window), 1);
    QTRY_VERIFY(shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog"));
    dialog = shown<SupplierDialog>(&f.window, "b2bNewSupplierDialog");
    // The code field is not empty, as a code is always proposed, so the test checks that it is not
    // the first user's. The other two fields have no proposal and must be empty.
    QVERIFY(dialog->findChild<QLineEdit*>("b2bSupplierCode")->text() != QStringLiteral("FR-CAP"));
    QCOMPARE(dialog->findChild<QLineEdit*>("b2bSupplierName")->text(), QString());
    QCOMPARE(dialog->findChild<QLineEdit*>("b2bSupplierTaxId")->text(), QString());
    dialog->reject();
}

void TestB2BSupplierPages::secondPressWhileRunningDoesNothing()
{
    SupplierFixture f;
    const OrderDetail order = f.customerOrder(QStringLiteral("CLOSED"));
    const QString mapping
        = QStringLiteral("/api/v1/erp/b2b/orders/") + order.orderId + QStringLiteral("/purchase-mapping");
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && !shown<SearchPickerSheet>(&f.window)->isLoading());
    SearchPickerSheet* sheet = shown<SearchPickerSheet>(&f.window);
    // The first run is still waiting at its sheet. The second must stop before it reads the
    // mapping, so one mapping request and one sheet remain.
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(f.count(mapping), 1);
    // Counts hidden sheets as well, so a second one that was made but not shown would be found
    // too.
    QCOMPARE(f.window.findChildren<SearchPickerSheet*>().size(), 1);
    sheet->choose(0);
    QTRY_VERIFY(shownSnackbar(&f.window).startsWith(QStringLiteral("Achat enregistré")));
    QCOMPARE(f.count(QStringLiteral("/api/v1/erp/b2b/orders/") + order.orderId
                 + QStringLiteral("/generate-purchase")),
        1);

    // Once the run is over, the order may be run again: it reads the mapping anew.
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    // The guard holds only while a run lasts. The new run reads the mapping again, finds the
    // receipt order made by the first, and stops there without a sheet.
    QTRY_COMPARE(f.count(mapping), 2);
    QTRY_VERIFY(shownSnackbar(&f.window).startsWith(QStringLiteral("Achat déjà généré")));
    QVERIFY(!shown<SearchPickerSheet>(&f.window));
}

// runs is how often the user has to go through the generation. A lost answer is settled by reading
// the mapping, a 503 leaves nothing made and takes a second run, and a 409 is settled by reading
// which receipt order exists.
void TestB2BSupplierPages::generationHappensOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("madeMeanwhile");
    QTest::addColumn<QString>("firstMessage");
    QTest::addColumn<int>("runs");
    // Carried out, answer lost: the mapping read back names the receipt order made.
    QTest::newRow("answer lost, read back") << "reset" << false << "Achat enregistré (BE #" << 1;
    // Refused before the write: nothing made, the user's second run makes one.
    QTest::newRow("5xx before the write, retried") << "status=503" << false << "Échec : " << 2;
    // Another run made it while this one asked the warehouse: the refusal reads the one made.
    QTest::newRow("409, read again") << "" << true << "Achat déjà généré pour cette commande (BE #" << 1;
}

void TestB2BSupplierPages::generationHappensOnce()
{
    QFETCH(QString, fault);
    QFETCH(bool, madeMeanwhile);
    QFETCH(QString, firstMessage);
    QFETCH(int, runs);
    PurchaseFixture f;
    const OrderDetail order = f.customerOrder(QStringLiteral("CLOSED"));
    const QString generate
        = QStringLiteral("/api/v1/erp/b2b/orders/") + order.orderId + QStringLiteral("/generate-purchase");
    // Compared as a difference, so receipt orders that are in the book from the start do not
    // matter.
    const int before = f.receiptOrders();
    if (!fault.isEmpty())
        f.server.faults().add(
            *standin::Fault::parse(QStringLiteral("POST ") + generate + QLatin1Char(' ') + fault));
    qint64 other = 0;
    // Runs while the warehouse sheet is open, after the mapping was read without a receipt order.
    // Storing one now makes the generation that follows come too late and be refused.
    f.run(order, [&] {
        if (!madeMeanwhile)
            return;
        other = f.server.book<standin::ReceiptOrderBook>()
                    .create(QStringLiteral("demo"),
                        QJsonObject {
                            { "supplierId", 1 }, { "warehouseId", 1 }, { "orderDetails", QJsonArray {} } })
                    .value("id")
                    .toInteger();
        f.book().setReceiptOrder(QStringLiteral("demo"), order.orderId, other);
    });
    QTRY_VERIFY2(shownSnackbar(&f.window).startsWith(firstMessage), qPrintable(shownSnackbar(&f.window)));
    if (runs == 2) {
        QVERIFY(shownSnackbar(&f.window).contains(QStringLiteral("L'achat n'est pas confirmé")));
        // Checked between the runs: after the 503 nothing has been made, so the one receipt order
        // found later is the second run's.
        QCOMPARE(f.receiptOrders(), before);
        f.run(order);
        QTRY_VERIFY(shownSnackbar(&f.window).startsWith(QStringLiteral("Achat enregistré (BE #")));
    }
    // One more in each row. Where it was made meanwhile, the one added is the test's own and the
    // refused run added none.
    QCOMPARE(f.receiptOrders(), before + 1);
    const std::optional<qint64> made = f.book().receiptOrderOf(QStringLiteral("demo"), order.orderId);
    QVERIFY(made);
    QVERIFY(!madeMeanwhile || *made == other);
    // The closing bracket is part of the text so that BE #1 does not also match BE #12.
    QVERIFY(shownSnackbar(&f.window).contains(QStringLiteral("BE #%1)").arg(*made)));

    // Pressed again: no sheet, no second receipt order; the one made is offered.
    const int posts = f.count(generate, "POST");
    // The run now ends at the reading of the mapping: it posts nothing, opens no sheet and names
    // the receipt order that exists.
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_COMPARE(shownSnackbar(&f.window),
        QStringLiteral("Achat déjà généré pour cette commande (BE #%1).").arg(*made));
    QVERIFY(!shown<SearchPickerSheet>(&f.window));
    QCOMPARE(f.count(generate, "POST"), posts);
    QCOMPARE(f.receiptOrders(), before + 1);
    Snackbar* message = snackbarOf(&f.window);
    QVERIFY(message);
    QCOMPARE(message->actionButton()->text(), QStringLiteral("Ouvrir"));
    QTest::mouseClick(message->actionButton(), Qt::LeftButton);
    // The message's action leads to the receipt order page with the same id; the route registered
    // in PurchaseFixture recorded it.
    QTRY_COMPARE(f.opened.value(QStringLiteral("receiptOrderId")).toLongLong(), *made);
}

// A generation refused before the write (5xx), run again with another warehouse: the first request
// goes first under its key and makes the one receipt order; the run says it is made and offers it.
void TestB2BSupplierPages::aChangedGenerationSettlesTheFirst()
{
    PurchaseFixture f;
    const OrderDetail order = f.customerOrder(QStringLiteral("CLOSED"));
    const QString generate
        = QStringLiteral("/api/v1/erp/b2b/orders/") + order.orderId + QStringLiteral("/generate-purchase");
    const int before = f.receiptOrders();
    f.server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST ") + generate + QStringLiteral(" status=503")));
    // run() takes warehouse row 0. The 503 leaves that request unconfirmed, and it is kept with
    // its key.
    f.run(order);
    QTRY_VERIFY(shownSnackbar(&f.window).contains(QStringLiteral("L'achat n'est pas confirmé")));
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && !shown<SearchPickerSheet>(&f.window)->isLoading());
    // Row 1 this time, which is why run() is not used again. With a different warehouse the body
    // would differ, so it cannot go under the first key.
    shown<SearchPickerSheet>(&f.window)->choose(1);
    QTRY_VERIFY2(
        shownSnackbar(&f.window).startsWith(QStringLiteral("Achat déjà généré pour cette commande (BE #")),
        qPrintable(shownSnackbar(&f.window)));
    QCOMPARE(f.receiptOrders(), before + 1);
    const QList<standin::HttpRequest> posts = f.server.requestsTo(generate, "POST");
    QCOMPARE(posts.size(), 2);
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    // The second request is the first one again, warehouse included. It makes the receipt order,
    // so the choice of row 1 is not sent and the message speaks of a purchase already made.
    QCOMPARE(posts.last().body, posts.first().body);
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

void TestB2BSupplierPages::supersededSearchAnswerIsDropped()
{
    SupplierFixture f;
    const OrderDetail order = f.customerOrder(QStringLiteral("CLOSED"));
    fireAndForget(generateB2BPurchase(&f.window, *f.container, order));
    QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && !shown<SearchPickerSheet>(&f.window)->isLoading());
    SearchPickerSheet* sheet = shown<SearchPickerSheet>(&f.window);
    // "Tun" answers late; "Sousse" typed since answers at once: the late answer must not show.
    f.server.answerAfter("GET", kWarehouseSearch, 300,
        standin::Answer::json(200,
            QJsonObject { { "content", QJsonArray { QJsonObject { { "id", 1 }, { "name", "Tardif" } } } } }));
    // The late answer and the one after it both go out before the list is read again.
    QSignalSpy answers(&f.server, &standin::StandinServer::requestAnswered);
    // The signal's second argument is searched for the warehouse path, so answers to other
    // requests do not count.
    const auto answered = [&] {
        return std::ranges::count_if(answers,
            [](const QList<QVariant>& answer) { return answer.at(1).toString().contains(kWarehouseSearch); });
    };
    sheet->searchField()->setText(QStringLiteral("Tun"));
    // The search made on opening plus "Tun". It must have arrived before the answer is replaced,
    // or it would get the quick answer meant for "Sousse".
    QTRY_COMPARE(f.server.requestsTo(kWarehouseSearch).size(), 2);
    f.server.answerWith("GET", kWarehouseSearch,
        standin::Answer::json(200,
            QJsonObject { { "items",
                QJsonArray { QJsonObject { { "id", 5 }, { "name", "Magasin Sousse Centre" } } } } }));
    sheet->searchField()->setText(QStringLiteral("Sousse"));
    // The quick answer lists its rows under "items" and the late one under "content"; the sheet
    // reads the first here, as it may get either.
    QTRY_COMPARE(sheet->rowLabels(), QStringList({ "Magasin Sousse Centre" }));
    // The list is already right at this point, so the test waits until the late answer has been
    // sent too before it compares the rows again.
    QTRY_COMPARE(answered(), 2);
    QVERIFY(f.waitForWhatWasSent());
    // The same comparison as before the late answer: "Tardif" must not have replaced the row.
    QCOMPARE(sheet->rowLabels(), QStringList({ "Magasin Sousse Centre" }));
    sheet->reject();
}

void TestB2BSupplierPages::screenshotsInArabic()
{
    // Set before the fixtures are built, so that the pages are created in Arabic and from right to
    // left. The three blocks end one fixture before the next begins.
    applyUiLocale(QLocale(QLocale::Arabic));
    {
        RequestsFixture f;
        f.open();
        QTRY_VERIFY(f.loaded());
        QCOMPARE(f.page->layoutDirection(), Qt::RightToLeft);
        QVERIFY(f.page->grab().save(QDir(testOutputDir()).filePath("b2b_supplier_requests_ar.png")));
    }
    {
        OrdersFixture f;
        QTRY_COMPARE(f.page->orderCards().size(), 10);
        // Takes the whole navigator and not just the page, so the frame around the page is in the
        // picture too.
        QVERIFY(f.navigator.grab().save(QDir(testOutputDir()).filePath("b2b_supplier_orders_ar.png")));
    }
    {
        SupplierFixture f;
        fireAndForget(
            generateB2BPurchase(&f.window, *f.container, f.customerOrder(QStringLiteral("DELIVERED"))));
        QTRY_VERIFY(shown<ChoiceSheet>(&f.window));
        tapChoice(shown<ChoiceSheet>(&f.window), 0);
        QTRY_VERIFY(shown<SearchPickerSheet>(&f.window) && !shown<SearchPickerSheet>(&f.window)->isLoading());
        SearchPickerSheet* sheet = shown<SearchPickerSheet>(&f.window);
        QVERIFY(sheet->grab().save(QDir(testOutputDir()).filePath("b2b_purchase_supplier_picker_ar.png")));
        sheet->reject();
    }
    // Back to the locale set by initTestCase, which the other tests of this class compare their
    // texts in.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// The pages are widgets, so this needs the main that creates a QApplication, unlike the state
// tests.
QTEST_MAIN(TestB2BSupplierPages)
#include "test_b2b_supplier_pages.moc"
