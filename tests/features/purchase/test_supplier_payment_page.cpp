// The supplier payment list against the stand-in: its first search, the criteria that reload and
// those that only filter the rows loaded, the sheet, the pager, a late answer, the advance, the
// row menu, validating and cancelling; screenshots in French and Arabic, wide and narrow.
#include "purchase_fixture.h"

#include "common/widgets/day_field.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_list_controller.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_filters.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_page.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_rows.h"
#include "features/purchase/supplier_payment/supplier_payment_providers.h"
#include "standin/books/supplier_payment_book.h"
#include "support/dialog_probe.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kSearch = QStringLiteral("/api/supplier-payments/search");

// One payment as the search returns it. The code follows the id, 2 giving RGF-T-2. No unallocated
// amount is sent, so the advance on screen has to come from amount and allocated.
QJsonObject row(int id, const char* status, const char* date, double amount, double allocated)
{
    return QJsonObject { { "id", id }, { "code", QStringLiteral("RGF-T-%1").arg(id) }, { "supplierId", 3 },
        { "supplierName", "Sahel Distribution SARL" }, { "status", status }, { "paymentDate", date },
        { "amount", amount }, { "allocatedAmount", allocated } };
}

// Wraps rows as the first page of an answer. The total is the number of rows given, and with
// totalPages left at 1 the list hides its pager.
QJsonObject pageOf(const QJsonArray& rows, int totalPages = 1)
{
    return QJsonObject { { "content", rows }, { "totalPages", totalPages }, { "totalElements", rows.size() },
        { "number", 0 } };
}

// A list page in a window, with the questions the tests ask of it. It keeps a reference to the
// fixture and must be destroyed first; as a local of the test it is gone before cleanup() resets
// the fixture.
struct OpenPage {
    PurchaseFixture& f;
    // window takes ownership in the constructor, so this pointer is good only while window lives.
    // It is declared before window because members are initialised in that order and window is
    // built from it.
    SupplierPaymentPage* page;
    NavigatorWindow window;

    explicit OpenPage(PurchaseFixture& fixture, int width = 1280)
        : f(fixture)
        , page(new SupplierPaymentPage(*fixture.container))
        , window(std::unique_ptr<QWidget>(page), width)
    {
    }
    // Counts every search sent since the fixture was made, the first load included. After opening,
    // the count to pass to searchedAgain() is therefore 1.
    QList<standin::HttpRequest> searches() const { return f.server.requestsTo(kSearch, "POST"); }
    // last() needs a search in the log, so wait for one before calling this.
    QJsonObject lastBody() const { return QJsonDocument::fromJson(searches().last().body).object(); }
    bool loaded() const
    {
        // A request's status stays 0 until it is answered. isLoading() is checked as well because
        // the server can have answered before the controller has taken the answer in.
        const auto* list = f.container->notifier(supplierPaymentListControllerProvider);
        return !searches().isEmpty() && searches().last().status != 0 && !list->state().isLoading();
    }
    // Loaded with the signed-in user's rights known, the rows on screen.
    bool settled() const
    {
        // The rows are built again when the rights arrive, so the first row's actions are looked
        // up too. An empty list has no row to wait for and passes. For a user who may not create,
        // this never becomes true; wait on loaded() then.
        return loaded() && page->canCreate()
            && (page->shownPayments().isEmpty()
                || actionsOf(page->shownPayments().first().code.value_or(QString())));
    }
    bool searchedAgain(qsizetype before) const
    {
        // Waits for exactly one search more than before, answered and taken in. If the count has
        // already gone past that, the wait times out and the result is false.
        return QTest::qWaitFor([&] { return searches().size() == before + 1 && loaded(); });
    }
    // Every row at its full height: the scroll area has taken the rows' new size.
    bool rowsLaidOut() const
    {
        const QList<SupplierPaymentActions*> all = page->findChildren<SupplierPaymentActions*>();
        // Actions shorter than their minimum hint mean a row has not been given its height yet,
        // and a picture taken then would show it cut. all_of is true for an empty list, hence the
        // check that there are rows at all.
        return !all.isEmpty() && std::ranges::all_of(all, [this](SupplierPaymentActions* actions) {
            return actions->isVisibleTo(page) && actions->height() >= actions->minimumSizeHint().height();
        });
    }
    QStringList codes() const
    {
        QStringList out;
        for (const SupplierPayment& p : page->shownPayments())
            out << p.code.value_or(QString());
        return out;
    }
    // Finds labels by object name and skips the hidden ones, so the text of a widget no longer
    // shown does not count.
    QStringList texts(const char* name) const
    {
        QStringList out;
        for (QLabel* label : page->findChildren<QLabel*>(QLatin1StringView(name)))
            if (label->isVisibleTo(page))
                out << label->text();
        return out;
    }
    // Returns nullptr while the row is not on screen, which lets a caller retry. The page owns the
    // widget and may replace it when the rows are built again, so look it up anew after a reload.
    SupplierPaymentActions* actionsOf(const QString& code) const
    {
        for (SupplierPaymentActions* actions : page->findChildren<SupplierPaymentActions*>())
            if (actions->isVisibleTo(page) && actions->payment().code == code)
                return actions;
        return nullptr;
    }
};

} // namespace

