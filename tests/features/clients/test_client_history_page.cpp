// The client file as a widget against the stand-in: its title and actions, the results held per
// key, the purchases filter and pages asked of the server, the local pages and order of the debts
// and payments, the sheets it opens and the refreshes they bring.
#include "support/app_fixture.h"

#include "core/session/session_service.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/custom_button.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/layout_mode_area.h"
#include "core/navigation/feature_context.h"
#include "features/clients/presentation/detail_client_page.h"
#include "features/clients/presentation/history/client_history_page.h"
#include "features/clients/presentation/history/debts_tab.h"
#include "features/clients/presentation/history/history_pagination_bar.h"
#include "features/clients/presentation/history/purchases_tab.h"
#include "features/clients/presentation/history/summary_cards.h"
#include "features/clients/public/client_model.h"
#include "features/debts/presentation/public/adaptive_financial_record.h"
#include "features/selling/presentation/public/selling_feature.h"
#include "features/selling/ticket_details/presentation/sale_ticket_details_page.h"
#include "standin/books/client_book.h"
#include "standin/books/debt_book.h"
#include "standin/demo_data.h"
#include "support/fit_width.h"
#include "support/gate.h"
#include "support/list_probe.h"
#include "support/widget_probe.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

constexpr qint64 kCustomer = standin::demo::clientFileCustomer;

// The app's fixture signed in as the demo administrator (user 1, who records the payments).
struct FileFixture : AppFixture {
    // The token and the user are stored while the fixture is built, so they are in place before a
    // test opens its page.
    FileFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
        preferences.setString(SessionService::kUser, QStringLiteral(R"({"id":1,"username":"admin"})"));
    }
    // The client book is looked up by tenant and id, so this must name the company that holds the
    // demo data.
    QString tenant() const { return standin::demo::companyCode.toString(); }
};

// The total is fixed at 10 and the paid part is derived from it: remaining 0 gives paid 10 and
// status PAID, and the default 10 gives paid 0 and OPEN. Keep remaining between 0 and 10, or the
// paid part goes negative or above the total.
QJsonObject debtJson(qint64 id, const QJsonValue& due, double remaining = 10)
{
    return QJsonObject { { "debtId", id }, { "saleId", 100 + id },
        { "saleCode", QStringLiteral("VTE-%1").arg(id) }, { "totalAmount", 10 },
        { "paidAmount", 10 - remaining }, { "remainingAmount", remaining },
        { "status", remaining > 0 ? "OPEN" : "PAID" }, { "dueDate", due } };
}

// The first payment differs from the rest on purpose: it is on account and has an empty status,
// which the payments test looks for in its texts. Ids start at 1, so payment 1 is that special
// one.
QJsonArray paymentsJson(int count)
{
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        out.append(QJsonObject { { "id", i }, { "debtId", 3 }, { "amount", 5 },
            { "paymentType", i == 1 ? "ON_ACCOUNT" : "CASH" }, { "status", i == 1 ? "" : "COMPLETED" },
            { "createdAt", "2025-03-07T09:05:00" } });
    return out;
}

void click(QAbstractButton* button)
{
    // The check comes first because a click sent to a disabled button does nothing, and the test
    // would then fail later on an unrelated wait. A failed check returns from this helper, not
    // from the calling test.
    QVERIFY2(button && button->isEnabled(), "the button is there and on");
    QTest::mouseClick(button, Qt::LeftButton);
}

// Finds a visible widget by object name, first among the children of each top-level widget and
// then the top-level widget itself. Hidden matches are skipped, since a closed dialog may exist
// for a while before it is deleted. The result is null when nothing matches, so callers can wait
// for a sheet to appear or to go away.
template <class T = QWidget> T* shownDialog(const char* name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (T* found : top->findChildren<T*>(QLatin1StringView(name))) {
            if (found->isVisible())
                return found;
        }
        if (top->objectName() == QLatin1StringView(name) && top->isVisible())
            return qobject_cast<T*>(top);
    }
    return nullptr;
}

} // namespace

