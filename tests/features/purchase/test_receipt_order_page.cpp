// The receipt-order list against the stand-in: the search bodies its filters send, the chips, the
// filter sheet, the row menu by user, cancelling, the price correction and the payment with its
// historical-regularisation check; screenshots in French and Arabic.
#include "purchase_fixture.h"

#include "common/widgets/day_field.h"
#include "common/widgets/second_write.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/purchase/domain/receipt_order/receipt_order_list_format.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_detail_scaffold.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_dialogs.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_filters.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_row_actions.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"
#include "standin/books/receipt_order_book.h"
#include "standin/demo_data.h"
#include "standin/routes/routes.h"
#include "support/dialog_probe.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The question asked before a second write, when shown.
QDialog* secondWriteDialog()
{
    // Gives null while no such dialog is visible, so it can be polled with QTRY_VERIFY until the
    // question appears.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w);
            d && d->isVisible() && d->objectName() == QString::fromLatin1(kSecondWriteDialog))
            return d;
    return nullptr;
}

// Each load of the list is a POST to this path; counting them is how the tests tell a reload from
// none.
const QString kSearch = QStringLiteral("/api/receipt-orders/search");

// A receipt-order page opened in a navigator window over the fixture's server, with the readers
// the tests share: rows by number, search bodies, chips and filter bar. It keeps a reference to
// the fixture, which must outlive it.
struct OpenList {
    PurchaseFixture& f;
    // Declared before the window on purpose: members are built in this order, and the window takes
    // ownership of the page. The raw pointer stays valid as long as the window keeps the page.
    ReceiptOrderPage* page;
    NavigatorWindow window;

    // The width picks the layout: the default 1280 shows the inline filter bar, while the tests at
    // 900 get the medium list, which has none.
    explicit OpenList(PurchaseFixture& fixture, int width = 1280)
        : f(fixture)
        , page(new ReceiptOrderPage(*fixture.container))
        , window(std::unique_ptr<QWidget>(page), width)
    {
    }
    // An empty result does not count as ready, so a test whose filters match nothing must wait for
    // isLoading() instead.
    bool ready() const { return !page->list()->isLoading() && probe().rowCount() > 0; }
    // Loaded, with the signed-in user's rights known.
    bool settled() const
    {
        // The rows can arrive before the user's rights. Waiting for the answer alone would not do
        // either, as the page has yet to take it in; the create right turning true is the sign
        // that it has.
        return ready() && f.server.requestsTo("/api/me/context").size() >= 1
            && f.server.requestsTo("/api/me/context").last().status != 0
            && (page->rights().create || !expectRights);
    }
    // Set to false, settled() stops waiting for the create right, which would not come for a user
    // who lacks it.
    bool expectRights = true;
    ListProbe probe() const { return ListProbe { *page->list() }; }
    // Finds an order by the number in column 1, or gives -1 when it is not among the loaded rows.
    // The index holds only until the next reload.
    int row(const QString& number) const
    {
        for (int i = 0; i < probe().rowCount(); ++i)
            if (probe().cells(i).value(1) == number)
                return i;
        return -1;
    }
    QStringList numbers() const
    {
        QStringList out;
        for (int i = 0; i < probe().rowCount(); ++i)
            out << probe().cells(i).value(1);
        return out;
    }
    // Points at the list's own item, so it is good only while the list keeps these items: tests
    // that cause a reload copy the Achat first.
    const Achat* order(const QString& number) const
    {
        for (const Achat& a : page->list()->items())
            if (a.numberBE == number)
                return &a;
        return nullptr;
    }
    QList<standin::HttpRequest> searches() const { return f.server.requestsTo(kSearch, "POST"); }
    // Needs at least one search, since last() on an empty list is not allowed; waiting for
    // settled() ensures it.
    QJsonObject lastBody() const { return QJsonDocument::fromJson(searches().last().body).object(); }
    template <class W> W* shown(const char* name) const
    {
        // isVisibleTo(page) asks whether the widget is hidden inside the page, whether or not the
        // window itself is on screen. Of several widgets with the same name, the first one not
        // hidden is taken.
        for (W* w : page->findChildren<W*>(QLatin1StringView(name)))
            if (w->isVisibleTo(page))
                return w;
        return nullptr;
    }
    QStringList chipTexts() const
    {
        // The chips in the order they are found, then a fixed "Reset" when the reset chip is
        // there: that word marks its presence, not the label it shows.
        QStringList out;
        for (QLabel* label : page->findChildren<QLabel*>("filter_chip_text"))
            if (label->isVisibleTo(page))
                out << label->text();
        if (shown<QToolButton>("receipt_order_reset_chip"))
            out << QStringLiteral("Reset");
        return out;
    }
    // Null when the layout shows no inline bar, which the tests at 900 wide rely on.
    DesktopReceiptOrderFilters* bar() const
    {
        return shown<DesktopReceiptOrderFilters>("receipt_order_desktop_filters");
    }
    // Waits for one more search than `before` and for its rows.
    bool searchedAgain(qsizetype before) const
    {
        // The count must be exactly one more, so a filter that sends two searches fails here as
        // surely as one that sends none. Read `before` ahead of the action, or the new search is
        // already counted.
        return QTest::qWaitFor([&] {
            return searches().size() == before + 1 && searches().last().status != 0;
        }) && QTest::qWaitFor([&] { return !page->list()->isLoading(); });
    }
};

QDialog* openDialog(const char* name)
{
    // Looks among the visible top-level windows by object name, for the dialogs the tests do not
    // know by class; null when none is open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w);
            d && d->objectName() == QLatin1StringView(name) && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

class TestReceiptOrderPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fixes the local time zone before any page is built, so that times do not depend on the
        // machine running the tests.
        qputenv("TZ", "Africa/Tunis");
        AppTheme::apply(*qApp);
        // The expected labels and messages are the French ones; savesScreenshots() switches to
        // Arabic and comes back to this locale.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // A new fixture before each test and each data row: the orders, the counted requests and the
    // faults of one do not reach the next.
    void init() { m_f = std::make_unique<PurchaseFixture>(); }
    void cleanup()
    {
        // A test that stops halfway can leave a dialog open; it is closed while the fixture it
        // works with still exists.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        // A reset request is never answered: the client's own count tells when all are over.
        const bool settled = QTest::qWaitFor([&] { return m_f->inFlight->count == 0; });
        // Delivers what the last answers have queued before the fixture goes away.
        QCoreApplication::processEvents();
        m_f.reset();
        // Checked last because QVERIFY leaves the function when it fails: any earlier, and the
        // fixture would not be torn down here.
        QVERIFY(settled);
    }
    void aFreshListHidesTheCancelledOnly();
    void theRowsShowTheirAmountsAndStatuses();
    void everySupplierShowsWholeBesideTheOpenSidebar_data();
    void everySupplierShowsWholeBesideTheOpenSidebar();
    void theBarsFiltersGoIntoTheBody();
    void resetHidesTheCancelledAgain();
    void everyResetHidesTheCancelled_data();
    void everyResetHidesTheCancelled();
    void deletingAChipKeepsTheSearchText();
    void theSheetAppliesOnlyOnAppliquer();
    void theSheetRefusesAStartAfterTheEnd();
    void thePickerOffersFifteenYears();
    void theMenuFollowsTheUser_data();
    void theMenuFollowsTheUser();
    void theRowMenuKeepsTallEntriesAndAReadableWidth();
    void aCancelledOrderIsNotCancelledAgain();
    void cancellingSendsTheTrimmedReason_data();
    void cancellingSendsTheTrimmedReason();
    void aRefusedCancellationChangesNothing();
    void aCancellationDoneIsShownDone_data();
    void aCancellationDoneIsShownDone();
    void thePricesAreCorrectedOnTheFullOrder();
    void aRefusedCorrectionStaysInTheDialog();
    void aLostCancellationGoesAgainAsItWas_data();
    void aLostCancellationGoesAgainAsItWas();
    void aLostPriceCorrectionIsSettledFirst_data();
    void aLostPriceCorrectionIsSettledFirst();
    void payingChecksTheHistoricalPaymentForRoot_data();
    void payingChecksTheHistoricalPaymentForRoot();
    void aSavedPaymentReloadsTheList();
    void theListShowsTheNetTheEditorLeft_data();
    void theListShowsTheNetTheEditorLeft();
    void savesScreenshots();

private:
    std::unique_ptr<PurchaseFixture> m_f;
};