// Qt Test calls init() before and cleanup() after every data row, so requests, stored payments and
// the signed-in user do not pass from one case to the next. initTestCase() runs once, so what it
// sets is shared by all.
class TestSupplierPaymentPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Africa/Tunis");
        AppTheme::apply(*qApp);
        // The texts compared in the tests are French. This is set once for the whole run, so a
        // test that changes the locale has to put it back.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init() { m_f = std::make_unique<PurchaseFixture>(); }
    // A failed check leaves a test midway, so a dialog may still be open and is rejected first.
    // Then the open requests are waited for, and only then is the fixture destroyed. The result is
    // checked last because a failed QVERIFY returns at once and would skip the reset.
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        // Every request answered, but one a fault closed without an answer.
        const bool settled = QTest::qWaitFor([&] {
            // A connection that was reset never gets a status, so up to m_resets such requests are
            // allowed: 1 after a "reset" fault, otherwise 0.
            return std::ranges::count_if(m_f->server.requests(), [](const auto& r) { return r.status == 0; })
                <= m_resets;
        });
        // Cleared here so that an allowance made for one case does not loosen the next.
        m_resets = 0;
        // Runs the events already posted while the fixture is still there.
        QCoreApplication::processEvents();
        m_f.reset();
        QVERIFY(settled);
    }
    void theFirstSearchHidesTheCancelledNewestFirst();
    void typingFiltersTheRowsAndReachesTheNextLoad();
    void theSheetAndTheChipsFilterWithoutARequest();
    void hiddenCancelledAndCancelledShowNothing();
    void theSheetRefusesAStartAfterTheEnd();
    void theTableShowsTheAdvanceAndTheCardsItsPill();
    void anUnreadableDateIsShownAndKept();
    void thePagerFollowsTheServersCounts();
    void theDateSortAsksOldestFirst();
    void aLateFirstAnswerDoesNotReplaceTheSecond();
    void theMenuFollowsTheStatusAndTheRights();
    void validatingADraftReloads();
    void aRefusedValidationSaysWhyAndShowsThePayment();
    void cancellingAsksFirst();
    void aLostAnswerIsReadBack_data();
    void aLostAnswerIsReadBack();
    void onlyASavedEditorReloads();
    void savesScreenshots();

private:
    std::unique_ptr<PurchaseFixture> m_f;
    // How many requests the running test expects to end without an answer. cleanup() reads and
    // clears it.
    qsizetype m_resets = 0;
};

// Sets the baseline the other tests count from: opening the page sends one search, for page 0 with
// 20 rows, with excludeCanceled as its only criterion.
void TestSupplierPaymentPage::theFirstSearchHidesTheCancelledNewestFirst()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.settled());
    QCOMPARE(open.searches().size(), 1);
    QCOMPARE(open.searches().first().rawQuery, QStringLiteral("page=0&size=20&sort=paymentDate,desc"));
    QCOMPARE(open.lastBody(), QJsonObject({ { "excludeCanceled", true } }));
    QCOMPARE(open.page->shownPayments().size(), 20);
    QVERIFY(open.page->showsTable());
    QVERIFY(open.page->newButton()->isVisible());
    QCOMPARE(m_f->container->read(supplierPaymentReloadTriggerProvider), 1);
    // Newest first.
    const QList<SupplierPayment>& shown = open.page->shownPayments();
    // ISO dates sort as text in the order of time, so comparing the strings is enough.
    QVERIFY(shown.first().paymentDate > shown.last().paymentDate);
}

// Typing narrows the rows already loaded and sends nothing, but the keyword stays in the criteria,
// so the next load carries it. Here that load is the next page; pages count from 0, so page=1 is
// the second.
void TestSupplierPaymentPage::typingFiltersTheRowsAndReachesTheNextLoad()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.settled());
    QTest::keyClicks(open.page->filterCard()->searchField(), QStringLiteral("rgf-2025-004"));
    QCOMPARE(open.searches().size(), 1);
    QVERIFY(!open.codes().isEmpty());
    for (const QString& code : open.codes())
        QVERIFY(code.startsWith(QStringLiteral("RGF-2025-004")));
    QTRY_COMPARE(open.texts("filter_chip_text"), QStringList { QStringLiteral("rgf-2025-004") });
    QTest::mouseClick(open.page->nextButton(), Qt::LeftButton);
    QVERIFY(open.searchedAgain(1));
    QCOMPARE(open.searches().last().rawQuery, QStringLiteral("page=1&size=20&sort=paymentDate,desc"));
    QCOMPARE(open.lastBody(), QJsonObject({ { "keyword", "rgf-2025-004" }, { "excludeCanceled", true } }));
}

