// A project's site costs against the stand-in: the service-expense cards with their status menu,
// coverage, payment entry and history; the payment dialog and the draft it sends; the creation
// form; the site-stock rows; the site page with its project picker and its two lists; the stock
// allocation form, what it sends and what the stand-in stores, and an allocation's sheet.
#include "common/money/parse_amount.h"
#include "common/widgets/generic_list/generic_list_page_base.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/number_field.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/articles/public/article.h"
#include "features/purchase/supplier_payment/public/supplier_payment_providers.h"
#include "features/purchase/supplier_payment/public/supplier_payment_repository.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/data/real_estate_site_cost_models.h"
#include "features/real_estate/presentation/pages/real_estate_project_detail_page.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/site/real_estate_site_page.h"
#include "features/real_estate/presentation/site/service_expense_form_page.h"
#include "features/real_estate/presentation/site/service_expense_payment_dialog.h"
#include "features/real_estate/presentation/site/site_cost_sheet_tabs.h"
#include "features/real_estate/presentation/site/site_cost_widgets.h"
#include "features/real_estate/presentation/stock_allocation/allocation_line_card.h"
#include "features/real_estate/presentation/stock_allocation/real_estate_stock_allocation_detail_page.h"
#include "features/real_estate/presentation/stock_allocation/real_estate_stock_allocation_form_page.h"
#include "features/real_estate/public/real_estate_routes.h"
#include "standin/books/article_book.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/list_probe.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using Kind = standin::RealEstateBook::Kind;

namespace {

// The open list shows every choice whole (a box with no choice yet opened a list cut short, with
// scroll arrows).
bool everyChoiceInView(QComboBox* box)
{
    // The rows' rectangles are read from the open popup, so the wait on its visibility comes
    // first. A popup that never shows gives false instead of a reading taken from a hidden view.
    box->showPopup();
    QAbstractItemView* view = box->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        return false;
    // An empty box answers false, so a caller cannot pass on a list that has no choices. After
    // that, one row whose rectangle leaves the viewport turns the result false for good.
    bool whole = box->count() > 0;
    for (int i = 0; i < box->count(); ++i)
        whole = whole && view->viewport()->rect().contains(view->visualRect(box->model()->index(i, 0)));
    // The list is closed before the result goes back, since an open popup would take the mouse and
    // key events the test sends next.
    box->hidePopup();
    return whole;
}

// Some tests write this id as a plain 1, in "projectId=1" and in the status change's query, so the
// two must stay equal. The tests also count on five service expenses and two stock allocations
// here at the start.
constexpr qint64 kJasmins = standin::RealEstateBook::kJasmins;
// This project has to start without service expenses and without stock allocations:
// sitePageFollowsTheChosenProject adds one expense, then expects exactly one expense row and no
// allocation row.
constexpr qint64 kCarthage = standin::RealEstateBook::kCarthage;
const QString kApi = QStringLiteral("/api/real-estate");
// Compared whole with the snackbar's text, so a change of wording or punctuation in the app has to
// be made here too.
const QString kConflict = QStringLiteral(
    "Cette prestation a été modifiée par un autre utilisateur. Actualisez avant de réessayer.");
// One message stands for three different gaps: the payment rows use it for a bill without a due
// date, a cheque with a blank bank and a cheque without a number.
const QString kInstrument
    = QStringLiteral("Banque, numéro et échéance sont obligatoires pour un chèque ou une traite.");
// The demo's expenses of the Jasmins, by id.
constexpr qint64 kStudy = 1; // paid in full by two validated payments
constexpr qint64 kInspection = 3; // planned, supplier 3, nothing paid
constexpr qint64 kShared = 5; // planned, refused as stale at each status change

// Turns the narrow no-break space (U+202F) and the no-break space (U+00A0) into ordinary ones, so
// expected texts such as "1 250,500 TND" can be typed with the space bar. The text is taken by
// value, so the caller's string stays as it was.
QString plain(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// Searches the whole subtree and gives null when no descendant has both the type and the object
// name; several tests take that null as proof that a widget was not built. Names such as "title"
// repeat from row to row, so pass the row itself as the root.
template <class W> W* named(QWidget* root, const char* name)
{
    return root->findChild<W*>(QLatin1StringView(name));
}

// A missing label and an empty one read the same here. Where presence is the point, as for the
// card's notes, the tests ask named() for null instead.
QString textOf(QWidget* root, const char* name)
{
    auto* label = named<QLabel>(root, name);
    return label ? plain(label->text()) : QString();
}

// Has to stay void, because QVERIFY returns from the function it stands in. A failed check leaves
// only this helper: the test is marked as failed, yet the caller goes on with its next line.
void click(QAbstractButton* button)
{
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// A tile without a status menu and a menu without entries both give an empty list, which is what
// the cancelled rows of the card's table expect.
QStringList menuItems(QWidget* tile)
{
    QStringList out;
    if (auto* more = named<QToolButton>(tile, "statusMenu"))
        for (QAction* action : more->menu()->actions())
            out << action->text();
    return out;
}

// The tests trigger the returned action directly. That runs the same handler as a choice in the
// menu, without opening it: QToolButton's showMenu() does not return until the menu is closed.
// Null means that the tile does not offer this text.
QAction* menuItem(QWidget* tile, const QString& text)
{
    auto* more = named<QToolButton>(tile, "statusMenu");
    if (!more)
        return nullptr;
    for (QAction* action : more->menu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The question before a second write, while it is shown.
QWidget* secondWriteQuestion()
{
    // The question may be a window of its own and not a child of the page, so all of the
    // application's widgets are searched. The visibility check passes over a question already
    // answered but not yet deleted.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == u"secondWrite" && w->isVisible())
            return w;
    return nullptr;
}

// Takes the first label that holds a question mark, so a title or another label without one is
// passed over. The spaces are made plain, since the question quotes amounts.
QString questionText(QWidget* question)
{
    for (const QLabel* label : question->findChildren<QLabel*>())
        if (label->text().contains(u'?'))
            return plain(label->text());
    return QString();
}

// The search starts from the window, not from the widget given, so a page, a tab or a tile serves
// equally well. Null when the window holds no such button.
QPushButton* snackbarAction(QWidget* anyWidget)
{
    return anyWidget->window()->findChild<QPushButton*>(QStringLiteral("snackbarAction"));
}

// The three amounts need not agree, and the card's table relies on it. What is covered is amount
// less remaining: (1000, 400, 0) makes an expense covered for 1 000 of which only 400 is
// validated. Tests that send a payment replace the id with kShared, an expense the server holds.
RealEstateProjectServiceExpense expenseOf(double amount, double validated, double remaining,
    const char* coverage, const char* status, bool supplier)
{
    RealEstateProjectServiceExpense e;
    e.id = 900;
    e.projectId = kJasmins;
    e.description = QStringLiteral("Peinture façade");
    e.amount = amount;
    e.validatedPaidAmount = validated;
    e.paidAmount = amount - remaining;
    e.remainingAmount = remaining;
    e.paymentStatus = QString::fromLatin1(coverage);
    e.status = QString::fromLatin1(status);
    e.expenseDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    // Without a supplier both optionals stay unset, which is the case the supplier note is for.
    // The 5 comes back as "supplierId" in the payment body that paymentDialogChecksThenSendsADraft
    // checks.
    if (supplier) {
        e.supplierId = 5;
        e.supplierName = QStringLiteral("Médina Textiles");
    }
    return e;
}

} // namespace

// Qt Test runs the private slots, calling init() and cleanup() around every data row, so each row
// starts on a fresh server and container. A slot ending in _data fills the table of the slot with
// the same name. The helpers sit under plain private so that they are not taken for tests.
class TestRealEstateSiteCosts : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The texts compared below are French, with grouped
    // thousands and a decimal comma, so theme and locale are fixed here and not left to the
    // machine that runs the tests.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init();
    void cleanup();

    void tileShowsStatusCoverageAndPaymentEntry_data();
    void tileShowsStatusCoverageAndPaymentEntry();
    void theStatusMenuIsTheRowsMenuButton_data();
    void theStatusMenuIsTheRowsMenuButton();
    void historyLineReadsTheEntry_data();
    void historyLineReadsTheEntry();
    void historyIsAskedAtEachOpening();
    void statusChangeGoesUnderTheProjectThenReloads();
    void aStaleStatusChangeOffersARefresh();
    void aLostStatusChangeIsSettledBeforeTheNext();
    void paymentDialogChecksThenSendsADraft_data();
    void paymentDialogChecksThenSendsADraft();
    void aRecordedPaymentReloadsTheListAndAnOpenHistory();
    void aRefusedPaymentKeepsTheDialogAsTyped();
    void aLostPaymentAnswerPaysOnce_data();
    void aLostPaymentAnswerPaysOnce();
    void aCorrectedPaymentAsksBeforeASecond_data();
    void aCorrectedPaymentAsksBeforeASecond();
    void aDialogOpenedAgainShowsTheUnconfirmedPayment();
    void standInPaymentsFollowTheExpense_data();
    void standInPaymentsFollowTheExpense();
    void formChecksThenCreates_data();
    void formChecksThenCreates();
    void aLostExpenseAnswerRecordsItOnce_data();
    void aLostExpenseAnswerRecordsItOnce();
    void aCorrectedExpenseAsksBeforeASecond_data();
    void aCorrectedExpenseAsksBeforeASecond();
    void closingTheFormReloadsTheSheetOverview();
    void stockRowReadsTheAllocation_data();
    void stockRowReadsTheAllocation();
    void sheetShowsTheSiteTabs();
    void sitePageWaitsForAProject();
    void sitePageFollowsTheChosenProject();
    void sitePageReloadsBothListsWhenAFormCloses();
    void sitePageShowsAFailedProjectList();
    void allocationFormChecksBeforeSending_data();
    void allocationFormChecksBeforeSending();
    void allocationFormSendsTheLinesAsRead_data();
    void allocationFormSendsTheLinesAsRead();
    void aLoneWarehouseIsChosen_data();
    void aLoneWarehouseIsChosen();
    void removingALineKeepsTheOthers();
    void stockWarningNeverBlocks();
    void aLostAnswerIsSettledByTheServersList_data();
    void aLostAnswerIsSettledByTheServersList();
    void aCorrectedSendingAsksBeforeASecond_data();
    void aCorrectedSendingAsksBeforeASecond();
    void aFormOpenedAgainShowsTheUnconfirmedSending();
    void materialSearchWaitsASecondAfterTheLastKey();
    void allocationSheetShowsTheCosts_data();
    void allocationSheetShowsTheCosts();

private:
    // The books keep their records by company, so each lookup passes this code. The pages write as
    // the demo admin, and a record they stored is found here only if both stand for the same
    // company.
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // Reads the server's own records inside the running process, past the client and its lists.
    // Tests use it to tell what was really stored from what a page shows.
    standin::RealEstateBook& book() const { return m_f->server.book<standin::RealEstateBook>(); }
    // Counts from the fixture's start or from the last clearLog(). Opening a page already sends
    // requests, so tests note a count just before an action and compare with that plus one.
    int requestsTo(const QString& path, QByteArrayView method = "GET") const
    {
        return int(m_f->server.requestsTo(path, method).size());
    }
    // Returns a list of its own, so one taken earlier does not grow with later requests. Waiting
    // tests therefore call posts() again inside the QTRY macro.
    QList<standin::HttpRequest> posts(const QString& path) const
    {
        return m_f->server.requestsTo(path, "POST");
    }
    // Takes ownership: the page is wrapped at once and handed to the window, so callers pass a
    // plain new widget and never delete it. A second call replaces the window, and the pages of
    // the first go with it.
    void show(QWidget* page)
    {
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), 1366);
        // Routes opened by a page now push onto this window, which is what lets the tests read the
        // navigator's depth. The pointer reaches into m_window, so cleanup() clears it before the
        // window is destroyed.
        m_f->navigation.setNavigator(&m_window->navigator);
    }
    // The notifier is the container's own, the one shared with the tabs and pages built on the
    // same container. Setting a project here therefore decides what they list.
    RealEstateServiceExpenseController* expenses() const
    {
        return m_f->container->notifier(realEstateServiceExpenseControllerProvider);
    }
    // Opens the tab on the Jasmins and returns once at least one tile is there. The optional
    // counter goes up by one each time the tab reports a change. It is written through a pointer,
    // so the caller's int must outlive the tab.
    ServiceExpensesSheetTab* openServicesTab(int* changed = nullptr)
    {
        expenses()->setProject(kJasmins);
        auto* tab = new ServiceExpensesSheetTab(*m_f->container, kJasmins, [changed] {
            if (changed)
                ++*changed;
        });
        show(tab);
        // QTRY_VERIFY holds a bare return, which a function returning a pointer cannot contain,
        // hence the lambda called on the spot. On a timeout only the lambda is left: the test is
        // marked as failed and the tab is still returned.
        [&] { QTRY_VERIFY(!tab->tiles().isEmpty()); }();
        return tab;
    }
    // Looks among the tiles of the moment and gives null when the expense is not listed. After a
    // reload the tests ask again by id and do not reuse an earlier pointer, as the tab may have
    // drawn new tiles.
    ServiceExpenseTile* tileOf(ServiceExpensesSheetTab* tab, qint64 id) const
    {
        for (ServiceExpenseTile* tile : tab->tiles())
            if (tile->expense().id == id)
                return tile;
        return nullptr;
    }
    // Needs a tile that has its pay button, so a supplier, a remainder to pay and an expense not
    // cancelled. The dialog is found as a child of the tile. A saved dialog closes and may be
    // deleted, so tests that look at it afterwards hold a QPointer.
    ServiceExpensePaymentDialog* openDialog(ServiceExpenseTile* tile)
    {
        click(named<QPushButton>(tile, "payButton"));
        ServiceExpensePaymentDialog* dialog = nullptr;
        [&] { QTRY_VERIFY((dialog = tile->findChild<ServiceExpensePaymentDialog*>())); }();
        return dialog;
    }

    // Points into the server's live catalogue, so writing through it changes what the server
    // answers from then on. The stock tests set quantities and units this way, before they build
    // an article or open the form.
    standin::StandinProduct* product(qint64 id) const
    {
        return m_f->server.book<standin::ArticleBook>().catalogue(tenant()).product(id);
    }
    // Sends the catalogue's product through the server's JSON and the app's own parser, so the
    // article is read as a search answer would be. It is a copy of that moment: change the product
    // first, then call this. The id must be in the catalogue, since the product is dereferenced.
    Article articleOf(qint64 id) const
    {
        standin::ArticleBook& articles = m_f->server.book<standin::ArticleBook>();
        return Article::fromJson(articles.productJson(articles.catalogue(tenant()), *product(id)));
    }
    // Only these warehouses in the search's answer.
    void warehousesAre(const QJsonArray& warehouses)
    {
        // A fixed answer with a single page whose total matches the array, so nobody paging
        // through it has a second page to ask for. It has to be set before the form opens, because
        // the form asks for its warehouses while opening.
        m_f->server.answerWith("POST", QStringLiteral("/api/warehouses/search"),
            standin::Answer::json(200,
                QJsonObject { { "content", warehouses }, { "totalPages", 1 },
                    { "totalElements", warehouses.size() }, { "number", 0 }, { "size", 100 } }));
    }
    // Puts a plain label under the form, so the form stands at depth 2 and an accepted sending can
    // be seen as a return to depth 1. The navigator owns the form: the returned pointer is good
    // only while the page is on the stack.
    RealEstateStockAllocationFormPage* openAllocationForm()
    {
        m_f->container->notifier(realEstateStockAllocationControllerProvider)->setProject(kJasmins);
        show(new QLabel(QStringLiteral("site")));
        auto* form = new RealEstateStockAllocationFormPage(*m_f->container, kJasmins);
        m_window->navigator.push(std::unique_ptr<QWidget>(form));
        // A warehouse can be chosen only once the box is filled, so the helper returns after the
        // loading mark is hidden. The lambda is there for the macro's bare return, as in
        // openServicesTab().
        [&] { QTRY_VERIFY(!form->warehouseLoading()->isVisible()); }();
        return form;
    }
    // findData gives -1 for an id the box does not hold, and setting index -1 clears the choice
    // without any failure here. Use an id the server lists, such as 1 or 3.
    void chooseWarehouse(RealEstateStockAllocationFormPage* form, qint64 id)
    {
        form->warehouseBox()->setCurrentIndex(form->warehouseBox()->findData(QVariant::fromValue(id)));
    }
    // Goes through key events, unlike setText(), so the field's filter and its handlers for typing
    // take part as they would for a user.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        // The old text has to go first: a new line's quantity starts at "1", and typing "2,5"
        // behind it would give "12,5".
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        for (const QChar ch : text) {
            // QTest types Latin-1 only; other characters come as the keyboard's text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
    }

    // Holds the server, the container, the navigation and the scheduler of one data row. It is
    // declared before m_window because members are destroyed in reverse order, and the pages must
    // go before the container they use.
    std::unique_ptr<AppFixture> m_f;
    // Owns the pages on show, through the navigator's window. Null until show() is called, and it
    // stays null in tests that need no window.
    std::unique_ptr<NavigatorWindow> m_window;
};

void TestRealEstateSiteCosts::init()
{
    // With manualClock off, timers run by themselves and no test has to advance the scheduler.
    // Only materialSearchWaitsASecondAfterTheLastKey replaces this fixture by one whose clock it
    // moves by hand.
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = false });
    // Stored before any page is built, so the first requests a page sends already go out as the
    // demo admin.
    m_f->storeDemoAdminToken();
}

