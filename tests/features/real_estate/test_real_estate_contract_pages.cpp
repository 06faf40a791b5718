// A sale contract's sheet, its instalments and payments, and the contracts page, against the
// stand-in: the count rule of both signing dialogs, the actions by status, the payment checks and
// body, a refused payment and its refresh, the leasing file, the shared instalments between two
// sheets, the list's actions, search, reload and schedule export.
#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/generic_list/generic_list_page_base.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/ui_locale.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_saver.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_sale_models.h"
#include "features/real_estate/presentation/contracts/contract_dialogs.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/contracts/contract_schedule_tile.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_detail_page.h"
#include "features/real_estate/presentation/contracts/real_estate_contracts_page.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "features/real_estate/public/real_estate_routes.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/dialog_probe.h"
#include "support/fake_platform.h"
#include "support/list_probe.h"
#include "support/route_stub.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;
using Kind = standin::RealEstateBook::Kind;

namespace {

// The open list shows every choice whole (a box with no choice yet opened a list cut short, with
// scroll arrows).
bool everyChoiceInView(QComboBox* box)
{
    // Item rectangles mean something only once the list is laid out, so the popup is really opened
    // and waited for. A list that does not show within the wait counts as a failure, not as a box
    // without choices.
    box->showPopup();
    QAbstractItemView* view = box->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        return false;
    // Starts false for a box without choices, which would otherwise pass because the loop has
    // nothing to check. Each item's rectangle must lie wholly inside the viewport, so an item cut
    // by one pixel or scrolled out turns the answer to false.
    bool whole = box->count() > 0;
    for (int i = 0; i < box->count(); ++i)
        whole = whole && view->viewport()->rect().contains(view->visualRect(box->model()->index(i, 0)));
    // An open popup takes the mouse and the keys, so it is closed before the caller goes on with
    // the page.
    box->hidePopup();
    return whole;
}

// The project that the list tests choose. Its id appears in the contracts request, in the export's
// path and in the file name suggested for the export.
constexpr qint64 kJasmins = standin::RealEstateBook::kJasmins;
// Root of each path compared here. The server's log keeps the path and the query apart, so paths
// are built on this root without a query, and calls() joins the query back on.
const QString kApi = QStringLiteral("/api/real-estate");

// French number formatting groups thousands with no-break spaces (U+202F or U+00A0), while the
// expected texts are typed with ordinary ones. Without this step "40 000,000 TND" would differ
// from a text that looks the same on screen.
QString plain(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// A page standing in for the contract form to come.
class FakeForm : public QWidget {
    Q_OBJECT

public:
    // The parameter and the member share a name: in the initialiser the outer one is the member
    // and the inner one the parameter. The parameter is moved from, so code added to the body must
    // read the member through this->arguments.
    explicit FakeForm(QVariantMap arguments)
        : arguments(std::move(arguments))
    {
        setObjectName(QStringLiteral("fake_contract_form"));
    }
    // Public so that a test can read exactly what the contracts page handed to the route, such as
    // projectId and projectName.
    QVariantMap arguments;
};

// Finds a button by its present text and gives null when there is none, so the same call serves to
// press a button and to prove its absence. The text changes while an action runs ("Annuler le
// contrat" becomes "Annulation..."), so look the button up again after a change of state instead
// of keeping the pointer.
QPushButton* headerButton(EntityHeader* header, const QString& label)
{
    for (QPushButton* button : header->buttons())
        if (button->text() == label)
            return button;
    return nullptr;
}

// Keeps the header's order, so comparing the result with a list checks which buttons are offered
// and also their places.
QStringList headerLabels(EntityHeader* header)
{
    QStringList out;
    for (QPushButton* button : header->buttons())
        out << button->text();
    return out;
}

// Picks a day as a user would: the button opens the picker, the day is selected, then activated.
// The allowed range, 2000-01-01 to 2100-01-01, is checked on the way for each button that uses
// this helper. A failed check returns from this helper alone: the test is marked as failed, but
// the caller's next line still runs.
void answerDay(QWidget* button, const QDate& day)
{
    QTest::mouseClick(button, Qt::LeftButton);
    DayPickerDialog* picker = nullptr;
    // The lambda stores what it finds on each try, so the pointer is set by the time the wait
    // succeeds and needs no second lookup.
    QVERIFY(QTest::qWaitFor([&] { return (picker = openDialogOf<DayPickerDialog>()) != nullptr; }));
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2100, 1, 1));
    // Selecting a day only moves the calendar's mark. The activated signal, which Qt sends for
    // Enter or a double click, is what the dialog takes as the answer, so it is emitted by hand
    // and the closing of the dialog is then waited for.
    picker->calendar()->setSelectedDate(day);
    emit picker->calendar()->activated(day);
    QTRY_VERIFY(!openDialogOf<DayPickerDialog>());
}

// Replaces the content through key events instead of setText(), so that the field's validator and
// its edit signals act as they do for a user. Backspace comes first, so an empty text leaves the
// field empty: keyClicks() then types nothing.
void typeInto(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

} // namespace

// QTest runs init() and cleanup() around each test and around each row of a data-driven one, so
// each row starts from a new AppFixture and a new save folder. Pages are built by the tests
// themselves through openSheet() and openContracts(), after the fixture is ready.
class TestRealEstateContractPages : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The expected texts are French, with a comma for decimals,
    // so the locale must be set before any page is built. A test that changes it has to put it
    // back, as screenshots() does at its end.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init();
    void cleanup();

    // Rules shared by the pages.
    void countReading_data();
    void countReading();
    void payable_data();
    void payable();
    void aTileWritesFromTheLayoutsStart();
    void subtitle_data();
    void subtitle();
    void moneyFollowsTheContractsCurrency();

    // Both signing dialogs.
    void countRuleOnBothDialogs_data();
    void countRuleOnBothDialogs();
    void aSignatureRetriedWithAnotherCountSaysTheFirst();

    // The sheet.
    void reachedFromTheMenuAndByRoute_data();
    void reachedFromTheMenuAndByRoute();
    void headerActionsByStatus_data();
    void headerActionsByStatus();
    void vatShowsOnlyAboveZero_data();
    void vatShowsOnlyAboveZero();
    void aContractWithoutNumber();
    void anotherContractsInstalmentsNeverShow();
    void aRefusedCancellationChangesNothing();
    void aLostCancellationSaysItIsUnconfirmed();
    void leasingCard_data();
    void leasingCard();
    void aBlankLeasingFileIsSentAsTyped();
    void aPageClosedUnderItsLeasingDialogSendsNothing();

    // Instalments and payments.
    void payButtonsOfTheSignedSale();
    void paymentChecks_data();
    void paymentChecks();
    void paymentBody_data();
    void paymentBody();
    void aConflictingPaymentOffersARefresh();
    void aLostAnswerIsSettledByReading_data();
    void aLostAnswerIsSettledByReading();
    void aContractWriteOutlivesItsPage_data();
    void aContractWriteOutlivesItsPage();

    // The contracts page.
    void beforeAProjectIsChosen();
    void rowActionsByStatus_data();
    void rowActionsByStatus();
    void searchFindsTheDrafts();
    void theListKeepsItsModeBesideTheSidebar();
    void cancellingFromTheList_data();
    void cancellingFromTheList();
    void aClosedSheetReloadsTheList();
    void theAddActionOpensTheFormAndReloads();
    void exportsTheSchedule_data();
    void exportsTheSchedule();

    void screenshots();

private:
    // The key under which the server's book files its records. Each direct read or change of the
    // book needs it, so that the test looks at the same company's data as the pages.
    QString tenant() const { return standin::demo::companyCode.toString(); }
    standin::RealEstateBook& book() const { return m_f->server.book<standin::RealEstateBook>(); }
    // The record as the server holds it, in JSON, for tests that need the raw form: passing it to
    // a route or making an answer from it. It is a copy, so changing it leaves the book as it is.
    std::optional<QJsonObject> recordOf(const QString& number) const
    {
        for (const QJsonObject& c : book().all(tenant(), Kind::contract))
            if (c.value(QStringLiteral("contractNumber")).toString() == number)
                return c;
        return std::nullopt;
    }
    // By number; "" is the one the server has not numbered.
    RealEstateClientContract contractOf(const QString& number) const
    {
        // toString() gives an empty text for a number that is missing or null, which is how ""
        // finds the unnumbered contract. The book is read at each call, so a record taken before a
        // write keeps its old status: call again to see what the server holds now.
        for (const QJsonObject& c : book().all(tenant(), Kind::contract))
            if (c.value(QStringLiteral("contractNumber")).toString() == number)
                return RealEstateClientContractModel::fromJson(c, m_f->scheduler);
        // Ends the whole run, because the return type has no value for "not found" and a wrong
        // number in a test is a mistake in the test, not a result to report.
        qFatal("no such contract");
    }
    // A counter of the reloads asked for the contracts list. Tests take its value before an action
    // and expect that value plus one, or the same value, so they do not depend on where it starts.
    int trigger() const { return m_f->container->read(realEstateContractReloadTriggerProvider); }
    // "METHOD path?query" of each request under the real-estate root, in arrival order.
    QStringList calls() const
    {
        // The query is added as it was sent, with a question mark only when there is one: "GET
        // /api/real-estate/contracts?projectId=..." but "POST
        // /api/real-estate/contracts/.../cancel". Requests outside the real-estate root are left
        // out, so other traffic of the application does not disturb the counts.
        QStringList out;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.path.startsWith(kApi))
                out << QString::fromLatin1(r.method) + QLatin1Char(' ')
                        + (r.rawQuery.isEmpty() ? r.path : r.path + QLatin1Char('?') + r.rawQuery);
        return out;
    }
    // Matches the whole text, query included: a signature sent with installmentCount=24 is not
    // counted when 12 is asked for. For a count whatever the query, use postsUnder().
    int callsOf(const QString& call) const { return int(calls().count(call)); }
    // Matches the beginning only, so a signing path without its query also finds
    // "…/sign?installmentCount=12". A result of zero therefore proves that nothing was posted
    // there with any count.
    int postsUnder(const QString& prefix) const
    {
        return int(std::ranges::count_if(
            calls(), [&](const QString& c) { return c.startsWith(QStringLiteral("POST ") + prefix); }));
    }
    // Later requests overwrite earlier ones, so the last body wins. The path is compared without
    // its query. When nothing matches, the object is empty, and reading a key from it gives
    // "undefined", which is why callers pass defaults such as -1 or "absent" to tell a missing
    // field from an empty one.
    QJsonObject lastBody(const QString& path) const
    {
        QJsonObject body;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.method == "POST" && r.path == path)
                body = QJsonDocument::fromJson(r.body).object();
        return body;
    }
    // Grabs the navigator, hence the page on top of it, into the test output folder. The result of
    // save() is handed back so that the caller can fail when the picture was not written.
    bool shot(const QString& name) const
    {
        return m_window->navigator.grab().save(QDir(testOutputDir()).filePath(name));
    }
    // Takes ownership of the page. The new window is built before the assignment destroys the
    // former one, and with it the former page: a pointer from an earlier call is dead after this.
    // The navigation is then pointed at the new navigator, without which routes pushed by the page
    // would not land in this window.
    void showPage(QWidget* page, int width = 1366)
    {
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), width);
        m_window->navigator.resize(width, 768);
        m_f->navigation.setNavigator(&m_window->navigator);
    }
    // The sheet opens on the record it is given, which may differ from the server's: tests change
    // the currency, the VAT or the payment mode on their copy first. The returned pointer belongs
    // to the window and lasts until the next showPage() or the window's reset.
    RealEstateContractDetailPage* openSheet(const RealEstateClientContract& contract, int width = 1366)
    {
        auto* page = new RealEstateContractDetailPage(*m_f->container, contract);
        showPage(page, width);
        return page;
    }
    // True for any view but the spinner, "empty" as well as "list". It tells that the reading is
    // over, not that there are instalments; tests that need tiles wait for "list" instead.
    static bool scheduleSettled(RealEstateContractDetailPage* page)
    {
        return page->scheduleView() != QStringLiteral("spinner");
    }
    RealEstateContractsPage* openContracts(int width = 1366)
    {
        auto* page = new RealEstateContractsPage(*m_f->container);
        showPage(page, width);
        return page;
    }
    // The list does not exist before a project is chosen, hence the first test. At least one row
    // is required, so this suits only a project that has contracts: an empty list would stay "not
    // ready" until the wait runs out.
    bool listReady(RealEstateContractsPage* page) const
    {
        return page->list() && !page->list()->isLoading() && ListProbe { *page->list() }.rowCount() > 0;
    }
    // The project picker appears some time after the page opens, so it is waited for before a
    // project is chosen. QVERIFY cannot be used in a function that returns a value; on a timeout
    // the page is returned as it is, and the caller's own check of listReady() reports the
    // failure.
    RealEstateContractsPage* openContractsOfJasmins(int width = 1366)
    {
        RealEstateContractsPage* page = openContracts(width);
        if (!QTest::qWaitFor([&] { return page->projectPicker() != nullptr; }))
            return page;
        page->selectProject(kJasmins);
        (void)QTest::qWaitFor([&] { return listReady(page); });
        return page;
    }
    // Null when the list shows no such row, which lets a wait use it while the list reloads.
    // Callers fetch the actions again after each reload, since the buttons offered depend on the
    // contract's status. The unnumbered contract is found under "-", the text of its row.
    ContractRowActions* rowActionsOf(RealEstateContractsPage* page, const QString& number) const
    {
        const ListProbe probe { *page->list() };
        const int row = probe.rowOf(number);
        return row < 0 ? nullptr : probe.row(row)->findChild<ContractRowActions*>();
    }
    // Finds a tile by the instalment's own number, not by its place in the list, and gives null
    // when no tile has it.
    ScheduleTile* tileNumber(RealEstateContractDetailPage* page, int number) const
    {
        for (ScheduleTile* tile : page->tiles())
            if (tile->installment().installmentNumber == number)
                return tile;
        return nullptr;
    }

    // The context is built on this fixture's container and navigation, and the pages in the window
    // use that container too. The window therefore has to go first, then the context, then the
    // fixture, which is the order in cleanup(); a new member that refers to one of them needs its
    // place in it.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<FeatureContext> m_context;
    std::unique_ptr<NavigatorWindow> m_window;
    // Plays the save dialog: it gives the path in `next`, or answers as cancelled when none was
    // set, and records how it was asked. The container keeps its address, so it is a member that
    // lives longer than each fixture, and init() empties it between tests.
    FakeFileSaver m_savePicker;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRealEstateContractPages::init()
{
    // With the manual clock, time moves when the test advances it. "Now" in a dialog and "now" in
    // the check after it are then the same moment, and a delay such as the one before a search
    // ends on demand.
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
    // Stored before any page exists, because pages start their requests as soon as they open.
    m_f->storeDemoAdminToken();
    m_savePicker = {};
    m_dir = std::make_unique<QTemporaryDir>();
    // The override comes before the feature is registered and before any page asks for a file
    // saver. The cast makes the value a pointer to the FileSaver base, the type the provider deals
    // in, instead of a pointer to the fake.
    m_f->container->overrideWithValue(fileSaverProvider, static_cast<FileSaver*>(&m_savePicker));
    m_context = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
    registerRealEstateFeature(*m_context);
    // Gives the form's route a page to open, so that the list's add action can be followed to its
    // end. Each push builds a new FakeForm holding the arguments of that push.
    stubRoute(*m_context, QString::fromLatin1(kRealEstateContractFormRoute),
        [](const QVariantMap& arguments) { return std::make_unique<FakeForm>(arguments); });
}