// At 700 wide the filters fold into a sheet and the rows are no longer a table. What the sheet
// applies filters the rows in hand, status included, while a status picked in the wide card
// reloads at once. The reload button then sends the criteria as they stand.
void TestSupplierPaymentPage::theSheetAndTheChipsFilterWithoutARequest()
{
    OpenPage open(*m_f, 700);
    QTRY_VERIFY(open.settled());
    QVERIFY(!open.page->filterCard()->isOneRow());
    QVERIFY(!open.page->showsTable());
    const QStringList all = open.codes();
    open.page->openFilters();
    SupplierPaymentFiltersSheet* sheet = nullptr;
    // QTRY_VERIFY evaluates its expression again until it holds, so the assignment leaves sheet
    // set once the dialog has appeared.
    QTRY_VERIFY((sheet = openDialogOf<SupplierPaymentFiltersSheet>()));
    sheet->setDates(QDate(2025, 10, 1), std::nullopt);
    sheet->statusDropDown()->setCurrentIndex(sheet->statusDropDown()->findData(QStringLiteral("VALIDATED")));
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    QTRY_VERIFY(!openDialogOf<SupplierPaymentFiltersSheet>());
    QCOMPARE(open.searches().size(), 1);
    QCOMPARE(open.texts("filter_chip_text"), (QStringList { "Validé", "Du 01/10/2025" }));
    QVERIFY(open.codes().size() < all.size());
    for (const SupplierPayment& p : open.page->shownPayments()) {
        // A date with a time is longer than the bare day and so compares greater:
        // "2025-10-01T00:00:00" passes, and the whole first day is included.
        QVERIFY(p.paymentDate >= QStringLiteral("2025-10-01"));
        QCOMPARE(p.statusCode(), QStringLiteral("VALIDATED"));
    }
    // Removing the start chip shows the earlier rows again, still without a request.
    QToolButton* remove = nullptr;
    // The delete button is looked up inside the start chip, so it cannot be the one of another
    // chip.
    for (QFrame* chip : open.page->findChildren<QFrame*>("supplier_payment_start_chip"))
        remove = chip->findChild<QToolButton*>("filter_chip_delete");
    QVERIFY(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    QTRY_COMPARE(open.texts("filter_chip_text"), QStringList { "Validé" });
    QVERIFY(std::ranges::any_of(open.page->shownPayments(),
        [](const SupplierPayment& p) { return p.paymentDate < QStringLiteral("2025-10-01"); }));
    QCOMPARE(open.searches().size(), 1);
    QTest::mouseClick(open.page->reloadButton(), Qt::LeftButton);
    QVERIFY(open.searchedAgain(1));
    // Only the status is left, so the start date removed with its chip must not come back in the
    // request.
    QCOMPARE(open.lastBody(), QJsonObject({ { "status", "VALIDATED" }, { "excludeCanceled", true } }));
}

// Two criteria that contradict each other: cancelled payments are asked for while the cancelled
// are excluded. The page changes neither on its own; it sends both and shows its empty message.
// Each of the three actions reloads, taking the count of searches from 1 to 4.
void TestSupplierPaymentPage::hiddenCancelledAndCancelledShowNothing()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.settled());
    QComboBox* status = open.page->filterCard()->statusDropDown();
    status->setCurrentIndex(status->findData(QStringLiteral("CANCELED")));
    // setCurrentIndex does not emit activated, which QComboBox keeps for a choice made by the
    // user, so the test emits it in the user's place.
    emit status->activated(status->currentIndex());
    QVERIFY(open.searchedAgain(1));
    QCOMPARE(open.lastBody(), QJsonObject({ { "status", "CANCELED" }, { "excludeCanceled", true } }));
    QCOMPARE(open.page->messageText(), QStringLiteral("Aucun règlement fournisseur trouvé."));
    QVERIFY(open.page->filterCard()->resetButton()->isEnabled());
    // Showing the cancelled reloads them.
    QTest::mouseClick(open.page->filterCard()->hideCancelledChip(), Qt::LeftButton);
    QVERIFY(open.searchedAgain(2));
    QCOMPARE(open.lastBody(), QJsonObject({ { "status", "CANCELED" }, { "excludeCanceled", false } }));
    QVERIFY(!open.page->shownPayments().isEmpty());
    QTest::mouseClick(open.page->filterCard()->resetButton(), Qt::LeftButton);
    QVERIFY(open.searchedAgain(3));
    QCOMPARE(open.lastBody(), QJsonObject({ { "excludeCanceled", true } }));
    QVERIFY(!open.page->filterCard()->resetButton()->isEnabled());
}

