// The purchase-order and supplier-return lists against the stand-in: the order search and row
// actions by status and rights, a confirmation and its failure, "Créer BE" reading the order
// again; the returns' states, rows, pager, search and the new-return sheet; screenshots in French
// and Arabic.
#include "purchase_fixture.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/purchase/controllers/return_orders_controller.h"
#include "features/purchase/presentation/pages/order/order_detail_page.h"
#include "features/purchase/presentation/pages/order/order_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"
#include "features/purchase/presentation/pages/return_orders/new_return_sheet.h"
#include "features/purchase/presentation/pages/return_orders/return_from_receipt/return_from_receipt_page.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_order_detail_page.h"
#include "features/purchase/presentation/pages/return_orders/return_orders_page.h"
#include "features/purchase/public/order_providers.h"
#include "features/purchase/public/return_order_providers.h"
#include "standin/books/purchase_order_book.h"
#include "support/floating_probe.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kOrderSearch = QStringLiteral("/api/orders/search");
const QString kReturnSearch = QStringLiteral("/api/return-orders/search");

// Malformed JSON, or JSON that isn't an object, comes back as an empty object. A typing slip in an
// expected body therefore compares as {} instead of stopping the test.
QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// An order list opened in a navigator window on the fixture's container, with helpers that read
// its table. The window takes ownership of the page through the unique_ptr, and page stays as a
// plain pointer for the tests. Members are initialised in declaration order, so page must stay
// declared before window, whose initialiser uses it. The fixture is held by reference and must
// outlive this struct.
struct OpenOrders {
    PurchaseFixture& f;
    OrderPage* page;
    NavigatorWindow window;
    explicit OpenOrders(PurchaseFixture& fixture, int width = 1280)
        : f(fixture)
        , page(new OrderPage(*fixture.container))
        , window(std::unique_ptr<QWidget>(page), width)
    {
    }
    ListProbe probe() const { return ListProbe { *page->list() }; }
    // True once the table has at least one row and the latest context request has been answered; a
    // logged request has status 0 until then. The size check comes before last(), which must not
    // be called on an empty list. A list with no rows never settles, so a test expecting an empty
    // table can't wait on this.
    bool settled() const
    {
        return !page->list()->isLoading() && probe().rowCount() > 0
            && f.server.requestsTo("/api/me/context").size() >= 1
            && f.server.requestsTo("/api/me/context").last().status != 0;
    }
    // The log keeps growing during a test, so callers take last() or compare sizes taken before
    // and after an action.
    QList<standin::HttpRequest> searches() const { return f.server.requestsTo(kOrderSearch, "POST"); }
    // Finds the order by its code in column 1, among the rows shown now. The other columns the
    // tests read are 0 for the date, 2 for the amount and 4 for the status. Returns -1 when the
    // order isn't on the current page.
    int row(const QString& code) const
    {
        for (int i = 0; i < probe().rowCount(); ++i)
            if (probe().cells(i).value(1) == code)
                return i;
        return -1;
    }
    // Null when the order isn't shown or its row has no such button. Tests that click the result
    // directly call narrowTo() first, so that the row is there.
    QToolButton* action(const QString& code, const char* name) const
    {
        const int at = row(code);
        return at < 0 ? nullptr : probe().row(at)->findChild<QToolButton*>(QLatin1StringView(name));
    }
    // Shows the orders of that day, among them the one with that code.
    bool narrowTo(const QString& code, const QString& day) const
    {
        auto* search = page->list()->findChild<QLineEdit*>("generic_search_field");
        search->setText(day);
        // The tests submit the text with Return, as setText() alone stands for typing without
        // sending.
        QTest::keyClick(search, Qt::Key_Return);
        // False on timeout, so callers wrap the call in QVERIFY. Loading is checked first, so rows
        // aren't searched while the table is being refilled.
        return QTest::qWaitFor([&] { return !page->list()->isLoading() && row(code) >= 0; });
    }
};

// The supplier-return counterpart of OpenOrders, with the same ownership and the same need for
// page to be declared before window. It takes the loading state from the controller in the
// container, and the rows and views from the widgets.
struct OpenReturns {
    PurchaseFixture& f;
    ReturnOrdersPage* page;
    NavigatorWindow window;
    explicit OpenReturns(PurchaseFixture& fixture, int width = 1280)
        : f(fixture)
        , page(new ReturnOrdersPage(*fixture.container))
        , window(std::unique_ptr<QWidget>(page), width)
    {
    }
    ReturnOrdersController& controller() const
    {
        return *f.container->notifier(returnOrdersControllerProvider);
    }
    // Says that loading has ended, not that it succeeded: it also holds after a failed load or an
    // empty answer. Tests follow it with a QTRY check on the rows or the view, which gives the
    // widgets time to catch up with the state.
    bool loaded() const { return !controller().state().isLoading(); }
    QList<standin::HttpRequest> searches() const { return f.server.requestsTo(kReturnSearch, "POST"); }
    // Names the class of the view the page's stack shows now. Qt's class name includes the
    // namespace, so comparisons need the full form, such as "zantiro::AppErrorState".
    QString shownView() const
    {
        return page->findChild<QStackedWidget*>()->currentWidget()->metaObject()->className();
    }
    // Titles in the order of the rows, so comparing the whole list checks number, order and
    // content at once.
    QStringList titles() const
    {
        QStringList out;
        for (QWidget* row : page->rows())
            out << row->findChild<ElidedLabel*>("return_order_row_title")->text();
        return out;
    }
    // Text of the first empty view that is shown, or an empty string when there is none. The page
    // may hold several AppEmptyState widgets, hence the visibility test on each one.
    QString emptyTitle() const
    {
        for (AppEmptyState* empty : page->findChildren<AppEmptyState*>())
            if (empty->isVisibleTo(page))
                return empty->findChildren<QLabel*>().isEmpty() ? QString() : visibleText(empty);
        return {};
    }
    // Joins the non-empty visible labels with '|', so a title and its message read "title|message"
    // and a lone title has no bar. isVisibleTo(w) asks about visibility within w, whatever the
    // state of the window around it.
    static QString visibleText(QWidget* w)
    {
        QStringList texts;
        for (QLabel* label : w->findChildren<QLabel*>())
            if (!label->text().isEmpty() && label->isVisibleTo(w))
                texts << label->text();
        return texts.join(QLatin1Char('|'));
    }
};