void TestRealEstateContractPages::cleanup()
{
    // A test that failed halfway can leave a dialog open. Rejecting it ends the wait of the page
    // behind it before that page is destroyed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->reject();
    // A status of 0 marks a request not answered yet. Waiting here keeps an answer from arriving
    // while the page and the container are being taken down. The outcome is kept and checked on
    // the last line, because a failing QVERIFY returns at once and would leave the window, the
    // context and the fixture standing.
    const bool settled = QTest::qWaitFor([&] {
        return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
    });
    // The navigation holds a plain pointer to the navigator inside the window, so it is cleared
    // before the window goes.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    // Objects handed to deleteLater() are destroyed now, while the container they may still refer
    // to exists. Left to the event loop, they would go after the fixture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_context.reset();
    m_f.reset();
    QVERIFY(settled);
}

// --- Rules ----------------------------------------------------------------------------------------

void TestRealEstateContractPages::countReading_data()
{
    using O = InstallmentCountReading::Outcome;
    // The outcome travels as an int, so QTest needs no registration of the enum. A count other
    // than zero is expected only with the outcome `count`; the other outcomes leave it at 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << "" << int(O::none) << 0;
    QTest::newRow("letters") << "abc" << int(O::none) << 0;
    // A decimal is no count at all: it is not cut down to 1, nor read as 15.
    QTest::newRow("a decimal") << "1,5" << int(O::none) << 0;
    QTest::newRow("blanks around") << " 12 " << int(O::count) << 12;
    // The two characters are the Arabic-Indic digits one and two, so the text reads as 12, the
    // same as when typed with European digits.
    QTest::newRow("arabic digits") << QStringLiteral("\u0661\u0662") << int(O::count) << 12;
    // Kept apart from letters, because the dialogs answer a negative number with a message and
    // letters without one.
    QTest::newRow("minus one") << "-1" << int(O::negative) << 0;
    // Zero is a valid count, not an absent one: the contract is signed without a schedule.
    QTest::newRow("zero") << "0" << int(O::count) << 0;
    QTest::newRow("the most") << "360" << int(O::count) << 360;
    QTest::newRow("one more") << "361" << int(O::tooMany) << 0;
    // Twenty digits exceed even a 64-bit integer, so a plain conversion fails as it does for
    // letters. The text still has to be read as too large, and not as "none", or the dialog would
    // close without saying why.
    QTest::newRow("beyond any integer") << "99999999999999999999" << int(O::tooMany) << 0;
}

void TestRealEstateContractPages::countReading()
{
    QFETCH(QString, text);
    QFETCH(int, outcome);
    QFETCH(int, count);
    const InstallmentCountReading reading = readInstallmentCount(text);
    QCOMPARE(int(reading.outcome), outcome);
    QCOMPARE(reading.count, count);
}

void TestRealEstateContractPages::payable_data()
{
    QTest::addColumn<QString>("contract");
    QTest::addColumn<QString>("installment");
    QTest::addColumn<bool>("payable");
    // Crosses four contract statuses with six instalment statuses, 24 rows. The expected answer is
    // yes for four of them: a signed contract whose instalment is PLANNED, PARTIAL, LATE or ODD.
    for (const char* contract : { "DRAFT", "SIGNED", "CANCELED", "COMPLETED" }) {
        for (const char* installment : { "PLANNED", "PARTIAL", "LATE", "PAID", "CANCELED", "ODD" }) {
            // Open is defined by exclusion: whatever is neither paid nor cancelled. An instalment
            // status the application does not know, here "ODD", therefore remains payable on a
            // signed contract.
            const bool open
                = QByteArrayView(installment) != "PAID" && QByteArrayView(installment) != "CANCELED";
            QTest::addRow("%s %s", contract, installment)
                << QString::fromLatin1(contract) << QString::fromLatin1(installment)
                << (QByteArrayView(contract) == "SIGNED" && open);
        }
    }
}

// Checks the rule itself and then a tile built with the same two statuses, so that the button
// cannot drift away from the rule.
void TestRealEstateContractPages::payable()
{
    QFETCH(QString, contract);
    QFETCH(QString, installment);
    QFETCH(bool, payable);
    QCOMPARE(isInstallmentPayable(contract, installment), payable);
    RealEstatePaymentSchedule item;
    item.id = 1;
    item.status = installment;
    ScheduleTile tile(*m_f->container, item, contract, QStringLiteral("TND"), {});
    QCOMPARE(tile.isPayShown(), payable);
}