void TestRealEstateSiteCosts::cleanup()
{
    // Waits until each logged request has its status, so that none is still running when the
    // server goes. A request cut by a reset or dropped never gets one, which is why those tests
    // call clearLog() at their end. The result is only kept here: a QVERIFY at this point would
    // return and skip the teardown.
    const bool settled = QTest::qWaitFor([&] {
        return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
    });
    // The order matters from here on: first the pointer into the window, then the window with its
    // pages, then the widgets marked for later deletion, and last the fixture they all depend on.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    // Widgets given to deleteLater() are destroyed now, while the container and the server still
    // exist. Left to the next event loop, they would go after m_f.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_f.reset();
    QVERIFY(settled);
}

// --- The card -----------------------------------------------------------------------------------

void TestRealEstateSiteCosts::tileShowsStatusCoverageAndPaymentEntry_data()
{
    QTest::addColumn<RealEstateProjectServiceExpense>("expense");
    QTest::addColumn<QString>("coverage");
    QTest::addColumn<QString>("coverageColor");
    QTest::addColumn<bool>("payButton");
    QTest::addColumn<bool>("supplierNote");
    QTest::addColumn<bool>("pendingNote");
    QTest::addColumn<QStringList>("menu");

    // The three colours follow the coverage and not the status of the work: green for paid and
    // validated, amber for fully or partly covered, slate for nothing covered.
    const QString green = QStringLiteral("#16a34a");
    const QString amber = QStringLiteral("#d97706");
    const QString slate = QStringLiteral("#475569");
    // What a planned expense offers. In the rows below a finished one keeps only the cancellation,
    // and a cancelled one offers nothing.
    const QStringList planned { QStringLiteral("Marquer réalisée"), QStringLiteral("Annuler la prestation") };
    // The validated sum is 0.0005 short of 1 000, and that still reads as paid, with neither a
    // pending note nor a pay button.
    QTest::newRow("validated within the tolerance is paid")
        << expenseOf(1000, 999.9995, 0, "PAYE", "REALISEE", true) << QStringLiteral("Payé") << green << false
        << false << false << QStringList { QStringLiteral("Annuler la prestation") };
    // Here 0.01 is missing. The server's status is PAYE in this row as in the one before, so the
    // different chip and the pending note come from the validated amount.
    QTest::newRow("a hundredth short is not")
        << expenseOf(1000, 999.99, 0, "PAYE", "REALISEE", true) << QStringLiteral("Couvert") << amber << false
        << false << true << QStringList { QStringLiteral("Annuler la prestation") };
    // Nothing is left to cover, but only 400 of the 1 000 is validated. The pending note speaks
    // for the other 600, and there is no pay button as the remainder is 0.
    QTest::newRow("covered, waiting for validation")
        << expenseOf(1000, 400, 0, "PAYE", "PLANIFIEE", true) << QStringLiteral("Couvert") << amber << false
        << false << true << planned;
    // 400 is covered and 600 is left, so the pay button shows. None of the 400 is validated, yet
    // no pending note is expected: the note belongs to a fully covered expense.
    QTest::newRow("partly covered") << expenseOf(1000, 0, 600, "PARTIELLEMENT_PAYE", "PLANIFIEE", true)
                                    << QStringLiteral("Partiellement couvert") << amber << true << false
                                    << false << planned;
    QTest::newRow("not covered is slate")
        << expenseOf(1000, 0, 1000, "NON_PAYE", "PLANIFIEE", true) << QStringLiteral("Non couvert") << slate
        << true << false << false << planned;
    // A payment needs a supplier, so the supplier note takes the place of the pay button although
    // 1 000 is left.
    QTest::newRow("planned without supplier")
        << expenseOf(1000, 0, 1000, "NON_PAYE", "PLANIFIEE", false) << QStringLiteral("Non couvert") << slate
        << false << true << false << planned;
    // Cancelling takes away the supplier note along with the pay button and the menu: an expense
    // that can no longer be paid asks for no supplier.
    QTest::newRow("cancelled without supplier")
        << expenseOf(1000, 0, 1000, "NON_PAYE", "ANNULEE", false) << QStringLiteral("Non couvert") << slate
        << false << false << false << QStringList {};
    // Supplier and remainder are both there, so the missing pay button comes from the cancelled
    // status alone.
    QTest::newRow("cancelled with supplier")
        << expenseOf(1000, 0, 1000, "NON_PAYE", "ANNULEE", true) << QStringLiteral("Non couvert") << slate
        << false << false << false << QStringList {};
    // A remainder of 0.001 is within the tolerance, so there is nothing to pay and no button. The
    // chip still says partly covered, following the server's status.
    QTest::newRow("a thousandth left") << expenseOf(1000, 0, 0.001, "PARTIELLEMENT_PAYE", "REALISEE", true)
                                       << QStringLiteral("Partiellement couvert") << amber << false << false
                                       << false << QStringList { QStringLiteral("Annuler la prestation") };
}

// Compares one drawn card with its table row. The pay button and the notes are judged by whether
// they exist at all, since the card builds only the ones it needs.
void TestRealEstateSiteCosts::tileShowsStatusCoverageAndPaymentEntry()
{
    QFETCH(RealEstateProjectServiceExpense, expense);
    QFETCH(QString, coverage);
    // The tile has no parent and is never shown, so isVisible() would be false for each of its
    // parts. That is why the checks below look for null.
    ServiceExpenseTile tile(*m_f->container, expense, {});
    auto* chip = named<QLabel>(&tile, "coverageChip");
    QVERIFY(chip);
    QCOMPARE(chip->text(), coverage);
    // The colour is read from a property of the chip, which spares the test from parsing a style
    // sheet or counting pixels. QTEST compares with the column of the given name in the current
    // row.
    QTEST(chip->property("chipColor").toString(), "coverageColor");
    QTEST(named<QPushButton>(&tile, "payButton") != nullptr, "payButton");
    QTEST(named<QLabel>(&tile, "supplierNote") != nullptr, "supplierNote");
    QTEST(named<QLabel>(&tile, "pendingNote") != nullptr, "pendingNote");
    QTEST(menuItems(&tile), "menu");
    if (named<QLabel>(&tile, "pendingNote"))
        QCOMPARE(textOf(&tile, "pendingNote"), QStringLiteral("Règlement(s) en attente de validation."));
    // Only the start and the end are fixed here. The start names the supplier and the kind of
    // service, or says that the supplier is missing.
    QVERIFY(textOf(&tile, "subtitle")
                .startsWith(expense.supplierId ? QStringLiteral("Médina Textiles  ·  Autre")
                                               : QStringLiteral("Prestataire non renseigné")));
    // Amounts carry three decimals after the comma, so "1 000,000 TND" is one thousand and not a
    // million.
    QVERIFY(textOf(&tile, "subtitle").endsWith(QStringLiteral("05/03/2025  ·  1 000,000 TND")));
}

void TestRealEstateSiteCosts::theStatusMenuIsTheRowsMenuButton_data()
{
    // The button is compared in both directions, as the margins and the place of an arrow can
    // change when the layout is mirrored.
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// The tile's "⋮" is drawn as every list row's: the dots' icon without a text or the style's arrow,
// pixel for pixel the kit's button at rest.
void TestRealEstateSiteCosts::theStatusMenuIsTheRowsMenuButton()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Declared first and on the stack, so it is destroyed at the end of the test and takes the
    // tile, the reference button and their layout with it.
    QWidget window;
    window.setLayoutDirection(direction);
    auto* column = new QVBoxLayout(&window);
    auto* tile = new ServiceExpenseTile(*m_f->container,
        expenseOf(1000, 0, 600, "PARTIELLEMENT_PAYE", "PLANIFIEE", true), {}, false, &window);
    column->addWidget(tile);
    QToolButton* kit = rowMenuButton(QStringLiteral("Actions"), QStringLiteral("kitMenu"), &window);
    // The reference needs a menu too: a tool button that has one may be drawn with an indicator,
    // and the images are comparable only when both buttons are in the same state.
    kit->setMenu(new QMenu(kit));
    column->addWidget(kit, 0, Qt::AlignLeft);
    window.resize(700, 400);
    window.show();
    // Sizes and images are settled only once the window has been laid out and exposed. Compared
    // earlier, the buttons could still have their sizes from before the layout.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* more = named<QToolButton>(tile, "statusMenu");
    QVERIFY(more && more->isVisible());
    // Either way no dots are drawn as text beside the icon: the button has no text, or it has one
    // and its style shows the icon alone.
    QVERIFY(more->text().isEmpty() || more->toolButtonStyle() == Qt::ToolButtonIconOnly);
    QVERIFY(!more->icon().isNull());
    QCOMPARE(roleOf(more), Role::menuButton);
    QCOMPARE(more->popupMode(), QToolButton::InstantPopup);
    // Compared before the images, so that a difference in size is reported as such and not as two
    // images that do not match.
    QCOMPARE(more->size(), kit->size());
    QCOMPARE(more->grab().toImage(), kit->grab().toImage());
}

// --- History ------------------------------------------------------------------------------------

void TestRealEstateSiteCosts::historyLineReadsTheEntry_data()
{
    QTest::addColumn<ServiceExpensePaymentHistoryEntry>("entry");
    QTest::addColumn<QString>("line");
    // The entry the other rows are cut down from. Its time of 10:00 does not appear in the
    // expected line, which shows the day alone.
    ServiceExpensePaymentHistoryEntry full;
    full.paymentDate = QDateTime(QDate(2025, 4, 4), QTime(10, 0));
    full.allocatedAmount = 1250.5;
    full.paymentType = QStringLiteral("CHECK");
    full.supplierPaymentStatus = QStringLiteral("DRAFT");
    full.supplierPaymentCode = QStringLiteral("RGF-2025-0001");
    QTest::newRow("whole")
        << full
        << QStringLiteral(
               "04/04/2025  ·  1 250,500 TND  ·  Chèque  ·  Enregistré (en attente) (RGF-2025-0001)");
    // A missing date leaves a dash in its place, so the line keeps its four parts. A missing code
    // takes its brackets away with it.
    ServiceExpensePaymentHistoryEntry bare = full;
    bare.paymentDate.reset();
    bare.supplierPaymentCode.reset();
    bare.supplierPaymentStatus = QStringLiteral("VALIDATED");
    QTest::newRow("no date, no code") << bare << QStringLiteral("—  ·  1 250,500 TND  ·  Chèque  ·  Validé");
    // The code is set but empty, which differs from not set in an optional. It has to read as no
    // code: a test for presence alone would leave "()" at the end of the line.
    ServiceExpensePaymentHistoryEntry blankCode = bare;
    blankCode.supplierPaymentCode = QString();
    QTest::newRow("a blank code") << blankCode << QStringLiteral("—  ·  1 250,500 TND  ·  Chèque  ·  Validé");
}

void TestRealEstateSiteCosts::historyLineReadsTheEntry()
{
    QFETCH(ServiceExpensePaymentHistoryEntry, entry);
    // The line carries a formatted amount, so its no-break spaces are made plain before it is
    // compared with the typed text.
    QTEST(plain(serviceExpensePaymentLine(entry)), "line");
}

void TestRealEstateSiteCosts::historyIsAskedAtEachOpening()
{
    ServiceExpensesSheetTab* tab = openServicesTab();
    ServiceExpenseTile* tile = tileOf(tab, kStudy);
    QVERIFY(tile);
    const QString path = kApi + QStringLiteral("/service-expenses/1/payments");
    // Nothing is asked while the history is closed, so a list of many cards does not cost one
    // request per card.
    QCOMPARE(requestsTo(path), 0);
    QPushButton* toggle = tile->history()->toggle();
    QCOMPARE(toggle->text(), QStringLiteral("Voir l'historique des règlements"));

    click(toggle);
    QCOMPARE(toggle->text(), QStringLiteral("Masquer l'historique des règlements"));
    // The two validated payments of this expense. The wait is on the lines, so by the next check
    // the single request has been answered.
    QTRY_COMPARE(tile->history()->lines().size(), 2);
    QCOMPARE(requestsTo(path), 1);
    // The expense's id is in the path and the project's in the query, and nothing else is sent
    // with them.
    QCOMPARE(m_f->server.requestsTo(path).first().rawQuery, QStringLiteral("projectId=1"));
    QVERIFY(plain(tile->history()->lines().first())
                .endsWith(QStringLiteral("Virement  ·  Validé (RF-2025-0041)")));

    click(toggle);
    QCOMPARE(toggle->text(), QStringLiteral("Voir l'historique des règlements"));
    // The count below must show that closing asked nothing. Without this wait it would also pass
    // while a request was still on its way.
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(requestsTo(path), 1);
    click(toggle);
    // The second opening asks again and does not reuse the two lines read before, so a payment
    // made in between would show.
    QTRY_COMPARE(requestsTo(path), 2);
    QTRY_COMPARE(tile->history()->lines().size(), 2);
}

// --- Status -------------------------------------------------------------------------------------