// The sheet on its own, without page or server. Today is passed in as a function, fixed at 14 June
// 2025. One day as both start and end is valid; a start one day later disables the apply button
// and shows the warning, and the reset button clears both dates.
void TestSupplierPaymentPage::theSheetRefusesAStartAfterTheEnd()
{
    SupplierPaymentFiltersSheet sheet(SupplierPaymentCriteria {}, [] { return QDate(2025, 6, 14); });
    sheet.setDates(QDate(2025, 3, 5), QDate(2025, 3, 5));
    QVERIFY(sheet.applyButton()->isEnabled());
    QVERIFY(sheet.warning()->isHidden() || !sheet.warning()->isVisibleTo(&sheet));
    sheet.setDates(QDate(2025, 3, 6), QDate(2025, 3, 5));
    QVERIFY(!sheet.applyButton()->isEnabled());
    // The sheet has not been shown yet, so isVisible() would be false for any child. isVisibleTo()
    // tells whether the warning would show with it.
    QVERIFY(sheet.warning()->isVisibleTo(&sheet));
    QCOMPARE(sheet.warning()->text(), QStringLiteral("La date début doit être avant la date fin."));
    QTest::mouseClick(sheet.resetButton(), Qt::LeftButton);
    QVERIFY(sheet.applyButton()->isEnabled());
    QCOMPARE(sheet.startField()->text(), QStringLiteral("Toutes"));
    // The picker offers ten years back and five ahead.
    sheet.show();
    QVERIFY(pickDay(sheet.startField(), QDate(2025, 3, 1)));
    QTRY_COMPARE(sheet.startField()->text(), QStringLiteral("01/03/2025"));
    DayPickerDialog picker(dayPickerOptions(std::nullopt, QDate(2025, 6, 14)), nullptr);
    // The range is counted in calendar years and not from the day: 2025 - 10 gives 1 January 2015
    // and 2025 + 5 gives 1 January 2030, although today is in June.
    QCOMPARE(picker.calendar()->minimumDate(), QDate(2015, 1, 1));
    QCOMPARE(picker.calendar()->maximumDate(), QDate(2030, 1, 1));
}

void TestSupplierPaymentPage::theTableShowsTheAdvanceAndTheCardsItsPill()
{
    m_f->server.answerWith("POST", kSearch,
        standin::Answer::json(200,
            pageOf({ row(1, "VALIDATED", "2025-03-07T10:15:00", 100, 100.0004),
                row(2, "DRAFT", "2025-03-06T10:15:00", 100, 60) })));
    OpenPage open(*m_f);
    QTRY_VERIFY(open.settled());
    QVERIFY(open.page->showsTable());
    const QStringList cells = open.texts("supplier_payment_cell");
    QVERIFY(cells.contains(QStringLiteral("2025-03-07")));
    QVERIFY(cells.contains(QStringLiteral("0.000 DT")));
    QVERIFY(cells.contains(QStringLiteral("40.000 DT")));
    QVERIFY(!open.page->pager()->isVisibleTo(open.page)); // one page
    open.window.navigator.resize(700, 760);
    QTRY_VERIFY(!open.page->showsTable());
    const QList<QLabel*> pills = open.page->findChildren<QLabel*>("supplier_payment_advance_pill");
    // findChildren returns hidden widgets as well, so a count of 1 means that no pill was made for
    // the first row, not just that it is out of sight.
    QCOMPARE(pills.size(), 1);
    QCOMPARE(pills.first()->text(), QStringLiteral("Avance : 40.000 DT"));
}

// The canned answer returns the same three rows to the second search, whatever its body says. It
// is therefore the page's own filter that drops the payment of 2020 and keeps the unreadable and
// the empty date.
void TestSupplierPaymentPage::anUnreadableDateIsShownAndKept()
{
    m_f->server.answerWith("POST", kSearch,
        standin::Answer::json(200,
            pageOf({ row(1, "VALIDATED", "yesterday", 10, 10), row(2, "VALIDATED", "", 10, 10),
                row(3, "VALIDATED", "2020-01-01", 10, 10) })));
    OpenPage open(*m_f);
    QTRY_VERIFY(open.settled());
    QVERIFY(open.texts("supplier_payment_cell").contains(QStringLiteral("yesterday")));
    QVERIFY(open.texts("supplier_payment_cell").contains(QStringLiteral("-")));
    QVERIFY(pickDay(open.page->filterCard()->startField(), QDate(2025, 3, 1)));
    QVERIFY(open.searchedAgain(1));
    QCOMPARE(open.lastBody().value("dateFrom").toString(), QStringLiteral("2025-03-01T00:00:00.000"));
    QCOMPARE(open.codes(), (QStringList { "RGF-T-1", "RGF-T-2" }));
}