// Holds the fixture, the feature context and the window for one test at a time, with helpers that
// open the page, set its answer and count its requests. QTest runs init before and cleanup after
// each test and each data row, so no server state or held result carries over.
class TestClientHistoryPage : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<FileFixture>();
        // The context is built on the fixture's container and navigation, so the fixture has to
        // exist first and outlive it.
        m_features = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
        registerSellingFeature(*m_features);
    }
    void cleanup()
    {
        // The window goes first, taking the page with it, while the container the page was built
        // on still exists.
        m_window.reset();
        // A status of 0 marks a request that has not been answered yet. Waiting for those keeps
        // the server and the container alive until the pending answers have arrived.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        m_features.reset();
        m_f.reset();
        // Checked last because QVERIFY returns on failure: placed earlier, a timeout would skip
        // the resets and leave this test's objects to the next one.
        QVERIFY(settled);
    }

    void titleAndCollect_data();
    void titleAndCollect();
    void showsTheDemoCustomersFile();
    void keysAreHeldAndRefreshAsksOneAgain();
    void aFilterOnPageThreeAsksPageZero();
    void localPagesAndOrderSendNothing();
    void aFailedLoadThenRetryShowsTheFile();
    void aFailureSaysWhetherARetryCanHelp_data();
    void aFailureSaysWhetherARetryCanHelp();
    void purchasesByWidth_data();
    void purchasesByWidth();
    void emptyPurchases_data();
    void emptyPurchases();
    void statusChips_data();
    void statusChips();
    void debtOrder();
    void aPaidDebtsTableButtonIsOffButItsMenuOffersIt();
    void payingADebtRefreshesTheSummary();
    void closingThePaymentsRefreshesDismissingThePaySheetDoesNot();
    void paymentsPages_data();
    void paymentsPages();
    void opensTheTicketOfAPurchase();
    void aSavedCustomerRefreshesOnceTheListHasReloaded();

private:
    // Returns a pointer owned by the window, valid until m_window is reset or another page is
    // opened. The defaults open the demo customer at a width of 1400.
    ClientHistoryPage* open(qint64 id = kCustomer, const QString& name = QStringLiteral("Ines Chaabane"),
        int width = 1400, ClientHistoryPage::ClientUpdated updated = {})
    {
        Client client;
        client.id = id;
        client.firstName = name;
        if (const auto record = m_f->server.book<standin::ClientBook>().find(m_f->tenant(), id))
            client = ClientModel::fromJson(*record).toEntity();
        // An empty callback is replaced by a coroutine that finishes at once, so a saved client
        // meets no delay unless the test passes its own.
        if (!updated)
            updated = [] { return []() -> QCoro::Task<> { co_return; }(); };
        auto page
            = std::make_unique<ClientHistoryPage>(*m_f->container, id, name, client, std::move(updated));
        // Taken before the move, which leaves page null.
        ClientHistoryPage* created = page.get();
        m_window = std::make_unique<NavigatorWindow>(std::move(page), width);
        // Each window has its own navigator, so navigation is pointed at the new one each time a
        // page is opened.
        m_f->navigation.setNavigator(&m_window->navigator);
        return created;
    }
    // Index 2 is the loaded result; the loading and error views are the other pages of the body.
    // It proves nothing about a reload that keeps the old result on screen, which is why the
    // refresh test waits on the requests as well.
    void showContent(ClientHistoryPage* page) { QTRY_COMPARE(page->body()->currentIndex(), 2); }
    // Returned as a list so that tests can check both how many requests were made and the query of
    // the last one. Wait for a request before calling last(), which needs a list that is not
    // empty.
    QList<standin::HttpRequest> historyRequests(qint64 id = kCustomer) const
    {
        return m_f->server.requestsTo(QStringLiteral("/api/clients/%1/history").arg(id), "GET");
    }
    // The answer is tied to the method and path, not to the query, so another page or filter of
    // the same client gets it too.
    void answerHistory(qint64 id, const QJsonObject& answer)
    {
        m_f->server.answerWith(
            "GET", QStringLiteral("/api/clients/%1/history").arg(id), standin::Answer::json(200, answer));
    }
    // Widens the page so that `area` gets exactly `width`.
    void giveWidth(QWidget* area, int width) { QTRY_VERIFY(fitWidth(&m_window->navigator, area, width)); }

    // Declared in the order they depend on each other. Members are destroyed in reverse, so the
    // window would still go before the features and the fixture if cleanup did not run.
    std::unique_ptr<FileFixture> m_f;
    std::unique_ptr<FeatureContext> m_features;
    std::unique_ptr<NavigatorWindow> m_window;
};

void TestClientHistoryPage::titleAndCollect_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("collect");
    // An empty name falls back to the id in the title. The other rows put the limit of the collect
    // action at zero: 0.001 turns it on, while 0 and -5 leave it off.
    QTest::newRow("no name, nothing owed") << "" << 0.0 << "Fiche client #12" << false;
    QTest::newRow("named, the least owed")
        << "Mehdi Hammami" << 0.001 << "Fiche client — Mehdi Hammami" << true;
    QTest::newRow("below zero") << "Mehdi Hammami" << -5.0 << "Fiche client — Mehdi Hammami" << false;
}