void TestRealEstateContractPages::aTileWritesFromTheLayoutsStart()
{
    // In an Arabic layout the texts start on the right, away from the chip: they were drawn from
    // the chip's side.
    RealEstatePaymentSchedule item;
    item.id = 1;
    item.installmentNumber = 2;
    item.status = QStringLiteral("PLANNED");
    item.dueDate = QDateTime(QDate(2027, 3, 17), QTime(0, 0));
    // The direction belongs to the whole application, so it is set before the tile is built and
    // put back once the tile, held in the inner block, is destroyed.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // Starts at -1 so that a picture without any dark pixel fails the final comparison instead of
    // passing by accident.
    int rightmostInk = -1;
    int width = 0;
    {
        ScheduleTile tile(*m_f->container, item, QStringLiteral("SIGNED"), QStringLiteral("TND"), {});
        tile.resize(900, 80);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        auto* text = tile.findChild<QWidget*>(QStringLiteral("schedule_tile_text"));
        QVERIFY(text);
        const QImage image = text->grab().toImage();
        width = image.width();
        // Only the height of one line of text is searched, from the top. Dark pixels, a grey below
        // 90, count as ink, which leaves out pale backgrounds and light edges of the letters.
        const int band = QFontMetrics(text->font()).height();
        for (int y = 0; y < band; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 90)
                    rightmostInk = std::max(rightmostInk, x);
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // The last dark pixel has to lie within 12 pixels of the right edge: in a picture 700 wide,
    // beyond 688. Text drawn from the left would end well before that.
    QVERIFY2(rightmostInk > width - 12, qPrintable(QStringLiteral("%1 of %2").arg(rightmostInk).arg(width)));
}

void TestRealEstateContractPages::subtitle_data()
{
    // `tail` is what follows the three amounts, which are the same in each row. A paid date is
    // worded by status: "Payée le" for PAID, "Dernier paiement le" for PARTIAL. A LATE or PLANNED
    // instalment does not show it even when it has one.
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("paidDate");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("tail");
    QTest::newRow("paid") << "PAID" << true << ""
                          << "" << QStringLiteral("  ·  Payée le 2026-01-05");
    QTest::newRow("partial") << "PARTIAL" << true << "CHQ-7"
                             << "BIAT"
                             << QStringLiteral("  ·  Dernier paiement le 2026-01-05  ·  n°CHQ-7 — BIAT");
    QTest::newRow("late with a paid date") << "LATE" << true << ""
                                           << "" << QString();
    // A bank without a reference follows the amounts directly with a dash, with no "n°" before it
    // and no dot as separator.
    QTest::newRow("planned with a paid date") << "PLANNED" << true << ""
                                              << "BIAT" << QStringLiteral(" — BIAT");
    QTest::newRow("paid without a date") << "PAID" << false << "TR-1"
                                         << "" << QStringLiteral("  ·  n°TR-1");
}

void TestRealEstateContractPages::subtitle()
{
    QFETCH(QString, status);
    QFETCH(bool, paidDate);
    QFETCH(QString, reference);
    QFETCH(QString, bank);
    QFETCH(QString, tail);
    RealEstatePaymentSchedule item;
    item.status = status;
    item.plannedAmount = 40'000;
    item.paidAmount = 15'000;
    item.remainingAmount = 25'000;
    // The optional fields are filled only when the row gives a value, so the blank cases test a
    // field that is absent, not one that holds an empty text.
    if (paidDate)
        item.paidDate = QDateTime(QDate(2026, 1, 5), QTime(0, 0));
    if (!reference.isEmpty())
        item.paymentReference = reference;
    if (!bank.isEmpty())
        item.paymentBank = bank;
    // The same amounts serve each row: 40 000 planned, 15 000 paid, 25 000 left. Three decimals
    // are expected even for round sums.
    QCOMPARE(plain(installmentSubtitle(item, QStringLiteral("TND"))),
        QStringLiteral("Prévu : 40 000,000 TND  ·  Payé : 15 000,000 TND  ·  Reste : 25 000,000 TND") + tail);
}

void TestRealEstateContractPages::moneyFollowsTheContractsCurrency()
{
    // The currency changes the code after the amount, not its form: euros also get three decimals,
    // so 1234.5 reads "1 234,500 EUR". An empty currency falls back to TND.
    QCOMPARE(plain(contractMoney(1234.5, QStringLiteral("EUR"))), QStringLiteral("1 234,500 EUR"));
    QCOMPARE(plain(contractMoney(1234.5, QString())), QStringLiteral("1 234,500 TND"));
    RealEstateClientContract euros = contractOf(QStringLiteral("CV-2025-002"));
    // Only the sheet's copy is changed. The summary is read right after opening, hence from the
    // record given; the tiles take the currency from the sheet as well, since an instalment's own
    // text gets it as a separate argument.
    euros.currency = QStringLiteral("EUR");
    RealEstateContractDetailPage* page = openSheet(euros);
    QCOMPARE(plain(page->summaryValue(QStringLiteral("Reste à payer"))), QStringLiteral("145 000,000 EUR"));
    QTRY_VERIFY(page->scheduleView() == QStringLiteral("list"));
    QVERIFY(page->tiles().first()->subtitleText().contains(QStringLiteral("EUR")));
}

// --- Both signing dialogs ---------------------------------------------------------------------------

void TestRealEstateContractPages::countRuleOnBothDialogs_data()
{
    // Three outcomes are told apart. A message means refused, with the dialog still open. No
    // message and -1 means the dialog closes and nothing is sent. No message and a count means it
    // is sent: " 12 " goes out as 12, and "0" as 0.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("sent"); // -1: nothing
    const QString negative
        = QStringLiteral("Le nombre d'échéances doit être positif ou nul (0 = pas d'échéancier).");
    const QString tooMany = QStringLiteral("Le nombre d'échéances ne peut pas dépasser 360.");
    // Each text is tried on both dialogs, the sheet's "Valider le contrat" and the list's "Signer
    // le contrat", which have to follow one rule.
    for (const char* where : { "sheet", "page" }) {
        QTest::addRow("%s: empty", where) << where << "" << QString() << -1;
        QTest::addRow("%s: letters", where) << where << "abc" << QString() << -1;
        QTest::addRow("%s: blanks around", where) << where << " 12 " << QString() << 12;
        QTest::addRow("%s: minus one", where) << where << "-1" << negative << -1;
        QTest::addRow("%s: zero", where) << where << "0" << QString() << 0;
        QTest::addRow("%s: the most", where) << where << "360" << QString() << 360;
        QTest::addRow("%s: one more", where) << where << "361" << tooMany << -1;
    }
}

// "Valider le contrat" whose answer is lost and read-back failing, then again with another count:
// the signature first sent is settled under its key, and the sheet says the contract was signed
// with the first count, where it said "vos modifications n'ont pas encore été envoyées" though
// nothing would send them ("Valider" is gone).
void TestRealEstateContractPages::aSignatureRetriedWithAnotherCountSaysTheFirst()
{
    const RealEstateClientContract draft = contractOf(QStringLiteral("CV-2025-003"));
    const QString signPath = kApi + QStringLiteral("/contracts/%1/sign").arg(*draft.id);
    RealEstateContractDetailPage* sheet = openSheet(draft);
    QTRY_VERIFY(scheduleSettled(sheet));
    // A failing check inside a lambda leaves the lambda only. That is why currentTestFailed() is
    // asked after each call: without it the test would go on and press buttons of a dialog that
    // did not open.
    const auto validate = [&](const QString& count) {
        QTest::mouseClick(
            headerButton(sheet->header(), QStringLiteral("Valider le contrat")), Qt::LeftButton);
        InstallmentCountDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialogOf<InstallmentCountDialog>()));
        typeInto(dialog->field(), count);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    };
    // Two faults work together: the signature's connection is cut, and the read of the contract
    // that would settle the doubt gets a 502. With either one alone the sheet could still learn
    // the outcome, from the answer or from the read.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 reset").arg(signPath)));
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET %1/contracts/%2 status=502").arg(kApi).arg(*draft.id)));
    validate(QStringLiteral("12"));
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(shownSnackbar(sheet).contains(QStringLiteral("La signature n'est pas confirmée")));
    // The button has to come back first: it is missing or renamed while the signature runs, and
    // headerButton() would give null to the second press.
    QTRY_VERIFY(headerButton(sheet->header(), QStringLiteral("Valider le contrat")));
    // 24 is typed, yet the request that goes out carries 12 again. The checks below count both:
    // two posts with 12, none with 24.
    validate(QStringLiteral("24"));
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(shownSnackbar(sheet),
        QStringLiteral(
            "Contrat validé avec 12 échéance(s), le nombre envoyé la première fois ; le nombre saisi "
            "ensuite (24) n'est pas appliqué."));
    QTRY_COMPARE(sheet->contract().status, QStringLiteral("SIGNED"));
    QVERIFY(!headerButton(sheet->header(), QStringLiteral("Valider le contrat")));
    QCOMPARE(callsOf(QStringLiteral("POST ") + signPath + QStringLiteral("?installmentCount=12")), 2);
    QCOMPARE(callsOf(QStringLiteral("POST ") + signPath + QStringLiteral("?installmentCount=24")), 0);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    // A request whose connection was cut keeps status 0, and cleanup() waits for each logged
    // request to have one. Once the other requests are answered, the log is emptied so that this
    // wait can end.
    m_f->server.clearLog();
}

void TestRealEstateContractPages::countRuleOnBothDialogs()
{
    QFETCH(QString, where);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, sent);
    const RealEstateClientContract draft = contractOf(QStringLiteral("CV-2025-003"));
    const QString signPath = kApi + QStringLiteral("/contracts/%1/sign").arg(*draft.id);
    const QString scheduleRead
        = QStringLiteral("GET ") + kApi + QStringLiteral("/payment-schedules?contractId=%1").arg(*draft.id);
    // Exactly one of these two is set, and `sheet` then serves as the switch for all that differs
    // between the two places.
    RealEstateContractDetailPage* sheet = nullptr;
    RealEstateContractsPage* list = nullptr;
    if (where == u"sheet") {
        sheet = openSheet(draft);
        QTRY_VERIFY(scheduleSettled(sheet));
        QCOMPARE(headerLabels(sheet->header()), (QStringList { "Annuler le contrat", "Valider le contrat" }));
        // Emptied once the sheet has finished its first reading, so that the instalments counted
        // further down can only come from a read made after the signature.
        m_f->server.clearLog();
        QTest::mouseClick(
            headerButton(sheet->header(), QStringLiteral("Valider le contrat")), Qt::LeftButton);
    } else {
        list = openContractsOfJasmins();
        QVERIFY(listReady(list));
        m_f->server.clearLog();
        QTest::mouseClick(rowActionsOf(list, QStringLiteral("CV-2025-003"))->signButton(), Qt::LeftButton);
    }
    QWidget* page = sheet ? static_cast<QWidget*>(sheet) : list;
    // Taken before the dialog is answered. On the list a signature adds one reload, while a dialog
    // that sends nothing must leave the counter as it was.
    const int triggerBefore = trigger();
    InstallmentCountDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<InstallmentCountDialog>()));
    // The two dialogs propose different counts, 1 on the sheet and 12 on the list, so a test has
    // to replace the text and cannot rely on one default.
    QCOMPARE(dialog->field()->text(), sheet ? QStringLiteral("1") : QStringLiteral("12"));
    QCOMPARE(dialog->windowTitle(),
        sheet ? QStringLiteral("Valider le contrat") : QStringLiteral("Signer le contrat"));
    QTRY_COMPARE(dialog->focusWidget(), static_cast<QWidget*>(dialog->field()));
    typeInto(dialog->field(), text);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

    if (!message.isEmpty()) {
        // Refused: said, nothing sent, the dialog keeps what was typed.
        QCOMPARE(shownSnackbar(page), message);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->field()->text(), text);
        QCOMPARE(dialog->errorLabel()->text(), message);
        // The dialog grows for its error line: the field kept its height (it was squashed to half,
        // its figures cut).
        QTRY_VERIFY(dialog->field()->height() >= dialog->field()->sizeHint().height());
        QVERIFY(dialog->errorLabel()->height()
            >= dialog->errorLabel()->heightForWidth(dialog->errorLabel()->width()));
        // An absence can be checked only after the traffic has ended: asked at once, a request
        // still on its way would be missed. The count is taken by prefix, so a signature with any
        // number of instalments would show.
        QVERIFY(requestsSettled(*m_f));
        QCOMPARE(postsUnder(signPath), 0);
        return;
    }
    QTRY_VERIFY(!openDialogOf<InstallmentCountDialog>());
    // An unreadable or empty count closes the dialog like a dismissal: no request, no message and
    // no reload of the list.
    if (sent < 0) {
        QVERIFY(requestsSettled(*m_f));
        QCOMPARE(postsUnder(signPath), 0);
        QCOMPARE(shownSnackbar(page), QString());
        QCOMPARE(trigger(), triggerBefore);
        return;
    }
    QTRY_COMPARE(
        callsOf(QStringLiteral("POST ") + signPath + QStringLiteral("?installmentCount=%1").arg(sent)), 1);
    if (sheet) {
        QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Contrat validé et échéancier généré."));
        // Without instalments nothing remains to be paid, so the server answers a signature for 0
        // with COMPLETED. Any other count in the rows leaves the contract SIGNED.
        const QString status = sent == 0 ? QStringLiteral("COMPLETED") : QStringLiteral("SIGNED");
        QCOMPARE(sheet->contract().status, status);
        QVERIFY(!headerButton(sheet->header(), QStringLiteral("Valider le contrat")));
        // This contract's instalments, read once after the signature.
        QTRY_VERIFY(sheet->scheduleView() == (sent == 0 ? QStringLiteral("empty") : QStringLiteral("list")));
        QCOMPARE(callsOf(scheduleRead), 1);
        // A schedule may have 360 tiles, and the view can say "list" before all of them exist. The
        // count is compared only after the page reports that they are built.
        QTRY_VERIFY(sheet->allTilesBuilt());
        QCOMPARE(int(sheet->tiles().size()), sent);
        // Positions in the log follow arrival order, so the second check proves that the
        // instalments were read after the signature and are not those loaded when the sheet
        // opened.
        const int signAt = int(calls().indexOf(
            QStringLiteral("POST ") + signPath + QStringLiteral("?installmentCount=%1").arg(sent)));
        QVERIFY(calls().indexOf(scheduleRead) > signAt);
    } else {
        QTRY_COMPARE(trigger(), triggerBefore + 1);
        QCOMPARE(shownSnackbar(list), QStringLiteral("Contrat signé."));
        const ListProbe probe { *list->list() };
        // The order of the conditions matters: rowActionsOf() gives null while the row is absent,
        // so the list and the row are tested before the sign button is asked for.
        QTRY_VERIFY(listReady(list) && probe.rowOf(QStringLiteral("CV-2025-003")) >= 0
            && !rowActionsOf(list, QStringLiteral("CV-2025-003"))->signButton());
        // The status is read from the cell at index 5 of the row. It is worded there as a word,
        // "Signé", where the sheet's banner shows capitals, "SIGNÉ".
        QCOMPARE(probe.cells(probe.rowOf(QStringLiteral("CV-2025-003"))).value(5),
            sent == 0 ? QStringLiteral("Terminé") : QStringLiteral("Signé"));
    }
}

// --- The sheet ------------------------------------------------------------------------------------

void TestRealEstateContractPages::reachedFromTheMenuAndByRoute_data()
{
    // The route takes the contract either as the application's own record or as the server's JSON.
    // JSON that lacks an id, or no contract at all, must open nothing.
    QTest::addColumn<QString>("given"); // "record", "json", "json without id", "nothing"
    QTest::addColumn<bool>("opens");
    QTest::newRow("the record") << "record" << true;
    QTest::newRow("the server's JSON") << "json" << true;
    QTest::newRow("JSON without id") << "json without id" << false;
    QTest::newRow("nothing") << "nothing" << false;
}