void TestReceiptOrderPage::aFreshListHidesTheCancelledOnly()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    // Opening the page costs one search, with the default filter already in it, not a first load
    // followed by a filtered one.
    QCOMPARE(open.searches().size(), 1);
    // The whole body is compared, so a filter that is not set must be left out, not sent as null
    // or empty.
    QCOMPARE(open.lastBody(), QJsonObject({ { "excludeCanceled", true } }));
    QCOMPARE(open.searches().first().rawQuery, QStringLiteral("page=0&size=20"));
    QVERIFY(!open.numbers().contains(QStringLiteral("BE-2025-0003"))); // cancelled
    // Hiding the cancelled orders counts as a filter: "Reset" is offered at once.
    QCOMPARE(open.chipTexts(), QStringList { "Reset" });
    QVERIFY(open.bar()->hideCanceledChip()->isChecked());
}

void TestReceiptOrderPage::theRowsShowTheirAmountsAndStatuses()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    const QString number = QStringLiteral("BE-2025-0040");
    QVERIFY(open.row(number) >= 0);
    // A reference is enough here, since nothing in this test reloads the list.
    const Achat& order = *open.order(number);
    const QStringList cells = open.probe().cells(open.row(number));
    // The day and time in the list's words, not the server's text.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d)?$"))
                 .match(cells.value(0))
                 .hasMatch(),
        qPrintable(cells.value(0)));
    QCOMPARE(cells.value(0), ReceiptOrderListFormat::dateText(order.orderDate));
    // The same rule as the list's: the net to pay when it is above zero, otherwise the total. An
    // absent net counts as zero and falls back too.
    const double net = order.totalNetToPay.value_or(0) > 0 ? *order.totalNetToPay : order.totalAmount;
    QCOMPARE(cells.value(2), QString::number(net, 'f', 3));
    QCOMPARE(cells.value(3), QString::number(order.paidAmount.value_or(0), 'f', 3));
    QCOMPARE(cells.value(5), order.supplier->raisonSociale);
    QWidget* row = open.probe().row(open.row(number));
    QCOMPARE(row->findChild<QLabel*>("receipt_order_status_pill")->text(), QStringLiteral("Validé"));
    QVERIFY(!row->findChild<QLabel*>("receipt_order_payment_pill")->text().isEmpty());
}

void TestReceiptOrderPage::everySupplierShowsWholeBesideTheOpenSidebar_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// Beside the open sidebar, a supplier's name ("Société Tunisienne des Emballages") shows whole, on
// two lines when one is too short, however wide the other columns leave it.
void TestReceiptOrderPage::everySupplierShowsWholeBesideTheOpenSidebar()
{
    QFETCH(Qt::LayoutDirection, direction);
    // The direction belongs to the whole application: it is set before the page is built and put
    // back at the end for the tests that follow.
    QGuiApplication::setLayoutDirection(direction);
    // What a 1366-pixel screen leaves beside a sidebar of 248: 1118.
    OpenList open(*m_f, 1366 - 248);
    QTRY_VERIFY(open.settled());
    // Elision depends on the width the layout really gives, which is settled only once the window
    // is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
    int checked = 0;
    for (const Achat& order : open.page->list()->items()) {
        const int index = open.row(order.numberBE.value_or(QString()));
        // Orders without a supplier, or not among the rows, have no name to check; the count at
        // the end makes sure that not too many were passed over.
        if (index < 0 || !order.supplier)
            continue;
        QWidget* row = open.probe().row(index);
        QTRY_VERIFY(row && row->isVisible());
        for (const ElidedLabel* label : row->findChildren<ElidedLabel*>(QStringLiteral("generic_list_cell")))
            if (label->text() == order.supplier->raisonSociale) {
                // Retried because the row can still be laid out when it is first read; on failure
                // the message gives the name and the width it had.
                QTRY_VERIFY2(!label->isElided(),
                    qPrintable(QStringLiteral("%1: %2 wide").arg(label->text()).arg(label->width())));
                ++checked;
            }
    }
    // Without this, the loop would pass when no label was found. At least half of the rows must
    // have been checked, 10 of 20 for instance.
    QVERIFY(checked >= open.probe().rowCount() / 2);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestReceiptOrderPage::theBarsFiltersGoIntoTheBody()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    qsizetype before = open.searches().size();
    QComboBox* status = open.bar()->statusDropDown();
    QCOMPARE(status->width(), 150);
    status->setCurrentIndex(3); // "Annulé"
    // setCurrentIndex() alone does not emit activated(), which QComboBox keeps for a choice made
    // by the user, so the signal is sent by hand.
    emit status->activated(3);
    QVERIFY(open.searchedAgain(before));
    // Asking for the cancelled orders does not lift their hiding: the two filters are independent
    // and both go into the body.
    QCOMPARE(open.lastBody(), QJsonObject({ { "status", "CANCELED" }, { "excludeCanceled", true } }));

    before = open.searches().size();
    QVERIFY(pickDay(open.bar()->fromField(), QDate(2025, 3, 5)));
    QVERIFY(open.searchedAgain(before));
    // The count is read again before each action, as searchedAgain() accepts exactly one search
    // more.
    before = open.searches().size();
    QVERIFY(pickDay(open.bar()->toField(), QDate(2025, 3, 5)));
    QVERIFY(open.searchedAgain(before));
    // The same day picked twice becomes that whole day, from midnight to 23:59:59, and not an
    // empty span.
    QCOMPARE(open.lastBody(),
        QJsonObject({ { "status", "CANCELED" }, { "dateFrom", "2025-03-05T00:00:00.000" },
            { "dateTo", "2025-03-05T23:59:59.000" }, { "excludeCanceled", true } }));
    QCOMPARE(open.chipTexts(), (QStringList { "Annulé", "Du 05/03/2025", "Au 05/03/2025", "Reset" }));
    QCOMPARE(open.bar()->fromField()->text(), QStringLiteral("05/03/2025"));

    // Showing the cancelled ones is the bar's chip alone.
    before = open.searches().size();
    open.bar()->hideCanceledChip()->click();
    QVERIFY(open.searchedAgain(before));
    // Showing the cancelled orders is sent as an explicit false; the key is not dropped. The
    // status chosen earlier stays, as the next check shows.
    QCOMPARE(open.lastBody().value("excludeCanceled"), QJsonValue(false));
    QCOMPARE(open.page->filters().status, std::optional<QString>(QStringLiteral("CANCELED")));
}

void TestReceiptOrderPage::resetHidesTheCancelledAgain()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    qsizetype before = open.searches().size();
    open.bar()->hideCanceledChip()->click();
    QVERIFY(open.searchedAgain(before));
    QCOMPARE(open.lastBody(), QJsonObject({ { "excludeCanceled", false } }));
    QTRY_VERIFY(open.row(QStringLiteral("BE-2025-0033")) >= 0); // cancelled, now shown
    // With the hiding lifted and no other filter set, nothing is left to reset, so even the reset
    // chip is gone. The bar's own button, clicked next, still brings the default back.
    QVERIFY(open.chipTexts().isEmpty());
    before = open.searches().size();
    open.bar()->resetButton()->click();
    QVERIFY(open.searchedAgain(before));
    QCOMPARE(open.lastBody(), QJsonObject({ { "excludeCanceled", true } }));
    // A default-made filter hides the cancelled orders, so resetting means going back to that
    // state and not to "no filter".
    QCOMPARE(open.page->filters(), ReceiptOrderFilters {});
}