void TestRealEstateSiteCosts::statusChangeGoesUnderTheProjectThenReloads()
{
    int changed = 0;
    ServiceExpensesSheetTab* tab = openServicesTab(&changed);
    ServiceExpenseTile* tile = tileOf(tab, kInspection);
    QVERIFY(tile);
    // Taken after the tab has loaded, so that exactly one more list request can be expected from
    // the change.
    const int lists = requestsTo(kApi + QStringLiteral("/service-expenses"));
    QAction* done = menuItem(tile, QStringLiteral("Marquer réalisée"));
    QVERIFY(done);
    done->trigger();
    // The callback is what lets the sheet around the tab renew its own figures. It is awaited
    // first, and the checks below rest on the change being over.
    QTRY_COMPARE(changed, 1);
    const QList<standin::HttpRequest> sent = posts(kApi + QStringLiteral("/service-expenses/3/status"));
    QCOMPARE(sent.size(), 1);
    // The query is compared as an ordered list of decoded pairs, so the order, the names and the
    // absence of a third item all count.
    const QList<QPair<QString, QString>> query { { QStringLiteral("projectId"), QStringLiteral("1") },
        { QStringLiteral("target"), QStringLiteral("REALISEE") } };
    QCOMPARE(sent.first().queryItems, query);
    QCOMPARE(requestsTo(kApi + QStringLiteral("/service-expenses")), lists + 1);
    // The tile is looked up again at each try because the reload may have drawn a new one. The
    // null check comes first: textOf() needs a widget to search in.
    QTRY_VERIFY(tileOf(tab, kInspection) && textOf(tileOf(tab, kInspection), "statusChip") == u"Réalisée");
    QCOMPARE(menuItems(tileOf(tab, kInspection)), QStringList { QStringLiteral("Annuler la prestation") });
}

// "Marquer réalisée" whose answer is lost and whose read-back fails, then "Annuler la prestation"
// asked: the first change is settled under its key, then the cancellation goes under its own.
void TestRealEstateSiteCosts::aLostStatusChangeIsSettledBeforeTheNext()
{
    // The tab is opened before the faults are added. Otherwise its first loading of the list would
    // use up the one meant for the read-back.
    ServiceExpensesSheetTab* tab = openServicesTab();
    const QString status = kApi + QStringLiteral("/service-expenses/3/status");
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = status, .kind = standin::FaultKind::reset });
    // With the read-back failing as well, the client cannot learn that the change was carried out,
    // and has to keep it as unconfirmed.
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = kApi + QStringLiteral("/service-expenses"),
        .kind = standin::FaultKind::status });
    menuItem(tileOf(tab, kInspection), QStringLiteral("Marquer réalisée"))->trigger();
    QTRY_VERIFY(shownSnackbar(tab).contains(QStringLiteral("Le changement de statut n'est pas confirmé")));
    // The list requests have to be answered before the next step. Posts are excused, since the one
    // that was cut stays without a status.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    // The tile still offers what the expense held when it was drawn.
    QAction* cancel = menuItem(tileOf(tab, kInspection), QStringLiteral("Annuler la prestation"));
    QVERIFY(cancel);
    cancel->trigger();
    // The server's record is awaited, not the tile: it reaches ANNULEE only after the repeated
    // first change and then the cancellation have both been handled.
    QTRY_VERIFY(
        book().find(tenant(), Kind::serviceExpense, kInspection)->value("status").toString() == u"ANNULEE");
    const QList<standin::HttpRequest> sent = posts(status);
    // The three are the change whose answer was lost, the same change sent again, and the
    // cancellation. The checks below pair the first two by key and query, and hold the third apart
    // by its own key.
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent.at(1).header("Idempotency-Key"), sent.at(0).header("Idempotency-Key"));
    QCOMPARE(sent.at(1).rawQuery, sent.at(0).rawQuery);
    QVERIFY(sent.at(2).header("Idempotency-Key") != sent.at(0).header("Idempotency-Key"));
    // Empty when no key came back with a different body, which is the rule the whole retry scheme
    // rests on.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // The cut request would keep cleanup() waiting for a status that never comes, and fail the
    // test there.
    m_f->server.clearLog();
}

void TestRealEstateSiteCosts::aStaleStatusChangeOffersARefresh()
{
    // The counter must still be 0 after the refusal: a failed change reports nothing to the tab's
    // owner.
    int changed = 0;
    ServiceExpensesSheetTab* tab = openServicesTab(&changed);
    ServiceExpenseTile* tile = tileOf(tab, kShared);
    QVERIFY(tile);
    const QString list = kApi + QStringLiteral("/service-expenses");
    const int lists = requestsTo(list);
    menuItem(tile, QStringLiteral("Annuler la prestation"))->trigger();
    QTRY_COMPARE(shownSnackbar(tab), kConflict);
    // The snackbar has been seen, so the answer is in the log. A 409 is a definite refusal, unlike
    // a lost answer, and the user is offered a refresh, not a retry.
    QCOMPARE(posts(kApi + QStringLiteral("/service-expenses/5/status")).last().status, 409);
    QCOMPARE(changed, 0);
    QCOMPARE(requestsTo(list), lists); // nothing reloaded on a failure
    // The card keeps the status it had, as the cancellation never took place.
    QCOMPARE(textOf(tileOf(tab, kShared), "statusChip"), QStringLiteral("Planifiée"));
    QPushButton* refresh = snackbarAction(tab);
    QVERIFY(refresh);
    QCOMPARE(refresh->text(), QStringLiteral("Actualiser"));
    click(refresh);
    // The list is read again only now, at the user's request, and just once.
    QTRY_COMPARE(requestsTo(list), lists + 1);
}

// --- Payment ------------------------------------------------------------------------------------

void TestRealEstateSiteCosts::paymentDialogChecksThenSendsADraft_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QByteArray>("line"); // the payment line sent, when accepted

    // The due date shared by the rows that give one. It is a fixed day, since what is checked is
    // how it is written in the body.
    const QDate due(2025, 4, 4);
    // 100.0009 is 0.0009 more than the 100 left, which is tolerated. The amount goes out rounded
    // to three decimals, as 100.001, and not cut down to the remainder.
    QTest::newRow("within the tolerance")
        << "100.0009"
        << "BANK_TRANSFER"
        << ""
        << "" << QDate() << ""
        << QByteArray(R"({"lineKey":"l1","paymentType":"BANK_TRANSFER","amount":100.001})");
    // 0.002 too much is past the tolerance. Together with the row above, this holds the limit
    // between 0.0009 and 0.002.
    QTest::newRow("over the remainder") << "100.002"
                                        << "CASH"
                                        << ""
                                        << "" << QDate() << "Le montant dépasse le reste dû." << QByteArray();
    QTest::newRow("nothing") << "0"
                             << "CASH"
                             << ""
                             << "" << QDate() << "Montant invalide." << QByteArray();
    // The decimal comma is read as 40.5. Cash alone carries two more figures: the sum given, equal
    // to the amount, and the change given back, 0.
    QTest::newRow("cash gives and renders")
        << "40,5"
        << "CASH"
        << ""
        << "" << QDate() << ""
        << QByteArray(
               R"({"lineKey":"l1","paymentType":"CASH","amount":40.5,"givenAmount":40.5,"renderedAmount":0})");
    // Bank, number and date are filled in although their fields are hidden for a transfer. The
    // expected line has none of them, so leftovers from another mode are not sent.
    QTest::newRow("a transfer sends no instrument")
        << "60"
        << "BANK_TRANSFER"
        << "STB"
        << "123" << due << "" << QByteArray(R"({"lineKey":"l1","paymentType":"BANK_TRANSFER","amount":60})");
    QTest::newRow("a bill without due date") << "60"
                                             << "TRAITE"
                                             << "STB"
                                             << "T-9" << QDate() << kInstrument << QByteArray();
    // A bank made of two spaces counts as missing, so the field is trimmed before it is checked.
    QTest::newRow("a cheque without bank") << "60"
                                           << "CHECK"
                                           << "  "
                                           << "C-1" << due << kInstrument << QByteArray();
    QTest::newRow("a cheque without number") << "60"
                                             << "CHECK"
                                             << "STB"
                                             << "" << due << kInstrument << QByteArray();
    // The blanks around the bank and the number are dropped. The due date is sent as midnight of
    // that day, with milliseconds and no time zone.
    QTest::newRow("a cheque") << "60"
                              << "CHECK"
                              << " STB "
                              << " C-1 " << due << ""
                              << QByteArray(
                                     R"({"lineKey":"l1","paymentType":"CHECK","amount":60,"bank":"STB",)"
                                     R"("numberInstrument":"C-1","dueDate":"2025-04-04T00:00:00.000"})");
}

// Sends one row through the whole dialog: what it shows at the start, what it refuses without a
// request, and what it sends. The tile stands alone, without the list, so the remainder is the one
// given here.
void TestRealEstateSiteCosts::paymentDialogChecksThenSendsADraft()
{
    QFETCH(QString, amount);
    QFETCH(QString, mode);
    QFETCH(QDate, due);
    QFETCH(QString, refusal);
    QFETCH(QByteArray, line);
    // The shared demo expense, said here to have 100 left.
    RealEstateProjectServiceExpense expense
        = expenseOf(3000, 0, 100, "PARTIELLEMENT_PAYE", "PLANIFIEE", true);
    // The payment reaches the server, which has to know the expense, so the made-up id gives way
    // to a real one.
    expense.id = kShared;
    auto* tile = new ServiceExpenseTile(*m_f->container, expense, {});
    show(tile);
    ServiceExpensePaymentDialog* dialog = openDialog(tile);
    // The field starts with the whole remainder, written with a point and three decimals, and the
    // mode starts as cash. The rows below then replace both.
    QCOMPARE(dialog->amountField()->text(), QStringLiteral("100.000"));
    QCOMPARE(dialog->modeBox()->currentData().toString(), QStringLiteral("CASH"));
    QVERIFY(!dialog->bankField()->isVisibleTo(dialog));

    dialog->amountField()->setText(amount);
    dialog->modeBox()->setCurrentIndex(dialog->modeBox()->findData(mode));
    // isVisibleTo asks about the field's own state inside the dialog. Bank and number belong to
    // the two paper instruments, the cheque and the bill.
    QCOMPARE(dialog->bankField()->isVisibleTo(dialog), mode == u"CHECK" || mode == u"TRAITE");
    QFETCH(QString, bank);
    QFETCH(QString, number);
    dialog->bankField()->setText(bank);
    dialog->numberField()->setText(number);
    // A row without a due date holds an invalid QDate. It is turned into "no date", which is the
    // state the refusal of a bill is about.
    dialog->setDueDate(due.isValid() ? std::optional<QDate>(due) : std::nullopt);
    const QPointer<QWidget> shown = dialog; // a saved dialog closes and goes
    click(dialog->saveButton());
    const QString payments = QStringLiteral("/api/supplier-payments");
    if (!refusal.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(dialog), refusal);
        // Only after all requests are done does a count of 0 prove that the refusal came from the
        // dialog itself.
        QVERIFY(requestsSettled(*m_f));
        QCOMPARE(posts(payments).size(), 0);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->amountField()->text(), amount);
        return;
    }
    // Two waits, because the request is logged before it is answered: the first makes sure there
    // is a post to look at, the second that it was accepted.
    QTRY_COMPARE(posts(payments).size(), 1);
    QTRY_COMPARE(posts(payments).first().status, 201);
    const QJsonObject body = posts(payments).first().jsonObject();
    QCOMPARE(body.value("supplierId").toInteger(), 5);
    QCOMPARE(body.value("paymentLines").toArray().size(), 1);
    // Both sides are written from parsed objects, so the order of keys in the expected text does
    // not matter. The whole line is compared: a key too many fails as surely as one missing.
    QCOMPARE(
        QJsonDocument(body.value("paymentLines").toArray().first().toObject()).toJson(QJsonDocument::Compact),
        QJsonDocument(QJsonDocument::fromJson(line).object()).toJson(QJsonDocument::Compact));
    // The allocation ties the money to the expense through the line's key "l1", and it carries the
    // full amount of the payment. It must not name a receipt order, since what is paid here is a
    // service.
    const QJsonObject allocation = body.value("allocations").toArray().first().toObject();
    QCOMPARE(allocation.value("serviceExpenseId").toInteger(), kShared);
    QCOMPARE(allocation.value("paymentLineKey").toString(), QStringLiteral("l1"));
    QCOMPARE(allocation.value("allocatedAmount").toDouble(), body.value("amount").toDouble());
    QVERIFY(!allocation.contains("receiptOrderId"));
    // The pointer is null if the dialog was already deleted, and dereferencing it then would
    // crash, so null is tested first.
    QTRY_VERIFY(!shown || !shown->isVisible());
}

void TestRealEstateSiteCosts::aRecordedPaymentReloadsTheListAndAnOpenHistory()
{
    ServiceExpensesSheetTab* tab = openServicesTab();
    const QString history = kApi + QStringLiteral("/service-expenses/3/payments");
    // The history is opened before the payment, as only an open one has to be read again
    // afterwards. Its single line says that nothing is recorded.
    click(tileOf(tab, kInspection)->history()->toggle());
    QTRY_COMPARE(tileOf(tab, kInspection)->history()->lines(),
        QStringList { QStringLiteral("Aucun règlement enregistré.") });
    // Noted with the tab and the history both loaded, so the payment can be held to one more
    // request for each.
    const int lists = requestsTo(kApi + QStringLiteral("/service-expenses"));
    QCOMPARE(requestsTo(history), 1);

    ServiceExpensePaymentDialog* dialog = openDialog(tileOf(tab, kInspection));
    dialog->amountField()->setText(QStringLiteral("3000"));
    dialog->modeBox()->setCurrentIndex(dialog->modeBox()->findData(QStringLiteral("CHECK")));
    dialog->bankField()->setText(QStringLiteral("BIAT"));
    dialog->numberField()->setText(QStringLiteral("0042"));
    // Counted from today, so the due date stays in the future whenever the test is run.
    dialog->setDueDate(QDate::currentDate().addDays(30));
    click(dialog->saveButton());
    QTRY_COMPARE(requestsTo(kApi + QStringLiteral("/service-expenses")), lists + 1);
    // The second reading comes without a click: the history stayed open through the reload of the
    // list and renewed itself.
    QTRY_COMPARE(requestsTo(history), 2);
    QTRY_COMPARE(tileOf(tab, kInspection)->history()->lines().size(), 1);
    ServiceExpenseTile* tile = tileOf(tab, kInspection);
    QVERIFY(plain(tile->history()->lines().first())
                .contains(QStringLiteral("3 000,000 TND  ·  Chèque  ·  Enregistré (en attente) (RGF-")));
    // The stand-in counts the draft as covering, not as validated.
    QCOMPARE(textOf(tile, "coverageChip"), QStringLiteral("Partiellement couvert"));
    // A draft counts as paid but not as validated. With 3 000 covered and 5 500 left, the expense
    // comes to 8 500, and the chip reads partly covered.
    QCOMPARE(tile->expense().paidAmount, 3000.0);
    QCOMPARE(tile->expense().validatedPaidAmount, 0.0);
    QCOMPARE(tile->expense().remainingAmount, 5500.0);
}

void TestRealEstateSiteCosts::aRefusedPaymentKeepsTheDialogAsTyped()
{
    // The server holds less left than the card: it refuses, the dialog stays as typed.
    RealEstateProjectServiceExpense expense = expenseOf(3000, 0, 5000, "NON_PAYE", "PLANIFIEE", true);
    // The id is real but the 5 000 said to be left is not what the server holds, so the card and
    // the server disagree from the start.
    expense.id = kShared;
    auto* tile = new ServiceExpenseTile(*m_f->container, expense, {});
    show(tile);
    ServiceExpensePaymentDialog* dialog = openDialog(tile);
    // 4 000 is below the 5 000 of the card, so the dialog's own check lets it through and the
    // refusal has to come from the server.
    dialog->amountField()->setText(QStringLiteral("4000"));
    click(dialog->saveButton());
    QTRY_COMPARE(posts(QStringLiteral("/api/supplier-payments")).size(), 1);
    // The server's own message is shown, with the expense's id, and not a general text about a
    // failed payment.
    QTRY_COMPARE(shownSnackbar(dialog),
        QStringLiteral("L'affectation à la prestation 5 dépasse son reste à couvrir."));
    QVERIFY(dialog->isVisible());
    // The refusal is final for this request, so the button is ready again with its usual label,
    // and the user corrects the amount without typing the rest anew.
    QVERIFY(dialog->saveButton()->isEnabled());
    QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Enregistrer"));
    QCOMPARE(dialog->amountField()->text(), QStringLiteral("4000"));
}