void TestRealEstateContractPages::reachedFromTheMenuAndByRoute()
{
    QFETCH(QString, given);
    QFETCH(bool, opens);
    // Builds the page under its menu name, as the shell would. The test owns the result and drops
    // it at once, before another window is shown.
    std::unique_ptr<QWidget> entry
        = m_f->navigation.shellPages().create(QStringLiteral("realEstateContracts"), {});
    QVERIFY(qobject_cast<RealEstateContractsPage*>(entry.get()));
    entry.reset();
    // A plain widget lies at the bottom of the navigator. If the route refuses its arguments, this
    // widget stays on top and the cast to the sheet gives null, which is how a refusal is
    // recognised.
    showPage(new QWidget);
    QJsonObject json = *recordOf(QStringLiteral("CV-2025-002"));
    QVariantMap arguments;
    if (given == u"record")
        arguments.insert(
            QStringLiteral("contract"), QVariant::fromValue(contractOf(QStringLiteral("CV-2025-002"))));
    else if (given == u"json")
        arguments.insert(QStringLiteral("contract"), json);
    else if (given == u"json without id") {
        json.remove(QStringLiteral("id"));
        arguments.insert(QStringLiteral("contract"), json);
    }
    m_f->navigation.pushRoute(QString::fromLatin1(kRealEstateContractDetailRoute), arguments);
    auto* sheet = qobject_cast<RealEstateContractDetailPage*>(m_window->navigator.currentPage());
    QCOMPARE(sheet != nullptr, opens);
    if (!opens)
        return;
    QCOMPARE(sheet->contract().contractNumber.value_or(QString()), QStringLiteral("CV-2025-002"));
    QCOMPARE(sheet->contract().status, QStringLiteral("SIGNED"));
    QCOMPARE(plain(sheet->summaryValue(QStringLiteral("Reste à payer"))), QStringLiteral("145 000,000 TND"));
    QTRY_VERIFY(sheet->scheduleView() == QStringLiteral("list"));
}

void TestRealEstateContractPages::headerActionsByStatus_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("badge");
    // Two actions for a draft, one for a signed contract, none once it is completed or cancelled.
    // The order is that of the header: cancellation first, then validation.
    QTest::newRow("draft") << "CV-2025-003" << QStringList { "Annuler le contrat", "Valider le contrat" }
                           << "BROUILLON";
    QTest::newRow("signed") << "CV-2025-002" << QStringList { "Annuler le contrat" }
                            << QStringLiteral("SIGNÉ");
    QTest::newRow("completed") << "CV-2024-001" << QStringList {} << QStringLiteral("TERMINÉ");
    QTest::newRow("cancelled") << "CV-2024-007" << QStringList {} << QStringLiteral("ANNULÉ");
}

void TestRealEstateContractPages::headerActionsByStatus()
{
    QFETCH(QString, number);
    QFETCH(QStringList, actions);
    QFETCH(QString, badge);
    RealEstateContractDetailPage* page = openSheet(contractOf(number));
    QCOMPARE(headerLabels(page->header()), actions);
    // Cancelling the contract ends it: the red button, beside a blue validation.
    if (QPushButton* cancel = headerButton(page->header(), QStringLiteral("Annuler le contrat")))
        QCOMPARE(cancel->property("variant").toString(), QStringLiteral("outlinedDanger"));
    if (QPushButton* validate = headerButton(page->header(), QStringLiteral("Valider le contrat")))
        QVERIFY(validate->property("variant").toString().isEmpty());
    QCOMPARE(page->bannerValue(QStringLiteral("Statut")), badge);
    QCOMPARE(page->bannerValue(QStringLiteral("Référence")), number);
    QTRY_COMPARE(page->bannerValue(QStringLiteral("Projet")), QStringLiteral("Résidence Les Jasmins"));
    QTRY_VERIFY(scheduleSettled(page));
    // Only the signed row goes on to run a cancellation; the other rows have checked their buttons
    // and stop here.
    if (number == u"CV-2025-002") {
        // Both actions are disabled while one runs, and the running one says so.
        m_f->server.holdAnswers(
            "POST", kApi + QStringLiteral("/contracts/%1/cancel").arg(*page->contract().id));
        page->cancelContract();
        QDialog* confirm = nullptr;
        QTRY_VERIFY(
            (confirm = openDialogOf<QDialog>()) && confirm->objectName() == u"contract_cancel_dialog");
        QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("contract_cancel_dialog_confirm")),
            Qt::LeftButton);
        QTRY_VERIFY(page->isCancelling());
        QPushButton* running = headerButton(page->header(), QStringLiteral("Annulation..."));
        QVERIFY(running && !running->isEnabled());
        // Called again while the first cancellation runs. It has to be ignored: one request is
        // held, and at the end one post is counted.
        page->cancelContract();
        QTRY_COMPARE(m_f->server.heldCount(), 1);
        // A held request is answered by the test, so the reply is made by hand: the book's record,
        // copied, with its status set to CANCELED. The sheet then takes its badge and its buttons
        // from this answer.
        m_f->server.releaseHeld(standin::Answer::json(200, [&] {
            QJsonObject c = *recordOf(number);
            c.insert(QStringLiteral("status"), QStringLiteral("CANCELED"));
            return c;
        }()));
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Contrat annulé."));
        QCOMPARE(headerLabels(page->header()), QStringList {});
        QCOMPARE(page->bannerValue(QStringLiteral("Statut")), QStringLiteral("ANNULÉ"));
        QCOMPARE(postsUnder(kApi + QStringLiteral("/contracts/%1/cancel").arg(*page->contract().id)), 1);
    }
}

void TestRealEstateContractPages::vatShowsOnlyAboveZero_data()
{
    QTest::addColumn<std::optional<double>>("rate");
    QTest::addColumn<std::optional<double>>("withVat");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("total");
    // The tax lines depend on the rate alone. At zero both are hidden although a total is given.
    // At 19 the total is the server's, 299 880, which is 252 000 × 1.19. When the server gives
    // none, 252 000 is shown and no tax is worked out here.
    QTest::newRow("none") << std::optional<double>() << std::optional<double>() << QString() << QString();
    QTest::newRow("zero") << std::optional<double>(0) << std::optional<double>(252'000) << QString()
                          << QString();
    QTest::newRow("nineteen") << std::optional<double>(19) << std::optional<double>(299'880) << "19.0%"
                              << "299 880,000 TND";
    QTest::newRow("nineteen without the server's total")
        << std::optional<double>(19) << std::optional<double>() << "19.0%"
        << "252 000,000 TND";
}

void TestRealEstateContractPages::vatShowsOnlyAboveZero()
{
    QFETCH(std::optional<double>, rate);
    QFETCH(std::optional<double>, withVat);
    QFETCH(QString, vat);
    QFETCH(QString, total);
    RealEstateClientContract contract = contractOf(QStringLiteral("CV-2025-002"));
    contract.vatRate = rate;
    contract.totalAmountWithVat = withVat;
    RealEstateContractDetailPage* page = openSheet(contract);
    // An empty text stands for a line that is not shown, so the same comparison covers the rows
    // where the tax must be absent.
    QCOMPARE(page->infoValue(QStringLiteral("TVA")), vat);
    QCOMPARE(plain(page->infoValue(QStringLiteral("Total TTC"))), total);
    QCOMPARE(page->infoValue(QStringLiteral("Commercial / Responsable")), QStringLiteral("Ines Karoui"));
    QCOMPARE(page->infoValue(QStringLiteral("Périodicité")), QStringLiteral("Trimestrielle"));
    QTRY_VERIFY(scheduleSettled(page));
}

// The missing number has a different replacement in each place: the title falls back to the plain
// word "Contrat", the reference to a dash. An absent signature date gets a dash as well.
void TestRealEstateContractPages::aContractWithoutNumber()
{
    RealEstateContractDetailPage* page = openSheet(contractOf(QString()));
    QCOMPARE(page->header()->findChild<QLabel*>(QStringLiteral("entity_header_title"))->text(),
        QStringLiteral("Contrat"));
    QCOMPARE(page->bannerValue(QStringLiteral("Référence")), QStringLiteral("-"));
    QCOMPARE(page->infoValue(QStringLiteral("Date de signature")), QStringLiteral("-"));
    QTRY_VERIFY(page->scheduleView() == QStringLiteral("empty"));
    QCOMPARE(
        page->scheduleMessage()->text(), QStringLiteral("Aucune échéance générée (contrat non signé ?)."));
}

// The shared holder keeps contract A's instalments while B's are on their way: B's sheet shows its
// spinner, never A's tiles or their payment buttons.
void TestRealEstateContractPages::anotherContractsInstalmentsNeverShow()
{
    const RealEstateClientContract a = contractOf(QStringLiteral("CV-2025-002"));
    const RealEstateClientContract b = contractOf(QStringLiteral("CV-2024-001"));
    // The sheets share this controller through the container, so loading contract A here, without
    // any page, leaves its five instalments in place when B's sheet opens.
    RealEstatePaymentScheduleController* schedules
        = m_f->container->notifier(realEstatePaymentScheduleControllerProvider);
    awaitTask(schedules->loadForContract(*a.id));
    QCOMPARE(schedules->state().value()->size(), 5);

    // Held before the sheet is built, so that B's read cannot be answered early and the time
    // between the two contracts can be examined.
    m_f->server.holdAnswers("GET", kApi + QStringLiteral("/payment-schedules"));
    RealEstateContractDetailPage* page = openSheet(b);
    page->tabs()->setIndex(RealEstateContractDetailPage::kScheduleTab);
    QCOMPARE(page->scheduleView(), QStringLiteral("spinner"));
    QVERIFY(page->tiles().isEmpty());
    // The view was checked once right after opening. It is checked again when the request has
    // reached the server, since the start of a load is another moment at which the former
    // contract's data could show.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QCOMPARE(page->scheduleView(), QStringLiteral("spinner"));
    QVERIFY(page->tiles().isEmpty());

    QJsonArray answer;
    // The held answer is filled with B's own instalments from the book, four of them. Each tile
    // must then belong to B, and since B is completed, none may offer a payment.
    for (const QJsonObject& i : book().where(tenant(), Kind::instalment, QStringLiteral("contractId"), *b.id))
        answer.append(i);
    m_f->server.releaseHeld(standin::Answer::json(200, answer));
    QTRY_COMPARE(page->scheduleView(), QStringLiteral("list"));
    QCOMPARE(int(page->tiles().size()), 4);
    for (ScheduleTile* tile : page->tiles()) {
        QCOMPARE(tile->installment().contractId, *b.id);
        QVERIFY(!tile->isPayShown());
    }
}

void TestRealEstateContractPages::aRefusedCancellationChangesNothing()
{
    const RealEstateClientContract signedSale = contractOf(QStringLiteral("CV-2025-002"));
    RealEstateContractDetailPage* page = openSheet(signedSale);
    QTRY_VERIFY(page->scheduleView() == QStringLiteral("list"));
    const QString cancelPath = kApi + QStringLiteral("/contracts/%1/cancel").arg(*signedSale.id);
    // The next cancellation gets a 409 with a sentence of its own, which the snackbar must repeat
    // word for word.
    m_f->server.answerWith("POST", cancelPath,
        standin::Answer::problem(409, QStringLiteral("Conflict"),
            QStringLiteral("Ce contrat a des paiements validés."), QStringLiteral("CONFLICT")));
    // "Non" sends nothing.
    page->cancelContract();
    QDialog* confirm = nullptr;
    QTRY_VERIFY((confirm = openDialogOf<QDialog>()) && confirm->objectName() == u"contract_cancel_dialog");
    QTest::mouseClick(
        confirm->findChild<QPushButton*>(QStringLiteral("contract_cancel_dialog_cancel")), Qt::LeftButton);
    // The first dialog has to be gone before the next one is asked for, otherwise openDialogOf()
    // could find the old one and the click would go to a dialog already answered.
    QTRY_VERIFY(!openDialogOf<QDialog>());
    QCOMPARE(postsUnder(cancelPath), 0);

    page->cancelContract();
    QTRY_VERIFY((confirm = openDialogOf<QDialog>()) && confirm->objectName() == u"contract_cancel_dialog");
    QTest::mouseClick(
        confirm->findChild<QPushButton*>(QStringLiteral("contract_cancel_dialog_confirm")), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Ce contrat a des paiements validés."));
    // After the refusal the sheet is back where it was: still SIGNED, with its button under its
    // first name and enabled, so that the user can try again.
    QTRY_VERIFY(!page->isCancelling());
    QCOMPARE(page->contract().status, QStringLiteral("SIGNED"));
    QCOMPARE(headerLabels(page->header()), QStringList { "Annuler le contrat" });
    QVERIFY(headerButton(page->header(), QStringLiteral("Annuler le contrat"))->isEnabled());
    QCOMPARE(page->bannerValue(QStringLiteral("Statut")), QStringLiteral("SIGNÉ"));
}

// A cancellation whose answer is lost and whose read-back fails is not confirmed (never "not
// saved"); pressed again, it goes under the same key and the sheet shows the contract cancelled.
void TestRealEstateContractPages::aLostCancellationSaysItIsUnconfirmed()
{
    const RealEstateClientContract signedSale = contractOf(QStringLiteral("CV-2025-002"));
    RealEstateContractDetailPage* page = openSheet(signedSale);
    QTRY_VERIFY(page->scheduleView() == QStringLiteral("list"));
    const QString cancelPath = kApi + QStringLiteral("/contracts/%1/cancel").arg(*signedSale.id);
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = cancelPath, .kind = standin::FaultKind::reset });
    // Hits the read of the contract itself, the one used to settle a lost answer. The path is
    // exact, so the read of the instalments still succeeds.
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = kApi + QStringLiteral("/contracts/%1").arg(*signedSale.id),
        .kind = standin::FaultKind::status });
    const auto cancel = [&] {
        page->cancelContract();
        QDialog* confirm = nullptr;
        QTRY_VERIFY(
            (confirm = openDialogOf<QDialog>()) && confirm->objectName() == u"contract_cancel_dialog");
        QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("contract_cancel_dialog_confirm")),
            Qt::LeftButton);
    };
    cancel();
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("L'annulation n'est pas confirmée")));
    QVERIFY(!shownSnackbar(page).contains(QStringLiteral("pas enregistré")));
    QTRY_VERIFY(!page->isCancelling());
    // Waits for the failed read-back to end before the second press, so that each press is
    // examined on its own. The cut post has no status and is left out of the wait.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    cancel();
    QTRY_COMPARE(page->contract().status, QStringLiteral("CANCELED"));
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Contrat annulé."));
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(cancelPath, "POST");
    QCOMPARE(sent.size(), 2);
    // The same key on both requests is what lets the server see the second one as the first
    // repeated, instead of a new cancellation of a contract already cancelled.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestRealEstateContractPages::leasingCard_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("leasing"); // the contract is made a leasing sale first
    QTest::addColumn<QString>("button"); // empty: no card
    QTest::addColumn<QStringList>("lines");
    // The three rows use a contract that the server holds with its file, a contract made a leasing
    // sale on the sheet's copy only, for which the server has no file, and a contract paid in
    // another way, which gets no card and causes no request.
    QTest::newRow("a leasing sale with its file")
        << "CV-2025-004" << false << "Modifier"
        << QStringList { QStringLiteral("Tunisie Leasing — dossier TL-2025-0412"),
               QStringLiteral("Financé : 225 000,000 TND  ·  Mensualité : 3 450,500 TND  ·  84 mois"),
               QStringLiteral("Statut : En cours") };
    QTest::newRow("a leasing sale without file (404)")
        << "" << true << "Renseigner" << QStringList { QStringLiteral("Aucun détail leasing renseigné.") };
    QTest::newRow("another mode") << "CV-2025-003" << false << "" << QStringList {};
}