// Looks among the top-level widgets, since the sheet is a window of its own. A closed sheet can
// stay in that list until it is deleted, which is why visibility is checked too. Returns null when
// none is open; tests poll it inside QTRY_VERIFY and don't own the result.
NewReturnSheet* openSheet()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* sheet = qobject_cast<NewReturnSheet*>(w); sheet && sheet->isVisible())
            return sheet;
    return nullptr;
}

} // namespace

class TestOrderPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A fixed time zone keeps dates that pass through local time from depending on the machine
        // running the tests.
        qputenv("TZ", "Africa/Tunis");
        AppTheme::apply(*qApp);
        // The expected texts are in French, so the locale is set before the first page is built.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init() { m_f = std::make_unique<PurchaseFixture>(); }
    void cleanup()
    {
        // A test that stopped at a failed check can leave its sheet open; rejecting it keeps
        // openSheet() from finding it in the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        // Waits for every logged request to get a status before the server goes away. A test that
        // leaves a request unanswered on purpose has to clear the log, or this wait runs out and
        // the test fails.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        QCoreApplication::processEvents();
        // Released before the check below, because QVERIFY returns from the function as soon as it
        // fails.
        m_f.reset();
        QVERIFY(settled);
    }
    void ordersSearchTheServerByDate();
    void orderActionsFollowTheUser_data();
    void orderActionsFollowTheUser();
    void confirmingADraftReloadsTheFirstPage();
    void aFailedConfirmIsShownAndChangesNothing();
    void aLostConfirmationTheListShowsIsSaidDone();
    void aConfirmationStillRunningIsWaitedFor();
    void aLostConfirmKeepsItsKeyWhenTheListIsOpenedAgain();
    void receivingReadsTheOrderAgain();
    void aFailedReadBeforeReceivingIsShown();
    void returnsShowTheirRowsAndPages();
    void returnsSearchAndTheirEmptyViews();
    void refreshShowsLoadingThenTheSamePage();
    void noReturnAtAllIsPageOneOfZero();
    void aFailedLoadOffersARetry();
    void newReturnNeedsTheRight();
    void newReturnOffersBothWays();
    void theNewReturnLeavesTheLastRowClear_data();
    void theNewReturnLeavesTheLastRowClear();
    void savesScreenshots();

private:
    // Set by init() and dropped by cleanup(). The Open structs are locals of the test functions,
    // so they are gone before it is released.
    std::unique_ptr<PurchaseFixture> m_f;
};

void TestOrderPages::ordersSearchTheServerByDate()
{
    OpenOrders open(*m_f);
    QTRY_VERIFY(open.settled());
    const standin::HttpRequest first = open.searches().last();
    // Pages count from zero on the wire, and the comma in "orderDate,desc" is compared in its
    // encoded form, %2C.
    QCOMPARE(first.rawQuery, QStringLiteral("page=0&size=20&sort=orderDate%2Cdesc"));
    // With no search text the body is an empty object, not an orderDate with an empty value.
    QCOMPARE(first.jsonObject(), QJsonObject());
    QCOMPARE(
        open.page->findChild<ElidedLabel*>("generic_list_title")->text(), QStringLiteral("Bons de commande"));

    auto* search = open.page->list()->findChild<QLineEdit*>("generic_search_field");
    // The spaces around the text must not reach the server: " 2025-03 " is sent as "2025-03".
    search->setText(QStringLiteral(" 2025-03 "));
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_COMPARE(open.searches().last().jsonObject(), parsed(R"({"orderDate": "2025-03"})"));
    QTRY_VERIFY(!open.page->list()->isLoading());
    QVERIFY(open.probe().rowCount() > 0);
    for (int i = 0; i < open.probe().rowCount(); ++i) {
        const QStringList cells = open.probe().cells(i);
        // The server matches on the start of the date, so a year and month select the whole month.
        QVERIFY2(cells.value(0).startsWith("2025-03"), qPrintable(cells.join(',')));
        // The amount has one point and three decimals: "1234.500" has one '.', and the section
        // after it, "500", is 3 long.
        QCOMPARE(cells.value(2).count('.') == 1 && cells.value(2).section('.', 1).size() == 3, true);
    }

    // Blanks search as no text.
    search->setText(QStringLiteral("   "));
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_COMPARE(open.searches().last().jsonObject(), QJsonObject());
}