// The demo data hold 41 payments without the cancelled and 45 with them. At 20 a page both make
// three pages, 20 + 20 + 1 and 20 + 20 + 5, so the last label differs in its total only.
void TestSupplierPaymentPage::thePagerFollowsTheServersCounts()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.settled());
    QVERIFY(open.page->pager()->isVisibleTo(open.page));
    QCOMPARE(open.page->pageLabel()->text(), QStringLiteral("Page 1 / 3 (41 règlements)"));
    QVERIFY(!open.page->previousButton()->isEnabled());
    QTest::mouseClick(open.page->nextButton(), Qt::LeftButton);
    QVERIFY(open.searchedAgain(1));
    QTest::mouseClick(open.page->nextButton(), Qt::LeftButton);
    QVERIFY(open.searchedAgain(2));
    QCOMPARE(open.page->pageLabel()->text(), QStringLiteral("Page 3 / 3 (41 règlements)"));
    QVERIFY(!open.page->nextButton()->isEnabled());
    QVERIFY(open.page->previousButton()->isEnabled());
    // A criterion that reloads goes back to the first page.
    QTest::mouseClick(open.page->filterCard()->hideCancelledChip(), Qt::LeftButton);
    QVERIFY(open.searchedAgain(3));
    QCOMPARE(open.searches().last().rawQuery, QStringLiteral("page=0&size=20&sort=paymentDate,desc"));
    QCOMPARE(open.page->pageLabel()->text(), QStringLiteral("Page 1 / 3 (45 règlements)"));
}

// The order is asked of the server, starting again at page 0. Turning round the 20 rows loaded
// would not bring up the oldest payment, which is on the last page.
void TestSupplierPaymentPage::theDateSortAsksOldestFirst()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.settled());
    QToolButton* sort = open.page->findChild<QToolButton*>("supplier_payment_sort");
    QCOMPARE(sort->toolTip(), QStringLiteral("Trier du plus ancien au plus récent"));
    QTest::mouseClick(sort, Qt::LeftButton);
    QVERIFY(open.searchedAgain(1));
    QCOMPARE(open.searches().last().rawQuery, QStringLiteral("page=0&size=20&sort=paymentDate,asc"));
    QCOMPARE(open.page->shownPayments().first().code, std::optional<QString>("RGF-2025-0001"));
    // Found again by name on each try, so the check does not rest on the pointer taken before the
    // reload.
    QTRY_COMPARE(open.page->findChild<QToolButton*>("supplier_payment_sort")->toolTip(),
        QStringLiteral("Trier du plus récent au plus ancien"));
}

// The first search is held back while a second, for drafts, overtakes it. The first answer belongs
// to criteria no longer set; if it were taken in when it comes, payments of other statuses would
// replace the drafts.
void TestSupplierPaymentPage::aLateFirstAnswerDoesNotReplaceTheSecond()
{
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = kSearch, .kind = standin::FaultKind::hold, .seconds = 1 });
    OpenPage open(*m_f);
    QTRY_COMPARE(open.searches().size(), 1);
    // settled() needs the last search answered, which cannot be while the first is held, so the
    // rights are waited for on their own.
    QTRY_VERIFY(open.page->canCreate());
    QComboBox* status = open.page->filterCard()->statusDropDown();
    status->setCurrentIndex(status->findData(QStringLiteral("DRAFT")));
    emit status->activated(status->currentIndex());
    QTRY_COMPARE(open.searches().size(), 2);
    // Waits until the held answer has gone out, and the events are run after that. Checking sooner
    // would pass before the late answer had a chance to replace the rows.
    QTRY_VERIFY(open.searches().first().status != 0);
    QTRY_VERIFY(open.loaded());
    QCoreApplication::processEvents();
    QVERIFY(!open.page->shownPayments().isEmpty());
    for (const SupplierPayment& p : open.page->shownPayments())
        QCOMPARE(p.statusCode(), QStringLiteral("DRAFT"));
}

// Signs in as a manager and works out the expected menu from the rights the page reports, so the
// test does not depend on which rights the role has. It waits on loaded() and on the answer that
// carries the user's context, because settled() would need the right to create.
void TestSupplierPaymentPage::theMenuFollowsTheStatusAndTheRights()
{
    m_f->signInAs(QStringLiteral("acheteur"), { QStringLiteral("ROLE_MANAGER") });
    OpenPage open(*m_f);
    QTRY_VERIFY(open.loaded());
    QTRY_VERIFY(m_f->server.requestsTo("/api/me/context").size() >= 1
        && m_f->server.requestsTo("/api/me/context").last().status != 0);
    QCoreApplication::processEvents();
    const bool create = open.page->canCreate();
    const bool cancel = open.page->canCancel();
    QCOMPARE(open.page->newButton()->isVisible(), create);
    for (const SupplierPayment& p : open.page->shownPayments()) {
        // The rows are built again once the rights are known: wait for this one's.
        SupplierPaymentActions* actions = nullptr;
        QTRY_VERIFY((actions = open.actionsOf(p.code.value_or(QString()))));
        QMenu* menu = actions->openMenu();
        QList<bool> enabled;
        // Separators are actions too. They are skipped to leave the three entries in order: edit,
        // validate, cancel.
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                enabled << action->isEnabled();
        const bool draft = p.statusCode() == u"DRAFT";
        QCOMPARE(enabled,
            (QList<bool> {
                draft && create, draft && create, (draft || p.statusCode() == u"VALIDATED") && cancel }));
        menu->close();
    }
}