void TestRealEstateContractPages::leasingCard()
{
    QFETCH(QString, number);
    QFETCH(bool, leasing);
    QFETCH(QString, button);
    QFETCH(QStringList, lines);
    RealEstateClientContract contract = contractOf(number);
    if (leasing)
        contract.paymentMode = QStringLiteral("LEASING");
    const QString leasingRead
        = QStringLiteral("GET ") + kApi + QStringLiteral("/contracts/%1/leasing").arg(*contract.id);
    RealEstateContractDetailPage* page = openSheet(contract);
    QTRY_VERIFY(scheduleSettled(page));
    QTRY_VERIFY(!page->isLeasingLoading());
    if (button.isEmpty()) {
        QVERIFY(!page->leasingCard());
        // The missing card alone does not show that the file was not asked for. The traffic is
        // left to end first, then the reads are counted.
        QVERIFY(requestsSettled(*m_f));
        QCOMPARE(callsOf(leasingRead), 0);
        return;
    }
    QVERIFY(page->leasingCard());
    QCOMPARE(callsOf(leasingRead), 1);
    QCOMPARE(page->leasingButton()->text(), button);
    QVERIFY(page->leasingButton()->isEnabled());
    QStringList shown;
    for (QLabel* line : page->leasingCard()->findChildren<QLabel*>(QStringLiteral("contract_leasing_line")))
        shown << plain(line->text());
    QCOMPARE(shown, lines);
}

void TestRealEstateContractPages::aBlankLeasingFileIsSentAsTyped()
{
    RealEstateClientContract contract = contractOf(QString());
    contract.paymentMode = QStringLiteral("LEASING");
    const QString path = kApi + QStringLiteral("/contracts/%1/leasing").arg(*contract.id);
    RealEstateContractDetailPage* page = openSheet(contract);
    // The button becomes usable when the first read of the file is over, here with nothing found,
    // so the dialog opens on a blank file.
    QTRY_VERIFY(page->leasingButton() && page->leasingButton()->isEnabled());
    QTest::mouseClick(page->leasingButton(), Qt::LeftButton);
    LeasingFormDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<LeasingFormDialog>()));
    // The status is chosen by its label, "En cours", and sent as its code, "ACTIVE". The start day
    // proposed is the clock's today, and another day is picked to show that the choice is what
    // gets sent.
    QCOMPARE(dialog->statusBox()->currentText(), QStringLiteral("En cours"));
    QCOMPARE(dialog->startDay(), m_f->scheduler.now().date());
    answerDay(dialog->startButton(), QDate(2026, 2, 1));
    QCOMPARE(dialog->startButton()->text(), QStringLiteral("Début : 2026-02-01"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Détails leasing enregistrés."));
    const QJsonObject body = lastBody(path);
    // The default "absent" tells an empty company name that was sent from one that was left out.
    // The amounts and the duration use -1 in the same way, so a field that is missing cannot pass
    // for zero.
    QCOMPARE(body.value(QStringLiteral("leasingCompany")).toString(QStringLiteral("absent")), QString());
    // A missing key reads as undefined, which is not null, so this proves that the field was sent,
    // with null as its value. Blank text is thus treated in two ways: the company goes as "", the
    // file number as null.
    QVERIFY(body.value(QStringLiteral("fileNumber")).isNull());
    QCOMPARE(body.value(QStringLiteral("financedAmount")).toDouble(-1), 0.0);
    QCOMPARE(body.value(QStringLiteral("durationMonths")).toInt(-1), 0);
    QCOMPARE(body.value(QStringLiteral("monthlyPayment")).toDouble(-1), 0.0);
    QVERIFY(body.contains(QStringLiteral("annualRate")) && body.value(QStringLiteral("annualRate")).isNull());
    QCOMPARE(body.value(QStringLiteral("startDate")).toString(), QStringLiteral("2026-02-01"));
    QCOMPARE(body.value(QStringLiteral("status")).toString(), QStringLiteral("ACTIVE"));
    // The file read again, not taken from the post's answer.
    QTRY_COMPARE(callsOf(QStringLiteral("GET ") + path), 2);
    QTRY_VERIFY(!page->isLeasingLoading() && page->leasingButton()->text() == u"Modifier");
}

void TestRealEstateContractPages::aPageClosedUnderItsLeasingDialogSendsNothing()
{
    RealEstateClientContract contract = contractOf(QString());
    contract.paymentMode = QStringLiteral("LEASING");
    const QString path = kApi + QStringLiteral("/contracts/%1/leasing").arg(*contract.id);
    RealEstateContractDetailPage* page = openSheet(contract);
    QTRY_VERIFY(page->leasingButton() && page->leasingButton()->isEnabled());
    QTest::mouseClick(page->leasingButton(), Qt::LeftButton);
    QTRY_VERIFY(openDialogOf<LeasingFormDialog>());
    // Counted while the dialog is open. After the page is gone the number must be the same: a
    // dialog that ends with its page neither saves nor starts another read of the file.
    const int reads = callsOf(QStringLiteral("GET ") + path);
    // The dialog goes with the page: its wait ends while the page is being destroyed.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    QVERIFY(requestsSettled(*m_f));
    QVERIFY(!openDialogOf<LeasingFormDialog>());
    QCOMPARE(postsUnder(path), 0);
    QCOMPARE(callsOf(QStringLiteral("PUT ") + path), 0);
    QCOMPARE(callsOf(QStringLiteral("GET ") + path), reads);
}

// --- Instalments and payments ------------------------------------------------------------------------

void TestRealEstateContractPages::payButtonsOfTheSignedSale()
{
    RealEstateContractDetailPage* page = openSheet(contractOf(QStringLiteral("CV-2025-002")));
    page->tabs()->setIndex(RealEstateContractDetailPage::kScheduleTab);
    QTRY_COMPARE(page->scheduleView(), QStringLiteral("list"));
    QStringList statuses;
    QList<bool> payable;
    for (ScheduleTile* tile : page->tiles()) {
        statuses << tile->statusText();
        payable << tile->isPayShown();
    }
    // Five instalments in their order: paid, late, partial and two planned. On a signed contract
    // only the paid one has no payment button.
    QCOMPARE(statuses, (QStringList { "Payée", "En retard", "Partielle", "Prévue", "Prévue" }));
    QCOMPARE(payable, (QList<bool> { false, true, true, true, true }));
    // The documents of an instalment are read only once it is expanded.
    ScheduleTile* first = page->tiles().first();
    QVERIFY(!first->attachments());
    QTest::mouseClick(first->findChild<QToolButton*>(QStringLiteral("schedule_tile_expand")), Qt::LeftButton);
    QVERIFY(first->attachments());
    // Expanding the tile starts the reading of its documents; its end is waited for so that the
    // test does not close in the middle of it.
    QTRY_VERIFY(!first->attachments()->isBusy());
}

void TestRealEstateContractPages::paymentChecks_data()
{
    // The checks are tried against the remaining amount. Equal to it is accepted, one millime
    // above is refused, and a comma is read as the decimal sign: "40000,001" is 40000.001.
    QTest::addColumn<double>("remaining");
    QTest::addColumn<QString>("typed"); // "<kept>": the prefilled text
    QTest::addColumn<int>("day"); // 0: the default moment; 1: today picked; 2: tomorrow picked
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<double>("amount");
    const QString zero = QStringLiteral("Indiquez un montant supérieur à zéro.");
    const QString above = QStringLiteral("Le montant saisi dépasse le reste à payer de cette échéance.");
    const QString future = QStringLiteral("La date de paiement ne peut pas être dans le futur.");
    QTest::newRow("emptied") << 40'000.0 << "" << 0 << zero << 0.0;
    QTest::newRow("zero") << 40'000.0 << "0" << 0 << zero << 0.0;
    QTest::newRow("prefilled") << 25'000.0 << "<kept>" << 0 << QString() << 25'000.0;
    QTest::newRow("equal to the remaining") << 40'000.0 << "40000" << 0 << QString() << 40'000.0;
    QTest::newRow("above by a millime") << 40'000.0 << "40000,001" << 0 << above << 0.0;
    // The field is filled with three decimals, so 100.1236 becomes 100.124, which is more than
    // what remains and is refused although nobody typed it. In the next row 100.1234 becomes
    // 100.123, which is less and passes.
    QTest::newRow("four decimals raised by the prefill") << 100.1236 << "<kept>" << 0 << above << 0.0;
    QTest::newRow("four decimals lowered by the prefill")
        << 100.1234 << "<kept>" << 0 << QString() << 100.123;
    // The date is judged by the day: today picked in the calendar is accepted, and tomorrow is the
    // first day refused.
    QTest::newRow("today picked") << 40'000.0 << "5000" << 1 << QString() << 5'000.0;
    QTest::newRow("tomorrow picked") << 40'000.0 << "5000" << 2 << future << 0.0;
}

void TestRealEstateContractPages::paymentChecks()
{
    QFETCH(double, remaining);
    QFETCH(QString, typed);
    QFETCH(int, day);
    QFETCH(QString, message);
    QFETCH(double, amount);
    // The dialog is tested without a sheet or a request. This widget is its parent and the place
    // where its snackbar messages are looked for.
    QWidget host;
    host.resize(800, 600);
    host.show();
    RealEstatePaymentSchedule item;
    item.id = 9;
    item.plannedAmount = 40'000;
    item.remainingAmount = remaining;
    // A cheque has a number and a bank, so both fields must exist; with a mode such as CASH the
    // number field is not offered.
    item.plannedMode = QStringLiteral("CHECK");
    auto* dialog = new RecordPaymentDialog(item, QStringLiteral("TND"), m_f->scheduler, &host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    QCOMPARE(dialog->amountField()->text(), QString::number(remaining, 'f', 3));
    // Exact equality is possible because the clock does not move between the opening of the dialog
    // and this line.
    QCOMPARE(dialog->paidDate(), m_f->scheduler.now());
    QVERIFY(dialog->numberField() && dialog->bankField());
    if (typed != u"<kept>")
        typeInto(dialog->amountField(), typed);
    const QDate today = m_f->scheduler.now().date();
    if (day == 1)
        answerDay(dialog->dateButton(), today);
    else if (day == 2)
        answerDay(dialog->dateButton(), today.addDays(1));
    // Read just before saving, after the field may have reworked the text. A refused payment has
    // to leave exactly this in the field.
    const QString kept = dialog->amountField()->text();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    if (!message.isEmpty()) {
        QCOMPARE(shownSnackbar(&host), message);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->result());
        QCOMPARE(dialog->amountField()->text(), kept);
        dialog->reject();
        return;
    }
    // The dialog deletes itself on closing, but through the event loop. Its result is read right
    // after the click, with no wait in between, while the object still exists.
    QVERIFY(dialog->result());
    QCOMPARE(dialog->result()->amount, amount);
}

void TestRealEstateContractPages::paymentBody_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("number"); // typed when the field is offered
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("attachment");
    // Texts are trimmed and blank ones become null: " CHQ-901 " goes as "CHQ-901", two spaces for
    // the bank go as null. A draft without its number is accepted, and cash, which has no number
    // or bank field, still sends both keys as null.
    QTest::newRow("cheque") << "CHECK"
                            << " CHQ-901 "
                            << "BIAT"
                            << "";
    QTest::newRow("traite without its number") << "TRAITE"
                                               << ""
                                               << "  "
                                               << "PJ-4";
    QTest::newRow("cash") << "CASH"
                          << ""
                          << ""
                          << "";
}

