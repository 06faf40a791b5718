// The debt pages as widgets over the stand-in's demo debts: what they show, what they ask the
// server, and when they reload.
#include "debt_fixture.h"

#include "common/money/money3.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/generic_list_page.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_icons.h"
#include "features/debts/controllers/debt_summary_controller.h"
#include "features/debts/presentation/pages/debt_by_client_page.h"
#include "features/debts/presentation/pages/debt_client_detail_page.h"
#include "features/debts/presentation/pages/debt_page.h"
#include "features/debts/presentation/public/payments_history_sheet.h"
#include "features/debts/public/providers.h"
#include "standin/routes/debt_routes.h"
#include "standin/routes/routes.h"
#include "support/layout_requests.h"
#include "support/snackbar_probe.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>
#include <numeric>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// Searches the descendants at any depth and returns null when none has both the type and the
// object name. The pages' widgets are found by these names, so renaming one in a page breaks its
// tests here.
template <class W = QWidget> W* child(QWidget* root, const char* name)
{
    return root->findChild<W*>(QLatin1StringView(name));
}

void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

QUrlQuery query(const standin::HttpRequest& request) { return QUrlQuery(request.rawQuery); }

// What the debt page sends for its customer: page, size, the customer and both owing statuses.
bool asksCustomerPage(const standin::HttpRequest& request, qint64 customerId, int page, int size)
{
    // The page number is sent counting from 0, although the pages display it from 1. The status
    // key is repeated, once per value, and the comparison also fixes the order: OPEN, then
    // PARTIAL.
    const QUrlQuery q = query(request);
    return q.queryItemValue("page") == QString::number(page)
        && q.queryItemValue("size") == QString::number(size)
        && q.queryItemValue("customerId") == QString::number(customerId)
        && q.allQueryItemValues("status") == QStringList({ "OPEN", "PARTIAL" });
}

// The screenshots go next to the test binary, in the build folder.
void saveShot(QWidget* page, const QString& name)
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder.path());
    // A failed QVERIFY leaves only this helper. The calling test is marked failed but goes on with
    // its next line.
    QVERIFY(page->grab().save(folder.filePath(name)));
}

// One customer's entry as the summary route sends it. The remaining amount is worked out: a total
// of 1250.5 with 10 paid leaves 1240.5.
QJsonObject summary(int customerId, const QString& name, double total, double paid, int debts)
{
    return { { "customerId", customerId }, { "customerName", name }, { "totalDebt", total },
        { "totalPaid", paid }, { "totalRemaining", total - paid }, { "debtsCount", debts } };
}

} // namespace

// A test runs between init() and cleanup() with its own fixture and navigator, so requests are
// counted from zero. Answers arrive through the event loop, hence the QTRY_ waits, whereas the
// search delay runs on the fixture's scheduler and moves only when a test advances it.
class TestDebtPages : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<DebtFixture>();
        m_navigator = std::make_unique<Navigator>();
        // A blank page lies at the bottom of the stack, so a page pushed by a test is at depth 2
        // and a customer's page opened from it at depth 3, the number several tests wait for.
        m_navigator->push(std::make_unique<QWidget>());
        // The width picks the layout of the list by customer: a table at 1200, medium cards at
        // 800, compact ones at 500. Tests that look for a table rely on this size.
        m_navigator->resize(1200, 800);
        m_navigator->show();
    }
    void cleanup()
    {
        // Every request answered and its answer taken before the client goes.
        const bool settled = QTest::qWaitFor([&] { return allAnswered(); });
        QCoreApplication::processEvents();
        // The navigator goes first because it owns the pages, and these were built on the
        // fixture's container.
        m_navigator.reset();
        m_f.reset();
        // Checked last: a failing QVERIFY returns at once, and before the resets it would leave
        // the page and the fixture alive.
        QVERIFY(settled);
    }

    void pagerArrowsPointAlongTheReadingDirection_data();
    void pagerArrowsPointAlongTheReadingDirection();
    void detailPagesThroughTheCustomersDebts();
    void detailSearchesThePageReceived_data();
    void detailSearchesThePageReceived();
    void detailSortsUndatedDebts();
    void detailReloadsAfterItsSheets();
    void detailCollectsTheCustomersWholeRemaining();
    void detailShowsAFailedLoad();
    void byClientPagesTheLoadedList();
    void byClientGivesTheRoomToTheNames();
    void byClientRowsOpenByKeys_data();
    void byClientRowsOpenByKeys();
    void byClientCardsCountDebts();
    void byClientOpensACustomerAndReloadsOnReturn();
    void listAppliesTheFilters();
    void listRowsShowTheirDebt();
    void listRetriesAFailedLoad();
    void listPaysADebt();
    void listsLeftOpenDoNoMoreWork();