void TestRealEstateSiteCosts::aLostPaymentAnswerPaysOnce_data()
{
    QTest::addColumn<int>("fault"); // on the payment's creation
    QTest::addColumn<bool>("listed"); // the expenses' list answers the read-back
    QTest::newRow("carried out, answer lost: the list says it is paid")
        << int(standin::FaultKind::reset) << true;
    QTest::newRow("carried out, answer lost, list unread: the retry gets it back")
        << int(standin::FaultKind::reset) << false;
    QTest::newRow("refused with 503 before the write: the retry pays")
        << int(standin::FaultKind::status) << true;
}

// A 3 000 cash payment whose answer is lost is recorded once, however it is settled.
void TestRealEstateSiteCosts::aLostPaymentAnswerPaysOnce()
{
    QFETCH(int, fault);
    QFETCH(bool, listed);
    ServiceExpensesSheetTab* tab = openServicesTab();
    // Counts the payments the server holds for this expense. This is the measure of "once":
    // requests may be repeated, records may not.
    const auto stored = [this] {
        return book().where(tenant(), Kind::expensePayment, "serviceExpenseId", kInspection).size();
    };
    const qsizetype before = stored();
    const QString payments = QStringLiteral("/api/supplier-payments");
    // The status given here matters only to the rows of kind status; a reset sends no answer at
    // all. It is added after the tab has loaded and before the dialog is opened.
    m_f->server.faults().add(standin::Fault {
        .method = "POST", .path = payments, .kind = standin::FaultKind(fault), .status = 503 });
    if (!listed)
        m_f->server.faults().add(standin::Fault { .method = "GET",
            .path = kApi + QStringLiteral("/service-expenses"),
            .kind = standin::FaultKind::status,
            .status = 503 });
    ServiceExpensePaymentDialog* dialog = openDialog(tileOf(tab, kInspection));
    dialog->amountField()->setText(QStringLiteral("3000"));
    const QPointer<QWidget> shown = dialog;
    click(dialog->saveButton());
    // Two situations need a second press: nothing was written, or the list could not be read to
    // find out. In the remaining row the list shows the payment, and the dialog closes by itself
    // after one press.
    if (fault == int(standin::FaultKind::status) || !listed) {
        QTRY_VERIFY(shownSnackbar(dialog).contains(QStringLiteral("Le paiement n'est pas confirmé")));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->amountField()->text(), QStringLiteral("3000"));
        // Pressed with nothing changed, so the request is the same and may go out under the key of
        // the first.
        click(dialog->saveButton());
    }
    QTRY_VERIFY(!shown || !shown->isVisible());
    const QList<standin::HttpRequest> sent = posts(payments);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // In the row settled by the list there is a single post, compared with itself. In the others
    // this shows that the retry carried the first key.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // One record more in all three rows, whether the first request wrote it or the second did.
    QCOMPARE(stored(), before + 1);
    QTRY_COMPARE(tileOf(tab, kInspection)->expense().paidAmount, 3000.0);
    // The cut request never gets a status.
    m_f->server.clearLog();
}

// 500 paid, its answer lost and the expense's list unread, then corrected to 600: the 500 first
// sent is settled under its key, and the dialog asks before a second payment. Yes pays 600 too
// under a new key; no keeps the 500 alone. Never a key reused with another body.
void TestRealEstateSiteCosts::aCorrectedPaymentAsksBeforeASecond_data()
{
    QTest::addColumn<int>("fault"); // on the first payment
    QTest::addColumn<bool>("answer"); // to the question
    QTest::addColumn<QList<double>>("made");

    QTest::newRow("answer lost, unread; yes: both")
        << int(standin::FaultKind::reset) << true << QList<double> { 500, 600 };
    QTest::newRow("answer lost, unread; no: the first alone")
        << int(standin::FaultKind::reset) << false << QList<double> { 500 };
    QTest::newRow("5xx before the write; no: the first made now, alone")
        << int(standin::FaultKind::status) << false << QList<double> { 500 };
}

void TestRealEstateSiteCosts::aCorrectedPaymentAsksBeforeASecond()
{
    QFETCH(int, fault);
    QFETCH(bool, answer);
    QFETCH(QList<double>, made);
    ServiceExpensesSheetTab* tab = openServicesTab();
    // Lists the amounts in the order the server stored them, so the check can tell "500 then 600"
    // from the reverse, and from a 500 stored twice.
    const auto amounts = [this] {
        QList<double> out;
        for (const QJsonObject& p :
            book().where(tenant(), Kind::expensePayment, "serviceExpenseId", kInspection))
            out << p.value("allocatedAmount").toDouble();
        return out;
    };
    const QList<double> before = amounts();
    const QString payments = QStringLiteral("/api/supplier-payments");
    // The two faults together leave the payment unconfirmed: the first hides the answer or
    // prevents the write, the second keeps the list from settling it.
    m_f->server.faults().add(standin::Fault {
        .method = "POST", .path = payments, .kind = standin::FaultKind(fault), .status = 503 });
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = kApi + QStringLiteral("/service-expenses"),
        .kind = standin::FaultKind::status,
        .status = 503 });
    ServiceExpensePaymentDialog* dialog = openDialog(tileOf(tab, kInspection));
    dialog->amountField()->setText(QStringLiteral("500"));
    const QPointer<QWidget> shown = dialog;
    click(dialog->saveButton());
    QTRY_VERIFY(shownSnackbar(dialog).contains(QStringLiteral("Le paiement n'est pas confirmé")));
    QVERIFY(dialog->isVisible());

    // Corrected, and saved again.
    dialog->amountField()->setText(QStringLiteral("600"));
    // The amount is no longer the one sent, so this press cannot simply be a retry: the same key
    // with 600 in the body would break the rule checked at the end.
    click(dialog->saveButton());
    QWidget* question = nullptr;
    // The assignment stands inside the macro so that each try searches again. The doubled brackets
    // mark it as meant.
    QTRY_VERIFY((question = secondWriteQuestion()));
    QCOMPARE(questionText(question),
        QStringLiteral("Le paiement de 500,000 TND est enregistré. Enregistrer aussi 600,000 TND ?"));
    // At the moment of the question the 500 is stored once and the 600 not at all. In the 5xx row
    // the 500 was written only by this second round.
    QCOMPARE(amounts(), before + QList<double> { 500 });
    // Both answers are pressed by object name, so the test does not depend on the labels or the
    // order of the buttons.
    QTest::mouseClick(question->findChild<QPushButton*>(answer ? QStringLiteral("secondWrite_confirm")
                                                               : QStringLiteral("secondWrite_cancel")),
        Qt::LeftButton);
    QTRY_VERIFY(!shown || !shown->isVisible());
    QTRY_COMPARE(amounts(), before + made);
    // The sum the card has to show in the end: 500 + 600 = 1 100 after a yes, 500 after a no.
    double paid = 0;
    for (const double amount : made)
        paid += amount;
    QTRY_COMPARE(tileOf(tab, kInspection)->expense().paidAmount, paid);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // Keeps the body last seen under each key. A key met again must come with the same bytes, so a
    // repeat passes and a corrected amount under an old key fails, with the key printed.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& post : posts(payments)) {
        const QByteArray key = post.header("Idempotency-Key");
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == post.body, key.constData());
        bodies.insert(key, post.body);
    }
    m_f->server.clearLog();
}

// The dialog closed over an unconfirmed payment, then opened again: it shows that payment, and its
// save settles it under its key, once.
void TestRealEstateSiteCosts::aDialogOpenedAgainShowsTheUnconfirmedPayment()
{
    ServiceExpensesSheetTab* tab = openServicesTab();
    const auto stored = [this] {
        return book().where(tenant(), Kind::expensePayment, "serviceExpenseId", kInspection).size();
    };
    const qsizetype before = stored();
    const QString payments = QStringLiteral("/api/supplier-payments");
    // Carried out but without an answer, and then a list that cannot be read: the payment exists
    // on the server and the client does not know it.
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = payments, .kind = standin::FaultKind::reset });
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = kApi + QStringLiteral("/service-expenses"),
        .kind = standin::FaultKind::status,
        .status = 503 });
    ServiceExpensePaymentDialog* dialog = openDialog(tileOf(tab, kInspection));
    dialog->amountField()->setText(QStringLiteral("500"));
    // Chosen because it is not the default. Seeing it again after reopening shows that the payment
    // was restored, as a new dialog starts with cash.
    dialog->modeBox()->setCurrentIndex(dialog->modeBox()->findData(QStringLiteral("BANK_TRANSFER")));
    click(dialog->saveButton());
    QTRY_VERIFY(shownSnackbar(dialog).contains(QStringLiteral("Le paiement n'est pas confirmé")));
    dialog->reject();
    // openDialog() takes the first dialog it finds under the tile, so the closed one has to be
    // gone before another is opened.
    QTRY_VERIFY(!tileOf(tab, kInspection)->findChild<ServiceExpensePaymentDialog*>());
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));

    dialog = openDialog(tileOf(tab, kInspection));
    // 500 is the amount of the unconfirmed payment. A new dialog would show the whole remainder
    // instead.
    QCOMPARE(dialog->amountField()->text(), QStringLiteral("500.000"));
    QCOMPARE(dialog->modeBox()->currentData().toString(), QStringLiteral("BANK_TRANSFER"));
    const QPointer<QWidget> shown = dialog;
    click(dialog->saveButton());
    QTRY_VERIFY(!shown || !shown->isVisible());
    // The first request had already written the payment. The save sends it again under the same
    // key, and the server adds nothing.
    QCOMPARE(stored(), before + 1);
    const QList<standin::HttpRequest> sent = posts(payments);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

// --- The stand-in's expenses follow their supplier payments ----------------------------------------

void TestRealEstateSiteCosts::standInPaymentsFollowTheExpense_data()
{
    QTest::addColumn<QString>("then"); // "", "validate" or "cancel"
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("validated");
    QTest::addColumn<QString>("coverage");
    QTest::addColumn<QString>("status"); // of the history entry

    // All three rows start from a payment of 1 000 on an expense of 3 000. As a draft it covers 1
    // 000 and validates nothing.
    QTest::newRow("a draft covers") << "" << 1000.0 << 0.0 << "PARTIELLEMENT_PAYE"
                                    << "DRAFT";
    QTest::newRow("validated") << "validate" << 1000.0 << 1000.0 << "PARTIELLEMENT_PAYE"
                               << "VALIDATED";
    // Cancelling gives the whole 1 000 back, so the expense reads as not paid at all. The entry
    // itself stays in the history, marked as cancelled.
    QTest::newRow("cancelled covers nothing") << "cancel" << 0.0 << 0.0 << "NON_PAYE"
                                              << "CANCELED";
}

// Checks the test server itself, without a page: the other tests trust its figures after a
// payment, so the sums it keeps for an expense are held to the same rules here.
void TestRealEstateSiteCosts::standInPaymentsFollowTheExpense()
{
    QFETCH(QString, then);
    const std::shared_ptr<SupplierPaymentRepository> payments
        = m_f->container->read(supplierPaymentRepositoryProvider);
    RealEstateProjectServiceExpense expense = expenseOf(3000, 0, 3000, "NON_PAYE", "PLANIFIEE", true);
    expense.id = kShared;
    // The body is built by the dialog's own function, so the server is tested with the request the
    // app really sends. Each write gets a fresh key, as they are separate operations.
    const SupplierPayment created = awaitTask(payments->createSupplierPayment(
        ServiceExpensePaymentDialog::requestFor(expense, 1000, QStringLiteral("CASH"), {}, {}, std::nullopt),
        IdempotencyKey::fresh()));
    QVERIFY(created.id);
    if (then == u"validate")
        awaitTask(payments->validateSupplierPayment(*created.id, IdempotencyKey::fresh()));
    else if (then == u"cancel")
        awaitTask(payments->cancelSupplierPayment(*created.id, IdempotencyKey::fresh()));

    // Read after the validation or cancellation has finished, and straight from the server's
    // records. The optional is dereferenced, so the expense has to exist.
    const QJsonObject stored = *book().find(tenant(), Kind::serviceExpense, kShared);
    QTEST(stored.value("paidAmount").toDouble(), "paid");
    QTEST(stored.value("validatedPaidAmount").toDouble(), "validated");
    QFETCH(double, paid);
    // 3 000 less what is covered: 2 000 after a draft or a validated payment, 3 000 after a
    // cancelled one.
    QCOMPARE(stored.value("remainingAmount").toDouble(), 3000 - paid);
    QTEST(stored.value("paymentStatus").toString(), "coverage");
    const QList<QJsonObject> history
        = book().where(tenant(), Kind::expensePayment, "serviceExpenseId", kShared);
    // One entry in each row, the cancelled one included: a cancellation changes the entry's status
    // and does not remove it.
    QCOMPARE(history.size(), 1);
    QTEST(history.first().value("supplierPaymentStatus").toString(), "status");
    QCOMPARE(history.first().value("supplierPaymentCode").toString(), *created.code);
    QCOMPARE(history.first().value("paymentType").toString(), QStringLiteral("CASH"));

    // More than the server holds left is refused before anything is stored.
    const double left = stored.value("remainingAmount").toDouble();
    // Asks for one more than is left, so 2 001 in the first two rows and 3 001 after the
    // cancellation. awaitTask passes the server's refusal on as an ApiError.
    QVERIFY_THROWS_EXCEPTION(ApiError,
        awaitTask(payments->createSupplierPayment(ServiceExpensePaymentDialog::requestFor(expense, left + 1,
                                                      QStringLiteral("CASH"), {}, {}, std::nullopt),
            IdempotencyKey::fresh())));
    QCOMPARE(book().where(tenant(), Kind::expensePayment, "serviceExpenseId", kShared).size(), 1);
}

// --- Form ---------------------------------------------------------------------------------------

void TestRealEstateSiteCosts::formChecksThenCreates_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("sent");

    // Three spaces are as good as nothing, so the description is trimmed before the check. The
    // amount is valid, which leaves the description as the only reason to refuse.
    QTest::newRow("blank description") << "   "
                                       << "100" << false << "Décrivez la prestation." << 0.0;
    QTest::newRow("zero") << "Peinture"
                          << "0" << false << "Montant invalide." << 0.0;
    QTest::newRow("letters") << "Peinture"
                             << "abc" << false << "Montant invalide." << 0.0;
    // The blank between the thousands and the decimal comma are both accepted, and "1 250,5" goes
    // out as 1250.5. The spaces around the description are dropped.
    QTest::newRow("comma and blanks, planned") << " Peinture façade "
                                               << "1 250,5" << false << "" << 1250.5;
    QTest::newRow("done") << "Peinture façade"
                          << "800" << true << "" << 800.0;
}