void TestRealEstateContractPages::paymentBody()
{
    QFETCH(QString, mode);
    QFETCH(QString, number);
    QFETCH(QString, bank);
    QFETCH(QString, attachment);
    const RealEstateClientContract signedSale = contractOf(QStringLiteral("CV-2025-002"));
    // The partial instalment (25 000 left), planned in the row's mode.
    qint64 partialId = 0;
    // The id is looked up by status in the book instead of being written here. Its planned mode is
    // changed before the sheet opens, so the sheet reads the changed record and the dialog offers
    // the fields of that mode.
    for (const QJsonObject& i :
        book().where(tenant(), Kind::instalment, QStringLiteral("contractId"), *signedSale.id))
        if (i.value(QStringLiteral("status")).toString() == u"PARTIAL")
            partialId = i.value(QStringLiteral("id")).toInteger();
    book().merge(tenant(), Kind::instalment, partialId, { { QStringLiteral("plannedMode"), mode } });
    RealEstateContractDetailPage* page = openSheet(signedSale);
    page->tabs()->setIndex(RealEstateContractDetailPage::kScheduleTab);
    QTRY_COMPARE(page->scheduleView(), QStringLiteral("list"));
    QCOMPARE(plain(page->summaryValue(QStringLiteral("Reste à payer"))), QStringLiteral("145 000,000 TND"));
    ScheduleTile* tile = tileNumber(page, 3);
    // Cuts off the reads made at opening, so that the counts of one at the end mean one read after
    // the payment.
    m_f->server.clearLog();
    QTest::mouseClick(tile->payButton(), Qt::LeftButton);
    RecordPaymentDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<RecordPaymentDialog>()));
    QCOMPARE(dialog->amountField()->text(), QStringLiteral("25000.000"));
    const bool instrument = mode == u"CHECK" || mode == u"TRAITE";
    QCOMPARE(dialog->numberField() != nullptr, instrument);
    if (instrument) {
        QCOMPARE(dialog->numberField()->accessibleName(),
            mode == u"CHECK" ? QStringLiteral("N° chèque") : QStringLiteral("N° traite"));
        QTest::keyClicks(dialog->numberField(), number);
        QTest::keyClicks(dialog->bankField(), bank);
    }
    QTest::keyClicks(dialog->attachmentField(), attachment);
    typeInto(dialog->amountField(), QStringLiteral("5000"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Paiement enregistré avec succès."));

    const QJsonObject body = lastBody(kApi + QStringLiteral("/payment-schedules/%1/payments").arg(partialId));
    // QJsonObject gives its keys in alphabetical order, so the expected list is sorted as well.
    // The comparison also proves that no key is dropped when its value is null.
    QCOMPARE(body.keys(),
        (QStringList { "amount", "attachmentReference", "paidDate", "paymentBank", "paymentReference" }));
    QCOMPARE(body.value(QStringLiteral("amount")).toDouble(), 5000.0);
    // Only the day goes to the server, in the form 2026-02-01, although the dialog holds a full
    // moment.
    QCOMPARE(
        body.value(QStringLiteral("paidDate")).toString(), m_f->scheduler.now().date().toString(Qt::ISODate));
    const auto textOrNull = [](const QString& typedText) {
        return typedText.trimmed().isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(typedText.trimmed());
    };
    QCOMPARE(body.value(QStringLiteral("paymentReference")), textOrNull(number));
    QCOMPARE(body.value(QStringLiteral("paymentBank")), textOrNull(bank));
    QCOMPARE(body.value(QStringLiteral("attachmentReference")), textOrNull(attachment));

    // The instalments and then the contract read again: the summary follows the server.
    QTRY_COMPARE(
        plain(page->summaryValue(QStringLiteral("Reste à payer"))), QStringLiteral("140 000,000 TND"));
    QCOMPARE(callsOf(QStringLiteral("GET ") + kApi
                 + QStringLiteral("/payment-schedules?contractId=%1").arg(*signedSale.id)),
        1);
    QCOMPARE(callsOf(QStringLiteral("GET ") + kApi + QStringLiteral("/contracts/%1").arg(*signedSale.id)), 1);
    // The same tile, updated in place.
    QCOMPARE(tileNumber(page, 3), tile);
    QVERIFY(plain(tile->subtitleText()).contains(QStringLiteral("Reste : 20 000,000 TND")));
    QVERIFY(!tile->isBusy() && tile->payButton()->isEnabled());
}

void TestRealEstateContractPages::aConflictingPaymentOffersARefresh()
{
    const RealEstateClientContract signedSale = contractOf(QStringLiteral("CV-2025-002"));
    RealEstateContractDetailPage* page = openSheet(signedSale);
    page->tabs()->setIndex(RealEstateContractDetailPage::kScheduleTab);
    QTRY_COMPARE(page->scheduleView(), QStringLiteral("list"));
    // The late instalment, number 2. Its prefilled amount is saved as it stands, since the refusal
    // comes from the server and not from the checks in the dialog.
    ScheduleTile* late = tileNumber(page, 2);
    const QString path = kApi + QStringLiteral("/payment-schedules/%1/payments").arg(*late->installment().id);
    m_f->server.answerWith("POST", path,
        standin::Answer::problem(
            409, QStringLiteral("Conflict"), QStringLiteral("Version périmée"), QStringLiteral("CONFLICT")));
    QTest::mouseClick(late->payButton(), Qt::LeftButton);
    RecordPaymentDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<RecordPaymentDialog>()));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral("Cette échéance a été modifiée. Actualisez les données avant de réessayer."));
    QTRY_VERIFY(!late->isBusy());
    QCOMPARE(plain(page->summaryValue(QStringLiteral("Reste à payer"))), QStringLiteral("145 000,000 TND"));
    // After the refusal the sheet must wait for the user: the log is emptied, the traffic left to
    // end, and no request at all may appear until "Actualiser" is pressed.
    m_f->server.clearLog();
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(calls(), QStringList {});

    // Other snackbars may still exist hidden in the window, with buttons of the same name, so the
    // one that is visible is taken.
    QAbstractButton* refresh = nullptr;
    for (QAbstractButton* b :
        page->window()->findChildren<QAbstractButton*>(QStringLiteral("snackbarAction")))
        if (b->isVisible())
            refresh = b;
    QVERIFY(refresh);
    QCOMPARE(refresh->text(), QStringLiteral("Actualiser"));
    QTest::mouseClick(refresh, Qt::LeftButton);
    QTRY_COMPARE(
        callsOf(QStringLiteral("GET ") + kApi + QStringLiteral("/contracts/%1").arg(*signedSale.id)), 1);
    QTRY_COMPARE(page->scheduleView(), QStringLiteral("list"));
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(callsOf(QStringLiteral("GET ") + kApi
                 + QStringLiteral("/payment-schedules?contractId=%1").arg(*signedSale.id)),
        1);
    // The refresh costs two requests in all: the contract and its instalments, one each.
    QCOMPARE(calls().size(), 2);
}

// A write whose answer was lost may have been stored: the sheet reads the contract (and its
// instalments) instead of showing what it held before.
void TestRealEstateContractPages::aLostAnswerIsSettledByReading_data()
{
    QTest::addColumn<QString>("action"); // "payment", "signature"
    QTest::newRow("payment") << "payment";
    QTest::newRow("signature") << "signature";
}

void TestRealEstateContractPages::aLostAnswerIsSettledByReading()
{
    QFETCH(QString, action);
    const bool payment = action == u"payment";
    const RealEstateClientContract contract
        = contractOf(payment ? QStringLiteral("CV-2025-002") : QStringLiteral("CV-2025-003"));
    RealEstateContractDetailPage* page = openSheet(contract);
    page->tabs()->setIndex(RealEstateContractDetailPage::kScheduleTab);
    QTRY_VERIFY(scheduleSettled(page));
    // Only the answer to the write is lost; the reads are left working, which is what allows the
    // sheet to find out for itself. The star stands for the id in the path.
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = payment ? kApi + QStringLiteral("/payment-schedules/*/payments")
                        : kApi + QStringLiteral("/contracts/*/sign"),
        .kind = standin::FaultKind::reset });
    if (payment) {
        QTest::mouseClick(tileNumber(page, 3)->payButton(), Qt::LeftButton);
        RecordPaymentDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialogOf<RecordPaymentDialog>()));
        typeInto(dialog->amountField(), QStringLiteral("5000"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    } else {
        page->openValidateDialog();
        InstallmentCountDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialogOf<InstallmentCountDialog>()));
        typeInto(dialog->field(), QStringLiteral("12"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    }
    // Read back, it is there: said saved.
    QTRY_COMPARE(shownSnackbar(page),
        payment ? QStringLiteral("Paiement enregistré avec succès.")
                : QStringLiteral("Contrat validé et échéancier généré."));
    // Sent once; what the server stored shows.
    if (payment) {
        QTRY_COMPARE(
            plain(page->summaryValue(QStringLiteral("Reste à payer"))), QStringLiteral("140 000,000 TND"));
        QTRY_VERIFY(
            plain(tileNumber(page, 3)->subtitleText()).contains(QStringLiteral("Reste : 20 000,000 TND")));
        // Counts the posts on all instalments: the payment was settled by reading and not by
        // sending it a second time. The signature is checked in the same way below.
        QCOMPARE(postsUnder(kApi + QStringLiteral("/payment-schedules/")), 1);
    } else {
        QTRY_COMPARE(page->contract().status, QStringLiteral("SIGNED"));
        QTRY_VERIFY(page->scheduleView() == QStringLiteral("list") && page->allTilesBuilt());
        QCOMPARE(int(page->tiles().size()), 12);
        QVERIFY(!headerButton(page->header(), QStringLiteral("Valider le contrat")));
        QCOMPARE(postsUnder(kApi + QStringLiteral("/contracts/%1/sign").arg(*contract.id)), 1);
    }
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    m_f->server.clearLog();
}