void TestReceiptOrderPage::everyResetHidesTheCancelled_data()
{
    // Both ways of resetting are looked up by object name and must end in the same search body.
    QTest::addColumn<QString>("control");
    QTest::newRow("the bar's button") << "receipt_order_filters_reset";
    QTest::newRow("the chip") << "receipt_order_reset_chip";
}

void TestReceiptOrderPage::everyResetHidesTheCancelled()
{
    QFETCH(QString, control);
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    // In field order: status, first day, last day, hiding of the cancelled. Each one differs from
    // its default, so a reset that forgot one would show in the body.
    open.page->setFilters({ QStringLiteral("DRAFT"), QDate(2025, 1, 1), QDate(2025, 2, 1), false });
    QTRY_VERIFY(!open.page->list()->isLoading());
    QTRY_VERIFY(open.shown<QAbstractButton>(control.toLatin1().constData()));
    // Read only after the search started by setFilters() is over; otherwise that search would be
    // taken for the one from the reset.
    const qsizetype before = open.searches().size();
    QTest::mouseClick(open.shown<QAbstractButton>(control.toLatin1().constData()), Qt::LeftButton);
    QVERIFY(open.searchedAgain(before));
    QCOMPARE(open.lastBody(), QJsonObject({ { "excludeCanceled", true } }));
    // The status and date chips are gone. "Reset" stays because hiding the cancelled orders counts
    // as a filter by itself.
    QTRY_COMPARE(open.chipTexts(), QStringList { "Reset" });
}

void TestReceiptOrderPage::deletingAChipKeepsTheSearchText()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    open.page->setFilters({ QStringLiteral("VALIDATED"), QDate(2025, 1, 1), std::nullopt, true });
    QTRY_COMPARE(open.chipTexts(), (QStringList { "Validé", "Du 01/01/2025", "Reset" }));
    // The search for these filters must be over before the count is read, or it would be mixed up
    // with the one the keyword sends.
    QTRY_VERIFY(!open.page->list()->isLoading());
    qsizetype before = open.searches().size();
    auto* search = open.page->list()->findChild<QLineEdit*>("generic_search_field");
    search->setText(QStringLiteral("BE-2025-001"));
    // The text goes out on Return, so typing and sending make one search.
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(open.searchedAgain(before));
    QCOMPARE(open.lastBody().value("keyword"), QJsonValue("BE-2025-001"));

    // Deleting the status chip: page 0 again, the same text, the date kept.
    before = open.searches().size();
    // The chip is a frame holding a label and its own delete button; the click must land on that
    // button.
    QFrame* chip = open.shown<QFrame>("receipt_order_status_chip");
    QTest::mouseClick(chip->findChild<QToolButton*>("filter_chip_delete"), Qt::LeftButton);
    QVERIFY(open.searchedAgain(before));
    QCOMPARE(open.searches().last().rawQuery, QStringLiteral("page=0&size=20"));
    // Only the status has left the body: the keyword, the start date and the hiding are still
    // there.
    QCOMPARE(open.lastBody(),
        QJsonObject({ { "keyword", "BE-2025-001" }, { "dateFrom", "2025-01-01T00:00:00.000" },
            { "excludeCanceled", true } }));
    QCOMPARE(search->text(), QStringLiteral("BE-2025-001"));
}

void TestReceiptOrderPage::theSheetAppliesOnlyOnAppliquer()
{
    OpenList open(*m_f, 900);
    QTRY_VERIFY(open.settled());
    // The hiding is switched off here so that the end of the test can tell "kept as it was" from
    // "put back to its default".
    open.page->setFilters({ QStringLiteral("DRAFT"), QDate(2025, 2, 1), QDate(2025, 2, 28), false });
    QTRY_VERIFY(!open.page->list()->isLoading());
    const qsizetype before = open.searches().size();
    QVERIFY(!open.bar()); // the medium list has no inline bar
    open.page->openFilters();
    auto* sheet = openDialogOf<ReceiptOrderFiltersSheet>();
    QVERIFY(sheet);
    // The sheet opens with the page's filters: DRAFT reads "Brouillon" and 1 February
    // "01/02/2025".
    QCOMPARE(sheet->statusDropDown()->currentText(), QStringLiteral("Brouillon"));
    QCOMPARE(sheet->startField()->text(), QStringLiteral("01/02/2025"));
    // Resetting inside the sheet changes its own fields only. Closing it then throws the change
    // away, and the page still has DRAFT.
    QTest::mouseClick(sheet->resetButton(), Qt::LeftButton);
    QCOMPARE(sheet->statusDropDown()->currentText(), QStringLiteral("Tous les statuts"));
    QCOMPARE(sheet->startField()->text(), QStringLiteral("Toutes"));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!openDialogOf<ReceiptOrderFiltersSheet>());
    // Gives a search sent by mistake the time to show before the count is compared.
    QCoreApplication::processEvents();
    QCOMPARE(open.searches().size(), before); // nothing sent, nothing changed
    QCOMPARE(open.page->filters().status, std::optional<QString>(QStringLiteral("DRAFT")));

    // Equal dates apply; the hiding of the cancelled orders stays as it was.
    open.page->openFilters();
    // The sheet is looked up again, as the first one was closed. Index 2 of its status list is
    // "VALIDATED".
    sheet = openDialogOf<ReceiptOrderFiltersSheet>();
    sheet->statusDropDown()->setCurrentIndex(2);
    sheet->setDates(QDate(2025, 3, 5), QDate(2025, 3, 5));
    QVERIFY(sheet->applyButton()->isEnabled());
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    // `before` still holds here, because the checks above proved that closing the sheet sent
    // nothing.
    QVERIFY(open.searchedAgain(before));
    QCOMPARE(open.lastBody(),
        QJsonObject({ { "status", "VALIDATED" }, { "dateFrom", "2025-03-05T00:00:00.000" },
            { "dateTo", "2025-03-05T23:59:59.000" }, { "excludeCanceled", false } }));
}

void TestReceiptOrderPage::theSheetRefusesAStartAfterTheEnd()
{
    OpenList open(*m_f, 900);
    QTRY_VERIFY(open.settled());
    open.page->openFilters();
    auto* sheet = openDialogOf<ReceiptOrderFiltersSheet>();
    QVERIFY(sheet);
    QVERIFY(!sheet->warning()->isVisibleTo(sheet));
    // The end is chosen first and is valid alone; the later start then makes the pair wrong, 5
    // March after 4 March. Equal dates are accepted, as theSheetAppliesOnlyOnAppliquer() shows.
    QVERIFY(pickDay(sheet->endField(), QDate(2025, 3, 4)));
    QTRY_COMPARE(sheet->endField()->text(), QStringLiteral("04/03/2025"));
    QVERIFY(pickDay(sheet->startField(), QDate(2025, 3, 5)));
    QTRY_COMPARE(sheet->startField()->text(), QStringLiteral("05/03/2025"));
    QVERIFY(sheet->warning()->isVisibleTo(sheet));
    QCOMPARE(sheet->warning()->text(), QStringLiteral("La date début doit être avant la date fin."));
    QVERIFY(!sheet->applyButton()->isEnabled());
    // Clearing the end date lifts it.
    QTest::mouseClick(sheet->endField()->clearButton(), Qt::LeftButton);
    QVERIFY(!sheet->warning()->isVisibleTo(sheet));
    QVERIFY(sheet->applyButton()->isEnabled());
}