void TestClientHistoryPage::titleAndCollect()
{
    QFETCH(QString, name);
    QFETCH(double, remaining);
    QFETCH(QString, title);
    QFETCH(bool, collect);
    // The summary alone is enough for a result; purchases, debts and payments are simply empty.
    answerHistory(12, QJsonObject { { "summary", QJsonObject { { "totalRemaining", remaining } } } });
    ClientHistoryPage* page = open(12, name);
    QCOMPARE(labelText(page, "pageTitle"), title);
    // No result yet: the loading view, and no collect action.
    QCOMPARE(page->body()->currentWidget(), page->loadingView());
    QVERIFY(!page->collectAction());
    showContent(page);
    // The action is null until a result exists, so the pointer is checked before its state is
    // read. The button on the summary cards must follow the same amount as the action.
    QVERIFY(page->collectAction());
    QCOMPARE(page->collectAction()->isEnabled(), collect);
    QCOMPARE(page->summaryCards()->collectButton()->isEnabled(), collect);
}

void TestClientHistoryPage::showsTheDemoCustomersFile()
{
    ClientHistoryPage* page = open();
    showContent(page);
    // Pages are counted from 0 in the query and from 1 on screen, so page=0 is shown as "Page 1".
    QCOMPARE(historyRequests().last().rawQuery, QStringLiteral("page=0&size=10&paymentFilter=ALL"));
    // The sales figure comes from the summary and the number of purchases from the page total, so
    // 23 and 25 may differ.
    QCOMPARE(page->summaryCards()->valueOf(QStringLiteral("Ventes")), QStringLiteral("23"));
    // 25 purchases at 10 a page make 3 pages, the last one with 5.
    QCOMPARE(page->purchasesTab()->paginationBar()->pageText()->text(), QStringLiteral("Page 1 / 3"));
    QCOMPARE(page->purchasesTab()->paginationBar()->totalText()->text(), QStringLiteral("25 achats"));
    QCOMPARE(page->debtsTab()->paginationBar()->totalText()->text(), QStringLiteral("25 crédits"));
    QCOMPARE(page->paymentsTab()->paginationBar()->totalText()->text(), QStringLiteral("11 paiements"));
    QCOMPARE(page->tabs()->tabText(0), QStringLiteral("Achats"));
    QCOMPARE(page->tabs()->currentIndex(), 0);
}

void TestClientHistoryPage::keysAreHeldAndRefreshAsksOneAgain()
{
    ClientHistoryPage* page = open();
    showContent(page);
    click(page->purchasesTab()->paginationBar()->nextButton());
    QTRY_COMPARE(historyRequests().size(), 2);
    QCOMPARE(historyRequests().last().rawQuery, QStringLiteral("page=1&size=10&paymentFilter=ALL"));
    showContent(page);
    // Destroys the page, so what the next one shows at once must be held outside it.
    m_window.reset();

    // The file opened again shows its held result at once; back on page 1 too.
    page = open();
    // Compared without waiting: a page that had to ask again would still be on its loading view
    // here.
    QCOMPARE(page->body()->currentIndex(), 2);
    click(page->purchasesTab()->paginationBar()->nextButton());
    click(page->purchasesTab()->paginationBar()->previousButton());
    // Two results are held, pages 0 and 1 with filter ALL, so moving forward and back adds no
    // request.
    QCOMPARE(historyRequests().size(), 2);

    click(page->refreshAction());
    QTRY_COMPARE(historyRequests().size(), 3);
    QCOMPARE(historyRequests().last().rawQuery, QStringLiteral("page=0&size=10&paymentFilter=ALL"));
    // The result stays on screen while it reloads.
    QCOMPARE(page->body()->currentIndex(), 2);
    // The refresh must be answered before moving on, so that its request does not overlap the step
    // to the next page.
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    click(page->purchasesTab()->paginationBar()->nextButton());
    QCOMPARE(historyRequests().size(), 3); // page 2 was left alone
}