void TestSupplierPaymentPage::validatingADraftReloads()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.settled());
    const auto draft = std::ranges::find_if(
        open.page->shownPayments(), [](const SupplierPayment& p) { return p.statusCode() == u"DRAFT"; });
    QVERIFY(draft != open.page->shownPayments().end());
    // The id is copied before the action because draft points into the page's list, which the
    // reload replaces.
    const qint64 id = *draft->id;
    SupplierPaymentActions* actions = open.actionsOf(draft->code.value_or(QString()));
    QMenu* menu = actions->openMenu();
    menu->findChild<QAction*>("supplier_payment_action_validate")->trigger();
    // Once validated, the page's own load.
    QTRY_COMPARE(open.searches().size(), 2);
    QTRY_VERIFY(open.loaded());
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Règlement validé avec succès."));
    QCOMPARE(m_f->server.book<standin::SupplierPaymentBook>()
                 .find(standin::demo::companyCode.toString(), id)
                 ->value("status")
                 .toString(),
        QStringLiteral("VALIDATED"));
}

// A row still shown as a draft that another window validated: the server's words, then the rows
// as the server holds them.
void TestSupplierPaymentPage::aRefusedValidationSaysWhyAndShowsThePayment()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.settled());
    SupplierPayment validated = open.page->shownPayments().first();
    QCOMPARE(validated.statusCode(), QStringLiteral("VALIDATED"));
    validated.status = QStringLiteral("DRAFT"); // as a second window still shows it
    open.page->validatePayment(validated);
    QTRY_COMPARE(shownSnackbar(open.page),
        QStringLiteral("Échec de validation : Seul un règlement en brouillon peut être validé."));
    // A refusal reloads the rows as well, which is how the list gets back to what the server
    // holds.
    QTRY_COMPARE(open.searches().size(), 2);
    QTRY_VERIFY(open.loaded());
    QCOMPARE(open.page->shownPayments().first().id, validated.id);
    QCOMPARE(open.page->shownPayments().first().statusCode(), QStringLiteral("VALIDATED"));
    // The refusal is taken as final: the validation is sent once and not tried again.
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/supplier-payments/%1/validate").arg(*validated.id))
                 .size(),
        1);
}

// Two rounds on the same payment: leaving the dialog sends nothing, confirming sends the
// cancellation and reloads.
void TestSupplierPaymentPage::cancellingAsksFirst()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.settled());
    const SupplierPayment payment = open.page->shownPayments().first();
    open.page->cancelPayment(payment);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = open.page->window()->findChild<QDialog*>("supplier_payment_cancel_dialog")));
    QCOMPARE(dialog->findChild<QLabel*>("supplier_payment_cancel_dialog_text")->text(),
        QStringLiteral("Voulez-vous vraiment annuler ce règlement ?"));
    // The button named _cancel leaves the payment alone; _confirm is the one that cancels it.
    QTest::mouseClick(
        dialog->findChild<QPushButton*>("supplier_payment_cancel_dialog_cancel"), Qt::LeftButton);
    // The dialog must be gone before the second round, or the lookup by name could find the old
    // one.
    QTRY_VERIFY(!open.page->window()->findChild<QDialog*>("supplier_payment_cancel_dialog"));
    QCOMPARE(
        m_f->server.requestsTo(QStringLiteral("/api/supplier-payments/%1/cancel").arg(*payment.id)).size(),
        0);
    open.page->cancelPayment(payment);
    QTRY_VERIFY((dialog = open.page->window()->findChild<QDialog*>("supplier_payment_cancel_dialog")));
    auto* confirm = dialog->findChild<QPushButton*>("supplier_payment_cancel_dialog_confirm");
    QTRY_VERIFY(confirm->isVisible());
    // "Oui, annuler" is filled in the error colour.
    QCOMPARE(confirm->grab().toImage().pixelColor(8, confirm->height() / 2), AppTheme::colors().error);
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Règlement annulé avec succès."));
    QTRY_COMPARE(open.searches().size(), 2);
    QTRY_VERIFY(open.loaded());
    // The list still hides the cancelled by default, so the payment leaves it with the reload.
    QVERIFY(!open.codes().contains(payment.code.value_or(QString())));
}