void TestRealEstateContractPages::aContractWriteOutlivesItsPage_data()
{
    QTest::addColumn<QString>("first"); // the page of the first press: "sheet", "list"
    QTest::addColumn<QString>("again"); // the page opened again after leaving
    QTest::addColumn<QString>("action"); // "signature", "cancellation", "payment"
    QTest::addColumn<QString>("number");
    // "reset": the write done, its answer lost and its read-back failing; "wait": the answer lost
    // while the server works on it, done only once the page is open again, so that it still
    // offers the action.
    QTest::addColumn<QString>("fault");
    QTest::newRow("sheet: signature") << "sheet"
                                      << "sheet"
                                      << "signature"
                                      << "CV-2025-003"
                                      << "reset";
    QTest::newRow("sheet: cancellation") << "sheet"
                                         << "sheet"
                                         << "cancellation"
                                         << "CV-2025-002"
                                         << "reset";
    QTest::newRow("sheet: payment") << "sheet"
                                    << "sheet"
                                    << "payment"
                                    << "CV-2025-002"
                                    << "reset";
    QTest::newRow("list: signature") << "list"
                                     << "list"
                                     << "signature"
                                     << "CV-2025-003"
                                     << "wait";
    QTest::newRow("list: cancellation") << "list"
                                        << "list"
                                        << "cancellation"
                                        << "CV-2025-003"
                                        << "wait";
    QTest::newRow("list, then the sheet: signature") << "list"
                                                     << "sheet"
                                                     << "signature"
                                                     << "CV-2025-003"
                                                     << "wait";
    // The leasing file has no read-back: its answer lost is unknown whatever the server holds.
    QTest::newRow("sheet: leasing file") << "sheet"
                                         << "sheet"
                                         << "leasing"
                                         << ""
                                         << "reset";
}

// A signature, a cancellation or a payment whose answer is lost and whose read-back fails, the
// page left and opened again (the list, or the contract's sheet), and the same press again: the
// write lives past its page, so the dialog shows what went, the retry goes under the first key
// and the server holds one signature, one cancellation, one payment.
void TestRealEstateContractPages::aContractWriteOutlivesItsPage()
{
    QFETCH(QString, first);
    QFETCH(QString, again);
    QFETCH(QString, action);
    QFETCH(QString, number);
    QFETCH(QString, fault);
    RealEstateClientContract contract = contractOf(number);
    if (action == u"leasing")
        contract.paymentMode = QStringLiteral("LEASING");
    const qint64 id = *contract.id;
    // Reads the book at each call, so it can be compared before and after a write. It gives an
    // empty object for a contract without a third instalment, whose paid amount then reads as 0
    // and is not used.
    const auto instalmentThree = [&] {
        for (const QJsonObject& item :
            book().where(tenant(), Kind::instalment, QStringLiteral("contractId"), id))
            if (item.value(QStringLiteral("installmentNumber")).toInt() == 3)
                return item;
        return QJsonObject();
    };
    const double paidBefore = instalmentThree().value(QStringLiteral("paidAmount")).toDouble();
    // The one address on which both presses must arrive: the payments of the third instalment, or
    // the contract's signature, leasing file or cancellation. It serves the fault, the count of
    // the requests and the comparison of their keys.
    const QString path = action == u"payment" ? kApi
            + QStringLiteral("/payment-schedules/%1/payments").arg(instalmentThree().value("id").toInteger())
                                              : kApi
            + QStringLiteral("/contracts/%1/%2")
                  .arg(id)
                  .arg(action == u"signature"    ? "sign"
                          : action == u"leasing" ? "leasing"
                                                 : "cancel");
    // The count typed first, unlike the dialog's own first text.
    const QString count = first == u"list" ? QStringLiteral("24") : QStringLiteral("12");

    // Shared by the two lambdas below: open() sets it and press() finds out from its type which
    // page it has to deal with.
    QWidget* page = nullptr;
    // The former page is truly destroyed first, its deferred deletions included, so that what the
    // second press knows cannot come from the old page. The sheet is opened on the record taken
    // before the write, hence it offers the action again even when the server has already done it.
    const auto open = [&](const QString& where) {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (where == u"list") {
            auto* list = openContractsOfJasmins();
            page = list;
            QTRY_VERIFY(listReady(list) && rowActionsOf(list, number));
            return;
        }
        auto* sheet = openSheet(contract);
        sheet->tabs()->setIndex(RealEstateContractDetailPage::kScheduleTab);
        QTRY_VERIFY(scheduleSettled(sheet));
        page = sheet;
    };
    // One press; `typed` none: the dialog's fields as it opened, which it says.
    const auto press = [&](const QString& where, const std::optional<QString>& typed) {
        auto* sheet = qobject_cast<RealEstateContractDetailPage*>(page);
        auto* list = qobject_cast<RealEstateContractsPage*>(page);
        if (action == u"leasing") {
            QTRY_VERIFY(sheet->leasingButton() && sheet->leasingButton()->isEnabled());
            QTest::mouseClick(sheet->leasingButton(), Qt::LeftButton);
            LeasingFormDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = openDialogOf<LeasingFormDialog>()));
            if (typed)
                typeInto(dialog->companyField(), *typed);
            else
                QCOMPARE(dialog->companyField()->text(), QStringLiteral("Attijari Leasing"));
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        } else if (action == u"payment") {
            QTest::mouseClick(tileNumber(sheet, 3)->payButton(), Qt::LeftButton);
            RecordPaymentDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = openDialogOf<RecordPaymentDialog>()));
            if (typed)
                typeInto(dialog->amountField(), *typed);
            else
                QCOMPARE(dialog->amountField()->text(), fieldAmount(5000));
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        } else if (action == u"signature") {
            if (where == u"list")
                QTest::mouseClick(rowActionsOf(list, number)->signButton(), Qt::LeftButton);
            else
                sheet->openValidateDialog();
            InstallmentCountDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = openDialogOf<InstallmentCountDialog>()));
            if (typed)
                typeInto(dialog->field(), *typed);
            else
                QCOMPARE(dialog->field()->text(), count);
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        } else {
            if (where == u"list")
                QTest::mouseClick(rowActionsOf(list, number)->cancelButton(), Qt::LeftButton);
            else
                sheet->cancelContract();
            QDialog* confirm = nullptr;
            QTRY_VERIFY(
                (confirm = openDialogOf<QDialog>()) && confirm->objectName() == u"contract_cancel_dialog");
            QTest::mouseClick(
                confirm->findChild<QPushButton*>(QStringLiteral("contract_cancel_dialog_confirm")),
                Qt::LeftButton);
        }
    };

    open(first);
    if (QTest::currentTestFailed())
        return;
    // The waiting write stays undone until releaseWaits(). With the cut one, the read that would
    // settle it must fail too: the instalments for a payment, the contract for a signature or a
    // cancellation. A leasing file needs no second fault.
    if (fault == u"wait") {
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 wait=3600").arg(path)));
    } else {
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 reset").arg(path)));
        if (action != u"leasing")
            m_f->server.faults().add(*standin::Fault::parse(action == u"payment"
                    ? QStringLiteral("GET %1/payment-schedules status=502").arg(kApi)
                    : QStringLiteral("GET %1/contracts/%2 status=502").arg(kApi).arg(id)));
    }
    press(first,
        action == u"payment"       ? std::optional(QStringLiteral("5000"))
            : action == u"leasing" ? std::optional(QStringLiteral("Attijari Leasing"))
                                   : std::optional(count));
    if (QTest::currentTestFailed())
        return;
    // The text stops before the ending on purpose: it fits "confirmé" as well as "confirmée", so
    // one check serves each of the four actions.
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirmé")));
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));

    open(again);
    if (QTest::currentTestFailed())
        return;
    // Released after the page was opened again. Done earlier, the list would have read the new
    // status and taken the button away. The result, 1, shows that the first write was still
    // waiting.
    if (fault == u"wait")
        QCOMPARE(m_f->server.releaseWaits(), 1);
    press(again, std::nullopt);
    if (QTest::currentTestFailed())
        return;
    // Two requests must have gone out in all. Their keys are compared next, and then the server's
    // own records, which must show the effect of one write.
    QTRY_COMPARE(m_f->server.requestsTo(path, "POST").size(), 2);
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    const QList<standin::HttpRequest> posts = m_f->server.requestsTo(path, "POST");
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    if (action == u"leasing") {
        // A second file for the same contract would mean that the retry had been taken for a new
        // one.
        const QList<QJsonObject> files
            = book().where(tenant(), Kind::leasing, QStringLiteral("contractId"), id);
        QCOMPARE(int(files.size()), 1);
        QCOMPARE(files.first().value(QStringLiteral("leasingCompany")).toString(),
            QStringLiteral("Attijari Leasing"));
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Détails leasing enregistrés."));
    } else if (action == u"payment") {
        // One payment raises the paid amount by 5 000; a retry counted as new would have raised it
        // by 10 000.
        QTRY_COMPARE(instalmentThree().value(QStringLiteral("paidAmount")).toDouble(), paidBefore + 5000);
    } else if (action == u"signature") {
        QTRY_COMPARE(contractOf(number).status, QStringLiteral("SIGNED"));
        // The number of instalments equals the count of the first press, 12 or 24, and not twice
        // that number.
        QCOMPARE(int(book().where(tenant(), Kind::instalment, QStringLiteral("contractId"), id).size()),
            count.toInt());
    } else {
        QTRY_COMPARE(contractOf(number).status, QStringLiteral("CANCELED"));
    }
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    QVERIFY(!m_f->container->read(unconfirmedWritesProvider)
                 .isPending(QStringLiteral("real-estate/contracts/%1/%2").arg(id).arg(action)));
    m_f->server.clearLog();
}

// --- The contracts page -------------------------------------------------------------------------------

void TestRealEstateContractPages::beforeAProjectIsChosen()
{
    RealEstateContractsPage* page = openContracts();
    QTRY_VERIFY(page->projectPicker());
    QCOMPARE(page->projectPicker()->count(), 3);
    // Nothing is chosen in advance: the list and the export depend on a project, so until then
    // only the sentence asking for one is shown.
    QCOMPARE(page->projectPicker()->currentIndex(), -1);
    QVERIFY(everyChoiceInView(page->projectPicker()));
    QVERIFY(!page->exportButton()->isVisible());
    QVERIFY(page->placeholder()->isVisible());
    QCOMPARE(
        page->placeholder()->text(), QStringLiteral("Sélectionnez un projet pour afficher ses contrats."));
    QVERIFY(!page->list());
    // Chosen with the keyboard: the list of that project.
    page->projectPicker()->setFocus();
    // Down moves the choice in the closed box. The project is then compared with the id stored in
    // the chosen item, so the test does not depend on which project comes first.
    QTest::keyClick(page->projectPicker(), Qt::Key_Down);
    const int index = page->projectPicker()->currentIndex();
    emit page->projectPicker()->activated(index);
    QCOMPARE(page->selectedProject().value_or(0), page->projectPicker()->itemData(index).toLongLong());
    QVERIFY(page->exportButton()->isVisible());
    QTRY_VERIFY(page->list() && !page->list()->isLoading());
}

void TestRealEstateContractPages::rowActionsByStatus_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("sign");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("status");
    QTest::newRow("draft") << "CV-2025-003" << true << true << "Brouillon";
    QTest::newRow("signed") << "CV-2025-002" << false << true << QStringLiteral("Signé");
    QTest::newRow("completed") << "CV-2024-001" << false << false << QStringLiteral("Terminé");
    QTest::newRow("cancelled") << "CV-2024-007" << false << false << QStringLiteral("Annulé");
    // The unnumbered contract is shown as "-" in the list, so it is looked up by that text here
    // and not by "" as in contractOf(). It is a draft and can be signed and cancelled like any
    // other.
    QTest::newRow("without number") << "-" << true << true << "Brouillon";
}

void TestRealEstateContractPages::rowActionsByStatus()
{
    QFETCH(QString, number);
    QFETCH(bool, sign);
    QFETCH(bool, cancel);
    QFETCH(QString, status);
    RealEstateContractsPage* page = openContractsOfJasmins();
    QVERIFY(listReady(page));
    const ListProbe probe { *page->list() };
    const int row = probe.rowOf(number);
    QVERIFY(row >= 0);
    QCOMPARE(probe.cells(row).value(5), status);
    ContractRowActions* actions = rowActionsOf(page, number);
    QVERIFY(actions && actions->openButton());
    QCOMPARE(actions->openButton()->toolTip(), QStringLiteral("Ouvrir"));
    // A missing button is null, not hidden or disabled, so comparing with null tells exactly which
    // actions the row offers. Opening is offered in each of these rows.
    QCOMPARE(actions->signButton() != nullptr, sign);
    QCOMPARE(actions->cancelButton() != nullptr, cancel);
}