void TestOrderPages::orderActionsFollowTheUser_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<bool>("add");
    // The four flags follow the order of the names in the states lambda of the test below;
    // changing one order means changing the other.
    QTest::addColumn<QList<bool>>("draft"); // view, edit, confirm, receive
    QTest::addColumn<QList<bool>>("confirmed");

    // Across the rows, a draft can never be received, and a confirmed order can be neither edited
    // nor confirmed again, whatever the rights. PURCHASE_CREATE brings the add button, edit on a
    // draft and receive on a confirmed order; PURCHASE_VALIDATE brings confirm on a draft.
    const QStringList view { QStringLiteral("PURCHASE_VIEW") };
    QTest::newRow("view only") << view << false << QList<bool> { true, false, false, false }
                               << QList<bool> { true, false, false, false };
    // PURCHASE_CANCEL is included to show that it enables none of the four actions.
    QTest::newRow("confirm, no create")
        << (view + QStringList { "PURCHASE_VALIDATE", "PURCHASE_CANCEL" }) << false
        << QList<bool> { true, false, true, false } << QList<bool> { true, false, false, false };
    QTest::newRow("create and confirm")
        << (view + QStringList { "PURCHASE_CREATE", "PURCHASE_VALIDATE" }) << true
        << QList<bool> { true, true, true, false } << QList<bool> { true, false, false, true };
}

void TestOrderPages::orderActionsFollowTheUser()
{
    QFETCH(QStringList, permissions);
    QFETCH(bool, add);
    QFETCH(QList<bool>, draft);
    QFETCH(QList<bool>, confirmed);
    // The rights are set before the list opens, so the page starts out with the user under test.
    signInWithRights(*m_f, permissions);
    OpenOrders open(*m_f);
    QTRY_VERIFY(open.settled());
    QTRY_COMPARE(open.page->rights().create, permissions.contains("PURCHASE_CREATE"));
    // A button that was never built and one that is hidden both count as no add button.
    QTRY_COMPARE(open.page->findChild<QWidget*>("generic_list_add") != nullptr
            && open.page->findChild<QWidget*>("generic_list_add")->isVisibleTo(open.page),
        add);
    // A missing button and a disabled one both give false, so the test doesn't depend on which of
    // the two the row uses.
    const auto states = [&](const QString& code) {
        QList<bool> out;
        for (const char* name :
            { "order_action_view", "order_action_edit", "order_action_confirm", "order_action_receive" }) {
            QToolButton* button = open.action(code, name);
            out << (button && button->isEnabled());
        }
        return out;
    };
    // The demo's first order is a draft, its second confirmed.
    QVERIFY(open.narrowTo(QStringLiteral("BC-2025-0001"), QStringLiteral("2025-01-04")));
    QTRY_COMPARE(states(QStringLiteral("BC-2025-0001")), draft);
    QVERIFY(open.narrowTo(QStringLiteral("BC-2025-0002"), QStringLiteral("2025-01-10")));
    QTRY_COMPARE(states(QStringLiteral("BC-2025-0002")), confirmed);
}

void TestOrderPages::confirmingADraftReloadsTheFirstPage()
{
    OpenOrders open(*m_f);
    QTRY_VERIFY(open.settled());
    QVERIFY(open.narrowTo(QStringLiteral("BC-2025-0001"), QStringLiteral("2025-01-04")));
    QCOMPARE(open.probe().cells(open.row("BC-2025-0001")).value(4), QStringLiteral("Brouillon"));
    // Counted after narrowing, so mid(before) below holds just the searches sent from the
    // confirmation on.
    const qsizetype before = open.searches().size();
    QTest::mouseClick(open.action("BC-2025-0001", "order_action_confirm"), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo("/api/orders/1/confirm", "POST").size(), 1);
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Bon de commande confirmé."));
    // The trigger moves from 0 to 1, so one confirmation asks for exactly one reload.
    QTRY_COMPARE(m_f->container->read(orderReloadTriggerProvider), 1);
    // Page 0 of the list again, with the search text kept.
    QTRY_VERIFY(std::ranges::any_of(open.searches().mid(before), [](const standin::HttpRequest& r) {
        return r.rawQuery.startsWith("page=0&size=20") && r.jsonObject().value("orderDate") == "2025-01-04";
    }));
}

void TestOrderPages::aFailedConfirmIsShownAndChangesNothing()
{
    OpenOrders open(*m_f);
    QTRY_VERIFY(open.settled());
    // The answer's own detail text is what the snackbar must show, word for word.
    m_f->server.answerWith("POST", "/api/orders/1/confirm",
        standin::Answer::problem(409, QStringLiteral("Conflict"),
            QStringLiteral("Ce bon de commande a déjà été confirmé."), QStringLiteral("PURCHASE_ORDER_STATE"),
            {}));
    // Called by id, so the order needn't be on the page shown; id 1 is BC-2025-0001, as the click
    // in the test above shows.
    open.page->confirmOrder(1);
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Ce bon de commande a déjà été confirmé."));
    // A refused confirmation must not ask for a reload.
    QCOMPARE(m_f->container->read(orderReloadTriggerProvider), 0);
}