void TestRealEstateSiteCosts::formChecksThenCreates()
{
    QFETCH(QString, description);
    QFETCH(QString, amount);
    QFETCH(bool, done);
    QFETCH(QString, refusal);
    expenses()->setProject(kJasmins);
    // A page to come back to: the form is pushed on top of it, and closing after a save is seen as
    // a depth of 1.
    show(new QLabel(QStringLiteral("sheet")));
    auto* form = new RealEstateServiceExpenseFormPage(*m_f->container, kJasmins);
    m_window->navigator.push(std::unique_ptr<QWidget>(form));
    // The form opens with the type "AUTRE" and with today's date. Both are changed below, so the
    // body cannot match by keeping the defaults.
    QCOMPARE(form->typeBox()->currentData().toString(), QStringLiteral("AUTRE"));
    QCOMPARE(
        form->dateButton()->text(), QStringLiteral("Date : ") + QDate::currentDate().toString(Qt::ISODate));
    form->descriptionField()->setText(description);
    form->amountField()->setText(amount);
    form->doneSwitch()->setChecked(done);
    form->typeBox()->setCurrentIndex(form->typeBox()->findData(QStringLiteral("LOCATION_MATERIEL")));
    form->setExpenseDate(QDate(2025, 3, 5));
    click(form->saveButton());
    const QString path = kApi + QStringLiteral("/service-expenses");
    // A refused form stays on top with nothing sent, and the rest of the test, which is about the
    // body, does not apply.
    if (!refusal.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(form), refusal);
        QCOMPARE(posts(path).size(), 0);
        QCOMPARE(m_window->navigator.currentPage(), form);
        return;
    }
    QTRY_COMPARE(posts(path).size(), 1);
    // The form closes itself after the save, without a press on the back button.
    QTRY_COMPARE(m_window->navigator.depth(), 1);
    const QJsonObject body = posts(path).first().jsonObject();
    QCOMPARE(body.value("description").toString(), QStringLiteral("Peinture façade"));
    QTEST(body.value("amount").toDouble(), "sent");
    QCOMPARE(body.value("projectId").toInteger(), kJasmins);
    QCOMPARE(body.value("serviceType").toString(), QStringLiteral("LOCATION_MATERIEL"));
    // A service expense sends its date alone, as year, month and day, where a payment's due date
    // is sent with a time.
    QCOMPARE(body.value("expenseDate").toString(), QStringLiteral("2025-03-05"));
    // No supplier was chosen. The key has to be there with a null value: leaving it out would fail
    // the first half of the check.
    QVERIFY(body.contains("supplierId") && body.value("supplierId").isNull());
    // The status is sent only for work already done. A planned expense leaves the key out, so the
    // choice of the first status stays with the server.
    QCOMPARE(body.contains("status"), done);
    if (done)
        QCOMPARE(body.value("status").toString(), QStringLiteral("REALISEE"));
    // Read from the page underneath, since the form that saved the expense is no longer the
    // current one.
    QTRY_COMPARE(shownSnackbar(m_window->navigator.currentPage()), QStringLiteral("Prestation enregistrée."));
}

void TestRealEstateSiteCosts::aLostExpenseAnswerRecordsItOnce_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("carried out, answer lost: read back") << int(standin::FaultKind::reset);
    QTest::newRow("refused with 503 before the write: pressed again, sent once")
        << int(standin::FaultKind::status);
}

// A service expense whose answer is lost is recorded once: read back, or sent again under its key.
void TestRealEstateSiteCosts::aLostExpenseAnswerRecordsItOnce()
{
    QFETCH(int, fault);
    expenses()->setProject(kJasmins);
    show(new QLabel(QStringLiteral("sheet")));
    auto* form = new RealEstateServiceExpenseFormPage(*m_f->container, kJasmins);
    m_window->navigator.push(std::unique_ptr<QWidget>(form));
    const QString path = kApi + QStringLiteral("/service-expenses");
    // Added once the form is open and used up by the first save, so a second press goes through.
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = path, .kind = standin::FaultKind(fault), .status = 503 });
    // Counts by project and by description. The description is typed only in this test's form, so
    // what is counted is the expense under test.
    const auto stored = [this] {
        return std::ranges::count_if(book().where(tenant(), Kind::serviceExpense, "projectId", kJasmins),
            [](const QJsonObject& e) { return e.value("description").toString() == u"Location grue"; });
    };
    form->descriptionField()->setText(QStringLiteral("Location grue"));
    form->amountField()->setText(QStringLiteral("1800"));
    click(form->saveButton());
    QTRY_COMPARE(posts(path).size(), 1);
    // Only the 503 needs a second press. After the reset the client reads the list, finds the
    // expense there and closes the form by itself.
    if (fault == int(standin::FaultKind::status)) {
        QTRY_VERIFY(shownSnackbar(form).contains(QStringLiteral("n'est pas confirmé")));
        QCOMPARE(m_window->navigator.currentPage(), form);
        click(form->saveButton());
        QTRY_COMPARE(posts(path).size(), 2);
        // The same key on both posts lets the server recognise the second as a repeat, had the
        // first been carried out after all.
        QCOMPARE(posts(path).last().header("Idempotency-Key"), posts(path).first().header("Idempotency-Key"));
    }
    QTRY_COMPARE(m_window->navigator.depth(), 1);
    QTRY_COMPARE(shownSnackbar(m_window->navigator.currentPage()), QStringLiteral("Prestation enregistrée."));
    // The snackbar says the same in both rows, so the number of stored records is what proves
    // there was no double.
    QCOMPARE(stored(), 1);
    // A cut request never gets a status.
    m_f->server.clearLog();
}

// 555 recorded, its answer lost and the list unread, then corrected to 556: the 555 first sent is
// settled under its key and the page asks before a second expense; opened again over it, the page
// shows it as sent. One expense unless the user says yes; never a key reused with another body.
void TestRealEstateSiteCosts::aCorrectedExpenseAsksBeforeASecond_data()
{
    QTest::addColumn<QString>("then"); // "yes", "no" or "reopen"
    QTest::addColumn<QList<double>>("made");
    QTest::newRow("corrected; yes: both") << "yes" << QList<double> { 555, 556 };
    QTest::newRow("corrected; no: the first alone") << "no" << QList<double> { 555 };
    QTest::newRow("left, opened again, saved as sent") << "reopen" << QList<double> { 555 };
}

void TestRealEstateSiteCosts::aCorrectedExpenseAsksBeforeASecond()
{
    QFETCH(QString, then);
    QFETCH(QList<double>, made);
    expenses()->setProject(kJasmins);
    show(new QLabel(QStringLiteral("sheet")));
    auto* form = new RealEstateServiceExpenseFormPage(*m_f->container, kJasmins);
    m_window->navigator.push(std::unique_ptr<QWidget>(form));
    const QString path = kApi + QStringLiteral("/service-expenses");
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = path, .kind = standin::FaultKind::reset });
    // With times at 0 the list stays unreadable until the faults are cleared below, however often
    // the client tries to read it back.
    m_f->server.faults().add(
        standin::Fault { .method = "GET", .path = path, .kind = standin::FaultKind::status, .times = 0 });
    // The amounts recorded under this description, in the server's order. Both the 555 and the 556
    // keep the description, so both are seen.
    const auto amounts = [this] {
        QList<double> out;
        for (const QJsonObject& e : book().where(tenant(), Kind::serviceExpense, "projectId", kJasmins))
            if (e.value("description").toString() == u"Location grue")
                out << e.value("amount").toDouble();
        return out;
    };
    form->descriptionField()->setText(QStringLiteral("Location grue"));
    form->amountField()->setText(QStringLiteral("555"));
    click(form->saveButton());
    QTRY_VERIFY(shownSnackbar(form).contains(QStringLiteral("n'est pas confirmé")));
    // click() insists on an enabled button, and the form gives it back only when its attempt to
    // settle the expense is over.
    QTRY_VERIFY(form->saveButton()->isEnabled());
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    // From here on the list can be read and posts go through, so what follows depends on the form
    // alone.
    m_f->server.faults().clear();

    if (then == u"reopen") {
        m_window->navigator.pop();
        // Destroys the page just popped before the next is built, so what the new form shows
        // cannot come from the old widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form = new RealEstateServiceExpenseFormPage(*m_f->container, kJasmins);
        m_window->navigator.push(std::unique_ptr<QWidget>(form));
        QCOMPARE(form->descriptionField()->text(), QStringLiteral("Location grue"));
        // Compared as a number, because the form may write the restored amount with other decimals
        // than the "555" typed.
        QCOMPARE(parseAmount(form->amountField()->text()), 555.0);
        click(form->saveButton());
    } else {
        form->amountField()->setText(QStringLiteral("556"));
        click(form->saveButton());
        QWidget* question = nullptr;
        QTRY_VERIFY((question = secondWriteQuestion()));
        // The question names both amounts, the one already recorded and the one now asked for, so
        // the user sees that a yes leaves two expenses.
        QCOMPARE(questionText(question),
            QStringLiteral("La dépense de 555,000 TND est enregistrée. Enregistrer aussi 556,000 TND ?"));
        // The first expense is recorded once and the second not yet. Asking must come before the
        // write.
        QCOMPARE(amounts(), QList<double> { 555 });
        QTest::mouseClick(
            question->findChild<QPushButton*>(then == u"yes" ? QStringLiteral("secondWrite_confirm")
                                                             : QStringLiteral("secondWrite_cancel")),
            Qt::LeftButton);
    }
    // All three ways end with the form closed and the same message: even after a no, the first
    // expense was recorded.
    QTRY_COMPARE(m_window->navigator.depth(), 1);
    QTRY_COMPARE(shownSnackbar(m_window->navigator.currentPage()), QStringLiteral("Prestation enregistrée."));
    QCOMPARE(amounts(), made);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // The same check as for payments: one key, one body. The 556 needs a new key, while the 555
    // may be sent again under its own.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& post : posts(path)) {
        const QByteArray key = post.header("Idempotency-Key");
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == post.body, key.constData());
        bodies.insert(key, post.body);
    }
    m_f->server.clearLog();
}

// Follows the form from the tab's button: the supplier picker, the save, the reload. The tab's
// owner is told of a change when the form closes, with or without a save.
void TestRealEstateSiteCosts::closingTheFormReloadsTheSheetOverview()
{
    int changed = 0;
    ServiceExpensesSheetTab* tab = openServicesTab(&changed);
    // The plus is an icon beside the words, not a "+" typed before them that stays on the left in
    // Arabic.
    auto* add = named<QPushButton>(tab, "addServiceExpense");
    QCOMPARE(add->text(), QStringLiteral("Nouvelle prestation"));
    QVERIFY(!add->icon().isNull());
    click(add);
    QTRY_COMPARE(m_window->navigator.depth(), 2);
    auto* form = qobject_cast<RealEstateServiceExpenseFormPage*>(m_window->navigator.currentPage());
    QVERIFY(form);
    // The suppliers are asked at each opening of the picker: the first twenty, newest first.
    const QString search = QStringLiteral("/api/suppliers/search");
    form->supplierPicker()->openPopup();
    // One request for the first opening. The count is what shows, further down, that the second
    // opening asks again.
    QTRY_COMPARE(requestsTo(search, "POST"), 1);
    QTRY_VERIFY(!form->supplierPicker()->rowLabels().isEmpty());
    const standin::HttpRequest asked = m_f->server.requestsTo(search, "POST").first();
    QCOMPARE(asked.rawQuery, QStringLiteral("page=0&size=20"));
    // The body is compared as a parsed object, so the spacing of the text here does not matter,
    // but an extra filter or another sort order would fail.
    QCOMPARE(asked.jsonObject(),
        QJsonDocument::fromJson(
            R"({"term": "", "filters": [], "sort": [{"field": "id", "direction": "DESC"}]})")
            .object());
    QVERIFY(form->supplierPicker()->rowLabels().size() <= 20);
    // Noted before the choice and compared later with the supplier's name on the new tile, so the
    // row's label and the stored name have to agree.
    const QString supplier = form->supplierPicker()->rowLabels().first();
    // Chosen by position, from the order the server gave. The id is read back from the picker and
    // not assumed.
    form->supplierPicker()->chooseRow(0);
    const qint64 supplierId = *form->supplierPicker()->selected()->id;
    form->supplierPicker()->openPopup();
    QTRY_COMPARE(requestsTo(search, "POST"), 2);
    form->supplierPicker()->closePopup();

    form->descriptionField()->setText(QStringLiteral("Location nacelle"));
    form->amountField()->setText(QStringLiteral("900"));
    click(form->saveButton());
    QTRY_COMPARE(m_window->navigator.depth(), 1);
    QCOMPARE(posts(kApi + QStringLiteral("/service-expenses"))
                 .first()
                 .jsonObject()
                 .value("supplierId")
                 .toInteger(),
        supplierId);
    // One report for one closed form. The reload is done by then or still on its way, so the new
    // tile is awaited separately.
    QTRY_COMPARE(changed, 1);
    QTRY_VERIFY(std::ranges::any_of(tab->tiles(), [&supplier](ServiceExpenseTile* t) {
        return t->expense().description == u"Location nacelle" && t->expense().supplierName == supplier;
    }));

    // Closed without saving: the overview is read again all the same.
    click(named<QPushButton>(tab, "addServiceExpense"));
    QTRY_COMPARE(m_window->navigator.depth(), 2);
    m_window->navigator.pop();
    // The second report comes although nothing was saved: it follows the closing of the form, not
    // its result.
    QTRY_COMPARE(changed, 2);
}

// --- Site stock ---------------------------------------------------------------------------------

void TestRealEstateSiteCosts::stockRowReadsTheAllocation_data()
{
    QTest::addColumn<RealEstateStockAllocation>("allocation");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QStringList>("cells");

    // An allocation with all it can show. The bare one below lacks the date, the person and the
    // warehouse's name.
    RealEstateStockAllocation full;
    full.sourceWarehouseId = 3;
    full.sourceWarehouseName = QStringLiteral("Entrepôt Ben Arous");
    full.allocationDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    full.responsible = QStringLiteral("Nabil Ferchichi");
    // Two lines, only one of which has a cost. Both count as articles, and the one without a cost
    // adds nothing: 1 200 + nothing = 1 200,000 TND.
    RealEstateStockAllocationLine costed;
    costed.totalCostHt = 1200;
    RealEstateStockAllocationLine free;
    full.lines = { costed, free };
    QTest::newRow("whole")
        << full
        << QStringLiteral("05/03/2025  ·  2 article(s)  ·  Coût total : 1 200,000 TND  ·  Nabil Ferchichi")
        << QStringList { "05/03/2025", "Entrepôt Ben Arous", "Nabil Ferchichi", "2", "1 200,000 TND" };
    // Without a name the warehouse is shown by its id, "Dépôt #7". The subtitle leaves the missing
    // person out, while the table, which must fill its column, shows a dash.
    RealEstateStockAllocation bare;
    bare.sourceWarehouseId = 7;
    bare.lines = { free };
    QTest::newRow("no date, person nor name")
        << bare << QStringLiteral("Date non renseignée  ·  1 article(s)  ·  Coût total : 0,000 TND")
        << QStringList { "-", "Dépôt #7", "-", "1", "0,000 TND" };
}