private:
    // The navigator takes ownership; the raw pointer serves the test while the page stays on the
    // stack and must not be used once it is popped and deleted.
    template <class P> P* push(std::unique_ptr<P> page)
    {
        P* raw = page.get();
        m_navigator->push(std::move(page));
        return raw;
    }
    // The customer's name is passed empty, which makes the title fall back to "Client #" and the
    // id.
    DebtClientDetailPage* openManyDebts()
    {
        return push(std::make_unique<DebtClientDetailPage>(
            *m_f->container, standin::DebtBook::kManyDebtsCustomer, QString()));
    }
    // Keeps only the loads that name the customer, so that debts asked for by other parts of the
    // program don't upset a count.
    QList<standin::HttpRequest> customerLoads(qint64 customerId) const
    {
        QList<standin::HttpRequest> kept;
        for (const standin::HttpRequest& request : m_f->debtLoads())
            if (query(request).queryItemValue("customerId") == QString::number(customerId))
                kept << request;
        return kept;
    }
    // A request still waiting for its answer has status 0. With no request sent at all, the answer
    // is true.
    bool allAnswered() const
    {
        const QList<standin::HttpRequest> sent = m_f->server.requests();
        return std::all_of(sent.cbegin(), sent.cend(),
            [](const standin::HttpRequest& request) { return request.status != 0; });
    }
    QList<standin::HttpRequest> summaryLoads() const
    {
        return m_f->server.requestsTo("/api/debts/summary/by-client", "GET");
    }
    // Clears the field, types the text key by key as a user would, then moves the fixture's clock
    // by `delay`. No real time passes, so a test can stop 1 ms short of the search.
    void search(QWidget* page, const char* field, const QString& text, std::chrono::milliseconds delay)
    {
        auto* edit = child<QLineEdit>(page, field);
        edit->clear();
        QTest::keyClicks(edit, text);
        m_f->scheduler.advance(delay);
    }
    // What the page should show is worked out from the server's own records. Only debts still
    // owing are kept, to match the OPEN and PARTIAL statuses the page asks for.
    QList<standin::DebtRecord> bookDebtsOf(qint64 customerId)
    {
        QList<standin::DebtRecord> kept;
        for (const standin::DebtRecord& debt : m_f->book().debts(m_f->tenant()))
            if (debt.customerId == customerId && debt.owing())
                kept << debt;
        return kept;
    }

    // The order matters if a test ends without cleanup(): members are destroyed in reverse, so the
    // navigator and its pages still go before the fixture.
    std::unique_ptr<DebtFixture> m_f;
    std::unique_ptr<Navigator> m_navigator;
};

void TestDebtPages::pagerArrowsPointAlongTheReadingDirection_data()
{
    QTest::addColumn<QLocale::Language>("language");
    QTest::newRow("French") << QLocale::French;
    QTest::newRow("Arabic") << QLocale::Arabic;
}

// Qt mirrors the bar, not its icons: previous points to the right in a right-to-left window.
void TestDebtPages::pagerArrowsPointAlongTheReadingDirection()
{
    QFETCH(QLocale::Language, language);
    DebtClientDetailPage* page = openManyDebts();
    QTRY_VERIFY(!page->isLoading());
    // The locale changes while the page is already open, so the arrows must be replaced on a live
    // page and not just chosen when it is built.
    applyUiLocale(QLocale(language));
    const bool rightToLeft = language == QLocale::Arabic;
    QTRY_COMPARE(page->isRightToLeft(), rightToLeft);
    // QIcon has no equality operator, so the icons are drawn at 20 x 20 and their pixels compared.
    const auto image = [](const QIcon& icon) { return icon.pixmap(QSize(20, 20)).toImage(); };
    const QImage back = image(AppIcons::icon(rightToLeft ? AppIcon::chevronRight : AppIcon::chevronLeft));
    const QImage on = image(AppIcons::icon(rightToLeft ? AppIcon::chevronLeft : AppIcon::chevronRight));
    QCOMPARE(image(child<QToolButton>(page, "pagePrevious")->icon()), back);
    QCOMPARE(image(child<QToolButton>(page, "pageNext")->icon()), on);
    // The layout direction belongs to the whole application and would outlast this test. Going
    // back to French restores it for the tests that follow, and shows that the arrows turn back as
    // well.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    QTRY_VERIFY(!page->isRightToLeft());
    QCOMPARE(
        image(child<QToolButton>(page, "pagePrevious")->icon()), image(AppIcons::icon(AppIcon::chevronLeft)));
}

void TestDebtPages::detailPagesThroughTheCustomersDebts()
{
    DebtClientDetailPage* page = openManyDebts();
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(labelText(page, "pageTitle"),
        QStringLiteral("Crédits — Client #%1").arg(standin::DebtBook::kManyDebtsCustomer));
    // The customer's 45 debts make three pages of 20, 20 and 5. This label counts all of them, as
    // the server reports, while debtCount further down counts those of the page received.
    QCOMPARE(labelText(page, "pageElements"), "45 éléments");
    QCOMPARE(labelText(page, "pageText"), "Page 1 / 3");
    QCOMPARE(labelText(page, "debtCount"), "20 dettes");
    QVERIFY(!child(page, "pagePrevious")->isEnabled());
    QVERIFY(asksCustomerPage(m_f->debtLoads().last(), standin::DebtBook::kManyDebtsCustomer, 0, 20));
    QCOMPARE(child<QTableWidget>(page, "detailTable")->rowCount(), 20);
    // The remaining amount's badge keeps its own size in its cell, not stretched over it.
    auto* badge
        = child<QTableWidget>(page, "detailTable")->cellWidget(0, 4)->findChild<QLabel*>("remainingBadge");
    QVERIFY(badge);
    // The layout may settle after the load, hence the wait. The next check makes sure the column
    // is wider than the badge, without which equal widths would prove nothing.
    QTRY_COMPARE(badge->width(), badge->sizeHint().width());
    QVERIFY(badge->width() < child<QTableWidget>(page, "detailTable")->columnWidth(4));
    // The owing statuses asked, each as its code.
    for (int row = 0; row < 20; ++row)
        QVERIFY2(QStringList({ "OPEN", "PARTIAL" })
                     .contains(child<QTableWidget>(page, "detailTable")->item(row, 5)->text()),
            qPrintable(child<QTableWidget>(page, "detailTable")->item(row, 5)->text()));

    click(child(page, "pageNext"));
    // This relies on the page being in its loading state as soon as the click returns; otherwise
    // the wait would end at once on the old page.
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(asksCustomerPage(m_f->debtLoads().last(), standin::DebtBook::kManyDebtsCustomer, 1, 20));
    QCOMPARE(labelText(page, "pageText"), "Page 2 / 3");
    click(child(page, "pageNext"));
    QTRY_VERIFY(!page->isLoading());
    // Two full pages come before this one, so 45 - 40 = 5 debts are left, and there is no next
    // page.
    QCOMPARE(labelText(page, "debtCount"), "5 dettes");
    QVERIFY(!child(page, "pageNext")->isEnabled());

    // A new size starts again from the first page.
    auto* size = child<QComboBox>(page, "pageSize");
    // setCurrentIndex() alone does not send activated(), which Qt keeps for a choice made by the
    // user, so the test sends the signal itself.
    size->setCurrentIndex(size->findData(50));
    emit size->activated(size->currentIndex());
    QTRY_VERIFY(!page->isLoading());
    // The page stood at index 2. With 50 per page that index would lie beyond the 45 debts, so the
    // request must go back to page 0.
    QVERIFY(asksCustomerPage(m_f->debtLoads().last(), standin::DebtBook::kManyDebtsCustomer, 0, 50));
    QCOMPARE(labelText(page, "pageText"), "Page 1 / 1");
    QCOMPARE(labelText(page, "debtCount"), "45 dettes");
    saveShot(page, QStringLiteral("debt_client_detail_page.png"));
}