// The confirmation's answer lost and its read-back failing: the list read again shows the order
// confirmed, and the page says it is, never "n'est pas confirmée" beside a "Confirmé" row.
void TestOrderPages::aLostConfirmationTheListShowsIsSaidDone()
{
    OpenOrders open(*m_f);
    QTRY_VERIFY(open.settled());
    QVERIFY(open.narrowTo(QStringLiteral("BC-2025-0001"), QStringLiteral("2025-01-04")));
    // The connection drops after the server has confirmed the order, so the page has no answer to
    // go by.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/orders/1/confirm reset")));
    // With the read-back failing as well, the reloaded list is the one place left that can tell
    // the page the order is confirmed.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET /api/orders/1 status=503")));
    QTest::mouseClick(open.action("BC-2025-0001", "order_action_confirm"), Qt::LeftButton);
    QTRY_VERIFY(!m_f->server.requestsTo("/api/orders/1", "GET").isEmpty());
    // The order of the terms matters: the row is looked up once loading is over, and its cells are
    // read once it is known to exist, since row() may give -1.
    QTRY_VERIFY(!open.page->list()->isLoading() && open.row("BC-2025-0001") >= 0
        && open.probe().cells(open.row("BC-2025-0001")).value(4) == QStringLiteral("Confirmé"));
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Bon de commande confirmé."));
    QVERIFY(!open.action("BC-2025-0001", "order_action_confirm")->isEnabled());
    // The page learned the outcome by reading and did not send the confirmation twice.
    QCOMPARE(m_f->server.requestsTo("/api/orders/1/confirm", "POST").size(), 1);
    // cleanup() waits for a status on every logged request, which this one will never get, so the
    // log is emptied first.
    m_f->server.clearLog(); // the lost answer stays unanswered
}

// "Confirmer" whose answer is lost while the server still works on it: pressed again meanwhile,
// the server answers 409 IDEMPOTENCY_KEY_IN_PROGRESS and the page says to wait, never that it
// failed; once the server is done, the retry under the same key is given the confirmation.
void TestOrderPages::aConfirmationStillRunningIsWaitedFor()
{
    OpenOrders open(*m_f);
    QTRY_VERIFY(open.settled());
    QVERIFY(open.narrowTo(QStringLiteral("BC-2025-0001"), QStringLiteral("2025-01-04")));
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/orders/1/confirm wait=3600")));
    QTest::mouseClick(open.action("BC-2025-0001", "order_action_confirm"), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(open.page).contains(QStringLiteral("La confirmation n'est pas confirmée")));
    QTRY_VERIFY(!open.page->list()->isLoading() && open.action("BC-2025-0001", "order_action_confirm"));
    // The server hasn't finished, so the row must still read as a draft.
    QCOMPARE(open.probe().cells(open.row("BC-2025-0001")).value(4), QStringLiteral("Brouillon"));

    open.page->confirmOrder(1);
    QTRY_VERIFY2(
        shownSnackbar(open.page).startsWith(QStringLiteral("Le serveur traite encore l'envoi précédent")),
        qPrintable(shownSnackbar(open.page)));
    QTRY_COMPARE(m_f->server.requestsTo("/api/orders/1/confirm", "POST").size(), 2);

    // One request is released: the first one. The second was refused at once and never parked.
    QCOMPARE(m_f->server.releaseWaits(), 1);
    // The reload has to end before the snackbar is read, because the branch below depends on what
    // the list made the page say.
    QTRY_VERIFY(!open.page->list()->isLoading());
    // The list read again after the 409 may land after the server is done and show the order
    // confirmed, which the page then says; else the press again is given the confirmation.
    if (shownSnackbar(open.page) != QStringLiteral("Bon de commande confirmé."))
        open.page->confirmOrder(1);
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Bon de commande confirmé."));
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo("/api/orders/1/confirm", "POST");
    // Two sends when the reloaded list already showed the order confirmed, three when another
    // press was needed; the race above allows both.
    QVERIFY2(sent.size() == 2 || sent.size() == 3, qPrintable(QString::number(sent.size())));
    // One key for all the sends is what lets the server treat them as a single confirmation.
    for (const standin::HttpRequest& r : sent)
        QCOMPARE(r.header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // the first connection was closed unanswered
}

// The confirmation's intent outlives the list: opened again, the retry goes under the first key.
void TestOrderPages::aLostConfirmKeepsItsKeyWhenTheListIsOpenedAgain()
{
    const QString path = QStringLiteral("/api/orders/1/confirm");
    // The fault hits the first confirmation only; the one sent from the reopened list goes
    // through.
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = path, .kind = standin::FaultKind::status, .status = 503 });
    // Declared outside the block because the first page and its window are destroyed at the
    // block's end. The two pages share just the fixture, so the key has to be kept outside the
    // page.
    QByteArray key;
    {
        OpenOrders open(*m_f);
        QTRY_VERIFY(open.settled());
        open.page->confirmOrder(1);
        QTRY_VERIFY(shownSnackbar(open.page).contains(QStringLiteral("La confirmation n'est pas confirmée")));
        key = m_f->server.requestsTo(path, "POST").first().header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
    }
    OpenOrders again(*m_f);
    QTRY_VERIFY(again.settled());
    again.page->confirmOrder(1);
    QTRY_COMPARE(shownSnackbar(again.page), QStringLiteral("Bon de commande confirmé."));
    // Two requests in all, the failed one and the retry; reopening the list must not send one by
    // itself.
    QCOMPARE(m_f->server.requestsTo(path, "POST").size(), 2);
    QCOMPARE(m_f->server.requestsTo(path, "POST").last().header("Idempotency-Key"), key);
}