// A row's validation or cancellation whose answer is lost: the payment read back says it is done,
// and pressing again sends the same key, never a second write.
void TestSupplierPaymentPage::aLostAnswerIsReadBack_data()
{
    QTest::addColumn<bool>("validating");
    // A text for Fault::parse. The ending " unread" is this test's own and is cut off before
    // parsing; it makes reading the payment back fail too.
    QTest::addColumn<QString>("fault");
    // The snackbar expected after the first attempt. Empty stands for an outcome not confirmed,
    // and sends the test on to the retry.
    QTest::addColumn<QString>("said");
    // The status stored after the first attempt. With "reset" the write is done and only its
    // answer is lost, so it is already VALIDATED or CANCELED; with a 502 nothing is written and it
    // is still DRAFT.
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("leave"); // the list left and opened again before the retry
    QTest::newRow("validation lost") << true << "reset"
                                     << "Règlement validé avec succès."
                                     << "VALIDATED" << false;
    QTest::newRow("cancellation lost") << false << "reset"
                                       << "Règlement annulé avec succès."
                                       << "CANCELED" << false;
    QTest::newRow("validation refused by a 502") << true << "status=502"
                                                 << ""
                                                 << "DRAFT" << false;
    // The payment cannot be read back either: unconfirmed, and the retry under the same key is
    // given back the first answer.
    QTest::newRow("validation lost, unread") << true << "reset unread"
                                             << ""
                                             << "VALIDATED" << false;
    QTest::newRow("validation refused by a 502, the list left") << true << "status=502"
                                                                << ""
                                                                << "DRAFT" << true;
    QTest::newRow("validation lost, unread, the list left") << true << "reset unread"
                                                            << ""
                                                            << "VALIDATED" << true;
}

// The first attempt meets the fault, and the page reads the payment back. If that shows the change
// done, the message is the usual success. Otherwise it says the outcome is not confirmed, and a
// second attempt must carry the first one's key, even from a page opened anew.
void TestSupplierPaymentPage::aLostAnswerIsReadBack()
{
    QFETCH(bool, validating);
    QFETCH(QString, fault);
    QFETCH(QString, said);
    QFETCH(QString, status);
    QFETCH(bool, leave);
    // An optional, so that the page can be destroyed and opened again within the test. open is a
    // pointer because it has to be set to the new one afterwards.
    std::optional<OpenPage> opened;
    opened.emplace(*m_f);
    OpenPage* open = &*opened;
    QTRY_VERIFY(open->settled());
    const auto draft = std::ranges::find_if(
        open->page->shownPayments(), [](const SupplierPayment& p) { return p.statusCode() == u"DRAFT"; });
    QVERIFY(draft != open->page->shownPayments().end());
    // A copy, since draft points into the rows of a page that reloads and, in some cases, is
    // destroyed.
    const SupplierPayment payment = *draft;
    const QString path = QStringLiteral("/api/supplier-payments/%1/").arg(*payment.id)
        + (validating ? "validate" : "cancel");
    const bool unread = fault.endsWith(QStringLiteral(" unread"));
    if (unread) {
        // Leaves "reset", the form that Fault::parse is given and that the comparison for m_resets
        // needs.
        fault.chop(QStringLiteral(" unread").size());
        m_f->server.faults().add(*standin::Fault::parse(
            QStringLiteral("GET /api/supplier-payments/%1 status=500").arg(*payment.id)));
    }
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST ") + path + QLatin1Char(' ') + fault));
    // The bool becomes 1 or 0. Only a reset leaves a request without an answer; a 502 is an
    // answer.
    m_resets = fault == u"reset";
    if (validating) {
        open->page->validatePayment(payment);
    } else {
        open->page->cancelPayment(payment);
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = open->page->window()->findChild<QDialog*>("supplier_payment_cancel_dialog")));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>("supplier_payment_cancel_dialog_confirm"), Qt::LeftButton);
    }
    QTRY_VERIFY(!shownSnackbar(open->page).isEmpty());
    const QString shown = shownSnackbar(open->page);
    if (!said.isEmpty())
        QCOMPARE(shown, said);
    else // an outcome only unknown is no failure
        QVERIFY2(shown.contains(QStringLiteral("n'est pas confirmée"))
                && !shown.startsWith(QStringLiteral("Échec")),
            qPrintable(shown));
    const auto stored = [&] {
        return m_f->server.book<standin::SupplierPaymentBook>()
            .find(standin::demo::companyCode.toString(), *payment.id)
            ->value("status")
            .toString();
    };
    QCOMPARE(stored(), status);
    // The page has only read the payment back; it has not repeated the write by itself.
    QCOMPARE(m_f->server.requestsTo(path, "POST").size(), 1);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // The rows with an empty message are all validations, so the retry calls validatePayment
    // without looking at validating. A cancellation added with an empty message would need a retry
    // of its own.
    if (said.isEmpty()) {
        if (leave) {
            // The old page is destroyed before the new one opens, so the key for the retry has to
            // be kept outside the page.
            opened.reset();
            opened.emplace(*m_f);
            open = &*opened;
            QTRY_VERIFY(open->settled());
        }
        // The retry, under the first key, does it.
        open->page->validatePayment(payment);
        QTRY_COMPARE(shownSnackbar(open->page), QStringLiteral("Règlement validé avec succès."));
        const QList<standin::HttpRequest> sent = m_f->server.requestsTo(path, "POST");
        QCOMPARE(sent.size(), 2);
        // The same key marks the second request as a repeat of the first. After a reset the first
        // has already done its work, and a new key would make the retry a second validation of a
        // payment no longer a draft.
        QCOMPARE(sent.at(1).header("Idempotency-Key"), sent.at(0).header("Idempotency-Key"));
        QCOMPARE(stored(), QStringLiteral("VALIDATED"));
        QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    }
}