void TestDebtPages::detailSearchesThePageReceived_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes"); // the sale codes kept, of the first page
    // Sale codes run VTE-2025-0001 to -0045: on the first page "002" is in 0002 and 0020.
    QTest::newRow("two kept") << "002" << QStringList({ "VTE-2025-0002", "VTE-2025-0020" });
    // The full code typed in small letters must still find the one debt.
    QTest::newRow("letter case ignored") << "vte-2025-0002" << QStringList({ "VTE-2025-0002" });
    QTest::newRow("none kept") << "zzz" << QStringList();
}

void TestDebtPages::detailSearchesThePageReceived()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    DebtClientDetailPage* page = openManyDebts();
    QTRY_VERIFY(!page->isLoading());
    // The count is taken after the first load has ended, so the loads that follow can only come
    // from the search.
    const qsizetype loads = m_f->debtLoads().size();
    search(page, "debtSearch", typed, 249ms);
    QCOMPARE(m_f->debtLoads().size(), loads); // not before 250 ms
    m_f->scheduler.advance(1ms);
    // The search does load the page again, but the typed text then filters the debts received.
    QTRY_COMPARE(m_f->debtLoads().size(), loads + 1);
    QTRY_VERIFY(!page->isLoading());

    // The expected sums come from the server's records of the codes kept. For "002" that is two
    // debts, and for "zzz" the sums stay at 0.
    double total = 0;
    double paid = 0;
    double remaining = 0;
    for (const standin::DebtRecord& debt : bookDebtsOf(standin::DebtBook::kManyDebtsCustomer)) {
        if (codes.contains(debt.saleCode)) {
            total += debt.totalAmount;
            paid += debt.paidAmount;
            remaining += debt.remainingAmount;
        }
    }
    QStringList shown;
    for (const Debt& debt : page->shownDebts())
        shown << debt.saleCode;
    // The page lists by sale date, not by code, so the codes are sorted before the comparison.
    shown.sort();
    QCOMPARE(shown, codes);
    QCOMPARE(labelText(page, "debtCount"), QStringLiteral("%1 dettes").arg(codes.size()));
    QCOMPARE(labelText(page, "pillTotal"), "Total: " + debtAmountText(total));
    QCOMPARE(labelText(page, "pillPaid"), "Payé: " + debtAmountText(paid));
    QCOMPARE(labelText(page, "pillRemaining"), "Reste: " + debtAmountText(remaining));
    // The server's total does not move with the search: 45 stay announced even when two debts, or
    // none, are shown.
    QCOMPARE(labelText(page, "pageElements"), "45 éléments");
    // Nothing shown owes anything: no client payment.
    QCOMPARE(child(page, "collectClient")->isEnabled(), !codes.isEmpty());
    QCOMPARE(child(page, "collectClientAction")->isEnabled(), !codes.isEmpty());
    if (codes.isEmpty())
        QVERIFY(page->findChild<AppEmptyState*>());
}