void TestOrderPages::receivingReadsTheOrderAgain()
{
    OpenOrders open(*m_f);
    QTRY_VERIFY(open.settled());
    QVERIFY(open.narrowTo(QStringLiteral("BC-2025-0003"), QStringLiteral("2025-01-16"))); // partly received
    QTest::mouseClick(open.action("BC-2025-0003", "order_action_receive"), Qt::LeftButton);
    ReceiptOrderDetailPage* editor = nullptr;
    // The assignment inside the condition is deliberate: each poll reads the current page again,
    // and the editor is kept once the cast succeeds.
    QTRY_VERIFY((editor = qobject_cast<ReceiptOrderDetailPage*>(open.window.navigator.currentPage())));
    // Receiving reads the full order from the server once instead of relying on the row in the
    // list.
    QCOMPARE(m_f->server.requestsTo("/api/orders/3", "GET").size(), 1);
    // Checked before the lines below dereference it.
    QVERIFY(editor->params().fromOrder);
    QCOMPARE(editor->params().fromOrder->code, std::optional<QString>(QStringLiteral("BC-2025-0003")));
    // No id, no correction and no return to the first page: the editor opens as a new receipt made
    // from the order.
    QVERIFY(!editor->params().id);
    QVERIFY(!editor->params().correctionFromValidated);
    QVERIFY(!editor->params().popToFirstAfterValidation);
    QCOMPARE(editor->title(), QStringLiteral("BE depuis bon de commande"));
    // The lines still to receive, and only those.
    const QList<OrderLine>& ordered = editor->params().fromOrder->orderDetails;
    // Lines with nothing left are dropped: remaining quantities of 0, 5 and 2 would give two lines
    // in the editor.
    QCOMPARE(editor->lines().size(), std::count_if(ordered.begin(), ordered.end(), [](const OrderLine& l) {
        return l.remainingQuantity > 0;
    }));
    // Calls the callback the list handed to the editor, without a real save, to check that saving
    // makes the order list reload.
    editor->params().onSaved();
    QCOMPARE(m_f->container->read(orderReloadTriggerProvider), 1);
}

void TestOrderPages::aFailedReadBeforeReceivingIsShown()
{
    OpenOrders open(*m_f);
    QTRY_VERIFY(open.settled());
    m_f->server.answerWith("GET", "/api/orders/2",
        standin::Answer::problem(404, QStringLiteral("Not Found"),
            QStringLiteral("Bon de commande introuvable."), QStringLiteral("PURCHASE_ORDER_NOT_FOUND"), {}));
    // Called directly, because the order with id 2 needn't be on the page shown.
    open.page->receiveOrder(2);
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Bon de commande introuvable."));
    // No editor may open on an order that couldn't be read; the list stays in front.
    QCOMPARE(open.window.navigator.currentPage(), open.page);
    QCOMPARE(m_f->container->read(orderReloadTriggerProvider), 0);
}