void TestReceiptOrderPage::thePickerOffersFifteenYears()
{
    // Today is passed in, so the bounds do not depend on the day the test runs: 2025 - 10 and 2025
    // + 5, each on 1 January.
    DayPickerDialog in2025(dayPickerOptions(std::nullopt, QDate(2025, 6, 14)), nullptr);
    QCOMPARE(in2025.calendar()->minimumDate(), QDate(2015, 1, 1));
    QCOMPARE(in2025.calendar()->maximumDate(), QDate(2030, 1, 1));
    // One day past the upper bound: the calendar falls back to the bound itself, 1 January 2030,
    // while 31 December 2029 is taken as it is.
    in2025.calendar()->setSelectedDate(QDate(2030, 1, 2));
    QCOMPARE(in2025.calendar()->selectedDate(), QDate(2030, 1, 1));
    in2025.calendar()->setSelectedDate(QDate(2029, 12, 31));
    QCOMPARE(in2025.calendar()->selectedDate(), QDate(2029, 12, 31));

    // The list's fields start from today by the app's clock (the fixture's 1 January 2026).
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    QTest::mouseClick(open.bar()->fromField(), Qt::LeftButton);
    DayPickerDialog* picker = nullptr;
    // The assignment sits inside the retried condition, so the pointer is looked up again until
    // the dialog is open; the extra parentheses mark it as intended.
    QTRY_VERIFY((picker = openDialogOf<DayPickerDialog>()));
    QCOMPARE(picker->calendar()->selectedDate(), m_f->scheduler.now().date());
    QCOMPARE(picker->calendar()->minimumDate(), QDate(m_f->scheduler.now().date().year() - 10, 1, 1));
    // Leaving the picker without choosing must not put its preselected day into the filter.
    picker->reject();
    QTRY_VERIFY(!openDialogOf<DayPickerDialog>());
    QCOMPARE(open.page->filters().dateFrom, std::optional<QDate>());
}

void TestReceiptOrderPage::theMenuFollowsTheUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("items");
    // BE-2025-0006: validated, nothing paid, something left.
    QTest::newRow("administrator") << "admin"
                                   << "BE-2025-0006"
                                   << QStringList { "Régler", "Éditer", "Corriger ce bon validé",
                                          "Annuler le BE" };
    QTest::newRow("root") << "root"
                          << "BE-2025-0006"
                          << QStringList { "Régler", "Éditer", "Corriger ce bon validé",
                                 "Corriger les prix d'achat", "Annuler le BE" };
    QTest::newRow("purchasing clerk")
        << "achats"
        << "BE-2025-0006" << QStringList { "Éditer", "Corriger ce bon validé", "Annuler le BE" };
}

void TestReceiptOrderPage::theRowMenuKeepsTallEntriesAndAReadableWidth()
{
    OpenList open(*m_f, 1366);
    QTRY_VERIFY(open.settled());
    // Paid: its correction is refused with the longest reason of the menu.
    const QString number = QStringLiteral("BE-2025-0040");
    // The search narrows the list to this one order, so its menu is found on row 0 whatever its
    // place in the full list.
    auto* search = open.page->list()->findChild<QLineEdit*>("generic_search_field");
    search->setText(number);
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_VERIFY(open.numbers() == QStringList { number });
    auto* actions = open.probe().row(0)->findChild<ReceiptOrderRowActions*>();
    QMenu* menu = actions->openMenu();
    QTRY_VERIFY(menu->isVisible());
    // Compared exactly, curly apostrophe included; the same text stands in the tests of the menu's
    // rules.
    const QString refused
        = QStringLiteral("Impossible de corriger un BE déjà réglé. Annulez d’abord le règlement ou "
                         "créez un document correctif.");
    QAction* correct = menu->findChild<QAction*>("receipt_order_action_correct");
    QVERIFY(correct);
    QCOMPARE(correct->text(), refused);
    QVERIFY(!correct->isEnabled());
    // The long refusal must fit in a menu of at most 480 pixels instead of stretching it to the
    // length of the sentence.
    QVERIFY2(menu->width() <= 480, qPrintable(QString::number(menu->width())));
    // Separators are left out, as they are thinner than an entry; each real entry must be at least
    // 48 pixels high.
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            QVERIFY2(menu->actionGeometry(a).height() >= 48,
                qPrintable(a->text() + u' ' + QString::number(menu->actionGeometry(a).height())));
    menu->close();
}

void TestReceiptOrderPage::theMenuFollowsTheUser()
{
    QFETCH(QString, user);
    QFETCH(QString, number);
    QFETCH(QStringList, items);
    // The user signs in before the page is built, so the first rights it reads are already those
    // of this role.
    m_f->signInAs(user,
        { user == u"root"           ? "ROLE_ROOT"
                : user == u"achats" ? "ROLE_PURCHASING"
                                    : "ROLE_ADMIN" });
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    auto* search = open.page->list()->findChild<QLineEdit*>("generic_search_field");
    search->setText(number);
    QTest::keyClick(search, Qt::Key_Return);
    // The old rows stay visible until the answer comes, so the wait is for the exact list of
    // numbers and not merely for some rows.
    QTRY_VERIFY(open.numbers() == QStringList { number });
    auto* actions = open.probe().row(0)->findChild<ReceiptOrderRowActions*>();
    QVERIFY(actions);
    QCOMPARE(actions->viewButton()->text(), QStringLiteral("Voir"));
    QMenu* menu = actions->openMenu();
    QStringList shown;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            shown << a->text();
    QCOMPARE(shown, items);
    // The cancellation is listed for each of the three users; the loop below checks that it is
    // greyed out for the clerk alone.
    QCOMPARE(menu->findChild<QAction*>("receipt_order_action_cancel") != nullptr, true);
    const bool canCancel = user != u"achats";
    for (QAction* a : menu->actions())
        if (a->objectName() == u"receipt_order_action_cancel")
            QCOMPARE(a->isEnabled(), canCancel);
    menu->close();

    // "Voir" opens the editor's page for the order.
    QTest::mouseClick(actions->viewButton(), Qt::LeftButton);
    // "Voir" opens the order as it is: the page gets its id, without the flag that starts a
    // correction of a validated order.
    auto* detail = qobject_cast<ReceiptOrderDetailPage*>(open.window.navigator.currentPage());
    QVERIFY(detail);
    QCOMPARE(detail->params().id, open.order(number)->id);
    QVERIFY(!detail->params().correctionFromValidated);
}

void TestReceiptOrderPage::aCancelledOrderIsNotCancelledAgain()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    // Made by hand, as the fresh list hides cancelled orders. The lower-case status checks that
    // the page compares it without regard to case.
    Achat cancelled;
    cancelled.id = 3;
    cancelled.status = QStringLiteral("canceled");
    open.page->cancelReceiptOrder(cancelled);
    QDialog* info = nullptr;
    QTRY_VERIFY((info = openDialog("receipt_order_info_dialog")));
    QCOMPARE(info->findChild<QLabel*>("receipt_order_dialog_text")->text(),
        QStringLiteral("Ce bon d’entrée est déjà annulé."));
    QTest::mouseClick(info->findChild<QPushButton*>("receipt_order_info_ok"), Qt::LeftButton);
    QTRY_VERIFY(!openDialog("receipt_order_info_dialog"));
    // The refusal comes from the order passed in, so the server is not asked at all.
    QVERIFY(m_f->server.requestsTo("/api/receipt-orders/3/cancel").isEmpty());
}

void TestReceiptOrderPage::cancellingSendsTheTrimmedReason_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QJsonObject>("body");
    // A reason made only of spaces is left out of the body; it is not sent as an empty text.
    // "force" goes along as false in both rows.
    QTest::newRow("blank: none") << "   " << QJsonObject({ { "force", false } });
    QTest::newRow("trimmed") << "  doublon \n"
                             << QJsonObject({ { "reason", "doublon" }, { "force", false } });
}