void TestClientHistoryPage::aFilterOnPageThreeAsksPageZero()
{
    // A width of 900 gives the medium layout, where the filter is a combo box instead of the row
    // of buttons used at 1400.
    ClientHistoryPage* page = open(kCustomer, QStringLiteral("Ines Chaabane"), 900);
    showContent(page);
    click(page->purchasesTab()->paginationBar()->nextButton());
    showContent(page);
    click(page->purchasesTab()->paginationBar()->nextButton());
    showContent(page);
    QCOMPARE(historyRequests().last().rawQuery, QStringLiteral("page=2&size=10&paymentFilter=ALL"));
    // Query page 2 is the third of three, so there is nothing further to go to.
    QVERIFY(!page->purchasesTab()->paginationBar()->nextButton()->isEnabled());
    click(page->debtsTab()->paginationBar()->nextButton()); // left as it is by the filter

    auto* filter = page->purchasesTab()->findChild<QComboBox*>("purchasesFilter");
    QVERIFY(filter);
    QVERIFY(filter->parentWidget()->objectName() == QStringLiteral("client_history_filter_medium_ALL"));
    filter->setCurrentIndex(filter->findData(QStringLiteral("UNPAID")));
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so it is emitted by hand.
    emit filter->activated(filter->currentIndex());
    QTRY_COMPARE(historyRequests().last().rawQuery, QStringLiteral("page=0&size=10&paymentFilter=UNPAID"));
    showContent(page);
    // Page 2 of the unfiltered list need not exist in a filtered one. Here UNPAID has 2 pages, so
    // keeping the old page would have asked past the end.
    QCOMPARE(page->key().page, 0);
    QCOMPARE(page->purchasesTab()->paginationBar()->pageText()->text(), QStringLiteral("Page 1 / 2"));
    QVERIFY(page->purchasesTab()->findChild<QWidget*>("client_history_filter_medium_UNPAID"));
    // Still on the second page of debts: the filter belongs to the purchases and must not reset
    // the other tabs.
    QCOMPARE(page->debtsPage(), 1);
}

void TestClientHistoryPage::localPagesAndOrderSendNothing()
{
    ClientHistoryPage* page = open();
    showContent(page);
    const qsizetype asked = historyRequests().size();
    DebtsTab* debts = page->debtsTab();
    click(debts->paginationBar()->nextButton());
    click(debts->paginationBar()->nextButton());
    QCOMPARE(debts->paginationBar()->pageText()->text(), QStringLiteral("Page 3 / 3"));
    // 25 debts less two full pages of 10 leave 5.
    QCOMPARE(debts->shownDebts().size(), 5);
    QVERIFY(!debts->paginationBar()->nextButton()->isEnabled());
    // Moves back to the middle page, so that the flip below has a page to reset: from index 1 to
    // 0.
    click(debts->paginationBar()->previousButton());
    QCOMPARE(page->debtsPage(), 1);
    // Held by value, so the later flip cannot change what it is compared with.
    const QList<ClientDebtHistory> ascending = debts->shownDebts();
    // Flipping on page 2 goes back to page 1, in the other order.
    click(debts->orderButton());
    QCOMPARE(page->debtsPage(), 0);
    QCOMPARE(debts->orderButton()->toolTip(),
        QStringLiteral("Échéance : plus récente d'abord (cliquer pour inverser)"));
    QVERIFY(debts->shownDebts() != ascending);
    click(page->paymentsTab()->paginationBar()->nextButton());
    QCOMPARE(page->paymentsPage(), 1);
    QCOMPARE(page->paymentsTab()->paginationBar()->pageText()->text(), QStringLiteral("Page 2 / 2"));
    // Debts and payments arrive whole with the history answer, so their paging and order work on
    // the held result.
    QCOMPARE(historyRequests().size(), asked);
}

void TestClientHistoryPage::aFailedLoadThenRetryShowsTheFile()
{
    // The transport succeeds with status 200, but a sales count sent as text is refused when the
    // answer is read. The error view must cover that case as well as failed requests.
    m_f->server.answerWith("GET", QStringLiteral("/api/clients/%1/history").arg(kCustomer),
        standin::Answer::json(200, QJsonObject { { "summary", QJsonObject { { "salesCount", "3" } } } }));
    ClientHistoryPage* page = open();
    QTRY_COMPARE(page->body()->currentWidget(), page->errorView());
    QVERIFY(!page->collectAction());
    // Replaced before the retry is clicked, or the second request could get the unreadable answer
    // again.
    m_f->server.answerWith("GET", QStringLiteral("/api/clients/%1/history").arg(kCustomer),
        standin::Answer::json(200, QJsonObject { { "summary", QJsonObject { { "salesCount", 3 } } } }));
    click(page->errorView()->retryButton());
    // The error stays until the new answer.
    QCOMPARE(page->body()->currentWidget(), page->errorView());
    showContent(page);
    QCOMPARE(page->summaryCards()->valueOf(QStringLiteral("Ventes")), QStringLiteral("3"));
    // One request for the failure and one for the retry, so the page did not ask again by itself.
    QCOMPARE(historyRequests().size(), 2);
}