// The result passed to finish() decides: false, after viewing, leaves the list alone, and true,
// after the editor, reloads it. One page type serves both and is told apart by its parameters:
// viewing has an id and readOnly, a new payment has neither.
void TestSupplierPaymentPage::onlyASavedEditorReloads()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.settled());
    const SupplierPayment payment = open.page->shownPayments().first();
    QTest::mouseClick(open.actionsOf(payment.code.value_or(QString()))->viewButton(), Qt::LeftButton);
    auto* detail = qobject_cast<SupplierPaymentDetailPage*>(open.window.navigator.currentPage());
    QVERIFY(detail);
    QCOMPARE(detail->params().paymentId, payment.id);
    QVERIFY(detail->params().readOnly);
    detail->finish(false);
    QTRY_COMPARE(open.window.navigator.currentPage(), open.page);
    QCOMPARE(open.searches().size(), 1);
    QTest::mouseClick(open.page->newButton(), Qt::LeftButton);
    detail = qobject_cast<SupplierPaymentDetailPage*>(open.window.navigator.currentPage());
    QVERIFY(detail && !detail->params().paymentId && !detail->params().readOnly);
    detail->finish(true);
    QVERIFY(open.searchedAgain(1));
}

// Checks the layout at its tightest widths as well as saving pictures. The list is grabbed only
// after rowsLaidOut(), since each resize gives the rows a new height to settle into.
void TestSupplierPaymentPage::savesScreenshots()
{
    OpenPage open(*m_f, 1366);
    open.window.navigator.resize(1366, 768);
    QTRY_VERIFY(open.settled());
    QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
    // At the narrowest table (the page's margins aside) the eight columns fit, nothing cut.
    open.window.navigator.resize(SupplierPaymentPage::kTableWidth + 32, 768);
    QTRY_VERIFY(open.page->showsTable() && open.rowsLaidOut());
    const QWidget* table = open.page->findChild<QWidget*>("supplier_payment_table");
    QVERIFY(table->minimumSizeHint().width() <= table->width());
    // The page beside the sidebar of a 1280 window: the filters hold in one row, none cut.
    open.window.navigator.resize(1030, 768);
    SupplierPaymentFilterCard* card = open.page->filterCard();
    QTRY_VERIFY(card->isOneRow() && card->resetButton()->isVisible());
    QVERIFY(card->resetButton()->geometry().right() <= card->contentsRect().right());
    open.window.navigator.resize(1366, 768);
    const QDir out(testOutputDir());
    QTRY_VERIFY(open.rowsLaidOut());
    QVERIFY(open.window.navigator.grab().save(out.filePath("supplier_payments_list_fr.png")));
    open.window.navigator.resize(560, 768);
    QTRY_VERIFY(!open.page->showsTable() && open.rowsLaidOut());
    QVERIFY(open.window.navigator.grab().save(out.filePath("supplier_payments_list_fr_narrow.png")));
    open.page->openFilters();
    SupplierPaymentFiltersSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = openDialogOf<SupplierPaymentFiltersSheet>()));
    // The start lies after the end, so the picture includes the warning and the disabled apply
    // button.
    sheet->setDates(QDate(2025, 3, 6), QDate(2025, 3, 5));
    QCoreApplication::processEvents();
    QVERIFY(sheet->grab().save(out.filePath("supplier_payments_sheet_fr.png")));
    sheet->reject();

    applyUiLocale(QLocale(QLocale::Arabic));
    // The window stays open while the language changes, so this covers a page turned round on
    // screen and not only one opened in Arabic.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    open.window.navigator.resize(1366, 768);
    QTRY_VERIFY(open.page->showsTable() && open.rowsLaidOut());
    // French names start on the right of their column in a right-to-left window.
    const QList<QLabel*> cells = open.page->findChildren<QLabel*>("supplier_payment_cell");
    const auto supplier = std::ranges::find_if(
        cells, [](const QLabel* cell) { return cell->text() == u"Sahel Distribution SARL"; });
    QVERIFY(supplier != cells.end());
    QVERIFY((*supplier)->alignment().testFlag(Qt::AlignRight));
    QVERIFY(open.window.navigator.grab().save(out.filePath("supplier_payments_list_ar.png")));
    open.window.navigator.resize(560, 768);
    QTRY_VERIFY(!open.page->showsTable() && open.rowsLaidOut());
    QVERIFY(open.window.navigator.grab().save(out.filePath("supplier_payments_list_ar_narrow.png")));
    // initTestCase() sets the locale only once, so it is put back here for whatever runs next.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Makes a full QApplication, which the widgets and the pictures need, unlike the model tests.
QTEST_MAIN(TestSupplierPaymentPage)
#include "test_supplier_payment_page.moc"