void TestDebtPages::detailSortsUndatedDebts()
{
    DebtClientDetailPage* page = openManyDebts();
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(page->newestFirst());
    // Copies the dates in the order displayed, so that the list before the click can be compared
    // with the one after it.
    const auto dates = [page] {
        QList<std::optional<QDateTime>> kept;
        for (const Debt& debt : page->shownDebts())
            kept << debt.saleDate;
        return kept;
    };
    QList<std::optional<QDateTime>> shown = dates();
    QVERIFY(shown.first().has_value());
    QVERIFY(!shown.last().has_value()); // undated last, newest first
    QVERIFY(*shown.at(0) > *shown.at(1));
    const qsizetype loads = m_f->debtLoads().size();
    auto* sort = child<QToolButton>(page, "sortToggle");
    QCOMPARE(sort->toolTip(), "Date vente : plus récent d'abord (cliquer pour inverser)");
    // The debts in hand are put in the new order at once, so the next checks don't wait.
    click(sort);
    shown = dates();
    QVERIFY(!shown.first().has_value()); // then first
    QVERIFY(shown.last().has_value());
    QCOMPARE(sort->toolTip(), "Date vente : plus ancien d'abord (cliquer pour inverser)");
    // In the oldest-first order the undated debts lead. The first date after them is looked up,
    // and the one that follows it must be later.
    const qsizetype dated = shown.indexOf(*std::find_if(
        shown.cbegin(), shown.cend(), [](const std::optional<QDateTime>& date) { return date.has_value(); }));
    QVERIFY(*shown.at(dated) < *shown.at(dated + 1));
    QCOMPARE(m_f->debtLoads().size(), loads); // sorting asks nothing

    // Undated against undated stay as they are; dated ones follow the order asked.
    QList<Debt> debts(3);
    // The list is 1 undated, one dated, 2 undated. Newest first must give the dated one, then 1,
    // then 2: the undated pair keeps its order, which calls for a stable sort.
    debts[1].saleDate = QDateTime(QDate(2025, 3, 5), QTime(9, 0));
    debts[0].id = 1;
    debts[2].id = 2;
    DebtClientDetailPage::sortBySaleDate(debts, true);
    QCOMPARE(debts.at(0).saleDate, QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
    QCOMPARE(debts.at(1).id, 1);
    QCOMPARE(debts.at(2).id, 2);
}

void TestDebtPages::detailReloadsAfterItsSheets()
{
    DebtClientDetailPage* page = openManyDebts();
    QTRY_VERIFY(!page->isLoading());
    // The table is looked up again before later steps, since a page that reloads may replace it
    // and leave this pointer dangling.
    auto* table = child<QTableWidget>(page, "detailTable");
    const qsizetype loads = customerLoads(standin::DebtBook::kManyDebtsCustomer).size();

    // Dismissed: nothing reloads.
    click(table->cellWidget(0, 7)->findChild<QToolButton*>("payDebt"));
    // The sheet belongs to the page, so it is found among the page's children, and its
    // disappearance from there shows that it has closed.
    QTRY_VERIFY(page->findChild<QDialog*>("payDebtSheet"));
    auto* sheet = page->findChild<QDialog*>("payDebtSheet");
    click(child(sheet, "cancelPayment"));
    QTRY_VERIFY(!page->findChild<QDialog*>("payDebtSheet"));
    QCOMPARE(customerLoads(standin::DebtBook::kManyDebtsCustomer).size(), loads);

    // Paid: the same page again.
    const Debt first = page->shownDebts().first();
    table = child<QTableWidget>(page, "detailTable");
    click(table->cellWidget(0, 7)->findChild<QToolButton*>("payDebt"));
    QTRY_VERIFY(page->findChild<QDialog*>("payDebtSheet"));
    sheet = page->findChild<QDialog*>("payDebtSheet");
    auto* amount = child<QLineEdit>(sheet, "amountField");
    // The field opens with an amount already in it, so it is emptied first; otherwise the 5 would
    // join the digits there.
    amount->clear();
    QTest::keyClicks(amount, "5");
    click(child(sheet, "validatePayment"));
    QTRY_COMPARE(customerLoads(standin::DebtBook::kManyDebtsCustomer).size(), loads + 1);
    QVERIFY(asksCustomerPage(customerLoads(standin::DebtBook::kManyDebtsCustomer).last(),
        standin::DebtBook::kManyDebtsCustomer, 0, 20));
    QTRY_VERIFY(!page->isLoading());
    // Looked up by id, as the debt need not keep its row after a reload.
    const auto paid = std::find_if(page->shownDebts().cbegin(), page->shownDebts().cend(),
        [&first](const Debt& debt) { return debt.id == first.id; });
    QVERIFY(paid != page->shownDebts().cend());
    QCOMPARE(paid->remainingAmount, first.remainingAmount - 5);

    // The history reloads the page whenever it closes.
    table = child<QTableWidget>(page, "detailTable");
    click(table->cellWidget(0, 7)->findChild<QToolButton*>("debtHistory"));
    QTRY_VERIFY(page->findChild<PaymentsHistorySheet*>());
    auto* history = page->findChild<PaymentsHistorySheet*>();
    QTRY_COMPARE(history->findChildren<QWidget*>("paymentTile").size(), 1);
    // Opening the history has loaded the payments but not the debts: the count still stands at the
    // one reload after the payment.
    QCOMPARE(customerLoads(standin::DebtBook::kManyDebtsCustomer).size(), loads + 1);
    click(history->findChild<QPushButton*>("historyClose"));
    // The second reload comes from closing alone, although nothing was paid in the history.
    QTRY_COMPARE(customerLoads(standin::DebtBook::kManyDebtsCustomer).size(), loads + 2);
    QTRY_VERIFY(!page->isLoading());
}

void TestDebtPages::detailCollectsTheCustomersWholeRemaining()
{
    DebtClientDetailPage* page = openManyDebts();
    QTRY_VERIFY(!page->isLoading());
    const double shown = std::accumulate(page->shownDebts().cbegin(), page->shownDebts().cend(), 0.0,
        [](double sum, const Debt& debt) { return sum + debt.remainingAmount; });
    const double whole = m_f->book().outstanding(m_f->tenant(), standin::DebtBook::kManyDebtsCustomer);
    // The first page holds 20 of the 45 debts. Were the two sums equal, the next checks could not
    // tell whether the sheet offers the page's sum or the customer's.
    QVERIFY(whole > shown);

    click(child(page, "collectClient"));
    QTRY_VERIFY(page->findChild<QDialog*>("payClientDebtSheet"));
    auto* sheet = page->findChild<QDialog*>("payClientDebtSheet");
    // The amount offered is the customer's whole remaining, which the page gets from the summary
    // route because it holds just one page of debts.
    QCOMPARE(child<QLineEdit>(sheet, "amountField")->text(), debtAmountText(whole));
    QVERIFY(labelText(sheet, "sheetTitle").endsWith("Reste total: " + money3(whole)));
    QCOMPARE(query(summaryLoads().last()).allQueryItemValues("status"), QStringList({ "OPEN", "PARTIAL" }));
    click(child(sheet, "cancelPayment"));
    QTRY_VERIFY(!page->findChild<QDialog*>("payClientDebtSheet"));

    // Without the customer's total, no sheet: the failure is shown.
    m_f->server.answerWith("GET", "/api/debts/summary/by-client",
        standin::Answer::problem(422, "Erreur serveur", "Totaux indisponibles", {}, {}));
    const qsizetype asked = summaryLoads().size();
    // This time the page's other collect button is used. Both lead to the same request, so the
    // test covers the two ways in.
    click(child(page, "collectClientAction"));
    QTRY_COMPARE(summaryLoads().size(), asked + 1);
    // The snackbar comes after the answer, so it is waited for. Once it shows, the failure has
    // been handled and the absence of a sheet means something.
    QTRY_VERIFY(!shownSnackbar(page).isEmpty());
    QVERIFY(shownSnackbar(page).contains("Totaux indisponibles"));
    QVERIFY(!page->findChild<QDialog*>("payClientDebtSheet"));
}

void TestDebtPages::detailShowsAFailedLoad()
{
    DebtClientDetailPage* page = openManyDebts();
    QTRY_VERIFY(!page->isLoading());
    // The first load succeeds and the second fails, so the page has earlier debts to fall back on.
    m_f->server.answerWith("GET", "/api/debts", standin::Answer::problem(422, "Erreur", "Panne", {}, {}));
    click(child(page, "detailRefresh"));
    QTRY_VERIFY(page->findChild<AppErrorState*>());
    // The previous sums stay above the error.
    QCOMPARE(labelText(page, "debtCount"), "20 dettes");
    standin::registerDebtRoutes(m_f->server);
    const qsizetype loads = m_f->debtLoads().size();
    click(page->findChild<AppErrorState*>()->retryButton());
    // While it reloads, the debts of the last load are listed again.
    QVERIFY(page->findChild<QTableWidget*>("detailTable"));
    QTRY_VERIFY(!page->isLoading());
    // One click on retry must send exactly one request, and the answer must be a real success.
    QCOMPARE(m_f->debtLoads().size(), loads + 1);
    QCOMPARE(m_f->debtLoads().last().status, 200);
    QVERIFY(!page->findChild<AppErrorState*>());
}

// A count of debts takes its own width, not the client's: a long name shows whole.
void TestDebtPages::byClientGivesTheRoomToTheNames()
{
    const QString name = QStringLiteral("Société Tunisienne des Industries Réunies SARL");
    m_f->server.answerWith("GET", "/api/debts/summary/by-client",
        standin::Answer::json(200, QJsonArray { summary(101, name, 1250.5, 10, 3) }));
    auto* page = push(std::make_unique<DebtByClientPage>(*m_f->container, true));
    QTRY_VERIFY(page->findChild<QTableWidget*>("byClientTable"));
    auto* table = child<QTableWidget>(page, "byClientTable");
    // Column widths mean something only once the table is visible and laid out.
    QTRY_VERIFY(table->isVisible() && table->columnWidth(0) > 0);
    const QString shown = table->item(0, 0)->text();
    QVERIFY(shown.contains(name));
    // The width the name needs: its text, the style's focus margin on both sides, and 8 pixels to
    // spare. The item's text stays whole even when it is drawn cut short, so only the width can
    // show that.
    const int whole = table->fontMetrics().horizontalAdvance(shown)
        + 2 * table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    QVERIFY2(table->columnWidth(0) >= whole,
        qPrintable(QStringLiteral("%1 < %2").arg(table->columnWidth(0)).arg(whole)));
    // The count's column must stay under half of the name's, which rules out columns sharing the
    // room equally.
    QVERIFY(table->columnWidth(1) < table->columnWidth(0) / 2);
}

void TestDebtPages::byClientRowsOpenByKeys_data()
{
    QTest::addColumn<int>("key"); // 0: Tab onto the second row's "›", then Space
    QTest::addColumn<int>("row");
    QTest::newRow("Enter on the current row") << int(Qt::Key_Return) << 0;
    QTest::newRow("Space on the second row") << int(Qt::Key_Space) << 1;
    QTest::newRow("Tab reaches the rows' ›") << 0 << 1;
}

// Every row that opens by a click opens by the keyboard: Enter or Space on it, or Tab to its "›".
void TestDebtPages::byClientRowsOpenByKeys()
{
    QFETCH(int, key);
    QFETCH(int, row);
    // Two customers are enough to tell the current row from another one.
    m_f->server.answerWith("GET", "/api/debts/summary/by-client",
        standin::Answer::json(
            200, QJsonArray { summary(101, "Amine", 100, 10, 1), summary(102, "Sonia", 200, 0, 2) }));
    auto* page = push(std::make_unique<DebtByClientPage>(*m_f->container, true));
    QTRY_VERIFY(page->findChild<QTableWidget*>("byClientTable"));
    auto* table = child<QTableWidget>(page, "byClientTable");
    QTRY_VERIFY(table->isVisible());
    // A widget gets keyboard focus only in the active window, which the test can't take for
    // granted.
    QApplication::setActiveWindow(m_navigator.get());
    table->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(table->hasFocus());
    QCOMPARE(table->currentRow(), 0);
    // Read from the row instead of written out, so the check on the title holds whatever order the
    // page lists its customers in.
    const QString name = table->item(row, 0)->text();
    if (key) {
        // The table starts on row 0, so one press of Down reaches row 1, the farthest any data row
        // asks for.
        if (row > 0)
            QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentRow(), row);
        QTest::keyClick(table, Qt::Key(key));
    } else {
        // Tab leaves the table for the button in column 5 of the first row, then goes to the
        // second row's, without stopping in the other cells. Space there must open that row's
        // customer.
        QTest::keyClick(table, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), table->cellWidget(0, 5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), table->cellWidget(1, 5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    QTRY_COMPARE(m_navigator->depth(), 3);
    auto* detail = qobject_cast<DebtClientDetailPage*>(m_navigator->currentPage());
    QVERIFY(detail);
    QCOMPARE(detail->findChild<PageAppBar*>()->title(), QStringLiteral("Crédits — ") + name);
    // Gone before the list: its end reloads the list.
    const QPointer<QWidget> gone = detail;
    m_navigator->pop();
    QTRY_VERIFY(!gone);
}

void TestDebtPages::byClientPagesTheLoadedList()
{
    // Customers 101 to 145 owe 101 to 145 in total, with 10 paid by each. The number in the name
    // has two digits, so sorting by name and by number agree.
    QJsonArray all;
    // The last three are the only Martins.
    for (int i = 1; i <= 45; ++i)
        all.append(summary(100 + i,
            (i > 42 ? QStringLiteral("Martin %1") : QStringLiteral("Client %1"))
                .arg(i, 2, 10, QLatin1Char('0')),
            100 + i, 10, i % 3 + 1));
    m_f->server.answerWith("GET", "/api/debts/summary/by-client", standin::Answer::json(200, all));
    auto* page = push(std::make_unique<DebtByClientPage>(*m_f->container, true));
    QTRY_COMPARE(labelText(page, "clientCount"), "45 clients");
    QTRY_VERIFY(page->findChild<QTableWidget*>("byClientTable"));
    QCOMPARE(labelText(page, "pageText"), "Page 1 / 3");
    QCOMPARE(labelText(page, "pageElements"), "45 éléments");
    QCOMPARE(page->shownSummaries().size(), 20);
    // The pills sum the 45, not the 20 shown.
    double total = 0;
    // 45 x 100 plus 1 + 2 + ... + 45 = 1035 makes 5535. With 45 x 10 = 450 paid, 5085 remain; the
    // first 20 customers alone would give 2210.
    for (int i = 1; i <= 45; ++i)
        total += 100 + i;
    QCOMPARE(labelText(page, "pillTotal"), "Total: " + debtAmountText(total));
    QCOMPARE(labelText(page, "pillPaid"), "Payé: " + debtAmountText(450));
    QCOMPARE(labelText(page, "pillRemaining"), "Reste: " + debtAmountText(total - 450));
    QVERIFY(page->findChild<QLabel*>("pillRemaining")->property("emphasized").toBool());
    saveShot(page, QStringLiteral("debt_by_client_page.png"));

    const qsizetype asked = summaryLoads().size();
    // The two clicks follow each other with no wait, because the list is already in memory.
    click(child(page, "pageNext"));
    click(child(page, "pageNext"));
    QCOMPARE(labelText(page, "pageText"), "Page 3 / 3");
    QCOMPARE(page->shownSummaries().size(), 5);
    QCOMPARE(child<QTableWidget>(page, "byClientTable")->rowCount(), 5);
    QVERIFY(!child(page, "pageNext")->isEnabled());
    auto* size = child<QComboBox>(page, "pageSize");
    size->setCurrentIndex(size->findData(50));
    emit size->activated(size->currentIndex());
    QCOMPARE(labelText(page, "pageText"), "Page 1 / 1");
    QCOMPARE(page->shownSummaries().size(), 45);
    QCOMPARE(summaryLoads().size(), asked); // paging re-slices what was loaded

    // Back on page 3 of 20, a search leaving 3 customers pulls the page back.
    size->setCurrentIndex(size->findData(20));
    emit size->activated(size->currentIndex());
    click(child(page, "pageNext"));
    click(child(page, "pageNext"));
    // pageIndex() counts from 0: 2 is the page displayed as 3, which a list of three customers no
    // longer has.
    QCOMPARE(page->pageIndex(), 2);
    search(page, "clientSearch", "martin", 250ms);
    // The search asks the server again, but the prepared answer is still the 45 customers. The
    // three Martins are therefore picked out by the program, whatever the letter case.
    QTRY_COMPARE(summaryLoads().size(), asked + 1);
    QTRY_COMPARE(labelText(page, "clientCount"), "3 clients");
    QCOMPARE(labelText(page, "pageText"), "Page 1 / 1");
    QCOMPARE(page->shownSummaries().size(), 3);
    search(page, "clientSearch", "Personne", 250ms);
    QTRY_VERIFY(page->findChild<AppEmptyState*>());
    QCOMPARE(labelText(page, "clientCount"), "0 clients");
    // The scheduler is not advanced here: clearing the field must bring the 45 customers back
    // without the typing delay.
    click(child(page, "clearSearch"));
    QTRY_COMPARE(labelText(page, "clientCount"), "45 clients");
}

void TestDebtPages::byClientCardsCountDebts()
{
    // The two cards cover the odd cases: an empty name, replaced by "Client #7", and a single
    // debt, written "1 dette" without the plural.
    m_f->server.answerWith("GET", "/api/debts/summary/by-client",
        standin::Answer::json(200, QJsonArray { summary(7, "", 90, 0, 3), summary(8, "Nadia", 40, 10, 1) }));
    m_navigator->resize(500, 800);
    auto* page = push(std::make_unique<DebtByClientPage>(*m_f->container, true));
    QTRY_VERIFY(page->findChild<QWidget*>("client_debt_7_compact"));
    // Reads a line of a card through its label. Line names repeat from card to card, so the search
    // starts at the card.
    const auto lineOf = [page](const char* card, const char* line) {
        return child<ElidedLabel>(child(page, card), line)->text();
    };
    QCOMPARE(lineOf("client_debt_7_compact", "recordTitle"), "Client #7");
    QCOMPARE(lineOf("client_debt_7_compact", "recordSubtitle"), "3 dettes");
    QCOMPARE(lineOf("client_debt_8_compact", "recordSubtitle"), "1 dette");
    QVERIFY(!page->findChild<QTableWidget*>("byClientTable"));
    // Wider, the medium cards.
    m_navigator->resize(800, 800);
    QTRY_VERIFY(page->findChild<QWidget*>("client_debt_8_medium"));
    // The card itself takes the click; no button inside it is needed to open the customer.
    click(child(page, "client_debt_8_medium"));
    QTRY_COMPARE(m_navigator->depth(), 3);
    auto* detail = qobject_cast<DebtClientDetailPage*>(m_navigator->currentPage());
    QVERIFY(detail);
    QTRY_VERIFY(!detail->isLoading());
}

void TestDebtPages::byClientOpensACustomerAndReloadsOnReturn()
{
    auto* page = push(std::make_unique<DebtByClientPage>(*m_f->container, true));
    QTRY_VERIFY(page->findChild<QTableWidget*>("byClientTable"));
    // Copied before the click, since returning to the list loads it again.
    const ClientDebtSummary first = page->shownSummaries().first();
    const qsizetype asked = summaryLoads().size();
    // Column 5 holds the "›" button of the row.
    click(page->findChild<QTableWidget*>("byClientTable")->cellWidget(0, 5));
    QTRY_COMPARE(m_navigator->depth(), 3);
    auto* detail = qobject_cast<DebtClientDetailPage*>(m_navigator->currentPage());
    QVERIFY(detail);
    QTRY_VERIFY(!detail->isLoading());
    // The page opened must ask for this customer's debts from page 0, and the title must carry the
    // name shown in the list.
    QVERIFY(asksCustomerPage(m_f->debtLoads().last(), first.customerId, 0, 20));
    QCOMPARE(labelText(detail, "pageTitle"), "Crédits — " + first.customerName);
    click(child(detail, "pageBack"));
    // Coming back asks for the totals once more, as a payment made on the customer's page would
    // have changed them.
    QTRY_COMPARE(summaryLoads().size(), asked + 1);
    QTRY_VERIFY(!m_f->container->notifier(debtSummaryControllerProvider)->state().isLoading());
}

void TestDebtPages::listAppliesTheFilters()
{
    auto* page = push(std::make_unique<DebtPage>(*m_f->container));
    // list() stays null until the controller has its first page, so its existence is waited for
    // before its state is asked.
    QTRY_VERIFY(page->list());
    QTRY_VERIFY(!page->list()->isLoading());
    saveShot(page, QStringLiteral("debt_page.png"));
    // The controller's page and the list's own, both on the first page under the filters.
    QCOMPARE(m_f->debtLoads().size(), 2);
    QCOMPARE(query(m_f->debtLoads().last()).allQueryItemValues("status"), QStringList({ "OPEN", "PARTIAL" }));

    auto* customer = child<QLineEdit>(page, "customerIdField");
    QCOMPARE(customer->placeholderText(), "ex: 12");
    QTest::keyClicks(customer, "12");
    // The filter follows each key typed, but the requests wait for Return: the filter already
    // holds 12 while the count is still 2.
    QCOMPARE(m_f->container->read(debtFilterCustomerIdProvider), std::optional<qint64>(12));
    QCOMPARE(m_f->debtLoads().size(), 2); // typing alone reloads nothing
    QTest::keyClick(customer, Qt::Key_Return);
    // Return loads twice, once for the controller and once for the list, which takes the count
    // from 2 to 4.
    QTRY_COMPARE(m_f->debtLoads().size(), 4);
    QCOMPARE(query(m_f->debtLoads().last()).queryItemValue("customerId"), "12");
    QCOMPARE(query(m_f->debtLoads().last()).queryItemValue("page"), "0");

    // "12a" is no number, so the filter becomes empty instead of keeping the 12, and the next
    // request leaves customerId out.
    QTest::keyClick(customer, Qt::Key_A);
    QCOMPARE(customer->text(), "12a");
    QCOMPARE(m_f->container->read(debtFilterCustomerIdProvider), std::nullopt);
    QTest::keyClick(customer, Qt::Key_Return);
    QTRY_COMPARE(m_f->debtLoads().size(), 6);
    QVERIFY(!query(m_f->debtLoads().last()).hasQueryItem("customerId"));

    // Every chip off: every status, no "status" sent.
    for (const char* name : { "statusChip_OPEN", "statusChip_PARTIAL" }) {
        const qsizetype before = m_f->debtLoads().size();
        click(child(page, name));
        // The two loads of one chip must be in before the next chip is clicked, or the counts
        // would mix.
        QTRY_COMPARE(m_f->debtLoads().size(), before + 2);
    }
    QVERIFY(m_f->container->read(debtFilterStatusesProvider).isEmpty());
    QVERIFY(!query(m_f->debtLoads().last()).hasQueryItem("status"));
    QTRY_VERIFY(!page->list()->isLoading());
    QVERIFY(page->list()->totalElements() > 0);

    // Kept for the run: a page opened again starts from them.
    auto* again = push(std::make_unique<DebtPage>(*m_f->container));
    QCOMPARE(child<QLineEdit>(again, "customerIdField")->text(), "");
    QVERIFY(!child<QPushButton>(again, "statusChip_OPEN")->isChecked());
    QVERIFY(!child<QPushButton>(again, "statusChip_PAID")->isChecked());
    QVERIFY(again->list()); // the controller already has its page
    QTRY_VERIFY(!again->list()->isLoading());
}

void TestDebtPages::listRowsShowTheirDebt()
{
    // rowCells() works from the debt alone, so no page or server is needed. Amounts get three
    // decimals, 25.5 becoming "25.500", and the date has no leading zeros.
    Debt debt;
    debt.customerId = 12;
    debt.saleCode = "VTE-1042";
    debt.totalAmount = 125;
    debt.paidAmount = 25.5;
    debt.remainingAmount = 99.5;
    debt.status = DebtStatus::PARTIAL;
    debt.dueDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    QStringList cells;
    for (const GenericListCell& cell : DebtPage::rowCells(debt))
        cells << cell.text();
    QCOMPARE(cells,
        QStringList({ "Client #12", "VTE-1042", "125.000", "25.500", "99.500", "PARTIAL", "5/3/2025" }));
    // A name takes the place of "Client #12", and a debt without a due date leaves its cell empty
    // rather than dropping it, so the columns stay aligned.
    debt.customerName = "Sami";
    debt.dueDate.reset();
    QCOMPARE(DebtPage::rowCells(debt).first().text(), "Sami");
    QCOMPARE(DebtPage::rowCells(debt).last().text(), "");
}

void TestDebtPages::listRetriesAFailedLoad()
{
    m_f->server.answerWith("GET", "/api/debts", standin::Answer::problem(422, "Erreur", "Panne", {}, {}));
    auto* page = push(std::make_unique<DebtPage>(*m_f->container));
    QTRY_COMPARE(labelText(page, "debtsError"), "Erreur : Panne");
    // After a failed first load there is an error and no list; the list is made only once the
    // controller has a page.
    QVERIFY(!page->list());
    standin::registerDebtRoutes(m_f->server);
    click(child(page, "debtsRetry"));
    QTRY_VERIFY(page->list());
    QTRY_VERIFY(page->list()->visibleRecordCount() > 0);
    QVERIFY(child(page, "debtFiltersBar")->isVisible());
    // The controller again, then the list's first page and its reload after the refresh.
    QTRY_COMPARE(m_f->debtLoads().size(), 4);
    QTRY_VERIFY(!page->list()->isLoading());
}

void TestDebtPages::listPaysADebt()
{
    const standin::DebtRecord record = openDemoDebt(m_f->book(), m_f->tenant(), 32.5);
    // Set before the page is built, so its first loads are already limited to the customer of the
    // debt to pay.
    m_f->container->setState(debtFilterCustomerIdProvider, record.customerId);
    auto* page = push(std::make_unique<DebtPage>(*m_f->container));
    QTRY_VERIFY(page->list() && page->list()->visibleRecordCount() > 0);
    const int trigger = m_f->container->read(debtReloadTriggerProvider);
    const qsizetype loads = m_f->debtLoads().size();
    // Buttons of this name may also exist hidden, and a click on one of those would prove nothing.
    // Among visible ones the last found is used.
    QToolButton* edit = nullptr;
    for (QToolButton* button : page->findChildren<QToolButton*>("generic_row_edit"))
        if (button->isVisible())
            edit = button;
    QVERIFY(edit);
    click(edit);
    QTRY_VERIFY(page->findChild<QDialog*>("payDebtSheet"));
    // Validated without typing: the sheet opens with the whole remaining amount, which is why the
    // book shows 0 left afterwards.
    click(child(page->findChild<QDialog*>("payDebtSheet"), "validatePayment"));
    // The payment raises the reload trigger by one, and that must make the list load again.
    QTRY_COMPARE(m_f->container->read(debtReloadTriggerProvider), trigger + 1);
    QTRY_VERIFY(m_f->debtLoads().size() > loads);
    QCOMPARE(m_f->book().debt(m_f->tenant(), record.id)->remainingAmount, 0.0);
    QTRY_VERIFY(!page->list()->isLoading());
}

// The debts list and the list by customer, once their answers are in, handle no more layout
// requests: their rows kept asking for their own layout again.
void TestDebtPages::listsLeftOpenDoNoMoreWork()
{
    auto* debts = push(std::make_unique<DebtPage>(*m_f->container));
    QTRY_VERIFY(debts->list() && !debts->list()->isLoading());
    // A late answer would rebuild rows and cause layout requests of its own, so counting starts
    // when nothing is outstanding.
    QTRY_VERIFY(allAnswered());
    QCOMPARE(layoutRequestsOnceSettled(debts), 0);
    // This page is pushed over the debts list, which stays on the stack beneath it.
    auto* byClient = push(std::make_unique<DebtByClientPage>(*m_f->container, true));
    QTRY_VERIFY(byClient->findChild<QTableWidget*>("byClientTable"));
    QTRY_VERIFY(!byClient->shownSummaries().isEmpty() && allAnswered());
    QCOMPARE(layoutRequestsOnceSettled(byClient), 0);
}

// These tests show widgets and grab screenshots, so they need a full QApplication.
QTEST_MAIN(TestDebtPages)
#include "test_debt_pages.moc"