void TestClientHistoryPage::aFailureSaysWhetherARetryCanHelp_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("retry");
    // 404 is set apart because asking again cannot make the client exist, while 500 and 503 may
    // pass.
    QTest::newRow("not found") << 404 << QStringLiteral("Client introuvable") << false;
    QTest::newRow("server error") << 500 << QStringLiteral("Impossible de charger les données.") << true;
    QTest::newRow("unavailable") << 503 << QStringLiteral("Impossible de charger les données.") << true;
}

// A client the server does not know is said to be not found, with no retry that cannot help.
void TestClientHistoryPage::aFailureSaysWhetherARetryCanHelp()
{
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(bool, retry);
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = QStringLiteral("/api/clients/%1/history").arg(kCustomer),
        .kind = standin::FaultKind::status,
        .status = status,
        .times = 0 });
    ClientHistoryPage* page = open();
    QTRY_COMPARE(page->body()->currentWidget(), page->errorView());
    QStringList texts;
    for (const QLabel* label : page->errorView()->findChildren<QLabel*>())
        texts << label->text();
    // The texts are joined into the message, so a failure prints what the error view did say.
    QVERIFY2(texts.contains(title), qPrintable(texts.join(QLatin1Char('|'))));
    QCOMPARE(page->errorView()->retryButton()->isVisible(), retry);
    // Refresh and edit follow the same rule as the retry button: hidden for a 404, kept for a 500
    // or 503.
    QCOMPARE(page->findChild<QToolButton*>(QStringLiteral("refreshHistory"))->isVisible(), retry);
    QCOMPARE(page->editAction()->isVisible(), retry);
}

void TestClientHistoryPage::purchasesByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("table");
    QTest::addColumn<bool>("total");
    // The table starts at exactly 1100, and 1099 already gives cards. At 599 the layout is compact
    // and the pager also drops its total.
    QTest::newRow("1100") << 1100 << true << true;
    QTest::newRow("1099") << 1099 << false << true;
    QTest::newRow("599") << 599 << false << false;
}

void TestClientHistoryPage::purchasesByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, table);
    QFETCH(bool, total);
    // The document number is left empty to show that its column falls back to the sale code.
    const QJsonObject purchase { { "saleId", 4 }, { "saleCode", "VTE-4" }, { "documentNumber", "" },
        { "totalAmount", 10 }, { "paidAmount", 4 }, { "remainingAmount", 6 },
        { "paymentStatus", "PARTIAL_PAID" } };
    answerHistory(kCustomer, QJsonObject { { "purchases", QJsonArray { purchase } } });
    ClientHistoryPage* page = open();
    showContent(page);
    LayoutModeArea* list = page->purchasesTab()->listArea();
    // The limits apply to the width of the list, not of the window, so the window is adjusted
    // until the list measures exactly this.
    giveWidth(list, width);
    auto* shownTable = list->findChild<QTableWidget*>("purchasesTable");
    QCOMPARE(bool(shownTable), table);
    if (table) {
        QCOMPARE(shownTable->item(0, 1)->text(), QStringLiteral("VTE-4"));
        QCOMPARE(shownTable->item(0, 2)->text(), QStringLiteral("VTE-4")); // no document number
        // The status chip keeps its own size in its cell, not stretched over it.
        auto* chip = shownTable->cellWidget(0, 6)->findChild<HistoryStatusChip*>("statusChip");
        QVERIFY(chip);
        QTRY_COMPARE(chip->width(), chip->sizeHint().width());
        QVERIFY(chip->width() < shownTable->columnWidth(6));
    } else {
        const QString mode = width < 600 ? QStringLiteral("compact") : QStringLiteral("medium");
        // A card's object name joins the sale id and the layout mode, for example
        // purchase_4_medium at 1099 and purchase_4_compact at 599.
        auto* card = list->findChild<AdaptiveFinancialRecord*>("purchase_4_" + mode);
        QVERIFY(card);
        QVERIFY(card->isTappable());
    }
    QTRY_COMPARE(page->purchasesTab()->paginationBar()->totalText()->isVisible(), total);
}