void TestRealEstateSiteCosts::stockRowReadsTheAllocation()
{
    QFETCH(RealEstateStockAllocation, allocation);
    QFETCH(QStringList, cells);
    QTEST(plain(stockAllocationSubtitle(allocation)), "subtitle");

    // The site page's table shows the same allocation as a row.
    standin::RealEstateBook& b = book();
    // The demo's allocations are removed first, so the one created here is the only row and can be
    // read at index 0.
    b.removeWhere(tenant(), Kind::stockAllocation, [](const QJsonObject&) { return true; });
    // The record is rebuilt key by key, and what the allocation lacks is left out, not written as
    // null or 0. The page thus reads the same gaps as the subtitle above.
    QJsonArray lines;
    for (const RealEstateStockAllocationLine& line : allocation.lines) {
        QJsonObject json { { "productId", 101 }, { "quantity", 1 } };
        if (line.totalCostHt)
            json.insert("totalCostHt", *line.totalCostHt);
        lines.append(json);
    }
    QJsonObject record { { "projectId", kCarthage }, { "sourceWarehouseId", allocation.sourceWarehouseId },
        { "lines", lines } };
    if (allocation.sourceWarehouseName)
        record.insert("sourceWarehouseName", *allocation.sourceWarehouseName);
    if (allocation.allocationDate)
        record.insert("allocationDate", allocation.allocationDate->date().toString(Qt::ISODate));
    if (allocation.responsible)
        record.insert("responsible", *allocation.responsible);
    b.create(tenant(), Kind::stockAllocation, record);
    auto* page = new RealEstateSitePage(*m_f->container);
    show(page);
    // The projects arrive from the server, and the project can be selected only when the picker
    // holds it.
    QTRY_VERIFY(page->projectPicker()->findData(QVariant::fromValue(kCarthage)) >= 0);
    page->selectProject(kCarthage);
    // Loading is tested along with the count, so that the row is read from a finished list.
    QTRY_VERIFY(!page->allocations()->isLoading() && ListProbe { *page->allocations() }.rowCount() == 1);
    QStringList shown;
    for (const QString& cell : ListProbe { *page->allocations() }.cells(0))
        shown << plain(cell);
    // The cells repeat what the subtitle says, so the two ways of showing an allocation are held
    // to the same date, count and total.
    QCOMPARE(shown, cells);
}

void TestRealEstateSiteCosts::sheetShowsTheSiteTabs()
{
    const std::optional<QJsonObject> record = book().find(tenant(), Kind::project, kJasmins);
    // The sheet is opened directly on its stock tab, from the server's own record of the project.
    auto* sheet = new RealEstateProjectDetailPage(
        *m_f->container, RealEstateProjectModel::fromJson(*record), RealEstateProjectDetailPage::kStockTab);
    show(sheet);
    QCOMPARE(sheet->tabTitles().at(RealEstateProjectDetailPage::kStockTab), QStringLiteral("Stock chantier"));
    QCOMPARE(sheet->tabTitles().at(RealEstateProjectDetailPage::kServicesTab), QStringLiteral("Prestations"));
    auto* stock = sheet->findChild<StockAllocationsSheetTab*>();
    QVERIFY(stock);
    QTRY_COMPARE(stock->findChildren<QFrame*>(QStringLiteral("stockAllocationTile")).size(), 2);
    QStringList titles;
    for (QFrame* row : stock->findChildren<QFrame*>(QStringLiteral("stockAllocationTile")))
        titles << textOf(row, "title");
    // The order is part of the check, and the first title is the row that is clicked below.
    QCOMPARE(titles,
        (QStringList { QStringLiteral("Dépôt central Tunis"), QStringLiteral("Entrepôt Ben Arous") }));
    // A tap on a row opens the allocation's sheet by its route, with the allocation.
    QVariantMap arguments;
    bool opened = false;
    FeatureContext context(*m_f->container, m_f->navigation);
    // Takes the place of the real detail page: it notes what it is given and returns a label, so
    // the test is about the handover and not about the page. It writes to locals by reference,
    // which is fine as the click comes within this function.
    context.addRoute(
        QString::fromLatin1(kRealEstateStockAllocationDetailRoute), [&](const QVariantMap& given) {
            opened = true;
            arguments = given;
            return std::make_unique<QLabel>(QStringLiteral("detail"));
        });
    QFrame* first = stock->findChildren<QFrame*>(QStringLiteral("stockAllocationTile")).first();
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 10));
    QTRY_VERIFY(opened);
    const QJsonObject handed = arguments.value("allocation").toJsonObject();
    QCOMPARE(handed.value("sourceWarehouseId").toInteger(), 1);
    // The sheet is handed what it shows, not the request body.
    const RealEstateStockAllocation read = RealEstateStockAllocationModel::fromJson(handed);
    QCOMPARE(read.sourceWarehouseLabel(), QStringLiteral("Dépôt central Tunis"));
    QVERIFY(read.allocationDate);
    QCOMPARE(read.lines.first().productLabel(), QStringLiteral("Ciment CPJ 45"));
    // 400 × 14.5 = 5 800 and 250 × 38 = 9 500, so 15 300 in all.
    QCOMPARE(read.totalCost(), 400 * 14.5 + 250 * 38.0);
    // Takes the label away again, so the sheet is back on top before its services tab is examined.
    m_window->navigator.pop();
    auto* services = sheet->findChild<ServiceExpensesSheetTab*>();
    QVERIFY(services);
    QTRY_COMPARE(services->tiles().size(), 5);
}

// --- Site page ----------------------------------------------------------------------------------

void TestRealEstateSiteCosts::sitePageWaitsForAProject()
{
    auto* page = new RealEstateSitePage(*m_f->container);
    show(page);
    // The three projects are there and none is chosen, not even the first: the page waits for the
    // user.
    QTRY_COMPARE(page->projectPicker()->count(), 3);
    QVERIFY(page->projectPicker()->isVisible());
    QCOMPARE(page->projectPicker()->currentIndex(), -1);
    QVERIFY(everyChoiceInView(page->projectPicker()));
    QVERIFY(!page->tabBar()->isVisible());
    // The two lists do not exist before a project is chosen. That is stronger than being hidden:
    // no list could have asked for data.
    QVERIFY(!page->allocations() && !page->expenses());
    QVERIFY(named<QLabel>(page, "invitation")->isVisible());
    QCOMPARE(requestsTo(kApi + QStringLiteral("/stock-allocations")), 0);
}

void TestRealEstateSiteCosts::sitePageFollowsTheChosenProject()
{
    // Carthage gets one expense, so its list differs from the Jasmins'.
    book().create(tenant(), Kind::serviceExpense,
        QJsonObject { { "projectId", kCarthage }, { "description", "Étude de sol" }, { "amount", 4200 },
            { "expenseDate", "2025-03-05" }, { "status", "PLANIFIEE" },
            { "serviceType", "ETUDE_ARCHITECTURE" }, { "paymentStatus", "NON_PAYE" },
            { "remainingAmount", 4200 } });
    auto* page = new RealEstateSitePage(*m_f->container);
    show(page);
    QTRY_VERIFY(page->projectPicker()->findData(QVariant::fromValue(kJasmins)) >= 0);
    page->projectPicker()->setCurrentIndex(page->projectPicker()->findData(QVariant::fromValue(kJasmins)));
    // setCurrentIndex() from code does not emit activated(), which Qt keeps for a choice by the
    // user. It is sent by hand so that the page reacts as to a click.
    emit page->projectPicker()->activated(page->projectPicker()->currentIndex());
    QVERIFY(page->tabBar()->isVisible());
    QCOMPARE(page->tabBar()->tabText(0), QStringLiteral("Affectations stock"));
    QCOMPARE(page->tabBar()->tabText(1), QStringLiteral("Prestations de services"));
    QTRY_VERIFY(!page->expenses()->isLoading() && ListProbe { *page->expenses() }.rowCount() == 5);
    // Leaves the first tab, so the check below can tell a tab that was kept from one that was
    // reset.
    page->tabBar()->setCurrentIndex(1);

    page->selectProject(kCarthage);
    // Both controllers follow at once, without a wait. A form opened right after the change thus
    // works on the new project.
    QCOMPARE(expenses()->projectId(), kCarthage);
    QCOMPARE(m_f->container->notifier(realEstateStockAllocationControllerProvider)->projectId(), kCarthage);
    // The count falls from 5 to 1, so the rows of the former project have been replaced and not
    // added to.
    QTRY_VERIFY(!page->expenses()->isLoading() && ListProbe { *page->expenses() }.rowCount() == 1);
    QCOMPARE(page->expenses()->page(), 0);
    QCOMPARE(page->tabBar()->currentIndex(), 1);
    QStringList cells;
    for (const QString& cell : ListProbe { *page->expenses() }.cells(0))
        cells << plain(cell);
    // The expense table writes its date as year, month and day, unlike the allocation table, which
    // puts the day first.
    QCOMPARE(cells, (QStringList { "2025-03-05", "Étude de sol", "4 200,000 TND", "Planifiée" }));
    QTRY_VERIFY(!page->allocations()->isLoading());
    QCOMPARE(ListProbe { *page->allocations() }.rowCount(), 0);
}

void TestRealEstateSiteCosts::sitePageReloadsBothListsWhenAFormCloses()
{
    auto* page = new RealEstateSitePage(*m_f->container);
    show(page);
    QTRY_VERIFY(page->projectPicker()->findData(QVariant::fromValue(kJasmins)) >= 0);
    page->selectProject(kJasmins);
    QTRY_VERIFY(!page->expenses()->isLoading() && !page->allocations()->isLoading());
    const QString expenseList = kApi + QStringLiteral("/service-expenses");
    const QString stockList = kApi + QStringLiteral("/stock-allocations");
    // The counts below are a starting point, so the last list request has to be answered before
    // they are taken.
    QTRY_COMPARE(m_f->server.requestsTo(expenseList).last().status, 200);
    const int expensesRead = requestsTo(expenseList);
    const int stockRead = requestsTo(stockList);

    // The task lasts until the form closes. Waiting for it here would never reach the line that
    // closes the form, so it is started and left to run.
    fireAndForget(page->openAddServiceExpense());
    QTRY_COMPARE(m_window->navigator.depth(), 2);
    QVERIFY(qobject_cast<RealEstateServiceExpenseFormPage*>(m_window->navigator.currentPage()));
    m_window->navigator.pop();
    // Both lists are read again after one form, although it was an expense form and nothing was
    // saved.
    QTRY_COMPARE(requestsTo(expenseList), expensesRead + 1);
    QTRY_COMPARE(requestsTo(stockList), stockRead + 1);
    // The trigger shared by the two lists went up by one, so a single signal caused both readings.
    QCOMPARE(m_f->container->read(realEstateSiteReloadTriggerProvider), 1);
}

void TestRealEstateSiteCosts::sitePageShowsAFailedProjectList()
{
    // Set before the page is built, as the page asks for its projects by itself.
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = kApi + QStringLiteral("/projects"),
        .kind = standin::FaultKind::status,
        .status = 500 });
    auto* page = new RealEstateSitePage(*m_f->container);
    show(page);
    auto* error = named<QLabel>(page, "projectsError");
    QTRY_VERIFY(error->isVisible());
    // Only the start is fixed, since the rest is the text of the error itself. With the list
    // failed, neither the picker nor the tabs are shown.
    QVERIFY(error->text().startsWith(QStringLiteral("Erreur de chargement des projets : ")));
    QVERIFY(!page->projectPicker()->isVisible());
    QVERIFY(!page->tabBar()->isVisible());
}

// --- Stock allocation form ------------------------------------------------------------------------

void TestRealEstateSiteCosts::allocationFormChecksBeforeSending_data()
{
    QTest::addColumn<bool>("warehouse");
    QTest::addColumn<bool>("material");
    QTest::addColumn<QString>("quantity"); // set as the program would, past the field's filter
    QTest::addColumn<QString>("refusal");

    const QString noWarehouse = QStringLiteral("Sélectionnez le dépôt d'où sortent les matériaux.");
    const QString noMaterial = QStringLiteral("Ajoutez au moins un matériau à envoyer sur le chantier.");
    const QString noQuantity
        = QStringLiteral("Indiquez une quantité supérieure à zéro pour chaque matériau.");
    // The rows fix the order of the checks: first the warehouse, then the material, then the
    // quantity. Here all but the quantity is missing, and the warehouse is the one reported.
    QTest::newRow("nothing chosen: the warehouse first") << false << false << "1" << noWarehouse;
    QTest::newRow("no warehouse, whatever the lines") << false << true << "2" << noWarehouse;
    // The quantity of 2 is valid, and yet a line without a material is no line, so the form says
    // that there is nothing to send.
    QTest::newRow("lines without material") << true << false << "2" << noMaterial;
    // The rows from here on have a warehouse and a material, so the quantity is the only thing
    // left to refuse.
    QTest::newRow("letters are no quantity") << true << true << "abc" << noQuantity;
    QTest::newRow("a blank quantity") << true << true << "" << noQuantity;
    QTest::newRow("zero") << true << true << "0" << noQuantity;
    QTest::newRow("negative") << true << true << "-2" << noQuantity;
    QTest::newRow("a lone comma") << true << true << "," << noQuantity;
}

void TestRealEstateSiteCosts::allocationFormChecksBeforeSending()
{
    QFETCH(bool, warehouse);
    QFETCH(bool, material);
    QFETCH(QString, quantity);
    RealEstateStockAllocationFormPage* form = openAllocationForm();
    // More than one warehouse is needed for these rows: a lone one is chosen by the form itself,
    // and the refusal for a missing warehouse could not occur.
    QVERIFY(form->warehouseBox()->count() > 1);
    QVERIFY(!form->selectedWarehouse());
    if (warehouse)
        chooseWarehouse(form, 3);
    AllocationLineCard* card = form->cards().first();
    if (material)
        card->setMaterial(articleOf(7));
    // setText() passes the filter that stops such keys from being typed, so the check at sending
    // is tested by itself.
    card->quantityField()->setText(quantity);
    click(form->sendButton());
    QTEST(shownSnackbar(form), "refusal");
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(posts(kApi + QStringLiteral("/stock-allocations")).size(), 0);
    QCOMPARE(m_window->navigator.currentPage(), form);
    // After a refusal the form is still the current page, ready to be corrected and sent again.
    QVERIFY(form->sendButton()->isEnabled());
}

void TestRealEstateSiteCosts::allocationFormSendsTheLinesAsRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("sent");
    QTest::addColumn<QString>("summary");

    // 2.5 typed on the first line and the 1 that a new line starts with make 3,5. Only the first
    // line has a material, hence one material counted.
    QTest::newRow("a decimal comma") << "2,5" << 2.5 << "1 matériau(x) sélectionné(s) — quantité totale 3,5";
    // The blank is part of the number and does not end it: 1 000 + 1 = 1 001.
    QTest::newRow("a blank between thousands")
        << "1 000" << 1000.0 << "1 matériau(x) sélectionné(s) — quantité totale 1 001";
    // The two digits typed stand for 12, and with the second line's 1 the total is 13. The summary
    // writes it in the digits of the interface.
    QTest::newRow("Arabic-Indic digits")
        << "١٢" << 12.0 << "1 matériau(x) sélectionné(s) — quantité totale 13";
}