void TestReceiptOrderPage::cancellingSendsTheTrimmedReason()
{
    QFETCH(QString, typed);
    QFETCH(QJsonObject, body);
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    const QString number = QStringLiteral("BE-2025-0039"); // validated, nothing paid
    // Copied, because the cancellation reloads the list and the order then leaves it.
    Achat order = *open.order(number);
    const qsizetype before = open.searches().size();
    open.page->cancelReceiptOrder(order);
    ReceiptOrderCancelDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<ReceiptOrderCancelDialog>()));
    QCOMPARE(dialog->findChild<QLabel*>("receipt_order_cancel_question")->text(),
        QStringLiteral("Voulez-vous vraiment annuler le bon <b>BE-2025-0039</b> ?"));
    // The reason field has the focus as soon as the dialog opens, so the user can type at once.
    QCOMPARE(dialog->focusWidget(), dialog->reasonField());
    dialog->reasonField()->setPlainText(typed);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    const QString path = QStringLiteral("/api/receipt-orders/%1/cancel").arg(*order.id);
    QTRY_COMPARE(m_f->server.requestsTo(path, "POST").size(), 1);
    QCOMPARE(QJsonDocument::fromJson(m_f->server.requestsTo(path).first().body).object(), body);
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Bon d’entrée annulé avec succès."));
    // One reload follows the success. The order leaves the rows because the list still hides the
    // cancelled ones.
    QVERIFY(open.searchedAgain(before));
    QTRY_VERIFY(open.row(number) < 0); // now hidden with the cancelled ones
}

// A cancellation whose answer was lost, or that another window made first: the list shows the
// order cancelled (hidden with the cancelled ones), and it is cancelled once.
void TestReceiptOrderPage::aCancellationDoneIsShownDone_data()
{
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<QString>("said");
    QTest::newRow("answer lost: read back") << false << "Bon d’entrée annulé avec succès.";
    QTest::newRow("already cancelled: re-read") << true << "Échec de l’annulation : Ce BE est déjà annulé.";
}

void TestReceiptOrderPage::aCancellationDoneIsShownDone()
{
    QFETCH(bool, elsewhere);
    QFETCH(QString, said);
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    const QString number = QStringLiteral("BE-2025-0039"); // validated, nothing paid
    Achat order = *open.order(number);
    const QString path = QStringLiteral("/api/receipt-orders/%1/cancel").arg(*order.id);
    const QString tenant = standin::demo::companyCode.toString();
    auto& book = m_f->server.book<standin::ReceiptOrderBook>();
    // Cancelled straight in the server's book, the order still looks validated in the list already
    // loaded. The other case cuts the connection on the POST: the order is cancelled, but the page
    // gets no answer and has to read it back.
    if (elsewhere)
        QVERIFY(book.cancel(tenant, *order.id, QStringLiteral("Autre poste"), QStringLiteral("admin")).outcome
            == standin::ReceiptOrderBook::Outcome::done);
    else
        m_f->server.faults().add(
            *standin::Fault::parse(QStringLiteral("POST ") + path + QStringLiteral(" reset")));
    const qsizetype before = open.searches().size();
    open.page->cancelReceiptOrder(order);
    ReceiptOrderCancelDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<ReceiptOrderCancelDialog>()));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // A lost answer ends as a success once the order reads as cancelled. When another window was
    // first, the server's refusal is shown, but the list is reloaded all the same.
    QTRY_COMPARE(shownSnackbar(open.page), said);
    QVERIFY(open.searchedAgain(before));
    QTRY_VERIFY(open.row(number) < 0);
    // Neither case may send a second POST: the page finds out by reading, not by cancelling again.
    QCOMPARE(m_f->server.requestsTo(path, "POST").size(), 1);
    QCOMPARE(book.find(tenant, *order.id)->value("status").toString(), QStringLiteral("CANCELED"));
}

void TestReceiptOrderPage::aRefusedCancellationChangesNothing()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    const QString number = QStringLiteral("BE-2025-0040");
    Achat order = *open.order(number);
    const QString path = QStringLiteral("/api/receipt-orders/%1/cancel").arg(*order.id);
    // A ready-made 409 for this one path; its detail text is what must follow "Échec de
    // l’annulation : " in the message.
    m_f->server.answerWith("POST", path,
        standin::Answer::problem(
            409, "Conflict", QStringLiteral("Un retour fournisseur existe pour ce bon.")));
    const qsizetype before = open.searches().size();
    open.page->cancelReceiptOrder(order);
    ReceiptOrderCancelDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<ReceiptOrderCancelDialog>()));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(open.page),
        QStringLiteral("Échec de l’annulation : Un retour fournisseur existe pour ce bon."));
    QCoreApplication::processEvents();
    // Nothing changed on the server, so there is no reload and the order keeps its row.
    QCOMPARE(open.searches().size(), before);
    QVERIFY(open.row(number) >= 0);
}

void TestReceiptOrderPage::thePricesAreCorrectedOnTheFullOrder()
{
    m_f->signInAs(QStringLiteral("root"), { QStringLiteral("ROLE_ROOT") });
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    // The rights arrive after the sign-in, and only root may correct prices, so the test waits for
    // that right too.
    QTRY_VERIFY(open.page->rights().root);
    const Achat order = *open.order(QStringLiteral("BE-2025-0040"));
    const QString byId = QStringLiteral("/api/receipt-orders/%1").arg(*order.id);

    // A draft is refused before any request.
    Achat draft;
    // A draft made by hand: the page judges the status it is given, so not even the full order is
    // fetched.
    draft.id = 1;
    draft.status = QStringLiteral("DRAFT");
    open.page->correctReceiptOrderPrices(draft);
    QTRY_COMPARE(shownSnackbar(open.page),
        QStringLiteral("Seul un bon validé peut faire l'objet d'une correction de prix."));
    QVERIFY(m_f->server.requestsTo(QStringLiteral("/api/receipt-orders/1"), "GET").isEmpty());

    const qsizetype before = open.searches().size();
    open.page->correctReceiptOrderPrices(order);
    CorrectPricesDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<CorrectPricesDialog>()));
    QCOMPARE(m_f->server.requestsTo(byId, "GET").size(), 1); // the full order, with its lines
    const QList<qint64> ids = dialog->draft().lineIds();
    QVERIFY(!ids.isEmpty());
    QVERIFY(!dialog->confirmButton()->isEnabled()); // nothing changed yet
    QLineEdit* field = dialog->priceField(ids.first());
    // The first order line and the first line id belong together here, so this is the old price of
    // the field picked above.
    const double old = dialog->draft().order().orderDetails.first().unitCostHt;
    field->selectAll();
    // Typed with a decimal comma, as a French user would; the dialog must read it as a number.
    QTest::keyClicks(field, QString::number(old + 1, 'f', 3).replace('.', ','));
    QVERIFY(dialog->confirmButton()->isEnabled());
    field->clear();
    QVERIFY(!dialog->confirmButton()->isEnabled()); // an emptied field
    QTest::keyClicks(field, QString::number(old + 1, 'f', 3).replace('.', ','));
    const double quantity = dialog->draft().order().orderDetails.first().quantity;
    // The third total is the difference: a price raised by 1 changes it by the quantity alone, so
    // 4 pieces would give "4.000".
    QCOMPARE(dialog->totals().value(2), QString::number(quantity, 'f', 3));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    const QString post = byId + QStringLiteral("/correct-prices");
    QTRY_COMPARE(m_f->server.requestsTo(post, "POST").size(), 1);
    const QJsonArray sent = QJsonDocument::fromJson(m_f->server.requestsTo(post).first().body)
                                .object()
                                .value("lines")
                                .toArray();
    // Only the changed line goes out; the other prices stay as they are and are not sent.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().toObject().value("lineId").toInteger(), ids.first());
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Prix d'achat corrigés avec succès."));
    QTRY_VERIFY(!openDialogOf<CorrectPricesDialog>());
    QVERIFY(open.searchedAgain(before));
    // Lets a second reload show itself if there is one; the count must still be one more than
    // before.
    QCoreApplication::processEvents();
    QCOMPARE(open.searches().size(), before + 1); // one reload
}