void TestClientHistoryPage::emptyPurchases_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("title");
    QTest::newRow("all") << "ALL"
                         << "Aucun achat disponible.";
    QTest::newRow("unpaid") << "UNPAID"
                            << "Aucun résultat trouvé.";
}

void TestClientHistoryPage::emptyPurchases()
{
    QFETCH(QString, filter);
    QFETCH(QString, title);
    // totalPages is sent as 0 to show that the pager still reads "Page 1 / 1" with both buttons
    // off.
    answerHistory(kCustomer,
        QJsonObject { { "purchases", QJsonObject { { "content", QJsonArray() }, { "totalPages", 0 } } } });
    ClientHistoryPage* page = open();
    showContent(page);
    // The answer is equally empty under UNPAID, so the filter alone decides the message: no
    // purchases at all, or no match for the filter.
    if (filter != u"ALL") {
        auto* segment = page->purchasesTab()->findChild<QPushButton*>("filter_" + filter);
        click(segment);
        QTRY_COMPARE(page->key().paymentFilter, filter);
        showContent(page);
    }
    auto* empty = page->purchasesTab()->listArea()->findChild<AppEmptyState*>();
    QVERIFY(empty);
    QVERIFY(empty->findChildren<QLabel*>().size() > 0);
    const QList<QLabel*> texts = empty->findChildren<QLabel*>();
    QVERIFY(std::ranges::any_of(texts, [&title](const QLabel* l) { return l->text() == title; }));
    HistoryPaginationBar* bar = page->purchasesTab()->paginationBar();
    QCOMPARE(bar->pageText()->text(), QStringLiteral("Page 1 / 1"));
    QVERIFY(!bar->previousButton()->isEnabled());
    QVERIFY(!bar->nextButton()->isEnabled());
}

void TestClientHistoryPage::statusChips_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tone");
    QTest::newRow("paid") << "PAID"
                          << "Payé"
                          << "success";
    // The status is matched without regard to case, so partial_paid gets the same chip as
    // PARTIAL_PAID.
    QTest::newRow("lower case partial") << "partial_paid"
                                        << "Partiel"
                                        << "warning";
    QTest::newRow("unpaid") << "UNPAID"
                            << "Non payé"
                            << "danger";
    QTest::newRow("cancelled") << "CANCELED"
                               << "Annulé"
                               << "neutral";
    // An unknown status is shown as it was sent, in the neutral tone, rather than hidden or
    // treated as an error.
    QTest::newRow("unknown") << "EN_ATTENTE"
                             << "EN_ATTENTE"
                             << "neutral";
}

void TestClientHistoryPage::statusChips()
{
    QFETCH(QString, status);
    QFETCH(QString, text);
    QFETCH(QString, tone);
    const HistoryStatusChip chip(status);
    QCOMPARE(chip.text(), text);
    QCOMPARE(toneName(toneOf(&chip)), tone);
}

void TestClientHistoryPage::debtOrder()
{
    const auto debt = [](qint64 id, std::optional<QDate> due) {
        ClientDebtHistory d;
        d.debtId = id;
        if (due)
            d.dueDate = QDateTime(*due, QTime(0, 0));
        return d;
    };
    const QDate tomorrow = QDate::currentDate().addDays(1);
    // Debt 3 fell due nine days ago and debt 1 falls due tomorrow. The two undated debts, 2 and 4,
    // are kept apart in the input so that their relative order can be checked.
    const QList<ClientDebtHistory> debts
        = { debt(1, tomorrow), debt(2, std::nullopt), debt(3, tomorrow.addDays(-10)), debt(4, std::nullopt) };
    const auto ids = [](const QList<ClientDebtHistory>& list) {
        QList<qint64> out;
        for (const ClientDebtHistory& d : list)
            out << d.debtId;
        return out;
    };
    // Ascending puts the undated debts first, in the order they were given, then the dates from
    // the oldest.
    QCOMPARE(ids(DebtsTab::sortedByDueDate(debts, true)), (QList<qint64> { 2, 4, 3, 1 }));
    // Descending is not the first list reversed, which would give 1, 3, 4, 2. Undated debts go
    // last but keep their given order, 2 before 4, so a plain reversal would break this.
    QCOMPARE(ids(DebtsTab::sortedByDueDate(debts, false)), (QList<qint64> { 1, 3, 2, 4 }));
}