// Opened from the site page by its route: the second line has no material and counts only in the
// total; the body holds what the server needs, and the stand-in costs the line from the product.
void TestRealEstateSiteCosts::allocationFormSendsTheLinesAsRead()
{
    QFETCH(QString, typed);
    QFETCH(double, sent);
    FeatureContext context(*m_f->container, m_f->navigation);
    // Registers the feature's real routes, without which the page could not open its form, nor
    // later the sheet of a row.
    registerRealEstateFeature(context);
    auto* site = new RealEstateSitePage(*m_f->container);
    show(site);
    QTRY_VERIFY(site->projectPicker()->findData(QVariant::fromValue(kJasmins)) >= 0);
    site->selectProject(kJasmins);
    QTRY_VERIFY(site->allocations() && !site->allocations()->isLoading());
    QCOMPARE(ListProbe { *site->allocations() }.rowCount(), 2);
    const QString path = kApi + QStringLiteral("/stock-allocations");
    // Noted after the site page has its two rows, so that the readings after the sending can be
    // told from the first one.
    const int lists = requestsTo(path);

    fireAndForget(site->openAddStockAllocation());
    QTRY_COMPARE(m_window->navigator.depth(), 2);
    auto* form = qobject_cast<RealEstateStockAllocationFormPage*>(m_window->navigator.currentPage());
    QVERIFY(form);
    QTRY_VERIFY(!form->warehouseLoading()->isVisible());
    QCOMPARE(form->cards().size(), 1);
    QCOMPARE(form->cards().first()->quantityField()->text(), QStringLiteral("1"));
    // Hidden while no line has a material; it must be on show once one is chosen, further down.
    QVERIFY(!form->summary()->isVisible());
    chooseWarehouse(form, 3);
    form->responsibleField()->setText(QStringLiteral("  Nabil Ferchichi  "));
    form->cards().first()->setMaterial(articleOf(7));
    type(form->cards().first()->quantityField(), typed);
    // The line added here gets no material. It is there to show that such a line is left out of
    // the body without stopping the sending.
    click(form->addLineButton());
    QCOMPARE(form->cards().size(), 2);
    QCOMPARE(form->cards().last()->quantityField()->text(), QStringLiteral("1"));
    QTEST(plain(form->summary()->text()), "summary");
    QVERIFY(form->summary()->isVisible());

    click(form->sendButton());
    QTRY_COMPARE(posts(path).size(), 1);
    const QJsonObject body = posts(path).first().jsonObject();
    // The whole body is compared: the person's name without its blanks, one line with the
    // product's id and the quantity as a number, and no names, costs or date. Those are filled in
    // by the server.
    QCOMPARE(body,
        (QJsonObject { { "projectId", kJasmins }, { "sourceWarehouseId", 3 },
            { "responsible", "Nabil Ferchichi" },
            { "lines", QJsonArray { QJsonObject { { "productId", 7 }, { "quantity", sent } } } } }));
    QTRY_COMPARE(m_window->navigator.depth(), 1);
    QTRY_COMPARE(shownSnackbar(site), QStringLiteral("Matériaux envoyés sur le chantier."));
    QTRY_VERIFY(requestsTo(path) >= lists + 2); // the holder's reload, and the site list's own
    QTRY_VERIFY(!site->allocations()->isLoading() && ListProbe { *site->allocations() }.rowCount() == 3);

    // The record is taken as the last of the project only when the server accepted the post.
    // Otherwise an empty object makes the checks below fail, and an older record is not mistaken
    // for the new one.
    const QJsonObject stored = posts(path).first().status == 201
        ? book().where(tenant(), Kind::stockAllocation, "projectId", kJasmins).last()
        : QJsonObject();
    const QJsonObject line = stored.value("lines").toArray().first().toObject();
    QCOMPARE(line.value("productName").toString(), product(7)->name);
    QCOMPARE(line.value("productReference").toString(), product(7)->code);
    // The expected cost is worked out from the catalogue, quantity times standard cost, and
    // rounded to three decimals by multiplying by 1 000, rounding and dividing again.
    QCOMPARE(
        line.value("totalCostHt").toDouble(), std::round(sent * product(7)->standardCostHt * 1000) / 1000);
    QCOMPARE(stored.value("sourceWarehouseName").toString(), QStringLiteral("Entrepôt Ben Arous"));

    // Its row opens its sheet, which shows what the server costed.
    click(named<QToolButton>(ListProbe { *site->allocations() }.row(2), "viewAllocation"));
    QTRY_COMPARE(m_window->navigator.depth(), 2);
    auto* sheet = qobject_cast<RealEstateStockAllocationDetailPage*>(m_window->navigator.currentPage());
    QVERIFY(sheet);
    // The sheet's summary is compared as it stands, no-break spaces included, since both sides
    // come from the same formatting. For the card the text has been made plain, so the cost is
    // too.
    const QString cost = moneyTnd(line.value("totalCostHt").toDouble());
    QCOMPARE(sheet->summaryLines(),
        (QStringList { QStringLiteral("Sorti de : Entrepôt Ben Arous"),
            QStringLiteral("Date : ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("Responsable : Nabil Ferchichi"),
            QStringLiteral("Coût matériaux total : ") + cost }));
    QCOMPARE(sheet->lineCards().size(), 1);
    QCOMPARE(textOf(sheet->lineCards().first(), "title"), product(7)->name);
    QCOMPARE(textOf(sheet->lineCards().first(), "cost"), plain(cost));
}

void TestRealEstateSiteCosts::aLoneWarehouseIsChosen_data()
{
    QTest::addColumn<QJsonArray>("warehouses");
    QTest::addColumn<qint64>("chosen"); // 0: none
    const QJsonObject benArous { { "id", 3 }, { "code", "ENT-003" }, { "name", "Entrepôt Ben Arous" } };
    const QJsonObject tunis { { "id", 1 }, { "code", "DEP-001" }, { "name", "Dépôt central Tunis" } };
    // With one warehouse there is nothing to decide, so the form takes it. With two it leaves the
    // box without a choice, and 0 stands for that here.
    QTest::newRow("one") << QJsonArray { benArous } << qint64(3);
    QTest::newRow("two") << QJsonArray { tunis, benArous } << qint64(0);
    QTest::newRow("none") << QJsonArray {} << qint64(0);
}

void TestRealEstateSiteCosts::aLoneWarehouseIsChosen()
{
    QFETCH(QJsonArray, warehouses);
    QFETCH(qint64, chosen);
    // Set before the form is opened, which is when the list is asked for.
    warehousesAre(warehouses);
    RealEstateStockAllocationFormPage* form = openAllocationForm();
    // The form's own page of warehouses, beside the first page the warehouse holder reads.
    const QList<standin::HttpRequest> asked
        = m_f->server.requestsTo(QStringLiteral("/api/warehouses/search"), "POST");
    // Looked for among all the searches and not at a fixed place, since the other reader's request
    // may come before or after the form's.
    QVERIFY(std::ranges::any_of(asked, [](const auto& r) { return r.rawQuery == u"page=0&size=100"; }));
    QCOMPARE(form->selectedWarehouse() ? form->selectedWarehouse()->id : 0, chosen);
    // The box and the message for a missing warehouse exclude each other: an empty list shows the
    // message, any other the box.
    QCOMPARE(form->warehouseBox()->isVisible(), !warehouses.isEmpty());
    QCOMPARE(form->warehouseMissing()->isVisible(), warehouses.isEmpty());
    if (warehouses.isEmpty())
        QCOMPARE(form->warehouseMissing()->text(),
            QStringLiteral("Aucun dépôt configuré. Créez un dépôt dans Paramètres avant de continuer."));
    else
        QCOMPARE(
            form->warehouseBox()->currentText(), chosen ? QStringLiteral("Entrepôt Ben Arous") : QString());
    // In an Arabic layout every text of the form starts on the right, French ones included.
    form->setLayoutDirection(Qt::RightToLeft);
    // Labels that are empty or hidden are passed over, as are those in the header. For the others
    // the horizontal part of the alignment has to be the right edge, and a failure prints the text
    // concerned.
    for (QLabel* text : form->findChildren<QLabel*>())
        if (!text->text().isEmpty() && text->isVisibleTo(form) && !form->header()->isAncestorOf(text))
            QVERIFY2(
                (text->alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter)) == Qt::AlignRight,
                qPrintable(text->text()));
    form->setLayoutDirection(Qt::LeftToRight);
}

void TestRealEstateSiteCosts::removingALineKeepsTheOthers()
{
    RealEstateStockAllocationFormPage* form = openAllocationForm();
    AllocationLineCard* first = form->cards().first();
    // A form keeps at least one line, so a lone line offers no way to remove it.
    QVERIFY(!first->removeButton()->isVisibleTo(form));
    click(form->addLineButton());
    QCOMPARE(form->cards().size(), 2);
    AllocationLineCard* second = form->cards().last();
    QTRY_VERIFY(first->removeButton()->isVisibleTo(form) && second->removeButton()->isVisibleTo(form));
    first->setMaterial(articleOf(7));
    type(first->quantityField(), QStringLiteral("4"));
    second->setMaterial(articleOf(8));
    type(second->quantityField(), QStringLiteral("6,25"));

    // The first line is removed, not the last: a form that dropped the wrong card or moved the
    // values up by one would then show it.
    click(first->removeButton());
    QCOMPARE(form->cards(), QList<AllocationLineCard*> { second });
    // Material, picker text and quantity are checked separately, as each is held by a different
    // part of the card.
    QCOMPARE(second->line().material->id, qint64(8));
    QCOMPARE(second->materialPicker()->display()->text(), AllocationLineCard::materialLabel(articleOf(8)));
    QCOMPARE(second->quantityField()->text(), QStringLiteral("6,25"));
    // Back to a single line, and its remove button is gone again. The total follows as well: 6,25,
    // without the 4 of the removed line.
    QVERIFY(!second->removeButton()->isVisibleTo(form));
    QCOMPARE(plain(form->summary()->text()),
        QStringLiteral("1 matériau(x) sélectionné(s) — quantité totale 6,25"));
}

void TestRealEstateSiteCosts::stockWarningNeverBlocks()
{
    // The catalogue is changed before articleOf() is called, because the article is a copy and
    // would keep the old quantity.
    product(7)->quantity = 10;
    product(7)->productUnit = QStringLiteral("sac");
    product(8)->quantity = 0;
    RealEstateStockAllocationFormPage* form = openAllocationForm();
    chooseWarehouse(form, 1);
    AllocationLineCard* card = form->cards().first();
    QVERIFY(!card->stockLine()->isVisibleTo(form));
    Article unknown = articleOf(8);
    // An unknown stock differs from a stock of 0: without a figure the card shows no stock line at
    // all.
    unknown.quantity.reset();
    card->setMaterial(unknown);
    QVERIFY(!card->stockLine()->isVisibleTo(form));

    card->setMaterial(articleOf(7));
    QCOMPARE(card->quantityBox()->suffixWidget()->text(), QStringLiteral("sac"));
    // Asking for exactly the 10 in stock is no excess, so the line only informs. With 11 it turns
    // into a warning.
    type(card->quantityField(), QStringLiteral("10"));
    QVERIFY(card->stockLine()->isVisibleTo(form));
    QCOMPARE(card->stockLine()->text(), QStringLiteral("Stock disponible : 10 sac"));
    type(card->quantityField(), QStringLiteral("11"));
    QCOMPARE(card->stockLine()->text(),
        QStringLiteral("Attention : quantité demandée supérieure au stock disponible (10)."));
    // The property marks the warning for the style, so the change is checked without comparing
    // colours.
    QVERIFY(card->stockLine()->property("warning").toBool());
    // The card still asks for 11 with 10 in stock. The post goes out and the form closes: the
    // warning informs and does not hold anything back.
    click(form->sendButton());
    QTRY_COMPARE(posts(kApi + QStringLiteral("/stock-allocations")).size(), 1);
    QTRY_COMPARE(m_window->navigator.depth(), 1);
}

void TestRealEstateSiteCosts::aLostAnswerIsSettledByTheServersList_data()
{
    QTest::addColumn<standin::FaultKind>("fault");
    QTest::addColumn<bool>("stored");
    // The three kinds differ in what the server did: a reset comes after the write, a drop and a
    // 503 come without one. The client sees no confirmation in any of them.
    QTest::newRow("stored, its answer lost") << standin::FaultKind::reset << true;
    QTest::newRow("never reached the server") << standin::FaultKind::drop << false;
    QTest::newRow("refused by a 5xx before the write") << standin::FaultKind::status << false;
}

// The sending is never made twice: the list the server holds says whether it was taken.
void TestRealEstateSiteCosts::aLostAnswerIsSettledByTheServersList()
{
    QFETCH(standin::FaultKind, fault);
    QFETCH(bool, stored);
    const QString path = kApi + QStringLiteral("/stock-allocations");
    RealEstateStockAllocationFormPage* form = openAllocationForm();
    // The holder's first reading has to be over, or its request could be counted below as the
    // read-back.
    QTRY_VERIFY(!m_f->container->read(realEstateStockAllocationControllerProvider).isLoading());
    const QPointer<QWidget> shown = form;
    chooseWarehouse(form, 3);
    form->cards().first()->setMaterial(articleOf(7));
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = path, .kind = fault, .status = 503, .times = 1 });
    const int lists = requestsTo(path);
    click(form->sendButton());
    // The list is read again by itself after the failure, without a second press. Its content is
    // what separates the two branches below.
    QTRY_VERIFY(requestsTo(path) > lists);
    // The project starts with two allocations, so 3 means that the sending was written before its
    // answer was lost.
    QCOMPARE(book().where(tenant(), Kind::stockAllocation, "projectId", kJasmins).size(), stored ? 3 : 2);
    if (stored) {
        QTRY_COMPARE(m_window->navigator.depth(), 1);
        QTRY_COMPARE(shownSnackbar(m_window->navigator.currentPage()),
            QStringLiteral("Matériaux envoyés sur le chantier."));
    } else {
        QTRY_VERIFY(!shownSnackbar(form).isEmpty());
        QTRY_VERIFY(form->sendButton()->isEnabled());
        // The page is still there with its material, so nothing has to be entered again.
        QVERIFY(shown);
        QCOMPARE(m_window->navigator.currentPage(), form);
        QCOMPARE(form->cards().first()->line().material->id, qint64(7));
        QVERIFY(shownSnackbar(form).contains(QStringLiteral("L'envoi n'est pas confirmé")));
    }
    // The client does not repeat a write on its own. A second post comes only from the user's next
    // press.
    QCOMPARE(posts(path).size(), 1);
    QVERIFY(!posts(path).first().header("Idempotency-Key").isEmpty());
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    // A stored sending is over at this point. The rest concerns the two rows in which the user has
    // to send again.
    if (stored) {
        m_f->server.clearLog();
        return;
    }
    // Sent again as it stands: under the first sending's key, stored once, and the page closes.
    const QByteArray key = posts(path).first().header("Idempotency-Key");
    click(form->sendButton());
    QTRY_COMPARE(m_window->navigator.depth(), 1);
    QCOMPARE(posts(path).size(), 2);
    QCOMPARE(posts(path).last().header("Idempotency-Key"), key);
    // Two posts and one new record: 3 in place of the 2 at the start.
    QCOMPARE(book().where(tenant(), Kind::stockAllocation, "projectId", kJasmins).size(), 3);
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    m_f->server.clearLog();
}

// 3 sent, its answer lost and the list unread, then corrected to 4: the 3 first sent is settled
// under its key, and the page asks before a second sending. Yes sends 4 too under a new key; no
// keeps the 3 alone. Never a key reused with another body.
void TestRealEstateSiteCosts::aCorrectedSendingAsksBeforeASecond_data()
{
    QTest::addColumn<standin::FaultKind>("fault"); // on the first sending
    QTest::addColumn<bool>("answer"); // to the question
    QTest::addColumn<QList<double>>("made");

    QTest::newRow("answer lost, unread; yes: both")
        << standin::FaultKind::reset << true << QList<double> { 3, 4 };
    QTest::newRow("answer lost, unread; no: the first alone")
        << standin::FaultKind::reset << false << QList<double> { 3 };
    // The first request wrote nothing, so the 3 is made when the form is sent again. The question
    // still comes before the 4.
    QTest::newRow("5xx before the write; yes: the first made now, then the second")
        << standin::FaultKind::status << true << QList<double> { 3, 4 };
}