void TestReceiptOrderPage::aRefusedCorrectionStaysInTheDialog()
{
    m_f->signInAs(QStringLiteral("root"), { QStringLiteral("ROLE_ROOT") });
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    const Achat order = *open.order(QStringLiteral("BE-2025-0040"));
    const QString post = QStringLiteral("/api/receipt-orders/%1/correct-prices").arg(*order.id);
    // A ready-made 400: the server refuses clearly, so unlike a lost answer there is no doubt
    // about the outcome.
    m_f->server.answerWith("POST", post,
        standin::Answer::problem(400, "Bad Request", QStringLiteral("Période comptable clôturée.")));
    const qsizetype before = open.searches().size();
    open.page->correctReceiptOrderPrices(order);
    CorrectPricesDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<CorrectPricesDialog>()));
    QLineEdit* field = dialog->priceField(dialog->draft().lineIds().first());
    field->setText(QStringLiteral("12,5"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(dialog->errorText(), QStringLiteral("Correction refusée : Période comptable clôturée."));
    // The dialog stays open with the typed price, so the user can change it or send it again
    // without starting over.
    QVERIFY(dialog->isVisible());
    QCOMPARE(field->text(), QStringLiteral("12,5"));
    QVERIFY(dialog->confirmButton()->isEnabled()); // may be sent again
    QCoreApplication::processEvents();
    // A refused correction changed nothing, so the list is not read again.
    QCOMPARE(open.searches().size(), before);
}

void TestReceiptOrderPage::aLostCancellationGoesAgainAsItWas_data()
{
    QTest::addColumn<bool>("lost"); // else a 503 before it
    QTest::newRow("lost and unread") << true;
    QTest::newRow("a 503 before it") << false;
}

// A cancellation whose outcome stayed unknown says so, not a failure; its dialog opened again
// shows the reason it went with, locked, and sends it again as it was: one cancellation.
void TestReceiptOrderPage::aLostCancellationGoesAgainAsItWas()
{
    QFETCH(bool, lost);
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    const Achat order = *open.order(QStringLiteral("BE-2025-0039")); // validated, nothing paid
    const QString path = QStringLiteral("/api/receipt-orders/%1/cancel").arg(*order.id);
    // Two faults are needed to leave the outcome unknown: the POST loses its answer, and the read
    // that would settle it fails with a 503. In the other case the 503 comes before the
    // cancellation is made, but the page cannot tell the two apart.
    if (lost) {
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 reset").arg(path)));
        m_f->server.faults().add(
            *standin::Fault::parse(QStringLiteral("GET /api/receipt-orders/%1 status=503").arg(*order.id)));
    } else {
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 status=503").arg(path)));
    }
    open.page->cancelReceiptOrder(order);
    ReceiptOrderCancelDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<ReceiptOrderCancelDialog>()));
    QVERIFY(!dialog->unconfirmedNotice()->isVisibleTo(dialog));
    dialog->reasonField()->setPlainText(QStringLiteral("doublon"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The message asks for another try and must not contain "Échec": calling it a failure would be
    // wrong when the order is in fact cancelled.
    QTRY_VERIFY(
        shownSnackbar(open.page).contains(QStringLiteral("L'annulation n'est pas confirmée : réessayez")));
    QVERIFY2(
        !shownSnackbar(open.page).contains(QStringLiteral("Échec")), qPrintable(shownSnackbar(open.page)));
    QTRY_VERIFY(!openDialogOf<ReceiptOrderCancelDialog>());

    // The same order as before, still validated in this copy, so the page opens the dialog again
    // instead of saying it is already cancelled.
    open.page->cancelReceiptOrder(order);
    QTRY_VERIFY((dialog = openDialogOf<ReceiptOrderCancelDialog>()));
    QCOMPARE(dialog->reasonField()->toPlainText(), QStringLiteral("doublon"));
    // The reason is locked because the request must go again unchanged; another text would make it
    // a different cancellation.
    QVERIFY(dialog->reasonField()->isReadOnly());
    QVERIFY(dialog->unconfirmedNotice()->isVisibleTo(dialog));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Bon d’entrée annulé avec succès."));
    // Read from the server's book, not from the list, to check what was stored, with the reason
    // typed the first time.
    const QJsonObject stored = *m_f->server.book<standin::ReceiptOrderBook>().find(
        standin::demo::companyCode.toString(), *order.id);
    QCOMPARE(stored.value("status").toString(), QStringLiteral("CANCELED"));
    QCOMPARE(stored.value("cancelReason").toString(), QStringLiteral("doublon"));
    const QList<standin::HttpRequest> posts = m_f->server.requestsTo(path, "POST");
    // Two requests with the same key and the same body: that is what lets a server see the second
    // as a repeat and cancel only once.
    QCOMPARE(posts.size(), 2);
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    QCOMPARE(posts.last().body, posts.first().body);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestReceiptOrderPage::aLostPriceCorrectionIsSettledFirst_data()
{
    QTest::addColumn<bool>("lost"); // else a 503 before it
    QTest::addColumn<QString>("then"); // "same", "typed" (another price, same dialog) or "reopened"
    QTest::addColumn<int>("answer"); // to "secondWrite": 1 yes, 0 no, -1 not asked
    // The cases cross two questions: did the correction reach the server before the answer was
    // lost, and does the user press again, type another price or reopen the dialog.
    QTest::newRow("lost and unread, the same prices again: replayed") << true << "same" << -1;
    QTest::newRow("lost and unread, another price: asked, yes") << true << "typed" << 1;
    QTest::newRow("lost and unread, another price: asked, no") << true << "typed" << 0;
    QTest::newRow("lost and unread, the dialog opened again: the server holds it")
        << true << "reopened" << -1;
    QTest::newRow("a 503 before it, the dialog opened again: the prices sent go")
        << false << "reopened" << -1;
}

// A price correction whose outcome stayed unknown: pressed again, it goes as it was sent under
// its key; other prices typed since are asked about once it is on the server; the dialog opened
// again shows the prices sent, unless the order read shows them held.
void TestReceiptOrderPage::aLostPriceCorrectionIsSettledFirst()
{
    QFETCH(bool, lost);
    QFETCH(QString, then);
    QFETCH(int, answer);
    m_f->signInAs(QStringLiteral("root"), { QStringLiteral("ROLE_ROOT") });
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    QTRY_VERIFY(open.page->rights().root);
    const Achat order = *open.order(QStringLiteral("BE-2025-0040"));
    const QString byId = QStringLiteral("/api/receipt-orders/%1").arg(*order.id);
    const QString post = byId + QStringLiteral("/correct-prices");
    open.page->correctReceiptOrderPrices(order);
    CorrectPricesDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<CorrectPricesDialog>()));
    const qint64 lineId = dialog->draft().lineIds().first();
    const double old = dialog->draft().order().orderDetails.first().unitCostHt;
    // As for the cancellation: a lost answer plus a failed read leaves the outcome open although
    // the price was changed, while the 503 leaves it open with nothing changed.
    if (lost) {
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 reset").arg(post)));
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET %1 status=503").arg(byId)));
    } else {
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 status=503").arg(post)));
    }
    // Selecting the whole text first makes the typed keys replace the old price instead of being
    // added to it.
    const auto type = [](QLineEdit* field, double price) {
        field->selectAll();
        QTest::keyClicks(field, QString::number(price, 'f', 3).replace('.', ','));
    };
    type(dialog->priceField(lineId), old + 1);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // An unknown outcome is told inside the dialog, which stays open, and the notice remains
    // beside it.
    QTRY_VERIFY(dialog->errorText().contains(QStringLiteral("n'est pas confirmée")));
    QVERIFY(dialog->unconfirmedNotice()->isVisibleTo(dialog));
    QTRY_VERIFY(dialog->confirmButton()->isEnabled());
    // The price the server must hold at the end: one more than the old one, unless the user agrees
    // to the second correction.
    double expected = old + 1;
    // Pressed again with the same prices: the first request is repeated under its key, and no
    // question is asked.
    if (then == u"same") {
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    } else if (then == u"typed") {
        // Another price does not replace the one under way: the first correction is settled before
        // the user is asked about the new one.
        type(dialog->priceField(lineId), old + 2);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QDialog* ask = nullptr;
        QTRY_VERIFY((ask = secondWriteDialog()));
        QCOMPARE(ask->findChild<QLabel*>("secondWrite_text")->text(),
            QStringLiteral(
                "La correction des prix envoyée est enregistrée. Corriger aussi avec les prix saisis ?"));
        // "No" leaves the first price on the server and still ends as a success; "yes" sends a
        // second correction, which brings the price to two more than the old one.
        QTest::mouseClick(ask->findChild<QPushButton*>(answer ? "secondWrite_confirm" : "secondWrite_cancel"),
            Qt::LeftButton);
        if (answer)
            expected = old + 2;
    } else {
        // Closing the dialog does not forget the request: what the reopened one shows depends on
        // the order read from the server.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!openDialogOf<CorrectPricesDialog>());
        open.page->correctReceiptOrderPrices(order);
        QTRY_VERIFY((dialog = openDialogOf<CorrectPricesDialog>()));
        if (lost) {
            // Made: the order read shows the price, and the page says so.
            QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Prix d'achat corrigés avec succès."));
            QVERIFY(!dialog->unconfirmedNotice()->isVisibleTo(dialog));
            // The order now carries the new price as its own, so the draft has no change left and
            // there is nothing to confirm.
            QCOMPARE(dialog->draft().order().orderDetails.first().unitCostHt, old + 1);
            QVERIFY(!dialog->confirmButton()->isEnabled());
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        } else {
            // The order read still has the old price, so the field is filled with the price that
            // was sent, and confirming sends it once more.
            QCOMPARE(dialog->priceField(lineId)->text(), PriceCorrectionDraft::editable(old + 1));
            QVERIFY(dialog->unconfirmedNotice()->isVisibleTo(dialog));
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        }
    }
    // In the case left out, the message came when the dialog was reopened and has been checked
    // there.
    if (!(then == u"reopened" && lost))
        QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Prix d'achat corrigés avec succès."));
    QTRY_VERIFY(!openDialogOf<CorrectPricesDialog>());
    const QJsonObject stored = *m_f->server.book<standin::ReceiptOrderBook>().find(
        standin::demo::companyCode.toString(), *order.id);
    QCOMPARE(
        stored.value("orderDetails").toArray().first().toObject().value("unitCostHt").toDouble(), expected);
    // Collects the body sent under each key: a key may come back only with the very same body,
    // otherwise two different corrections would pass for one.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& r : m_f->server.requestsTo(post, "POST")) {
        const QByteArray key = r.header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == r.body, key.constData());
        bodies.insert(key, r.body);
    }
    // Repeats share their key, so they count once. Only "yes" makes a second correction and so a
    // second key.
    QCOMPARE(bodies.size(), answer == 1 ? 2 : 1);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestReceiptOrderPage::payingChecksTheHistoricalPaymentForRoot_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("failEligibility");
    // How often the eligibility is asked: once for root, whatever the answer, and not at all for
    // another user.
    QTest::addColumn<int>("eligibilityReads");
    QTest::addColumn<bool>("blocked");
    // BE-2025-0008 carries a historical payment waiting for regularisation.
    QTest::newRow("root, eligible") << "root"
                                    << "BE-2025-0008" << false << 1 << true;
    // When the check itself fails, the payment opens as usual: only a clear "eligible" blocks it.
    QTest::newRow("root, the check fails") << "root"
                                           << "BE-2025-0008" << true << 1 << false;
    QTest::newRow("root, not eligible") << "root"
                                        << "BE-2025-0006" << false << 1 << false;
    QTest::newRow("administrator: no check") << "admin"
                                             << "BE-2025-0008" << false << 0 << false;
}