void TestOrderPages::returnsShowTheirRowsAndPages()
{
    OpenReturns open(*m_f);
    QTRY_VERIFY(open.loaded());
    // The demo data holds 23 returns at 10 to a page, so the pages have 10, 10 and 3 rows.
    QTRY_COMPARE(open.page->rows().size(), 10);
    QCOMPARE(open.page->pageLabel()->text(), QStringLiteral("Page 1 / 3"));
    QVERIFY(!open.page->previousButton()->isEnabled());
    QVERIFY(open.page->nextButton()->isEnabled());
    QVERIFY(open.titles().contains(QStringLiteral("Brouillon"))); // drafts have no number yet
    for (QWidget* row : open.page->rows()) {
        const QString subtitle = row->findChild<ElidedLabel*>("return_order_row_subtitle")->text();
        // Two separators mean three parts: supplier, date and status. The count holds for every
        // row because a missing part is replaced by "-".
        QCOMPARE(subtitle.count(QStringLiteral(" • ")), 2);
        QVERIFY(row->findChild<QLabel*>("return_order_row_total")->text().endsWith(" TND"));
    }

    QTest::mouseClick(open.page->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(open.page->pageLabel()->text(), QStringLiteral("Page 2 / 3"));
    QTest::mouseClick(open.page->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(open.page->pageLabel()->text(), QStringLiteral("Page 3 / 3"));
    QCOMPARE(open.page->rows().size(), 3);
    QVERIFY(!open.page->nextButton()->isEnabled());
    QVERIFY(open.page->previousButton()->isEnabled());

    // The row texts: no number, no supplier, no date, 12.5.
    ReturnOrder bare;
    // Everything else stays at its default, which shows the fallback texts: "Brouillon" for the
    // number, "-" for supplier and date, DRAFT for the status. The amount gets three decimals,
    // 12.5 becoming "12.500 TND".
    bare.totalAmount = 12.5;
    QCOMPARE(ReturnOrderRowText::title(bare), QStringLiteral("Brouillon"));
    QCOMPARE(ReturnOrderRowText::subtitle(bare), QStringLiteral("- • - • DRAFT"));
    QCOMPARE(ReturnOrderRowText::amount(bare), QStringLiteral("12.500 TND"));

    // A row opens its return; closing it reloads the page it was on.
    const qsizetype before = open.searches().size();
    QWidget* row = open.page->rows().first();
    QTest::mouseClick(row, Qt::LeftButton);
    ReturnOrderDetailPage* detail = nullptr;
    QTRY_VERIFY((detail = qobject_cast<ReturnOrderDetailPage*>(open.window.navigator.currentPage())));
    QVERIFY(detail->returnOrderId());
    // Even a return closed without changes reloads the list; a new return that is cancelled does
    // not, as newReturnOffersBothWays() checks.
    detail->finish(false);
    QTRY_COMPARE(open.searches().size(), before + 1);
    // The label "Page 3 / 3" matches page=2 on the wire, since the server counts from zero.
    QCOMPARE(open.searches().last().rawQuery, QStringLiteral("page=2&size=10"));
}

void TestOrderPages::returnsSearchAndTheirEmptyViews()
{
    OpenReturns open(*m_f);
    QTRY_VERIFY(open.loaded());
    QTRY_COMPARE(open.page->rows().size(), 10);
    open.page->searchField()->setText(QStringLiteral(" RET-2025-0002 "));
    QTest::keyClick(open.page->searchField(), Qt::Key_Return);
    // The text is trimmed here as in the order search, but travels as "keyword".
    QTRY_COMPARE(open.searches().last().jsonObject(), parsed(R"({"keyword": "RET-2025-0002"})"));
    QTRY_COMPARE(open.titles(), QStringList { QStringLiteral("RET-2025-0002") });

    open.page->searchField()->setText(QStringLiteral("introuvable"));
    // The button is used this time, to show that it searches just as Return does.
    QTest::mouseClick(open.page->searchButton(), Qt::LeftButton);
    QTRY_COMPARE(open.searches().last().jsonObject(), parsed(R"({"keyword": "introuvable"})"));
    QTRY_VERIFY(open.loaded());
    // Title and message of the same view, joined by visibleText(). This wording belongs to a
    // search that found nothing.
    QTRY_COMPARE(open.emptyTitle(),
        QStringLiteral("Aucun résultat trouvé.|Aucun bon de retour ne correspond à votre recherche."));

    // Cleared, the same empty answer reads as no return at all.
    m_f->server.answerWith("POST", kReturnSearch,
        standin::Answer::json(
            200, parsed(R"({"content": [], "totalPages": 0, "totalElements": 0, "number": 0})")));
    open.page->searchField()->clear();
    QTest::keyClick(open.page->searchField(), Qt::Key_Return);
    QTRY_COMPARE(open.searches().last().jsonObject(), QJsonObject());
    QTRY_VERIFY(open.loaded());
    QTRY_COMPARE(open.emptyTitle(), QStringLiteral("Aucun bon de retour disponible."));
}

void TestOrderPages::refreshShowsLoadingThenTheSamePage()
{
    OpenReturns open(*m_f);
    QTRY_VERIFY(open.loaded());
    QTRY_COMPARE(open.page->rows().size(), 10);
    QTest::mouseClick(open.page->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(open.page->pageLabel()->text(), QStringLiteral("Page 2 / 3"));
    // Holding the answer keeps the page in its loading state long enough to be looked at;
    // otherwise it could be over before the check.
    m_f->server.holdAnswers("POST", kReturnSearch);
    QCOMPARE(open.page->refreshButton()->toolTip(), QStringLiteral("Rafraîchir"));
    QTest::mouseClick(open.page->refreshButton(), Qt::LeftButton);
    // Once the request is held, the page is known to be loading, so the next checks need no
    // polling.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QCOMPARE(open.shownView(), QStringLiteral("zantiro::AppLoadingState"));
    QCOMPARE(open.page->findChild<AppLoadingState*>()->message(),
        QStringLiteral("Chargement des bons de retour…"));
    // One draft without a number replaces the ten rows, which proves that the page shows the new
    // answer. "number": 1 counts from zero and gives "Page 2 / 3".
    m_f->server.releaseHeld(standin::Answer::json(
        200, parsed(R"({"content": [{"id": 4, "supplierId": 1, "warehouseId": 1}], "totalPages": 3,
            "totalElements": 21, "number": 1})")));
    QTRY_COMPARE(open.titles(), QStringList { QStringLiteral("Brouillon") });
    QCOMPARE(open.searches().last().rawQuery, QStringLiteral("page=1&size=10"));
    QCOMPARE(open.page->pageLabel()->text(), QStringLiteral("Page 2 / 3"));
}

void TestOrderPages::noReturnAtAllIsPageOneOfZero()
{
    // Set before the page opens, because the first search goes out by itself.
    m_f->server.answerWith("POST", kReturnSearch,
        standin::Answer::json(
            200, parsed(R"({"content": [], "totalPages": 0, "totalElements": 0, "number": 0})")));
    OpenReturns open(*m_f);
    QTRY_VERIFY(open.loaded());
    // The label is number + 1 over totalPages, so an empty answer reads 0 + 1 over 0.
    QTRY_COMPARE(open.page->pageLabel()->text(), QStringLiteral("Page 1 / 0"));
    QVERIFY(!open.page->previousButton()->isEnabled());
    QVERIFY(!open.page->nextButton()->isEnabled());
    QCOMPARE(open.emptyTitle(), QStringLiteral("Aucun bon de retour disponible."));
}

void TestOrderPages::aFailedLoadOffersARetry()
{
    // The answer carries no detail text, so the page falls back on its general message.
    m_f->server.answerWith("POST", kReturnSearch,
        standin::Answer::problem(503, QStringLiteral("Service Unavailable"), {}, {}, {}));
    OpenReturns open(*m_f);
    QTRY_VERIFY(open.loaded());
    QTRY_COMPARE(open.shownView(), QStringLiteral("zantiro::AppErrorState"));
    auto* error = open.page->findChild<AppErrorState*>();
    QVERIFY(OpenReturns::visibleText(error).contains(QStringLiteral("Impossible de charger les données.")));
    QPushButton* retry = nullptr;
    // The button is found by its label, and the check after the loop stops the test if that text
    // ever changes.
    for (QPushButton* b : error->findChildren<QPushButton*>())
        if (b->text() == u"Réessayer")
            retry = b;
    QVERIFY(retry);
    // The good answer must be in place before the click, as the retry sends its search straight
    // away.
    m_f->server.answerWith("POST", kReturnSearch,
        standin::Answer::json(200, parsed(R"({"content": [{"id": 4, "number": "RET-9", "supplierId": 1,
            "warehouseId": 1, "totalAmount": 12.5}], "totalPages": 1, "totalElements": 1, "number": 0})")));
    const qsizetype before = open.searches().size();
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(open.searches().size(), before + 1);
    QTRY_COMPARE(open.titles(), QStringList { QStringLiteral("RET-9") });
}

void TestOrderPages::newReturnNeedsTheRight()
{
    signInWithRights(*m_f, { QStringLiteral("PURCHASE_VIEW") });
    OpenReturns open(*m_f);
    QTRY_VERIFY(open.loaded());
    // The button must be hidden because of the rights, not because they haven't arrived yet. So
    // the test waits for the context answer, then lets the page handle it, before looking.
    QTRY_COMPARE(m_f->server.requestsTo("/api/me/context").size() >= 1, true);
    QTRY_VERIFY(m_f->server.requestsTo("/api/me/context").last().status != 0);
    QCoreApplication::processEvents();
    QVERIFY(!open.page->newReturnButton()->isVisibleTo(open.page));
    // Every return still opens.
    QTRY_COMPARE(open.page->rows().size(), 10);
    QTest::mouseClick(open.page->rows().first(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<ReturnOrderDetailPage*>(open.window.navigator.currentPage()));
}

void TestOrderPages::newReturnOffersBothWays()
{
    OpenReturns open(*m_f);
    QTRY_VERIFY(open.loaded());
    // The button appears once the rights are known, so it is polled before the first click.
    QTRY_VERIFY(open.page->newReturnButton()->isVisibleTo(open.page));

    // Dismissed: nothing.
    const qsizetype start = open.searches().size();
    QTest::mouseClick(open.page->newReturnButton(), Qt::LeftButton);
    NewReturnSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = openSheet()));
    QCOMPARE(sheet->fromReceiptEntry()->findChild<QLabel*>("new_return_entry_title")->text(),
        QStringLiteral("Retour depuis un BE"));
    QCOMPARE(sheet->freeEntry()->findChild<QLabel*>("new_return_entry_title")->text(),
        QStringLiteral("Retour libre"));
    sheet->reject();
    QTRY_VERIFY(!openSheet());
    QCOMPARE(open.window.navigator.currentPage(), open.page);

    // Free, cancelled out of: no reload.
    QTest::mouseClick(open.page->newReturnButton(), Qt::LeftButton);
    QTRY_VERIFY((sheet = openSheet()));
    QTest::mouseClick(sheet->freeEntry(), Qt::LeftButton);
    ReturnOrderDetailPage* editor = nullptr;
    QTRY_VERIFY((editor = qobject_cast<ReturnOrderDetailPage*>(open.window.navigator.currentPage())));
    // No id means the editor starts a new return.
    QVERIFY(!editor->returnOrderId());
    editor->finish(false);
    QTRY_COMPARE(open.window.navigator.currentPage(), open.page);
    QCOMPARE(open.searches().size(), start);

    // From a receipt order, created: reloaded.
    QTest::mouseClick(open.page->newReturnButton(), Qt::LeftButton);
    QTRY_VERIFY((sheet = openSheet()));
    QTest::mouseClick(sheet->fromReceiptEntry(), Qt::LeftButton);
    ReturnFromReceiptPage* fromReceipt = nullptr;
    QTRY_VERIFY((fromReceipt = qobject_cast<ReturnFromReceiptPage*>(open.window.navigator.currentPage())));
    // No receipt order is chosen yet; the user picks one on that page.
    QVERIFY(!fromReceipt->receiptOrderId());
    // finish(true) reports that a return was created, which is what makes the list reload.
    fromReceipt->finish(true);
    QTRY_COMPARE(open.searches().size(), start + 1);
}

void TestOrderPages::theNewReturnLeavesTheLastRowClear_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// A page of ten returns beside the open sidebar, in a window short enough for it to scroll,
// scrolled to the end: "Nouveau retour" stands at the window's end corner above the pager and
// leaves the last row whole.
void TestOrderPages::theNewReturnLeavesTheLastRowClear()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Only the direction changes here; the texts stay French in the "ar" row as well.
    QGuiApplication::setLayoutDirection(direction);
    // The direction belongs to the whole application. The guard puts it back even when a failed
    // check leaves the function early, so later tests aren't mirrored.
    const auto back = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    // The page gets 1118 pixels of width here, then a height of 600 below.
    OpenReturns open(*m_f, 1366 - 248);
    open.window.navigator.resize(1366 - 248, 600);
    QTRY_VERIFY(open.loaded());
    QTRY_COMPARE(open.page->rows().size(), 10);
    QTRY_VERIFY(open.page->newReturnButton()->isVisible());
    auto* scroll = open.page->findChild<QScrollArea*>(QStringLiteral("return_orders_scroll"));
    QVERIFY(scroll);
    // Without something to scroll, the last row could never lie under the button and the test
    // would prove nothing.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scrollToEnd(scroll);
    QWidget* last = open.page->rows().last();
    // floatingButtonFault() describes what is wrong, so an empty string means the button leaves
    // the row clear, and a failure prints the reason. It is polled while the layout settles.
    QTRY_COMPARE(floatingButtonFault(open.page->newReturnButton(), last, scroll->viewport()), QString());
    // Above the pager: "Page suivante" at the same corner stays in sight.
    QVERIFY(!globalRect(open.page->newReturnButton()).intersects(globalRect(open.page->nextButton())));
}

void TestOrderPages::savesScreenshots()
{
    const QDir out(testOutputDir());
    {
        // Its own block, so the order window is closed before the returns are opened.
        OpenOrders orders(*m_f, 1366);
        orders.window.navigator.resize(1366, 768);
        QTRY_VERIFY(orders.settled());
        // Waits until the window is really on screen; the events handled next let pending layout
        // finish before the picture is taken.
        QVERIFY(QTest::qWaitForWindowExposed(&orders.window.navigator));
        QCoreApplication::processEvents();
        QVERIFY(orders.window.navigator.grab().save(out.filePath("purchase_orders_list_fr.png")));
    }
    OpenReturns returns(*m_f, 1366);
    returns.window.navigator.resize(1366, 768);
    QTRY_VERIFY(returns.loaded());
    QTRY_COMPARE(returns.page->rows().size(), 10);
    // The rights arrive apart from the rows, and the button belongs in the picture.
    QTRY_VERIFY(returns.page->newReturnButton()->isVisibleTo(returns.page));
    QVERIFY(QTest::qWaitForWindowExposed(&returns.window.navigator));
    QCoreApplication::processEvents();
    QVERIFY(returns.window.navigator.grab().save(out.filePath("return_orders_list_fr.png")));
    // The call returns while the sheet is still open, so the test can go on to find and grab it.
    returns.page->openNewReturnMenu();
    NewReturnSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = openSheet()));
    QCoreApplication::processEvents();
    QVERIFY(sheet->grab().save(out.filePath("return_orders_new_sheet_fr.png")));
    sheet->reject();

    // The language changes while the returns page is open, so this picture also shows that a live
    // page follows the switch.
    applyUiLocale(QLocale(QLocale::Arabic));
    // The mirrored direction is the sign that the Arabic locale has taken effect; grabbing earlier
    // could catch the old layout.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QCoreApplication::processEvents();
    QVERIFY(returns.window.navigator.grab().save(out.filePath("return_orders_list_ar.png")));
    returns.page->openNewReturnMenu();
    QTRY_VERIFY((sheet = openSheet()));
    QCoreApplication::processEvents();
    QVERIFY(sheet->grab().save(out.filePath("return_orders_new_sheet_ar.png")));
    sheet->reject();
    {
        // A new order list, built under the Arabic locale, while the returns window stays open.
        OpenOrders orders(*m_f, 1366);
        orders.window.navigator.resize(1366, 768);
        QTRY_VERIFY(orders.settled());
        QCoreApplication::processEvents();
        QVERIFY(orders.window.navigator.grab().save(out.filePath("purchase_orders_list_ar.png")));
    }
    // The locale is shared by the whole application, so French is put back for whatever runs next.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Creates the QApplication and runs the private slots. The moc file is included after it because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestOrderPages)
#include "test_order_pages.moc"