void TestRealEstateSiteCosts::aCorrectedSendingAsksBeforeASecond()
{
    QFETCH(standin::FaultKind, fault);
    QFETCH(bool, answer);
    QFETCH(QList<double>, made);
    const QString path = kApi + QStringLiteral("/stock-allocations");
    // Reads the quantities of product 7 from all lines of the project's allocations, in the
    // server's order. The demo may already hold some, so the checks compare with the list taken
    // before.
    const auto quantities = [this] {
        QList<double> out;
        for (const QJsonObject& a : book().where(tenant(), Kind::stockAllocation, "projectId", kJasmins))
            for (const QJsonValue& line : a.value("lines").toArray())
                if (line.toObject().value("productId").toInteger() == 7)
                    out << line.toObject().value("quantity").toDouble();
        return out;
    };
    const QList<double> before = quantities();
    // A known stock, set before the material is chosen, so the figures 10 and 7 below can be
    // worked out.
    product(7)->quantity = 10;
    RealEstateStockAllocationFormPage* form = openAllocationForm();
    QTRY_VERIFY(!m_f->container->read(realEstateStockAllocationControllerProvider).isLoading());
    chooseWarehouse(form, 3);
    form->cards().first()->setMaterial(articleOf(7));
    type(form->cards().first()->quantityField(), QStringLiteral("3"));
    // Looks the label up at each call, because the card's stock is read again during the test and
    // its text changes.
    const auto stockShown = [form] { return form->cards().first()->stockLine()->text(); };
    QVERIFY(stockShown().startsWith(QStringLiteral("Stock disponible : 10")));
    m_f->server.faults().add(standin::Fault { .method = "POST", .path = path, .kind = fault, .status = 503 });
    m_f->server.faults().add(
        standin::Fault { .method = "GET", .path = path, .kind = standin::FaultKind::status, .times = 0 });
    click(form->sendButton());
    QTRY_VERIFY(shownSnackbar(form).contains(QStringLiteral("L'envoi n'est pas confirmé")));
    QTRY_VERIFY(form->sendButton()->isEnabled());
    // The stock read again: less the 3 the server took, or as it was.
    const bool stored = fault == standin::FaultKind::reset;
    // The stock tells the user what the snackbar cannot: 10 - 3 = 7 when the sending was written,
    // still 10 when it was not. On failure the text shown is printed.
    QVERIFY2(stockShown().startsWith(
                 stored ? QStringLiteral("Stock disponible : 7") : QStringLiteral("Stock disponible : 10")),
        qPrintable(stockShown()));
    m_f->server.faults().clear();

    // Corrected to 4, and sent again.
    type(form->cards().first()->quantityField(), QStringLiteral("4"));
    // The quantity now differs from the one sent, so the form first settles the 3 and then asks
    // before sending the 4.
    click(form->sendButton());
    QWidget* question = nullptr;
    QTRY_VERIFY((question = secondWriteQuestion()));
    // The label is read from the catalogue as it is now. It is put in twice by a single arg(),
    // which replaces both occurrences of %1.
    const QString material = AllocationLineCard::materialLabel(articleOf(7));
    QCOMPARE(questionText(question),
        QStringLiteral("L'envoi de %1 × 3 est enregistré. Envoyer aussi %1 × 4 ?").arg(material));
    // Only the 3 has been added so far, in all three rows. The 4 waits for the answer.
    QCOMPARE(quantities(), before + QList<double> { 3 });
    // Asked beside the stock after the 3 went.
    QVERIFY2(stockShown().startsWith(QStringLiteral("Stock disponible : 7")), qPrintable(stockShown()));
    QTest::mouseClick(question->findChild<QPushButton*>(answer ? QStringLiteral("secondWrite_confirm")
                                                               : QStringLiteral("secondWrite_cancel")),
        Qt::LeftButton);
    QTRY_COMPARE(m_window->navigator.depth(), 1);
    // "Non" says what went and what did not, not a bare "envoyés" over the × 4 typed last.
    QTRY_COMPARE(shownSnackbar(m_window->navigator.currentPage()),
        answer ? QStringLiteral("Matériaux envoyés sur le chantier.")
               : QStringLiteral("Matériaux envoyés sur le chantier : %1 × 3 ; %1 × 4 n'a pas été envoyé.")
                     .arg(material));
    // The list before, followed by 3 and 4 after a yes or by 3 alone after a no.
    QCOMPARE(quantities(), before + made);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // Pairs each key with its body, as the payment test does: the repeated 3 may share a key with
    // the first, the 4 may not.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& post : posts(path)) {
        const QByteArray key = post.header("Idempotency-Key");
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == post.body, key.constData());
        bodies.insert(key, post.body);
    }
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    m_f->server.clearLog();
}

// The page left while its sending is unconfirmed, then opened again: it shows that sending as
// typed (warehouse, person, material and quantity), and sends it once.
void TestRealEstateSiteCosts::aFormOpenedAgainShowsTheUnconfirmedSending()
{
    const QString path = kApi + QStringLiteral("/stock-allocations");
    RealEstateStockAllocationFormPage* form = openAllocationForm();
    QTRY_VERIFY(!m_f->container->read(realEstateStockAllocationControllerProvider).isLoading());
    chooseWarehouse(form, 3);
    form->responsibleField()->setText(QStringLiteral("Nabil"));
    form->cards().first()->setMaterial(articleOf(7));
    type(form->cards().first()->quantityField(), QStringLiteral("3"));
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = path, .kind = standin::FaultKind::reset });
    // Unreadable until the faults are cleared, so the sending stays unconfirmed for as long as the
    // first page is open.
    m_f->server.faults().add(
        standin::Fault { .method = "GET", .path = path, .kind = standin::FaultKind::status, .times = 0 });
    // Counted before the sending. The first post is written although its answer is lost, so the
    // one record expected at the end is that one.
    const qsizetype stored = book().where(tenant(), Kind::stockAllocation, "projectId", kJasmins).size();
    click(form->sendButton());
    QTRY_VERIFY(shownSnackbar(form).contains(QStringLiteral("L'envoi n'est pas confirmé")));
    QTRY_VERIFY(form->sendButton()->isEnabled());
    m_f->server.faults().clear();
    m_window->navigator.pop();
    // The first page is really destroyed before the second is built, so the values come from what
    // was kept about the sending and not from the old widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto* again = new RealEstateStockAllocationFormPage(*m_f->container, kJasmins);
    m_window->navigator.push(std::unique_ptr<QWidget>(again));
    QTRY_VERIFY(!again->warehouseLoading()->isVisible());
    // Four values are looked at, in a form nobody has typed into. The single card also shows that
    // no empty line was added behind the restored one.
    QCOMPARE(again->selectedWarehouse()->id, qint64(3));
    QCOMPARE(again->responsibleField()->text(), QStringLiteral("Nabil"));
    QCOMPARE(again->cards().size(), 1);
    QCOMPARE(again->cards().first()->line().material->id, qint64(7));
    QCOMPARE(again->cards().first()->quantityField()->text(), QStringLiteral("3"));
    // The page says that it shows the sending as it went out, so the user knows why the form is
    // not empty.
    QTRY_VERIFY(shownSnackbar(again).contains(QStringLiteral("tel qu'il est parti")));
    click(again->sendButton());
    QTRY_COMPARE(m_window->navigator.depth(), 1);
    QCOMPARE(book().where(tenant(), Kind::stockAllocation, "projectId", kJasmins).size(), stored + 1);
    QCOMPARE(posts(path).last().header("Idempotency-Key"), posts(path).first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    m_f->server.clearLog();
}

void TestRealEstateSiteCosts::materialSearchWaitsASecondAfterTheLastKey()
{
    // The fixture made by init() has a running clock, so it is taken down first and replaced by
    // one that moves only when told to. The new one needs the token stored again.
    m_f.reset();
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
    m_f->storeDemoAdminToken();
    product(7)->quantity = 0;
    product(7)->productUnit = QStringLiteral("sac");
    RealEstateStockAllocationFormPage* form = openAllocationForm();
    SearchablePicker<Article>* picker = form->cards().first()->materialPicker();
    const QString search = QStringLiteral("/api/products/search");
    picker->openPopup();
    // Opening the list asks at once, without the delay that applies to typing. The clock has not
    // been moved at this point.
    QTRY_COMPARE(requestsTo(search, "POST"), 1);
    QTRY_VERIFY(!picker->rowLabels().isEmpty());
    QCOMPARE(m_f->server.requestsTo(search, "POST").first().rawQuery, QStringLiteral("page=0&size=30"));
    QCOMPARE(m_f->server.requestsTo(search, "POST").first().jsonObject(), QJsonObject {});
    QCOMPARE(picker->rowLabels().size(), 30);
    const QList<Article>& rows = picker->rows();
    // The product is found by its id and not by a fixed place. Labels, notes and list items share
    // the same index, so one search serves the checks that follow.
    const int row
        = int(std::ranges::find_if(rows, [](const Article& a) { return a.id == 7; }) - rows.begin());
    QVERIFY(row < rows.size());
    QCOMPARE(picker->rowLabels().at(row), AllocationLineCard::materialLabel(articleOf(7)));
    // A stock of 0 is shown as a figure with its unit, and its note is coloured red.
    QCOMPARE(picker->rowNotes().at(row), QStringLiteral("Disponible : 0 sac"));
    QCOMPARE(picker->list()->item(row)->data(SearchablePickerBase::kNoteColorRole).value<QColor>(),
        QColor(0xDC, 0x26, 0x26));

    QTest::keyClicks(picker->searchField(), QStringLiteral("Sav"));
    // One millisecond short of the delay: the three letters have sent nothing yet.
    m_f->scheduler.advance(std::chrono::milliseconds(999));
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(requestsTo(search, "POST"), 1);
    // More letters start the delay anew. By the next check 1 998 ms have gone by since the first
    // keys, and still no request has been sent.
    QTest::keyClicks(picker->searchField(), QStringLiteral("on "));
    m_f->scheduler.advance(std::chrono::milliseconds(999));
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(requestsTo(search, "POST"), 1);
    // The last millisecond completes 1 000 ms after the last key, and one request goes out for the
    // whole word.
    m_f->scheduler.advance(std::chrono::milliseconds(1));
    QTRY_COMPARE(requestsTo(search, "POST"), 2);
    // The space typed at the end is dropped from the name. The search with a term also names the
    // stock status, unlike the empty body sent at the opening.
    QCOMPARE(m_f->server.requestsTo(search, "POST").last().jsonObject(),
        (QJsonObject { { "name", "Savon" }, { "stockStatus", "ALL" } }));
    // The old rows stay until the answer comes, so the wait is on a first row that fits the new
    // term.
    QTRY_VERIFY(!picker->rowLabels().isEmpty() && picker->rowLabels().first().startsWith(u"Savon"));
    QTRY_VERIFY(!picker->rowLabels().isEmpty());
    picker->chooseRow(0);
    QVERIFY(form->cards().first()->line().material);
    // Choosing a material leaves the quantity at the 1 it started with.
    QCOMPARE(form->cards().first()->quantityField()->text(), QStringLiteral("1"));
}

void TestRealEstateSiteCosts::allocationSheetShowsTheCosts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QStringList>("summary");
    QTest::addColumn<QStringList>("lines"); // title | subtitle | cost

    // 1 250.5 × 14.5 = 18 132.25. The second line has no name, unit or cost: it shows its
    // product's id, a bare 3 and a cost of 0, and adds nothing to the total.
    QTest::newRow("whole") << QByteArray(R"({"id": 4, "projectId": 1, "sourceWarehouseId": 3,
            "sourceWarehouseName": "Entrepôt Ben Arous", "allocationDate": "2025-03-05",
            "responsible": "Nabil Ferchichi", "lines": [
            {"productId": 101, "productName": "Ciment CPJ 45", "productReference": "CIM-45",
             "productUnit": "sac", "quantity": 1250.5, "unitCostHt": 14.5, "totalCostHt": 18132.25},
            {"productId": 102, "quantity": 3}]})")
                           << "Sorti de : Entrepôt Ben Arous"
                           << QStringList { "Sorti de : Entrepôt Ben Arous", "Date : 05/03/2025",
                                  "Responsable : Nabil Ferchichi", "Coût matériaux total : 18 132,250 TND" }
                           << QStringList { "Ciment CPJ 45|1 250,5 sac  ·  réf. CIM-45|18 132,250 TND",
                                  "Produit #102|3|0,000 TND" };
    // The person is given as an empty text and the date not at all. Both lines are left out of the
    // summary, while the total stays, at 0.
    QTest::newRow("no date, no person, no name")
        << QByteArray(R"({"projectId": 1, "sourceWarehouseId": 7, "responsible": "", "lines": []})")
        << "Sorti de : Dépôt #7" << QStringList { "Sorti de : Dépôt #7", "Coût matériaux total : 0,000 TND" }
        << QStringList {};
}

void TestRealEstateSiteCosts::allocationSheetShowsTheCosts()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, lines);
    // The page is built from the parsed allocation alone and gets no container, so what it shows
    // can come only from the JSON of the row.
    auto* sheet = new RealEstateStockAllocationDetailPage(
        RealEstateStockAllocationModel::fromJson(QJsonDocument::fromJson(json).object()));
    show(new QLabel(QStringLiteral("site")));
    m_window->navigator.push(std::unique_ptr<QWidget>(sheet));
    QCOMPARE(textOf(sheet->header(), "entity_header_title"), QStringLiteral("Affectation stock chantier"));
    QTEST(textOf(sheet->header(), "entity_header_subtitle"), "subtitle");
    QStringList summary;
    for (const QString& line : sheet->summaryLines())
        summary << plain(line);
    QTEST(summary, "summary");
    // The count in the title is the number of lines, and it is written as 0 when there are none.
    QCOMPARE(sheet->linesTitle()->text(), QStringLiteral("Matériaux envoyés (%1)").arg(lines.size()));
    QStringList shown;
    // Joins each card's three texts with a bar, so that a row of the table describes a card in one
    // string and a mismatch shows the card as a whole.
    for (QFrame* card : sheet->lineCards())
        shown << textOf(card, "title") + u'|' + textOf(card, "subtitle") + u'|' + textOf(card, "cost");
    QCOMPARE(shown, lines);
    // In an Arabic layout every text starts on the right (French texts stayed on the left).
    sheet->setLayoutDirection(Qt::RightToLeft);
    // The title above the lines, then the title and the subtitle of each card. In the row without
    // lines only the first is left to check.
    QList<QLabel*> texts { sheet->linesTitle() };
    for (QFrame* card : sheet->lineCards())
        texts << named<QLabel>(card, "title") << named<QLabel>(card, "subtitle");
    for (QLabel* text : texts)
        QCOMPARE(text->alignment() & (Qt::AlignLeft | Qt::AlignRight), Qt::AlignRight);
    sheet->setLayoutDirection(Qt::LeftToRight);
    auto* back = named<QToolButton>(sheet, "back");
    // The sheet's own back button is used and not pop(), so its link to the navigator is tested as
    // well.
    click(back);
    QTRY_COMPARE(m_window->navigator.depth(), 1);
}

// Creates the application object the widgets need and runs the slots of the class. The class is
// declared in this .cpp, so the moc file included below has to be part of the same translation
// unit.
QTEST_MAIN(TestRealEstateSiteCosts)
#include "common/money/money3.h"
#include "test_real_estate_site_costs.moc"