void TestReceiptOrderPage::payingChecksTheHistoricalPaymentForRoot()
{
    QFETCH(QString, user);
    QFETCH(QString, number);
    QFETCH(bool, failEligibility);
    QFETCH(int, eligibilityReads);
    QFETCH(bool, blocked);
    m_f->signInAs(user, { user == u"root" ? "ROLE_ROOT" : "ROLE_ADMIN" });
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    QTRY_COMPARE(open.page->rights().root, user == u"root");
    // Made by hand, so the test does not depend on the rows loaded. The id is read from the last
    // four digits: "BE-2025-0008" gives 8.
    Achat order;
    order.id = number.right(4).toLongLong();
    order.numberBE = number;
    order.status = QStringLiteral("VALIDATED");
    order.supplierId = 8;
    // Four decimals on purpose: the payment page gets the amount as it is, and its first line must
    // round it to 123.457.
    order.remainingAmount = 123.4567;
    const QString eligibility
        = QStringLiteral("/api/admin/finance/historical-regularization/receipt-order/%1/eligibility")
              .arg(*order.id);
    if (failEligibility)
        m_f->server.answerWith(
            "GET", eligibility, standin::Answer::problem(500, "Internal Server Error", "Panne"));
    open.page->openPaymentForReceiptOrder(order);
    if (blocked) {
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog("receipt_order_blocked_dialog")));
        // Under the dialog the list is still the current page: the payment has not been opened.
        QCOMPARE(open.window.navigator.currentPage(), open.page);
        QTest::mouseClick(
            dialog->findChild<QPushButton*>("receipt_order_blocked_regularize"), Qt::LeftButton);
        // Regularising leads to the order's own editor, not to the payment page.
        auto* editor = qobject_cast<ReceiptOrderDetailPage*>(open.window.navigator.currentPage());
        QVERIFY(editor);
        QCOMPARE(editor->params().id, order.id);
    } else {
        SupplierPaymentDetailPage* payment = nullptr;
        QTRY_VERIFY(
            (payment = qobject_cast<SupplierPaymentDetailPage*>(open.window.navigator.currentPage())));
        QCOMPARE(payment->title(), QStringLiteral("Ajouter un règlement au ") + number);
        QCOMPARE(payment->params().receiptOrderId, order.id);
        QCOMPARE(payment->params().prefillAmount, 123.4567);
        QVERIFY(payment->params().targetsReceiptOrder);
        QTRY_COMPARE(payment->state().lines().size(), 1);
        QCOMPARE(payment->state().lines().first().amount, 123.457);
        // The order has a supplier id but no supplier loaded, so the label falls back to the
        // number.
        QCOMPARE(payment->supplierLabel(), QStringLiteral("Fournisseur #8"));
        QVERIFY(!openDialog("receipt_order_blocked_dialog"));
    }
    // Counted at the end, once the page has decided, so a second check would show as well.
    QCOMPARE(m_f->server.requestsTo(eligibility, "GET").size(), eligibilityReads);
}