void TestRealEstateContractPages::searchFindsTheDrafts()
{
    RealEstateContractsPage* page = openContractsOfJasmins();
    QVERIFY(listReady(page));
    const ListProbe probe { *page->list() };
    QCOMPARE(probe.rowCount(), 8);
    // Taken after the list is ready. The search must leave it unchanged: it works on the eight
    // rows already loaded and does not ask the server again.
    const int loads
        = callsOf(QStringLiteral("GET ") + kApi + QStringLiteral("/contracts?projectId=%1").arg(kJasmins));
    // The word typed is the status as shown, not its code DRAFT. Three of the eight contracts
    // carry it.
    probe.type(QStringLiteral("brouillon"));
    // The search waits a moment after the last key, and with the manual clock that moment passes
    // only when the test moves time on.
    m_f->scheduler.advance(1s);
    QTRY_COMPARE(probe.rowCount(), 3);
    for (int i = 0; i < probe.rowCount(); ++i)
        QCOMPARE(probe.cells(i).value(5), QStringLiteral("Brouillon"));
    QCOMPARE(callsOf(QStringLiteral("GET ") + kApi + QStringLiteral("/contracts?projectId=%1").arg(kJasmins)),
        loads);
}

// At 1366 with the sidebar open the list is the medium one: it still says how each contract is paid.
void TestRealEstateContractPages::theListKeepsItsModeBesideTheSidebar()
{
    // 1366 minus 248, the width taken by the sidebar, leaves 1118 for the page, at which the list
    // has to use its medium layout.
    RealEstateContractsPage* page = openContractsOfJasmins(1366 - 248);
    QVERIFY(listReady(page));
    QCOMPARE(page->list()->layoutMode(), GenericListLayoutMode::medium);
    const ListProbe probe { *page->list() };
    const RealEstateClientContract contract = contractOf(QStringLiteral("CV-2025-003"));
    // An empty label would be found in any empty cell and make the next check worthless, so it is
    // ruled out first.
    QVERIFY(!contract.paymentModeLabel().isEmpty());
    const QStringList cells = probe.cells(probe.rowOf(QStringLiteral("CV-2025-003")));
    QVERIFY2(cells.contains(contract.paymentModeLabel()), qPrintable(cells.join(QStringLiteral(" | "))));
    QVERIFY2(cells.contains(QStringLiteral("Brouillon")), qPrintable(cells.join(QStringLiteral(" | "))));
}

void TestRealEstateContractPages::cancellingFromTheList_data()
{
    QTest::addColumn<QString>("answer"); // "no", "yes", "refused"
    QTest::newRow("no") << "no";
    QTest::newRow("yes") << "yes";
    QTest::newRow("refused") << "refused";
}

void TestRealEstateContractPages::cancellingFromTheList()
{
    QFETCH(QString, answer);
    RealEstateContractsPage* page = openContractsOfJasmins();
    QVERIFY(listReady(page));
    const RealEstateClientContract draft = contractOf(QStringLiteral("CV-2025-003"));
    const QString path = kApi + QStringLiteral("/contracts/%1/cancel").arg(*draft.id);
    // Set up in advance for the refused row only; in the other rows the server treats the request
    // in the usual way.
    if (answer == u"refused")
        m_f->server.answerWith("POST", path,
            standin::Answer::problem(409, QStringLiteral("Conflict"), QStringLiteral("Contrat déjà modifié."),
                QStringLiteral("CONFLICT")));
    const int before = trigger();
    QTest::mouseClick(rowActionsOf(page, QStringLiteral("CV-2025-003"))->cancelButton(), Qt::LeftButton);
    QDialog* confirm = nullptr;
    QTRY_VERIFY((confirm = openDialogOf<QDialog>()) && confirm->objectName() == u"contract_cancel_dialog");
    QCOMPARE(confirm->findChild<QLabel*>(QStringLiteral("contract_cancel_dialog_text"))->text(),
        QStringLiteral("Annuler ce contrat ? Les unités non finalisées seront libérées."));
    QTest::mouseClick(
        confirm->findChild<QPushButton*>(answer == u"no" ? QStringLiteral("contract_cancel_dialog_cancel")
                                                         : QStringLiteral("contract_cancel_dialog_confirm")),
        Qt::LeftButton);
    if (answer == u"no") {
        QVERIFY(requestsSettled(*m_f));
        QCOMPARE(postsUnder(path), 0);
        QCOMPARE(trigger(), before);
        return;
    }
    // The probe refers to the list widget itself, which the page keeps through a reload, so one
    // probe serves before and after it.
    const ListProbe probe { *page->list() };
    if (answer == u"refused") {
        // Refused as done: the list is read again and shows what the server holds, in its words.
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Contrat déjà modifié."));
        QTRY_COMPARE(trigger(), before + 1);
        // During the reload the row can be missing for a moment. The wait therefore asks for the
        // list and the row together before the cell is read.
        QTRY_VERIFY(listReady(page) && probe.rowOf(QStringLiteral("CV-2025-003")) >= 0);
        QCOMPARE(
            probe.cells(probe.rowOf(QStringLiteral("CV-2025-003"))).value(5), QStringLiteral("Brouillon"));
        return;
    }
    QTRY_COMPARE(trigger(), before + 1);
    QCOMPARE(shownSnackbar(page), QStringLiteral("Contrat annulé."));
    QTRY_VERIFY(listReady(page) && probe.rowOf(QStringLiteral("CV-2025-003")) >= 0
        && probe.cells(probe.rowOf(QStringLiteral("CV-2025-003"))).value(5) == u"Annulé");
}

void TestRealEstateContractPages::aClosedSheetReloadsTheList()
{
    RealEstateContractsPage* page = openContractsOfJasmins();
    QVERIFY(listReady(page));
    const int before = trigger();
    QTest::mouseClick(rowActionsOf(page, QStringLiteral("CV-2025-002"))->openButton(), Qt::LeftButton);
    RealEstateContractDetailPage* sheet = nullptr;
    QTRY_VERIFY((sheet = qobject_cast<RealEstateContractDetailPage*>(m_window->navigator.currentPage())));
    QCOMPARE(sheet->contract().contractNumber.value_or(QString()), QStringLiteral("CV-2025-002"));
    QTRY_VERIFY(scheduleSettled(sheet));
    // Opening the sheet does not reload the list. The counter rises by one when the sheet is
    // closed, even though nothing was changed on it, so the list need not be told what happened
    // there.
    QCOMPARE(trigger(), before);
    QTest::mouseClick(
        sheet->header()->findChild<QToolButton*>(QStringLiteral("detail_back")), Qt::LeftButton);
    QTRY_COMPARE(trigger(), before + 1);
    QTRY_VERIFY(listReady(page));
}

void TestRealEstateContractPages::theAddActionOpensTheFormAndReloads()
{
    RealEstateContractsPage* page = openContractsOfJasmins();
    QVERIFY(listReady(page));
    const int before = trigger();
    QAbstractButton* add = page->list()->findChild<QAbstractButton*>(QStringLiteral("generic_list_add"));
    QVERIFY(add);
    QTest::mouseClick(add, Qt::LeftButton);
    FakeForm* form = nullptr;
    QTRY_VERIFY((form = qobject_cast<FakeForm*>(m_window->navigator.currentPage())));
    // The form receives the chosen project, id and name, so it can open on it without asking
    // again.
    QCOMPARE(form->arguments.value(QStringLiteral("projectId")).toLongLong(), kJasmins);
    QCOMPARE(form->arguments.value(QStringLiteral("projectName")).toString(),
        QStringLiteral("Résidence Les Jasmins"));
    QCOMPARE(trigger(), before);
    // Leaving the form reloads the list whatever was done in it: FakeForm saves nothing, and the
    // counter still rises by one.
    m_window->navigator.maybePop();
    QTRY_COMPARE(trigger(), before + 1);
}

void TestRealEstateContractPages::exportsTheSchedule_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("saved") << true;
    QTest::newRow("save dialog cancelled") << false;
}

void TestRealEstateContractPages::exportsTheSchedule()
{
    QFETCH(bool, chosen);
    RealEstateContractsPage* page = openContractsOfJasmins();
    QVERIFY(listReady(page));
    const QString path = m_dir->filePath(QStringLiteral("chosen.csv"));
    // With no path set, the fake answers as a user who closes the save dialog.
    if (chosen)
        m_savePicker.next = path;
    QTest::mouseClick(page->exportButton(), Qt::LeftButton);
    QTRY_COMPARE(m_savePicker.asked, 1);
    QCOMPARE(m_savePicker.suggestedName, QStringLiteral("echeancier-projet-%1.csv").arg(kJasmins));
    QCOMPARE(m_savePicker.nameFilter, QStringLiteral("Fichiers CSV (*.csv)"));
    // Where it goes is asked first: a dialog left asks nothing of the server.
    QTRY_COMPARE(callsOf(QStringLiteral("GET ") + kApi
                     + QStringLiteral("/projects/%1/schedule/export.csv").arg(kJasmins)),
        chosen ? 1 : 0);
    if (!chosen) {
        // The comparison with 0 succeeds at once, so it proves little by itself. Once the traffic
        // has ended, the missing message and the empty folder confirm that nothing was exported.
        QVERIFY(requestsSettled(*m_f));
        QCOMPARE(shownSnackbar(page), QString());
        QVERIFY(QDir(m_dir->path()).isEmpty());
        return;
    }
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Export enregistré : ") + path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    // The file must hold the server's table and not just exist: semicolons between the fields, the
    // heading "Contrat" first, and a line of the signed sale for 3.
    QVERIFY(csv.startsWith(QByteArrayLiteral("Contrat;")));
    QVERIFY(csv.contains(QByteArrayLiteral("CV-2025-002;3;")));
}

void TestRealEstateContractPages::screenshots()
{
    for (const char* language : { "fr", "ar" }) {
        const bool arabic = QByteArrayView(language) == "ar";
        // Set before the pages are built, so that their texts and their direction follow the
        // language. Each openSheet() or openContractsOfJasmins() below replaces the window of the
        // one before.
        applyUiLocale(
            arabic ? QLocale(QLocale::Arabic, QLocale::Tunisia) : QLocale(QLocale::French, QLocale::France));
        RealEstateContractsPage* list = openContractsOfJasmins();
        QVERIFY(listReady(list));
        QVERIFY(shot(QStringLiteral("real_estate_contracts_%1.png").arg(QLatin1String(language))));
        RealEstateContractDetailPage* sheet = openSheet(contractOf(QStringLiteral("CV-2025-002")));
        QTRY_VERIFY(sheet->scheduleView() == QStringLiteral("list"));
        QVERIFY(shot(QStringLiteral("real_estate_contract_%1.png").arg(QLatin1String(language))));
        sheet->tabs()->setIndex(RealEstateContractDetailPage::kScheduleTab);
        // Lets pending work run out first, so that the picture shows the tab as it ends up and not
        // halfway through being built.
        QVERIFY(runUntilDry());
        QVERIFY(shot(QStringLiteral("real_estate_contract_schedule_%1.png").arg(QLatin1String(language))));
        // Below 900 the summary goes under the tabs.
        sheet = openSheet(contractOf(QStringLiteral("CV-2025-004")), 760);
        QTRY_VERIFY(!sheet->isLeasingLoading() && scheduleSettled(sheet));
        QVERIFY(shot(QStringLiteral("real_estate_contract_narrow_%1.png").arg(QLatin1String(language))));
    }
    // initTestCase() sets the locale once for the whole run, so it is put back here for any test
    // that comes after.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Makes the application object, with widgets, and runs the private slots in the order of their
// declaration. The .moc file is included because the classes with Q_OBJECT are declared in this
// source and not in a header.
QTEST_MAIN(TestRealEstateContractPages)
#include "test_real_estate_contract_pages.moc"