void TestClientHistoryPage::aPaidDebtsTableButtonIsOffButItsMenuOffersIt()
{
    // A null due date and nothing remaining: debtJson turns this into a debt of 10, fully paid,
    // with status PAID.
    answerHistory(kCustomer, QJsonObject { { "debts", QJsonArray { debtJson(1, QJsonValue(), 0) } } });
    ClientHistoryPage* page = open();
    showContent(page);
    // The debts tab is brought forward first, since its list has to be on screen to be laid out at
    // a given width.
    page->tabs()->setCurrentIndex(1);
    LayoutModeArea* list = page->debtsTab()->listArea();
    giveWidth(list, 1100);
    QVERIFY(!list->findChild<QToolButton*>("payDebt")->isEnabled());
    QCOMPARE(list->findChild<QLabel*>("remainingBadge")->property("owed").toBool(), false);
    giveWidth(list, 800);
    auto* menu = list->findChild<QMenu*>("debtActionsMenu");
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Payer ticket"));
    // The card's menu offers payment even for a paid debt, while the table's button goes by the
    // remaining amount.
    QVERIFY(menu->actions().first()->isEnabled());
    QVERIFY(list->findChild<AdaptiveFinancialRecord*>("history_debt_1_medium"));
    QCOMPARE(labelText(list, "statusPill"), QStringLiteral("Statut: PAID"));
}

void TestClientHistoryPage::payingADebtRefreshesTheSummary()
{
    ClientHistoryPage* page = open();
    showContent(page);
    const QString before = page->summaryCards()->valueOf(QStringLiteral("Crédit restant"));
    page->tabs()->setCurrentIndex(1);
    LayoutModeArea* list = page->debtsTab()->listArea();
    giveWidth(list, 1200);
    // Picks a debt that owes more than the 12.5 paid below, so the payment stays partial. The
    // position in shownDebts is also the table row, which holds because the table lists the debts
    // in that order. The page shown must contain such a debt, or the row would be past the end.
    const int row = int(std::ranges::find_if(page->debtsTab()->shownDebts(), [](const ClientDebtHistory& d) {
        return d.remainingAmount > 12.5;
    }) - page->debtsTab()->shownDebts().begin());
    auto* table = list->findChild<QTableWidget*>("debtsTable");
    click(table->cellWidget(row, 7)->findChild<QToolButton*>("payDebt"));
    QTRY_VERIFY(shownDialog("payDebtSheet"));
    QWidget* sheet = shownDialog("payDebtSheet");
    auto* amount = sheet->findChild<QLineEdit*>("amountField");
    // Cleared so that the typed digits do not join whatever the field already holds.
    amount->clear();
    // The comma is typed as the decimal mark, and the field reads it as 12.5.
    QTest::keyClicks(amount, QStringLiteral("12,5"));
    const qsizetype asked = historyRequests().size();
    click(sheet->findChild<QPushButton*>("validatePayment"));
    QTRY_COMPARE(historyRequests().size(), asked + 1);
    // The new request is recorded before its answer is shown, so the card is awaited as well.
    // Comparing the amount straight away could still read the old one.
    QTRY_VERIFY(page->summaryCards()->valueOf(QStringLiteral("Crédit restant")) != before);
    QCOMPARE(
        page->summaryCards()->valueOf(QStringLiteral("Crédit restant")).toDouble(), before.toDouble() - 12.5);
}

void TestClientHistoryPage::closingThePaymentsRefreshesDismissingThePaySheetDoesNot()
{
    ClientHistoryPage* page = open();
    showContent(page);
    page->tabs()->setCurrentIndex(1);
    LayoutModeArea* list = page->debtsTab()->listArea();
    giveWidth(list, 1200);
    auto* table = list->findChild<QTableWidget*>("debtsTable");
    // Counted once for both sheets, so the total at the end allows exactly one reload between
    // them.
    const qsizetype asked = historyRequests().size();
    click(table->cellWidget(0, 7)->findChild<QToolButton*>("payDebt"));
    QTRY_VERIFY(shownDialog("payDebtSheet"));
    click(shownDialog("payDebtSheet")->findChild<QPushButton*>("cancelPayment"));
    // The pay sheet must be gone before the other one is opened, or the two could overlap.
    QTRY_VERIFY(!shownDialog("payDebtSheet"));

    click(table->cellWidget(0, 7)->findChild<QToolButton*>("debtHistory"));
    QTRY_VERIFY(shownDialog("paymentsHistorySheet"));
    QCOMPARE(historyRequests().size(), asked); // the dismissed pay sheet asked nothing
    click(shownDialog("paymentsHistorySheet")->findChild<QPushButton*>("historyClose"));
    // Closing the list of payments reloads the file even though nothing was changed in it here.
    QTRY_COMPARE(historyRequests().size(), asked + 1);
}