void TestReceiptOrderPage::aSavedPaymentReloadsTheList()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    // A copy, since it is used again for the second payment.
    Achat order = *open.order(QStringLiteral("BE-2025-0040"));
    qsizetype before = open.searches().size();
    open.page->openPaymentForReceiptOrder(order);
    SupplierPaymentDetailPage* payment = nullptr;
    QTRY_VERIFY((payment = qobject_cast<SupplierPaymentDetailPage*>(open.window.navigator.currentPage())));
    // The payment page reports by its result: false for closed without saving, true for saved.
    // Only the second may cost a reload.
    payment->finish(false);
    QTRY_COMPARE(open.window.navigator.currentPage(), open.page);
    QCoreApplication::processEvents();
    QCOMPARE(open.searches().size(), before); // closed without saving: no reload
    open.page->openPaymentForReceiptOrder(order);
    QTRY_VERIFY((payment = qobject_cast<SupplierPaymentDetailPage*>(open.window.navigator.currentPage())));
    payment->finish(true);
    // `before` is still the count from the start, as the first closing was shown to send nothing.
    QVERIFY(open.searchedAgain(before));
}

void TestReceiptOrderPage::theListShowsTheNetTheEditorLeft_data()
{
    QTest::addColumn<QString>("way"); // how the editor is left once it saved a new line
    QTest::newRow("back arrow") << "back";
    QTest::newRow("Escape") << "escape";
}

// The draft's editor saves a line on its own and is left: the list's row reads the net to pay the
// server now holds, not the one it read before.
void TestReceiptOrderPage::theListShowsTheNetTheEditorLeft()
{
    QFETCH(QString, way);
    OpenList open(*m_f);
    QTRY_VERIFY(open.settled());
    // Takes the first draft that has both an id and a number, so the test does not rest on a fixed
    // order of the demo data.
    const auto draft = std::find_if(open.page->list()->items().cbegin(), open.page->list()->items().cend(),
        [](const Achat& a) { return a.id && a.status == QStringLiteral("DRAFT") && a.numberBE; });
    QVERIFY(draft != open.page->list()->items().cend());
    // Copied out now: the list is reloaded later, and the item found must not be used after that.
    const qint64 kDraft = *draft->id;
    const QString number = *draft->numberBE;
    QVERIFY(open.row(number) >= 0);
    const QString before = open.probe().cells(open.row(number)).value(2);
    open.page->openDetail(kDraft);
    ReceiptOrderDetailPage* editor = nullptr;
    QTRY_VERIFY((editor = qobject_cast<ReceiptOrderDetailPage*>(open.window.navigator.currentPage()))
        && !editor->isLoading());
    // 4 × 25 is 100 before tax and 119 with 19 % added, enough to move the net to pay away from
    // the value the list read.
    QuickAddRequest line;
    line.article.id = 250;
    line.article.reference = QStringLiteral("REF250");
    line.article.name = QStringLiteral("Article 250");
    line.quantity = 4;
    line.unitPriceHt = 25;
    line.tvaPercent = 19;
    editor->addOrReplaceLine(line);
    editor->scheduleAutosave();
    const QString path = QStringLiteral("/api/receipt-orders/%1").arg(kDraft);
    // Counted before the clock moves, so the saving that the delay sets off is told apart from
    // earlier ones.
    const qsizetype puts = m_f->server.requestsTo(path, "PUT").size();
    // The fixture's clock is moved by hand: the 1.5 seconds pass at once and the autosave falls
    // due without a real wait.
    m_f->scheduler.advance(std::chrono::milliseconds(1500));
    // The page must be done saving as well as the server: leaving earlier would test an unfinished
    // save instead of the reload.
    QTRY_VERIFY(m_f->server.requestsTo(path, "PUT").size() == puts + 1
        && m_f->server.requestsTo(path, "PUT").last().status == 200 && !editor->isSaving());
    const QJsonObject held
        = *m_f->server.book<standin::ReceiptOrderBook>().find(standin::demo::companyCode.toString(), kDraft);
    // The expected text follows the list's own rule, the net above zero or else the total, but is
    // worked out from what the server holds.
    const double net = held.value("totalNetToPay").toDouble() > 0 ? held.value("totalNetToPay").toDouble()
                                                                  : held.value("totalAmount").toDouble();
    const QString now = QString::number(net, 'f', 3);
    // Were the amount unchanged, a list that was not reloaded would pass the last check too.
    QVERIFY(now != before);
    if (way == "back")
        QVERIFY(open.window.navigator.goBack());
    else
        QTest::keyClick(editor->scaffold()->scrollArea(), Qt::Key_Escape);
    QTRY_COMPARE(open.window.navigator.currentPage(), open.page);
    // Retried, because the page is back at once while its rows are still being read.
    QTRY_VERIFY(open.row(number) >= 0 && open.probe().cells(open.row(number)).value(2) == now);
}

void TestReceiptOrderPage::savesScreenshots()
{
    m_f->signInAs(QStringLiteral("root"), { QStringLiteral("ROLE_ROOT") });
    OpenList open(*m_f, 1366);
    open.window.navigator.resize(1366, 768);
    QTRY_VERIFY(open.settled());
    open.page->setFilters({ QStringLiteral("VALIDATED"), QDate(2025, 3, 1), QDate(2025, 9, 30), true });
    QTRY_VERIFY(!open.page->list()->isLoading());
    // Waits for at least one row under these filters, as the first order listed is used for the
    // dialogs below.
    QTRY_VERIFY(open.ready());
    QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
    QCoreApplication::processEvents();
    const QDir out(testOutputDir());
    QVERIFY(open.window.navigator.grab().save(out.filePath("receipt_orders_list_fr.png")));

    const Achat order = *open.order(open.numbers().first());
    open.page->correctReceiptOrderPrices(order);
    CorrectPricesDialog* prices = nullptr;
    QTRY_VERIFY((prices = openDialogOf<CorrectPricesDialog>()));
    // An emptied price puts the refused entry into the picture.
    prices->priceField(prices->draft().lineIds().first())->setText(QString());
    QCoreApplication::processEvents();
    QVERIFY(prices->grab().save(out.filePath("receipt_orders_prices_fr.png")));
    // One dialog is closed before the next opens, so each picture shows a single dialog.
    prices->cancelButton()->click();
    open.page->cancelReceiptOrder(order);
    ReceiptOrderCancelDialog* cancel = nullptr;
    QTRY_VERIFY((cancel = openDialogOf<ReceiptOrderCancelDialog>()));
    QCoreApplication::processEvents();
    QVERIFY(cancel->grab().save(out.filePath("receipt_orders_cancel_fr.png")));
    cancel->reject();

    // Switching the locale also turns the layout from right to left, in the page already open; the
    // wait makes sure it has turned before the picture is taken.
    applyUiLocale(QLocale(QLocale::Arabic));
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QCoreApplication::processEvents();
    QVERIFY(open.window.navigator.grab().save(out.filePath("receipt_orders_list_ar.png")));
    open.window.navigator.resize(900, 700);
    // The filter sheet belongs to the narrower layout, so the window is made smaller and the list
    // must have changed over first.
    QTRY_COMPARE(open.page->list()->layoutMode(), GenericListLayoutMode::medium);
    open.page->openFilters();
    ReceiptOrderFiltersSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = openDialogOf<ReceiptOrderFiltersSheet>()));
    // The start is four days after the end, so the picture includes the warning about the dates.
    sheet->setDates(QDate(2025, 3, 5), QDate(2025, 3, 1));
    QCoreApplication::processEvents();
    QVERIFY(sheet->grab().save(out.filePath("receipt_orders_sheet_ar.png")));
    QVERIFY(open.window.navigator.grab().save(out.filePath("receipt_orders_list_ar_medium.png")));
    sheet->reject();
    // The locale belongs to the whole application, so French is put back as initTestCase() left
    // it.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Unlike the tests of the logic alone, these build real widgets and need a full QApplication.
QTEST_MAIN(TestReceiptOrderPage)
#include "test_receipt_order_page.moc"