void TestClientHistoryPage::paymentsPages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<bool>("next");
    // The limit of a page is 10: ten payments fit on one, and the eleventh opens a second and
    // turns the next button on.
    QTest::newRow("10") << 10 << "Page 1 / 1" << false;
    QTest::newRow("11") << 11 << "Page 1 / 2" << true;
}

void TestClientHistoryPage::paymentsPages()
{
    QFETCH(int, count);
    QFETCH(QString, pages);
    QFETCH(bool, next);
    answerHistory(kCustomer, QJsonObject { { "debtPayments", paymentsJson(count) } });
    ClientHistoryPage* page = open();
    showContent(page);
    page->tabs()->setCurrentIndex(2);
    HistoryPaginationBar* bar = page->paymentsTab()->paginationBar();
    QCOMPARE(bar->pageText()->text(), pages);
    QCOMPARE(bar->nextButton()->isEnabled(), next);
    LayoutModeArea* list = page->paymentsTab()->listArea();
    giveWidth(list, 800);
    auto* first = list->findChild<AdaptiveFinancialRecord*>("payment_1_medium");
    QVERIFY(first);
    // Collects the card's texts from its elided labels, as the mode and the subtitle sit in
    // different ones.
    const QStringList texts = [first] {
        QStringList out;
        for (const ElidedLabel* l : first->findChildren<ElidedLabel*>())
            out << l->text();
        return out;
    }();
    // ON_ACCOUNT is shown as "Crédit".
    QVERIFY(texts.contains(QStringLiteral("Crédit")));
    QVERIFY(texts.contains(QStringLiteral("Dette #3 · 07/03/2025 09:05")));
    giveWidth(list, 1100);
    // The wide layout prints the status even when it is empty, which leaves the two spaces before
    // the bar.
    QCOMPARE(labelText(list->findChild<QWidget*>("payment_1_expanded"), "paymentSubtitle"),
        QStringLiteral("Statut:  | Dette #3"));
}

void TestClientHistoryPage::opensTheTicketOfAPurchase()
{
    ClientHistoryPage* page = open();
    showContent(page);
    LayoutModeArea* list = page->purchasesTab()->listArea();
    giveWidth(list, 1200);
    auto* table = list->findChild<QTableWidget*>("purchasesTable");
    // The cell widget is the button itself here, unlike the debts table, where the buttons sit
    // inside a container. Were it another type, the cast would give null and click would report
    // it.
    click(qobject_cast<QToolButton*>(table->cellWidget(0, 7)));
    auto* ticket = qobject_cast<SaleTicketDetailsPage*>(m_window->navigator.currentPage());
    QVERIFY(ticket);
    // The ticket page is current at once, but its body appears later, so this is awaited.
    QTRY_VERIFY(ticket->findChild<QWidget*>("ticketBody"));
}

// The list's reload is awaited before the file asks again.
void TestClientHistoryPage::aSavedCustomerRefreshesOnceTheListHasReloaded()
{
    Gate listReloaded;
    ClientHistoryPage* page = open(kCustomer, QStringLiteral("Ines Chaabane"), 1400, [&listReloaded] {
        // The gate is passed as a parameter, not captured by the inner lambda. Parameters are
        // copied into the coroutine's frame, whereas captures live in the lambda object, which is
        // gone by the time the suspended coroutine resumes.
        return [](Gate* gate) -> QCoro::Task<> { co_await gate->wait(); }(&listReloaded);
    });
    showContent(page);
    click(page->editAction());
    auto* form = qobject_cast<DetailClientPage*>(m_window->navigator.currentPage());
    QVERIFY(form);
    const qsizetype asked = historyRequests().size();
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo(QStringLiteral("/api/clients/%1").arg(kCustomer), "PUT").size(), 1);
    QTRY_COMPARE(m_window->navigator.currentPage(), page);
    // The save is done and the file is on screen again, yet the gate still holds the list's
    // reload, so no history request may have been sent.
    QCOMPARE(historyRequests().size(), asked);
    // Lets the awaited reload finish, after which the file asks once.
    listReloaded.resolve(0);
    QTRY_COMPARE(historyRequests().size(), asked + 1);
}

// These tests build widgets, so they need the QApplication that this main creates, unlike the
// guiless one.
QTEST_MAIN(TestClientHistoryPage)
#include "test_client_history_page.moc"
