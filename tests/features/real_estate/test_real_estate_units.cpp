// The units browser and the unit form: the key figures, the local bounds, the paging and the
// words of a unit; then the page and the form against the stand-in (its requests, the latest
// answer, the selection, the panel and its photo, the export, the saves).
#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/generic_edit/generic_edit_page.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/accent_edge.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/network/answer_size_limit.h"
#include "core/network/dio_client.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_saver.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_unit_models.h"
#include "features/real_estate/presentation/floor_plan/real_estate_floor_plan_editor_page.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/units/real_estate_unit_form_page.h"
#include "features/real_estate/presentation/units/real_estate_units_browse_page.h"
#include "features/real_estate/presentation/units/unit_detail_panel.h"
#include "features/real_estate/presentation/units/units_browse_dialogs.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/presentation/units/units_browse_query.h"
#include "features/real_estate/presentation/units/units_plan_view.h"
#include "features/real_estate/presentation/units/units_widgets.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "standin/answer.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/fake_platform.h"
#include "support/list_probe.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using Kind = standin::RealEstateBook::Kind;
using Load = RealEstateUnitsBrowsePage::Load;

namespace {

// The paths in the requests and faults below are built from this prefix, and the test server's log
// is searched by the full path, so a spelling that differs by one character finds no request at
// all.
const QString kApi = QStringLiteral("/api/real-estate");
const QString kBrowse = kApi + QStringLiteral("/units/browse");
constexpr qint64 kJasmins = standin::RealEstateBook::kJasmins;
// Several expected query strings spell this id out, as in "projectId=3&status=SOLD". Renumbering
// the project in the server's book would still compile here and fail there.
constexpr qint64 kOliviers = standin::RealEstateBook::kClosedProject;
// QTest checks each streamed value against the type of its column. An empty bound therefore has to
// be a std::optional<double>; a bare std::nullopt has another type.
const std::optional<double> kNone;

// French number formatting groups digits with the narrow no-break space (U+202F) or the no-break
// space (U+00A0). Turning both into ordinary blanks lets an expected text be typed as "310 000,000
// TND". money() compares without this helper, because there the kind of space is what is tested.
QString plain(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// A figure left out stays unset, which the rules under test treat differently from 0. The order of
// the four figures matters: price excluding VAT, price including VAT, living surface, total
// surface.
RealEstateUnitListItem unitOf(qint64 id, const QString& status, std::optional<double> ht = {},
    std::optional<double> ttc = {}, std::optional<double> living = {}, std::optional<double> total = {})
{
    RealEstateUnitListItem unit;
    unit.id = id;
    unit.status = status;
    unit.salePrice = ht;
    unit.salePriceTtc = ttc;
    unit.surfaceArea = living;
    unit.totalSurfaceArea = total;
    return unit;
}

// Ids run from 1 in the order of the statuses, because the size is read before the unit is
// appended: three statuses give ids 1, 2 and 3.
QList<RealEstateUnitListItem> unitsOf(const QStringList& statuses)
{
    QList<RealEstateUnitListItem> units;
    for (const QString& status : statuses)
        units << unitOf(units.size() + 1, status);
    return units;
}

QList<qint64> idsOf(const QList<RealEstateUnitListItem>& units)
{
    QList<qint64> ids;
    for (const RealEstateUnitListItem& unit : units)
        ids << unit.id;
    return ids;
}

// Finds the tile by its French label and gives null when none carries it. Ask again after a filter
// change instead of holding the pointer, since a page that rebuilds itself discards the widgets it
// had.
UnitKpiTile* tileOf(QWidget* root, const QString& label)
{
    for (UnitKpiTile* tile : root->findChildren<UnitKpiTile*>())
        if (tile->params().label == label)
            return tile;
    return nullptr;
}

// Reads the line's properties, not its labels, so the result does not depend on how the value is
// laid out. An absent line gives "<absent>", which tells it apart from a line whose value is
// empty.
QString rowValue(QWidget* panel, const QString& label)
{
    for (QWidget* row : panel->findChildren<QWidget*>(QStringLiteral("unit_detail_row")))
        if (row->property("rowLabel").toString() == label)
            return plain(row->property("rowValue").toString());
    return QStringLiteral("<absent>");
}

} // namespace

// Test data columns carry these types through Qt's meta-type system. The macro specialises a
// template of the global namespace, so it has to stand outside the unnamed one above.
Q_DECLARE_METATYPE(RealEstateUnitListItem)
Q_DECLARE_METATYPE(UnitBounds)

class TestRealEstateUnits : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The expected texts are in French, so a test that switches
    // the locale to Arabic has to put French back for those that follow.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // QTest calls init() and cleanup() around each test and around each data row of a test, so no
    // row sees the server, container or files of the row before.
    void init();
    void cleanup();

    // Pure rules.
    void keyFigures_data();
    // QTest pairs this slot with the one of the same name ending in _data and runs it once for
    // each row made there. Renaming one without the other cuts the link.
    void keyFigures();
    void bounds_data();
    void bounds();
    void boundsAreReadWithTheAmountReader_data();
    void boundsAreReadWithTheAmountReader();
    void paging_data();
    void paging();
    void queryChanges_data();
    void queryChanges();
    void queryFilters_data();
    void queryFilters();
    void floorLabel_data();
    void floorLabel();
    void unitPriceLabel_data();
    void unitPriceLabel();
    void money_data();
    void money();
    void blocksInCodeUnitOrder();
    void planRules_data();
    void planRules();
    void planFloorsAndTheirUnits();

    // The page against the stand-in.
    void browseRequests_data();
    void browseRequests();
    void theLatestAnswerWins();
    void searchOnEnterAndReset();
    void aStatusTileFilters();
    void theSelectionIsFoundAgainBeforeTheBounds();
    void projectClearsBlockAndFloor();
    void pageSizeGoesBackToTheFirstPage();
    void aShrunkListShowsItsLastPage();
    void thePanelStandsBesideOrBelow_data();
    void thePanelStandsBesideOrBelow();
    void thePanelOfAUnitWithoutVat();
    void thePanelLaysItsLinesOutAsInFrenchMirrored_data();
    void thePanelLaysItsLinesOutAsInFrenchMirrored();
    void aFigureNearTheBoundIsShownWhole_data();
    void aFigureNearTheBoundIsShownWhole();
    void thePhotoTravelsWithoutTokenAndFailsToThePlaceholder();
    void aPhotoInFlightIsReadOnceAcrossARebuild();
    void exportWritesTheServerFile();
    void exportFailuresWriteNothing_data();
    void exportFailuresWriteNothing();
    void editFromThePanelShowsTheNewPrice();
    void aUnitThatCannotBeReadIsSaid();
    void theProjectChoiceRefusesWithATextButton();
    void theProjectChoiceMovesByDownAndChoosesByEnter();

    // The unit form.
    void formReadsTheTypedTexts_data();
    void formReadsTheTypedTexts();
    void formOpensOnTheUnit();
    void anEditKeepsThePlanPosition();
    void parentCandidatesComeFromTheFormsProject();
    void aRefusedSaveKeepsWhatWasTyped();
    void aLostSaveIsStoredOnce_data();
    void aLostSaveIsStoredOnce();

    // Operations on a unit.
    void actionsOfEachStatus_data();
    void actionsOfEachStatus();
    void theRowAndThePanelOfferTheMenu();
    void aHeldDeleteRefusesEveryOtherAction();
    void aDeletedUnitLeavesTheProjectsList();
    void aPageClosedWhileTheDeliveryDayIsAskedSendsNothing();
    void aCardSaysItsWholeAvailability();
    void figuresNoUnitHasInEveryView_data();
    void figuresNoUnitHasInEveryView();
    void aCardsActionKeepsThePageWhereItIs();
    void deleteAsksThenGivesWayToTheFirst();
    void aRefusedDeleteSaysWhyAndReloads();
    void aLostDeleteIsReadBack_data();
    void aLostDeleteIsReadBack();
    void aLostDeleteKeepsItsKey_data();
    void aLostDeleteKeepsItsKey();

    // The plan view.
    void planChangesBlockAndFloor();
    void planZoomStepsAboutTheCentreAndClamps();
    void planFullScreenOpensUnzoomed();
    void planDrawsTheCanvasOnlyWhenAllArePlaced_data();
    void planDrawsTheCanvasOnlyWhenAllArePlaced();
    void planEditorReloadsWhenItCloses();

    void aFailedListSaysItsCause_data();
    void aFailedListSaysItsCause();

    void tabReadsTheFormByRows_data();
    void tabReadsTheFormByRows();

    void screenshots();

private:
    // The key under which the test server's book keeps the demo company's records; the direct
    // reads and writes of the book need it.
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // Takes ownership of the page through the window. Called a second time in one test, it also
    // closes the page shown before, as aLostDeleteKeepsItsKey() uses to leave the browser and open
    // it again.
    void showPage(QWidget* page, int width = 1366)
    {
        // The new window is complete before the assignment destroys the old one with its page.
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), width);
        m_window->navigator.resize(width, 768);
        // Pages opened by the code under test go to the fixture's navigation, so it has to point
        // at this window's navigator. cleanup() takes the pointer back before the window is
        // destroyed.
        m_f->navigation.setNavigator(&m_window->navigator);
    }
    // Opens the browser without any filter and returns it once its first list is in. A test that
    // expects the first load to fail has to build the page itself, since this waits for the loaded
    // state.
    RealEstateUnitsBrowsePage* openBrowser(int width = 1366)
    {
        auto* page = new RealEstateUnitsBrowsePage(*m_f->container);
        showPage(page, width);
        // QTRY_COMPARE returns without a value when it fails, which does not compile in a function
        // returning a pointer. Inside a lambda the failure is still recorded, and only the lambda
        // ends.
        [&] { QTRY_COMPARE(page->loadState(), Load::loaded); }();
        return page;
    }
    // Waits for the page to settle after a filter change.
    static bool settled(RealEstateUnitsBrowsePage* page) { return page->loadState() == Load::loaded; }
    // Settled on a project with its other two answers in as well (the project's own units give
    // the block choices, the projects list the project choices): each rebuilds the page when it
    // lands, discarding the cards and buttons a test holds.
    static bool allAnswersIn(RealEstateUnitsBrowsePage* page)
    {
        // The boxes are looked up on each call, and may be null for a moment while the page
        // rebuilds. More than one entry means that the answer has filled the box: with blocks A
        // and B the block box holds "Tous", "A" and "B". Without a project it holds one entry, so
        // this stays false.
        const auto* projects = page->findChild<QComboBox*>(QStringLiteral("units_project"));
        const auto* blocks = page->findChild<QComboBox*>(QStringLiteral("units_block"));
        return settled(page) && projects && projects->count() > 1 && blocks && blocks->count() > 1;
    }
    // The list requests logged since the start of the test or the last clearLog(), in the order in
    // which they came. A test that counts them clears the log first or remembers the count before
    // it acts.
    QList<standin::HttpRequest> browses() const { return m_f->server.requestsTo(kBrowse, "GET"); }
    // Reads the unit from the server's own book, so a test can check what was stored and not only
    // what the page shows.
    RealEstateUnit storedUnit(qint64 id) const
    {
        // The result of find() is dereferenced as it is: the unit must exist in the book when this
        // is called.
        return RealEstateUnitModel::fromJson(
            *m_f->server.book<standin::RealEstateBook>().find(tenant(), Kind::unit, id));
    }
    // The browser on the first demo project, in its plan.
    RealEstateUnitsBrowsePage* openPlan(int width = 1366)
    {
        RealEstateUnitsBrowsePage* page = openBrowser(width);
        page->setProject(kJasmins);
        // Every answer in, so that no late one rebuilds the plan under the test's feet.
        [&] { QTRY_VERIFY(allAnswersIn(page)); }();
        // The tab is recognised by its French words, so this helper works in the French locale
        // only. A test that wants the plan in Arabic opens it first and switches afterwards.
        for (QPushButton* tab : page->findChildren<QPushButton*>(QStringLiteral("units_view_tab")))
            if (tab->text() == u"Vue plan")
                QTest::mouseClick(tab, Qt::LeftButton);
        return page;
    }
    // Gives the first visible control of that name inside the plan, or null. The key chooses among
    // controls sharing a name: "plan_block" with key "B" is the tile of block B, "plan_floor_chip"
    // with key "1" the chip of the first floor. An empty key takes the first one shown.
    static QWidget* planControl(RealEstateUnitsBrowsePage* page, const char* name, const QString& key = {})
    {
        for (QWidget* w : page->planView()->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisible() && (key.isEmpty() || w->property("key").toString() == key))
                return w;
        return nullptr;
    }
    // Some texts of the plan are elided labels and others are buttons, such as the zoom level, so
    // both are tried. A control that is not shown fails both casts and gives "<absent>".
    static QString planText(RealEstateUnitsBrowsePage* page, const char* name)
    {
        if (auto* label = qobject_cast<ElidedLabel*>(planControl(page, name)))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(planControl(page, name)))
            return button->text();
        return QStringLiteral("<absent>");
    }
    // The widget is dereferenced at once, so pass only a control that the page shows at that
    // moment.
    static void tap(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Lets a test name a demo unit by its number, as in "OL-05", without knowing its id. It reads
    // the book and not the page, so it works before a page is open and for units a filter hides. 0
    // means that no unit has the number.
    qint64 idOfNumber(const QString& number) const
    {
        for (const QJsonObject& unit : m_f->server.book<standin::RealEstateBook>().all(tenant(), Kind::unit))
            if (unit.value(QStringLiteral("unitNumber")).toString() == number)
                return unit.value(QStringLiteral("id")).toInteger();
        return 0;
    }

    // The pages in the window are built on the fixture's container, so the window has to go first.
    // cleanup() does this explicitly, and the reverse order of member destruction would give the
    // same.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<NavigatorWindow> m_window;
    // Answers the question where to save: "next" is the path it gives back, and it records the
    // number of times it was asked, the suggested name and the filter.
    FakeFileSaver m_saver;
    // A new folder for each test, so that a file written by one export cannot be taken for the
    // result of another.
    std::unique_ptr<QTemporaryDir> m_folder;
    QTemporaryDir& m_dir() { return *m_folder; }
};

void TestRealEstateUnits::init()
{
    // The fixture brings the test server, the provider container and the navigation. The token is
    // stored before any page exists, so the first requests already go out as the demo
    // administrator.
    m_f = std::make_unique<AppFixture>();
    m_f->storeDemoAdminToken();
    // The fake is a member and outlives a single test, so its path and its count of questions are
    // cleared here. Without this, "asked" would add up over the rows of
    // exportFailuresWriteNothing().
    m_saver = {};
    m_folder = std::make_unique<QTemporaryDir>();
    // The container gets a plain pointer to the fake and an export then asks it for the path. The
    // fake belongs to the test object, which outlives each container made here and destroyed in
    // cleanup().
    m_f->container->overrideWithValue(fileSaverProvider, static_cast<FileSaver*>(&m_saver));
}

void TestRealEstateUnits::cleanup()
{
    // A status of 0 in the log marks a request not answered yet. The result is kept instead of
    // verified here, because QVERIFY returns on failure and would skip the teardown below. A
    // request cut on purpose stays at 0, which is why such tests end with clearLog().
    const bool settled = QTest::qWaitFor([&] {
        return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
    });
    // The navigation lets go of the navigator before the window that contains it is destroyed.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    // Widgets given to deleteLater() would wait for the next turn of the event loop. They are
    // deleted now, while the container they were built on is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_f.reset();
    // Checked last, when everything is torn down, so that a request left open fails this test
    // without disturbing the next.
    QVERIFY(settled);
}

// --- Pure rules ---------------------------------------------------------------------------------

void TestRealEstateUnits::keyFigures_data()
{
    QTest::addColumn<QList<RealEstateUnitListItem>>("units");
    QTest::addColumn<QStringList>("expected"); // total, shares a r s d c, sales rate, portfolio

    // With no unit a share has nothing to divide by and reads "-", whereas the sales rate and the
    // portfolio read as zero.
    QTest::newRow("no unit") << QList<RealEstateUnitListItem> {}
                             << QStringList { "0", "-", "-", "-", "-", "-", "0.0%", "0,000 TND" };
    // Cancelled units count in the total but not in the base of the sales rate. Here that base is
    // 2 - 2 = 0, and the rate has to come out as 0.0% instead of a division by zero.
    QTest::newRow("all cancelled") << unitsOf({ "CANCELED",
        "CANCELED" }) << QStringList { "2", "0.0%", "0.0%", "0.0%", "0.0%", "100.0%", "0.0%", "0,000 TND" };
    // Each share is one of three, 33.3%. The rate takes the sold and the delivered over the units
    // not cancelled: 2 / (3 - 1) = 100%.
    QTest::newRow("sold, delivered, cancelled")
        << unitsOf({ "SOLD", "DELIVERED", "CANCELED" })
        << QStringList { "3", "0.0%", "0.0%", "33.3%", "33.3%", "33.3%", "100.0%", "0,000 TND" };
    // BLOCKED falls under none of the five shares, so these add up to 75% only. It still counts in
    // the base of the rate: 1 sold of 4 is 25%.
    QTest::newRow("an unknown status counts in the total only")
        << unitsOf({ "AVAILABLE", "BLOCKED", "RESERVED", "SOLD" })
        << QStringList { "4", "25.0%", "25.0%", "25.0%", "0.0%", "0.0%", "25.0%", "0,000 TND" };
    // The portfolio is 100 000 + 1 250 000.5 = 1 350 000.5. The second unit has only a price
    // including VAT and adds nothing. The status plays no part: available and sold units are
    // summed alike.
    QTest::newRow("the portfolio counts the price excluding VAT")
        << QList<RealEstateUnitListItem> { unitOf(1, "AVAILABLE", 100'000, 120'000),
               unitOf(2, "SOLD", {}, 50'000), unitOf(3, "SOLD", 1'250'000.5) }
        << QStringList { "3", "33.3%", "0.0%", "66.7%", "0.0%", "0.0%", "66.7%", "1 350 000,500 TND" };
}

void TestRealEstateUnits::keyFigures()
{
    QFETCH(QList<RealEstateUnitListItem>, units);
    QFETCH(QStringList, expected);
    const UnitKpis k = unitKpis(units);
    // Amounts pass through plain() so that the expected texts can use ordinary blanks.
    const QStringList got { QString::number(k.total), k.share(k.available), k.share(k.reserved),
        k.share(k.sold), k.share(k.delivered), k.share(k.canceled), k.salesRate(),
        plain(realEstateUnitMoney(k.portfolio)) };
    QCOMPARE(got, expected);
}

void TestRealEstateUnits::bounds_data()
{
    QTest::addColumn<UnitBounds>("bounds");
    QTest::addColumn<QList<qint64>>("kept");
    // 1: HT 100 000 beside TTC 120 000; 2: HT only 90 000; 3: no price; 4: only a total surface;
    // 5: living 80 at HT 110 000.
    QTest::newRow("no bound keeps all") << UnitBounds {} << QList<qint64> { 1, 2, 3, 4, 5 };
    // Unit 1 is judged by 120 000 and unit 5, which has no price including VAT, by 110 000. Units
    // 2 and 4 are below the minimum, and unit 3 has no price to compare.
    QTest::newRow("the price including VAT comes first")
        << UnitBounds { .minPrice = 110'000 } << QList<qint64> { 1, 5 };
    // Unit 2 sits on the lower edge at 90 000 and unit 5 on the upper one at 110 000; both stay.
    // Unit 1 counts as 120 000 and goes.
    QTest::newRow("the edges are inclusive")
        << UnitBounds { .minPrice = 90'000, .maxPrice = 110'000 } << QList<qint64> { 2, 4, 5 };
    // An unset price does not pass as a low one: unit 3 goes although no unit here costs as much
    // as the maximum.
    QTest::newRow("a maximum drops the units without price")
        << UnitBounds { .maxPrice = 1'000'000 } << QList<qint64> { 1, 2, 4, 5 };
    // Unit 1 costs 100 000 excluding VAT, under the maximum, yet is dropped for its 120 000
    // including VAT. One unit more in the bound would keep it.
    QTest::newRow("including VAT above the maximum")
        << UnitBounds { .maxPrice = 119'999 } << QList<qint64> { 2, 4, 5 };
    // A minimum of 0 is not the same as no minimum: it drops the units without a living surface.
    // Unit 4 has a total surface of 60, which does not count here.
    QTest::newRow("a surface bound reads the living surface only")
        << UnitBounds { .minSurface = 0 } << QList<qint64> { 1, 5 };
    // Equal edges keep exactly the units of that surface, here unit 5 with its 80; unit 1 has 95.
    QTest::newRow("surface edges") << UnitBounds { .minSurface = 80, .maxSurface = 80 }
                                   << QList<qint64> { 5 };
    // The price and surface bounds work independently: only unit 3, which has no price, is
    // dropped.
    QTest::newRow("a price bound keeps the units without surface")
        << UnitBounds { .minPrice = 0 } << QList<qint64> { 1, 2, 4, 5 };
}

void TestRealEstateUnits::bounds()
{
    QFETCH(UnitBounds, bounds);
    QFETCH(QList<qint64>, kept);
    // One unit for each case the rows need: both prices, one price, no price, a total surface
    // alone, and a living surface with a price excluding VAT.
    const QList<RealEstateUnitListItem> units { unitOf(1, "AVAILABLE", 100'000, 120'000, 95),
        unitOf(2, "AVAILABLE", 90'000, {}, {}), unitOf(3, "AVAILABLE", {}, {}, {}),
        unitOf(4, "AVAILABLE", 95'000, {}, {}, 60), unitOf(5, "SOLD", 110'000, {}, 80) };
    QCOMPARE(idsOf(applyUnitBounds(units, bounds)), kept);
}

void TestRealEstateUnits::boundsAreReadWithTheAmountReader_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<double>>("bound");
    QTest::newRow("a point") << "150000.5" << std::optional<double>(150000.5);
    // The blank groups the thousands and the comma separates the decimals, so this gives the same
    // 150000.5 as the row above.
    QTest::newRow("a comma and a grouping blank") << "150 000,5" << std::optional<double>(150000.5);
    QTest::newRow("a no-break space") << "150\u00A0000" << std::optional<double>(150000);
    // The digits are written as escapes to keep the source readable; they are the Arabic-Indic 1,
    // 2 and 3.
    QTest::newRow("Arabic-Indic digits") << "\u0661\u0662\u0663" << std::optional<double>(123);
    QTest::newRow("blank") << "  " << kNone;
    // Text with two separators is refused as a whole instead of being read up to the second one,
    // which would silently give 1.2.
    QTest::newRow("two separators") << "1,2,3" << kNone;
    QTest::newRow("not a number") << "abc" << kNone;
    // A reader that took exponents would turn this into a bound of 1000.
    QTest::newRow("no exponent") << "1e3" << kNone;
}

void TestRealEstateUnits::boundsAreReadWithTheAmountReader()
{
    QFETCH(QString, typed);
    QFETCH(std::optional<double>, bound);
    // The same text goes into the first field, the minimum price, and the last, the maximum
    // surface, while the two between stay blank. This also shows that each field lands in its own
    // bound.
    const UnitBounds read = RealEstateUnitsBrowsePage::readBounds(typed, {}, QString(), typed);
    QCOMPARE(read.minPrice, bound);
    QCOMPARE(read.maxSurface, bound);
    // Text that cannot be read leaves its bound unset, so it does not count as an active bound: 2
    // when both fields are read, 0 when neither is.
    QCOMPARE(read.count(), bound ? 2 : 0);
}

void TestRealEstateUnits::paging_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("ellipsis");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    // An empty list still has one page button, and its text starts at 0 instead of 1.
    QTest::newRow("no unit") << 0 << 10 << 0 << 0 << "Affichage 0 à 0 sur 0 unités" << 1 << false << false
                             << false;
    QTest::newRow("one unit") << 1 << 10 << 0 << 0 << "Affichage 1 à 1 sur 1 unités" << 1 << false << false
                              << false;
    // 23 units at 10 a page make three pages. The page index counts from 0, so index 2 is the
    // third and last: units 21 to 23, with nothing after it.
    QTest::newRow("23 on the third page")
        << 23 << 10 << 2 << 2 << "Affichage 21 à 23 sur 23 unités" << 3 << false << true << false;
    // 95 units at 10 a page make ten pages, more than get a button each: seven buttons and an
    // ellipsis are expected. Index 8 is the last page but one, so both arrows work.
    QTest::newRow("95 on the ninth page")
        << 95 << 10 << 8 << 8 << "Affichage 81 à 90 sur 95 unités" << 7 << true << true << true;
    // The last page stops at the total: 51 to 95 and not 51 to 100.
    QTest::newRow("95 at 50 a page") << 95 << 50 << 1 << 1 << "Affichage 51 à 95 sur 95 unités" << 2 << false
                                     << true << false;
    // Page index 4 was asked for, but 12 units at 10 a page end at index 1. The slice falls back
    // to that one and shows units 11 to 12.
    QTest::newRow("a page left too high shows the last")
        << 12 << 10 << 4 << 1 << "Affichage 11 à 12 sur 12 unités" << 2 << false << true << false;
}

void TestRealEstateUnits::paging()
{
    QFETCH(int, total);
    QFETCH(int, size);
    QFETCH(int, page);
    QFETCH(int, shown);
    QFETCH(QString, text);
    QFETCH(int, buttons);
    QFETCH(bool, ellipsis);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    const UnitPageSlice s = unitPageSlice(total, size, page);
    QCOMPARE(s.shownPage, shown);
    QCOMPARE(s.text, text);
    QCOMPARE(s.buttonCount, buttons);
    QCOMPARE(s.ellipsis, ellipsis);
    QCOMPARE(s.previousEnabled, previous);
    QCOMPARE(s.nextEnabled, next);
    // The offset counts from 0 while the text counts from 1: on index 2 at 10 a page the slice
    // starts at 20 and the text says 21.
    QCOMPARE(s.from, shown * size);
    // A full page, the remainder on the last one, or nothing: for 23 units on index 2, 23 - 20 = 3
    // rows; with no unit, 0.
    QCOMPARE(s.rows, std::clamp(total - shown * size, 0, size));
}

// A query with every filter set, on its fourth page of 25.
UnitsBrowseQuery fullQuery()
{
    UnitsBrowseQuery query;
    query.projectId = 3;
    query.block = QStringLiteral("A");
    query.floor = 2;
    query.unitType = QStringLiteral("APARTMENT");
    query.status = QStringLiteral("AVAILABLE");
    query.bounds.minPrice = 100000;
    // Away from the first page on purpose, so that a change that fails to go back to page 0 shows
    // in queryChanges().
    query.page = 3;
    query.pageSize = 25;
    return query;
}

void TestRealEstateUnits::queryChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<std::optional<qint64>>("project");
    QTest::addColumn<std::optional<QString>>("block");
    QTest::addColumn<std::optional<qint64>>("floor");
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<int>("bounds");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pageSize");
    const std::optional<QString> a = QStringLiteral("A");
    const std::optional<QString> available = QStringLiteral("AVAILABLE");
    // Another project's blocks and floors are not this one's.
    QTest::newRow("another project") << "project" << std::optional<qint64>(9) << std::optional<QString>()
                                     << std::optional<qint64>() << available << 1 << 0 << 25;
    // A block change within the same project keeps the floor, unlike a change of project.
    QTest::newRow("another block") << "block" << std::optional<qint64>(3) << std::optional<QString>("B")
                                   << std::optional<qint64>(2) << available << 1 << 0 << 25;
    // Clearing a filter counts as a change like setting one: the page goes back to 0 and the other
    // filters stay.
    QTest::newRow("no status") << "status" << std::optional<qint64>(3) << a << std::optional<qint64>(2)
                               << std::optional<QString>() << 1 << 0 << 25;
    // The new bounds replace the old ones as a whole. The two set here give a count of 2, not 3
    // with the earlier minimum price.
    QTest::newRow("other bounds") << "bounds" << std::optional<qint64>(3) << a << std::optional<qint64>(2)
                                  << available << 2 << 0 << 25;
    // The rows of page 3 at 25 a page are not those of page 3 at 50, so the page goes back to 0
    // with the size.
    QTest::newRow("another page size") << "pageSize" << std::optional<qint64>(3) << a
                                       << std::optional<qint64>(2) << available << 1 << 0 << 50;
    // setPage(-2) is expected to stop at 0; the filters are untouched.
    QTest::newRow("a page before the first")
        << "page" << std::optional<qint64>(3) << a << std::optional<qint64>(2) << available << 1 << 0 << 25;
    // The page size is the user's reading choice, not a filter.
    QTest::newRow("reset") << "reset" << std::optional<qint64>() << std::optional<QString>()
                           << std::optional<qint64>() << std::optional<QString>() << 0 << 0 << 25;
}

void TestRealEstateUnits::queryChanges()
{
    QFETCH(QString, change);
    QFETCH(std::optional<qint64>, project);
    QFETCH(std::optional<QString>, block);
    QFETCH(std::optional<qint64>, floor);
    QFETCH(std::optional<QString>, status);
    QFETCH(int, bounds);
    QFETCH(int, page);
    QFETCH(int, pageSize);
    // A fresh full query for each row, changed by one call only, so that a difference in any field
    // below comes from that call.
    UnitsBrowseQuery query = fullQuery();
    if (change == u"project")
        query.setProject(9);
    else if (change == u"block")
        query.setBlock(QStringLiteral("B"));
    else if (change == u"status")
        query.setStatus(std::nullopt);
    else if (change == u"bounds")
        query.setBounds({ .minPrice = 1, .maxSurface = 90 });
    else if (change == u"pageSize")
        query.setPageSize(50);
    else if (change == u"page")
        query.setPage(-2);
    else
        query.reset();
    QCOMPARE(query.projectId, project);
    QCOMPARE(query.block, block);
    QCOMPARE(query.floor, floor);
    QCOMPARE(query.status, status);
    QCOMPARE(query.bounds.count(), bounds);
    QCOMPARE(query.page, page);
    QCOMPARE(query.pageSize, pageSize);
}

void TestRealEstateUnits::queryFilters_data()
{
    QTest::addColumn<bool>("withFilters");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("active");
    QTest::addColumn<std::optional<QString>>("search");
    // The project is the place being browsed, not a filter: alone, it leaves the list unfiltered.
    QTest::newRow("a project alone") << false << "" << false << std::optional<QString>();
    QTest::newRow("blanks are no search") << false << "   " << false << std::optional<QString>();
    // The trimmed text is what goes to the server, while the page's field keeps what was typed.
    QTest::newRow("a search, trimmed") << false << " A-12 " << true << std::optional<QString>("A-12");
    // Without any text the other filters still make the query active, and the search sent stays
    // unset instead of being empty.
    QTest::newRow("every filter") << true << "" << true << std::optional<QString>();
}

void TestRealEstateUnits::queryFilters()
{
    QFETCH(bool, withFilters);
    QFETCH(QString, typed);
    QFETCH(bool, active);
    QFETCH(std::optional<QString>, search);
    UnitsBrowseQuery query;
    query.projectId = 3;
    if (withFilters)
        query = fullQuery();
    // The text is passed in on each call, so words typed but not yet sent already count as a
    // filter.
    QCOMPARE(query.hasActiveFilters(typed), active);
    const RealEstateUnitFilters filters = query.serverFilters(typed);
    QCOMPARE(filters.search, search);
    QCOMPARE(filters.block, query.block);
    // The query holds the floor in 64 bits and the server filters hold an int. QCOMPARE wants the
    // same type on both sides, hence the explicit std::optional<int>.
    QCOMPARE(filters.floor, withFilters ? std::optional<int>(2) : std::nullopt);
    QCOMPARE(filters.unitType, query.unitType);
    QCOMPARE(filters.status, query.status);
}

void TestRealEstateUnits::floorLabel_data()
{
    QTest::addColumn<qint64>("floor");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("subtitle");
    // The ground floor has its own word in both forms, and neither adds "étage" to it. The plan's
    // heading adds the word itself.
    QTest::newRow("ground") << qint64(0) << "RDC"
                            << "RDC";
    QTest::newRow("first") << qint64(1) << "1er"
                           << "1er étage";
    QTest::newRow("second") << qint64(2) << "2ème"
                            << "2e étage";
    QTest::newRow("tenth") << qint64(10) << "10ème"
                           << "10e étage";
    // Floors above ten follow the same rule as the others, so no table of names ends at the tenth.
    QTest::newRow("beyond ten") << qint64(12) << "12ème"
                                << "12e étage";
    // Only +1 takes the ending "er". The basement -1 takes the general ending, with its sign kept
    // in front.
    QTest::newRow("basement") << qint64(-1) << "-1ème"
                              << "-1e étage";
}

void TestRealEstateUnits::floorLabel()
{
    QFETCH(qint64, floor);
    QFETCH(QString, filter);
    QFETCH(QString, subtitle);
    QCOMPARE(unitFloorLabel(floor), filter);
    QCOMPARE(unitFloorWording(floor), subtitle);
}

void TestRealEstateUnits::unitPriceLabel_data()
{
    QTest::addColumn<RealEstateUnitListItem>("unit");
    QTest::addColumn<QString>("label");
    // Both pairs are given to show which figures win: 120 000 including VAT over 80 living square
    // metres is 1 500. The price excluding VAT over the total surface would give 1 053.
    QTest::newRow("including VAT over the living surface")
        << unitOf(1, "AVAILABLE", 100'000, 120'000, 80, 95) << "1 500 TND / m²";
    // Without a living surface the total one divides: 95 000 / 95 = 1 000.
    QTest::newRow("the total surface without a living one")
        << unitOf(1, "AVAILABLE", 100'000, 95'000, {}, 95) << "1 000 TND / m²";
    QTest::newRow("excluding VAT without VAT")
        << unitOf(1, "AVAILABLE", 250'000, {}, 100) << "2 500 TND / m²";
    // 100 000 / 3 = 33 333.33, written without decimals.
    QTest::newRow("rounded") << unitOf(1, "AVAILABLE", 100'000, {}, 3) << "33 333 TND / m²";
    // A living surface of 0 is present, so the total of 95 does not replace it. The quotient is
    // then given up as "-".
    QTest::newRow("a surface of 0") << unitOf(1, "AVAILABLE", 100'000, {}, 0, 95) << "-";
    QTest::newRow("no price") << unitOf(1, "AVAILABLE", {}, {}, 80) << "-";
    QTest::newRow("no surface") << unitOf(1, "AVAILABLE", 100'000) << "-";
    // Both figures within bounds, their quotient past them: said, never "inf".
    QTest::newRow("a surface of 1e-300")
        << unitOf(1, "AVAILABLE", 999'999'999'999.0, {}, 1e-300) << "illisible";
}

void TestRealEstateUnits::unitPriceLabel()
{
    QFETCH(RealEstateUnitListItem, unit);
    QFETCH(QString, label);
    // The qualified name is needed: inside this class the unqualified one means the test slot
    // itself.
    QCOMPARE(plain(zantiro::unitPriceLabel(unit)), label);
}

void TestRealEstateUnits::money_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("written");
    // No-break spaces, never QLocale's narrow one.
    QTest::newRow("thousands") << 125'000.0 << 3 << QStringLiteral("125\u00A0000,000\u00A0TND");
    QTest::newRow("millions") << 4'200'000.5 << 3 << QStringLiteral("4\u00A0200\u00A0000,500\u00A0TND");
    // With no decimals the amount is rounded and the comma goes as well: 2 500.4 becomes 2 500.
    QTest::newRow("per square metre") << 2'500.4 << 0 << QStringLiteral("2\u00A0500\u00A0TND");
    QTest::newRow("small") << 12.0 << 3 << QStringLiteral("12,000\u00A0TND");
    // The sign stands directly before the first digit, with no space between them.
    QTest::newRow("negative") << -1'234.5 << 3 << QStringLiteral("-1\u00A0234,500\u00A0TND");
    QTest::newRow("zero") << 0.0 << 3 << QStringLiteral("0,000\u00A0TND");
}

void TestRealEstateUnits::money()
{
    QFETCH(double, amount);
    QFETCH(int, decimals);
    QFETCH(QString, written);
    // Compared as written, without plain(): a narrow no-break space in place of the wide one has
    // to fail here.
    QCOMPARE(realEstateUnitMoney(amount, decimals), written);
    // Days below ten and months below ten keep their leading zero, and the time of day is left
    // out.
    QCOMPARE(DayText::slashed(QDateTime(QDate(2025, 3, 5), QTime(10, 0))), QStringLiteral("05/03/2025"));
}

void TestRealEstateUnits::blocksInCodeUnitOrder()
{
    QList<RealEstateUnitListItem> units;
    // "A" comes twice to show that a block is offered once. The empty string stands for a unit
    // without a block, which offers no choice.
    for (const char* block : { "B2", "A", "B10", "", "A" }) {
        RealEstateUnitListItem unit = unitOf(units.size() + 1, "AVAILABLE");
        if (*block)
            unit.block = QString::fromLatin1(block);
        // The five units get the floors 0, -1, 2, -1 and 4: an odd count so far gives the
        // basement, an even one its own number.
        unit.floor = units.size() % 2 ? std::optional<qint64>(-1) : std::optional<qint64>(units.size());
        units << unit;
    }
    // Compared character by character, "B10" comes before "B2" because '1' is smaller than '2'.
    QCOMPARE(unitBlockChoices(units), (QStringList { "A", "B10", "B2" }));
    // The floors, unlike the blocks, are ordered as numbers, and the basement given twice appears
    // once.
    QCOMPARE(unitFloorChoices(units), (QList<qint64> { -1, 0, 2, 4 }));
}

// --- The page -----------------------------------------------------------------------------------

void TestRealEstateUnits::browseRequests_data()
{
    QTest::addColumn<std::optional<qint64>>("project");
    QTest::addColumn<QStringList>("queries");
    QTest::newRow("without a project, one request")
        << std::optional<qint64>() << QStringList { "status=SOLD" };
    // The second request carries the project alone: it brings all of its units, from which the
    // block and floor choices are made even while a filter narrows the rows.
    QTest::newRow("with a project, the filtered rows and all of its units")
        << std::optional<qint64>(kOliviers) << QStringList { "projectId=3&status=SOLD", "projectId=3" };
}

void TestRealEstateUnits::browseRequests()
{
    QFETCH(std::optional<qint64>, project);
    QFETCH(QStringList, queries);
    RealEstateUnitsBrowsePage* page = openBrowser();
    QCOMPARE(browses().size(), 1);
    // A page that opens without filters sends no parameters at all, not empty ones.
    QCOMPARE(browses().first().rawQuery, QString());
    QCOMPARE(page->loadedUnits().size(), 41);
    if (project) {
        page->setProject(project);
        QTRY_VERIFY(settled(page));
    }
    // Cleared once the page has settled, so that the log should hold what the change of status
    // sends and not what led up to it.
    m_f->server.clearLog();
    page->setStatus(QStringLiteral("SOLD"));
    QTRY_VERIFY(settled(page));
    // The page can count as loaded on its filtered rows while the request for the project's units
    // is still to come, so the count is waited for.
    QTRY_COMPARE(browses().size(), queries.size());
    QStringList sent;
    for (const standin::HttpRequest& r : browses())
        sent << r.rawQuery;
    // The order counts too: the filtered rows are asked for first, then the project's units.
    QCOMPARE(sent, queries);
    for (const RealEstateUnitListItem& unit : page->loadedUnits())
        QCOMPARE(unit.status, QStringLiteral("SOLD"));
}

void TestRealEstateUnits::theLatestAnswerWins()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    // The first answer comes back last.
    m_f->server.faults().add(
        { .method = "GET", .path = kBrowse, .kind = standin::FaultKind::hold, .seconds = 2 });
    // The two rules are meant for the two requests in turn: the first is held for 2 seconds and
    // the second for 1, so the answer for SOLD arrives after the one for AVAILABLE.
    m_f->server.faults().add(
        { .method = "GET", .path = kBrowse, .kind = standin::FaultKind::hold, .seconds = 1 });
    m_f->server.clearLog();
    page->setStatus(QStringLiteral("SOLD"));
    page->setStatus(QStringLiteral("AVAILABLE"));
    QTRY_COMPARE(browses().size(), 2);
    // The longer hold alone takes 2 of the 5 seconds QTRY allows by default; 10 leave room on a
    // slow machine. Both answers have to be in, or the late one would not be tested.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::ranges::all_of(browses(), [](const auto& r) { return r.status != 0; }), 10000);
    // Gives the page a turn to handle the late answer before its rows are checked.
    QCoreApplication::processEvents();
    QTRY_VERIFY(settled(page));
    QCOMPARE(page->status(), std::optional<QString>(QStringLiteral("AVAILABLE")));
    QVERIFY(!page->loadedUnits().isEmpty());
    for (const RealEstateUnitListItem& unit : page->loadedUnits())
        QCOMPARE(unit.status, QStringLiteral("AVAILABLE"));
    QCOMPARE(tileOf(page, QStringLiteral("Disponibles"))->params().active, true);
}

void TestRealEstateUnits::searchOnEnterAndReset()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    m_f->server.clearLog();
    page->searchField()->setFocus();
    // The blanks around the text show two things below: the request goes out trimmed, and the
    // field keeps them.
    QTest::keyClicks(page->searchField(), QStringLiteral(" OL-0 "));
    QCoreApplication::processEvents();
    QVERIFY(browses().isEmpty());
    // Typed but not sent already counts as a filter.
    QVERIFY(page->hasActiveFilters());
    QTest::keyClick(page->searchField(), Qt::Key_Return);
    QTRY_VERIFY(settled(page));
    // One request, sent by Enter; the keystrokes before it sent none.
    QCOMPARE(browses().size(), 1);
    QCOMPARE(browses().first().rawQuery, QStringLiteral("search=OL-0"));
    QCOMPARE(page->loadedUnits().size(), 9);
    // The page does not write the trimmed text back under the user's cursor.
    QCOMPARE(page->searchField()->text(), QStringLiteral(" OL-0 "));
    page->setProject(kOliviers);
    QTRY_VERIFY(settled(page));
    page->setViewMode(RealEstateUnitsBrowsePage::ViewMode::plan);
    page->setPageSize(25);
    // Bounds are applied to the rows already loaded. The request checked after F5 accordingly
    // carries the project and the search, and no surface.
    page->applyBounds({ .maxSurface = 100 });
    // F5 reloads as it is.
    m_f->server.clearLog();
    QTest::keyClick(page->searchField(), Qt::Key_F5);
    QTRY_VERIFY(settled(page));
    // With a project chosen, a reload sends both requests again: the filtered rows and the
    // project's units.
    QCOMPARE(browses().size(), 2);
    QCOMPARE(browses().first().rawQuery, QStringLiteral("projectId=3&search=OL-0"));
    QTest::mouseClick(page->findChild<QPushButton*>("units_reset"), Qt::LeftButton);
    QTRY_VERIFY(settled(page));
    QCOMPARE(page->projectId(), std::nullopt);
    QCOMPARE(page->bounds().count(), 0);
    QCOMPARE(page->searchField()->text(), QString());
    QVERIFY(!page->hasActiveFilters());
    // A reset clears what narrows the list. The view and the page size say how it is read, so they
    // stay.
    QCOMPARE(page->viewMode(), RealEstateUnitsBrowsePage::ViewMode::plan);
    QCOMPARE(page->pageSize(), 25);
    QCOMPARE(browses().last().rawQuery, QString());
    // The plan without a project says to choose one.
    QVERIFY(page->findChild<QWidget*>("units_plan_no_project"));
}

void TestRealEstateUnits::aStatusTileFilters()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    // Leaves the first page so that the return to page 0 after the tile is clicked can be seen.
    page->setPage(2);
    QCOMPARE(tileOf(page, QStringLiteral("Total unités"))->params().value, QStringLiteral("41"));
    QVERIFY(tileOf(page, QStringLiteral("Total unités"))->params().active);
    // The sales rate combines several statuses, so there is no single filter that a click on it
    // could set.
    QVERIFY(!tileOf(page, QStringLiteral("Taux de vente"))->isTappable());
    m_f->server.clearLog();
    QTest::mouseClick(tileOf(page, QStringLiteral("Vendues")), Qt::LeftButton);
    QTRY_VERIFY(settled(page));
    QCOMPARE(browses().last().rawQuery, QStringLiteral("status=SOLD"));
    QCOMPARE(page->page(), 0);
    // Looked up again after the answer; the tile that was clicked may be gone with the rebuild.
    UnitKpiTile* sold = tileOf(page, QStringLiteral("Vendues"));
    QVERIFY(sold->params().active);
    // The tile whose filter is on is edged in its accent, the one it replaces no more.
    QVERIFY(AccentEdge::of(sold));
    QCOMPARE(AccentEdge::of(sold)->color(), sold->params().color);
    // The figures describe the rows loaded, not the whole stock: once only sold units are loaded,
    // they make up 100% of them.
    QCOMPARE(sold->params().caption, QStringLiteral("100.0%"));
    // For the same reason the total equals the number sold, and no longer 41.
    QCOMPARE(tileOf(page, QStringLiteral("Total unités"))->params().value, sold->params().value);
    QVERIFY(!tileOf(page, QStringLiteral("Total unités"))->params().active);
    QVERIFY(!AccentEdge::of(tileOf(page, QStringLiteral("Total unités"))));
    // Back to every status.
    QTest::mouseClick(tileOf(page, QStringLiteral("Total unités")), Qt::LeftButton);
    QTRY_VERIFY(settled(page));
    QCOMPARE(page->status(), std::nullopt);
    QCOMPARE(browses().last().rawQuery, QString());
}

void TestRealEstateUnits::theSelectionIsFoundAgainBeforeTheBounds()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    // With nothing chosen yet, the first row is selected and fills the panel.
    QCOMPARE(page->selectedUnit()->id, page->loadedUnits().first().id);
    // A cellar of the closed project: 9 000 TND, no VAT.
    const qint64 cellar = idOfNumber(QStringLiteral("OL-05"));
    const auto found
        = std::ranges::find_if(page->loadedUnits(), [cellar](const auto& u) { return u.id == cellar; });
    QVERIFY(found != page->loadedUnits().end());
    page->selectUnit(*found);
    QCOMPARE(
        page->detailPanel()->findChild<QLabel*>("unit_detail_reference")->text(), QStringLiteral("OL-05"));
    // A bound that hides it leaves it in the panel.
    page->applyBounds({ .minPrice = 100'000 });
    QVERIFY(page->table());
    // shownUnits() is what is left after the bounds, loadedUnits() what the server sent. The
    // selection is looked up in the second, so a bound can hide a row without emptying the panel.
    QVERIFY(std::ranges::none_of(page->shownUnits(), [cellar](const auto& u) { return u.id == cellar; }));
    QCOMPARE(page->selectedUnit()->id, cellar);
    QCOMPARE(
        page->detailPanel()->findChild<QLabel*>("unit_detail_reference")->text(), QStringLiteral("OL-05"));
    // The badge counts the bounds in use, here the minimum price alone.
    QCOMPARE(page->findChild<QLabel*>("units_filter_badge")->text(), QStringLiteral("1"));
    // A reload finds it again by id; a filter that leaves it out selects the first row.
    page->reload();
    QTRY_VERIFY(settled(page));
    QCOMPARE(page->selectedUnit()->id, cellar);
    // The server leaves the cellar out of this answer, so it cannot be found by its id any more.
    page->setStatus(QStringLiteral("SOLD"));
    QTRY_VERIFY(settled(page));
    QCOMPARE(page->selectedUnit()->id, page->loadedUnits().first().id);
    // Nothing left: no panel.
    page->setStatus(QStringLiteral("NOTHING"));
    // No unit has this status: the server answers with an empty list, which is a loaded state and
    // not a failure.
    QTRY_VERIFY(settled(page));
    QVERIFY(!page->selectedUnit());
    QVERIFY(!page->detailPanel());
    QVERIFY(page->findChild<QWidget*>("units_empty_filtered"));
}

void TestRealEstateUnits::projectClearsBlockAndFloor()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    auto* block = page->findChild<QComboBox*>("units_block");
    // Without a project the box holds "Tous" alone. Blocks belong to a project, so it stays
    // disabled until one is chosen.
    QCOMPARE(block->count(), 1);
    QVERIFY(!block->isEnabled());
    auto* project = page->findChild<QComboBox*>("units_project");
    QTRY_COMPARE(page->findChild<QComboBox*>("units_project")->count(), 4);
    // The answer that fills the list of projects rebuilds the page, so the box found before it may
    // no longer be the one shown.
    project = page->findChild<QComboBox*>("units_project");
    project->setCurrentIndex(project->findData(kOliviers));
    // QComboBox emits activated() for a user's choice only, not for setCurrentIndex(), so the test
    // emits it itself.
    emit project->activated(project->currentIndex());
    QTRY_VERIFY(settled(page));
    // The blocks come from the second answer, which may land after the rows. They are waited for
    // separately.
    QTRY_COMPARE(page->findChild<QComboBox*>("units_block")->count(), 4);
    block = page->findChild<QComboBox*>("units_block");
    QStringList blocks;
    for (int i = 0; i < block->count(); ++i)
        blocks << block->itemText(i);
    QCOMPARE(blocks, (QStringList { "Tous", "A", "B10", "B2" }));
    auto* floor = page->findChild<QComboBox*>("units_floor");
    QStringList floors;
    for (int i = 0; i < floor->count(); ++i)
        floors << floor->itemText(i);
    // Floors are in numerical order from the basement up, and only those that occur: this project
    // has no unit on the second.
    QCOMPARE(floors, (QStringList { "Tous", "-1ème", "RDC", "1er", "3ème" }));
    page->setUnitType(QStringLiteral("APARTMENT"));
    QTRY_VERIFY(settled(page));
    page->setBlock(QStringLiteral("B2"));
    QTRY_VERIFY(settled(page));
    page->setFloor(3);
    QTRY_VERIFY(settled(page));
    // The project's own units are asked for without the filters, or the choices of block and floor
    // would shrink to the one just taken.
    QCOMPARE(browses().last().rawQuery, QStringLiteral("projectId=3"));
    // The request before the last is the filtered one. The floor travels as its number 3, not as
    // the label "3ème".
    QCOMPARE(browses().at(browses().size() - 2).rawQuery,
        QStringLiteral("projectId=3&block=B2&floor=3&unitType=APARTMENT"));
    QCOMPARE(page->loadedUnits().size(), 1);
    page->setProject(kJasmins);
    QTRY_VERIFY(settled(page));
    // Block and floor name places inside the project just left. The unit type means the same in
    // any project, so it is kept.
    QCOMPARE(page->block(), std::nullopt);
    QCOMPARE(page->floor(), std::nullopt);
    QCOMPARE(page->unitType(), std::optional<QString>(QStringLiteral("APARTMENT")));
    // A project alone is no filter: an empty project shows the creation state.
    page->setUnitType(std::nullopt);
    QTRY_VERIFY(settled(page));
    // A project without units. The type filter had to be cleared first, as any filter left on
    // would give the other empty state.
    page->setProject(standin::RealEstateBook::kCarthage);
    QTRY_VERIFY(settled(page));
    QVERIFY(page->findChild<QWidget*>("units_empty"));
    QVERIFY(!page->findChild<QWidget*>("units_empty_filtered"));
}

void TestRealEstateUnits::pageSizeGoesBackToTheFirstPage()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    // The third button leads to page index 2, the rows 21 to 30.
    QTest::mouseClick(page->findChildren<QPushButton*>("units_page_button").at(2), Qt::LeftButton);
    QCOMPARE(page->page(), 2);
    QCOMPARE(page->findChild<QLabel*>("units_page_text")->text(),
        QStringLiteral("Affichage 21 à 30 sur 41 unités"));
    QCOMPARE(page->table()->rowCount(), 10);
    auto* size = page->findChild<QComboBox*>("units_page_size");
    // The second entry of the box is 25 a page. As with the project box, activated() has to be
    // emitted by hand.
    size->setCurrentIndex(1);
    emit size->activated(1);
    QCOMPARE(page->pageSize(), 25);
    QCOMPARE(page->page(), 0);
    QCOMPARE(page->table()->rowCount(), 25);
    QCOMPARE(page->findChild<QLabel*>("units_page_text")->text(),
        QStringLiteral("Affichage 1 à 25 sur 41 unités"));
    QVERIFY(!page->findChild<QToolButton*>("units_page_previous")->isEnabled());
    QVERIFY(page->findChild<QToolButton*>("units_page_next")->isEnabled());
    // A row selects its unit.
    const QRect cell = page->table()->visualRect(page->table()->model()->index(3, 2));
    // visualRect() gives coordinates of the table's viewport, so the click has to be sent to the
    // viewport and not to the table. Column 2 avoids the check mark in column 0.
    QTest::mouseClick(page->table()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(page->selectedUnit()->id, page->loadedUnits().at(3).id);
    // The check mark follows the selection, so the row selected before loses its own.
    QCOMPARE(page->table()->item(3, 0)->checkState(), Qt::Checked);
    QCOMPARE(page->table()->item(0, 0)->checkState(), Qt::Unchecked);
}

void TestRealEstateUnits::aShrunkListShowsItsLastPage()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    // Page index 3 exists while there are 41 units and will not once 25 are left.
    page->setPage(3);
    QCOMPARE(page->findChild<QLabel*>("units_page_text")->text(),
        QStringLiteral("Affichage 31 à 40 sur 41 unités"));
    // The units are taken away behind the page's back, as if by another user; the page learns of
    // it only through the reload.
    m_f->server.book<standin::RealEstateBook>().removeWhere(
        tenant(), Kind::unit, [](const QJsonObject& unit) {
            return unit.value(QStringLiteral("projectId")).toInteger() == kOliviers;
        });
    page->reload();
    QTRY_VERIFY(settled(page));
    // The page keeps the index that was asked for. What is shown is worked out from it: 25 units
    // at 10 a page end at index 2, so rows 21 to 25 appear.
    QCOMPARE(page->page(), 3);
    QCOMPARE(page->findChild<QLabel*>("units_page_text")->text(),
        QStringLiteral("Affichage 21 à 25 sur 25 unités"));
    QCOMPARE(page->table()->rowCount(), 5);
    QVERIFY(!page->findChild<QToolButton*>("units_page_next")->isEnabled());
    QVERIFY(page->findChild<QToolButton*>("units_page_previous")->isEnabled());
    const QList<QPushButton*> buttons = page->findChildren<QPushButton*>("units_page_button");
    QCOMPARE(buttons.size(), 3);
    // The button marked current is that of the page shown, the third, and not that of the index
    // still held.
    QVERIFY(buttons.at(2)->property("current").toBool());
}

void TestRealEstateUnits::thePanelStandsBesideOrBelow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("beside");
    QTest::newRow("a wide body") << 1200 << true;
    // The edge belongs to the wide side: a body of exactly 1000 has its panel beside the list.
    QTest::newRow("exactly 1000") << 1000 << true;
    QTest::newRow("a narrow body") << 800 << false;
}

void TestRealEstateUnits::thePanelStandsBesideOrBelow()
{
    QFETCH(int, width);
    QFETCH(bool, beside);
    RealEstateUnitsBrowsePage* page = openBrowser(width);
    QTRY_COMPARE(page->width(), width);
    QTRY_VERIFY(page->detailPanel());
    QCOMPARE(page->panelBeside(), beside);
    auto* scroll = page->findChild<QScrollArea*>("units_scroll");
    // Below the list, the panel is part of the scrolled content and moves with it. Beside it, the
    // panel stands outside the scroll area.
    QCOMPARE(scroll->widget()->isAncestorOf(page->detailPanel()), !beside);
    if (beside)
        QCOMPARE(page->detailPanel()->width(), RealEstateUnitsBrowsePage::kPanelWidth);
    // Across the line, the panel moves.
    m_window->navigator.resize(beside ? 900 : 1100, 768);
    // 900 and 1100 lie on either side of the limit, so each row of the data also crosses it once,
    // in its own direction.
    QTRY_COMPARE(page->panelBeside(), !beside);
    QTRY_VERIFY(page->detailPanel());
    QCOMPARE(
        page->findChild<QScrollArea*>("units_scroll")->widget()->isAncestorOf(page->detailPanel()), beside);
}

void TestRealEstateUnits::aFigureNearTheBoundIsShownWhole_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("in French") << false;
    QTest::newRow("in Arabic") << true;
}

// The longest price a unit may have fits the panel beside the list, its minus sign with it, in
// either direction; a quotient past the bound is said unreadable.
void TestRealEstateUnits::aFigureNearTheBoundIsShownWhole()
{
    QFETCH(bool, rightToLeft);
    // Restores French in its destructor, so a check that fails and returns early does not leave
    // the next test in Arabic.
    struct French {
        ~French() { applyUiLocale(QLocale(QLocale::French, QLocale::France)); }
    } back;
    applyUiLocale(rightToLeft ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
    QTRY_COMPARE(QGuiApplication::layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Negative for the widest text: the sign takes room in addition to the fifteen digits and the
    // three decimals.
    const double nearTheBound = -999'999'999'999'999.0;
    // A living surface of 1e-300 turns the price per square metre into about 1e315, beyond what a
    // double can hold. The panel is built by itself, at the exact width it has in the page.
    UnitDetailPanel panel(unitOf(1, QStringLiteral("AVAILABLE"), nearTheBound, nearTheBound, 1e-300), nullptr,
        RealEstateUnitsBrowsePage::kPanelWidth, {}, {});
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(rowValue(&panel, "Prix HT"), QStringLiteral("-999 999 999 999 999,000 TND"));
    QCOMPARE(rowValue(&panel, "Prix total TTC"), QStringLiteral("-999 999 999 999 999,000 TND"));
    QCOMPARE(rowValue(&panel, "Prix unitaire"), QStringLiteral("illisible"));
    for (QWidget* row : panel.findChildren<QWidget*>(QStringLiteral("unit_detail_row"))) {
        const QString said = row->property("rowValue").toString();
        for (QLabel* label : row->findChildren<QLabel*>()) {
            // Only the value's label counts here. It is recognised by its text, which is compared
            // with its no-break spaces in place.
            if (label->text() != said)
                continue;
            // Where the label draws its text: inside itself, and itself inside the panel.
            const QRect room = label->contentsRect();
            // Font metrics take left and right literally, whereas a label's alignment is mirrored
            // in a right-to-left layout. visualAlignment() makes the translation; without it the
            // Arabic row would measure the text on the wrong side.
            const QRect drawn = label->fontMetrics().boundingRect(room,
                int(QStyle::visualAlignment(label->layoutDirection(), label->alignment())) | Qt::TextWordWrap,
                said);
            const QRect inPanel(label->mapTo(&panel, QPoint(0, 0)), label->size());
            QVERIFY2(room.contains(drawn) && panel.rect().contains(inPanel),
                qPrintable(QStringLiteral("%1: %2 drawn in %3 wide, at %4 in the panel")
                               .arg(row->property("rowLabel").toString(), said)
                               .arg(room.width())
                               .arg(inPanel.x())));
        }
    }
}

void TestRealEstateUnits::thePanelOfAUnitWithoutVat()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    page->setProject(kOliviers);
    QTRY_VERIFY(settled(page));
    const qint64 apartment = idOfNumber(QStringLiteral("OL-04"));
    page->selectUnit(
        *std::ranges::find_if(page->loadedUnits(), [apartment](const auto& u) { return u.id == apartment; }));
    QWidget* panel = page->detailPanel();
    QCOMPARE(panel->findChild<QLabel*>("unit_detail_subtitle")->text(), QStringLiteral("S+4 - 3e étage"));
    // The project has no VAT rate, so no price including VAT can be worked out, and the line says
    // why instead of showing an empty amount.
    QCOMPARE(rowValue(panel, "Prix total TTC"), QStringLiteral("- (TVA projet non renseignée)"));
    QCOMPARE(rowValue(panel, "Prix HT"), QStringLiteral("310 000,000 TND"));
    // Worked out from the price excluding VAT, as there is no other, and rounded to whole dinars.
    QCOMPARE(rowValue(panel, "Prix unitaire"), QStringLiteral("2 583 TND / m²"));
    QCOMPARE(rowValue(panel, "Étage"), QStringLiteral("3"));
    // A line that does not apply is left out altogether, not shown empty.
    QCOMPARE(rowValue(panel, "Client"), QStringLiteral("<absent>"));
    // Delivered: nothing to edit, the plan stays.
    QVERIFY(!panel->findChild<QPushButton*>("unit_detail_edit"));
    QTest::mouseClick(panel->findChild<QPushButton*>("unit_detail_plan"), Qt::LeftButton);
    QCOMPARE(page->viewMode(), RealEstateUnitsBrowsePage::ViewMode::plan);
    // The plan opens on the unit's own block and floor instead of the first ones.
    QCOMPARE(page->planBlock(), std::optional<QString>(QStringLiteral("A")));
    QCOMPARE(page->planFloor(), std::optional<qint64>(3));
    // The unit without number and the ground floor's wording.
    const qint64 noNumber = page->loadedUnits().last().id;
    page->selectUnit(page->loadedUnits().last());
    // A unit without a number is named by its id.
    QCOMPARE(page->detailPanel()->findChild<QLabel*>("unit_detail_reference")->text(),
        QStringLiteral("#%1").arg(noNumber));
    const qint64 shop = idOfNumber(QStringLiteral("OL-09"));
    page->selectUnit(
        *std::ranges::find_if(page->loadedUnits(), [shop](const auto& u) { return u.id == shop; }));
    QCOMPARE(page->detailPanel()->findChild<QLabel*>("unit_detail_subtitle")->text(),
        QStringLiteral("Local commercial - RDC"));
    QVERIFY(page->detailPanel()->findChild<QPushButton*>("unit_detail_edit"));
    // A unit without floor: the plan opens on floor 0.
    const qint64 parking = idOfNumber(QStringLiteral("OL-12"));
    page->selectUnit(
        *std::ranges::find_if(page->loadedUnits(), [parking](const auto& u) { return u.id == parking; }));
    QCOMPARE(
        page->detailPanel()->findChild<QLabel*>("unit_detail_subtitle")->text(), QStringLiteral("Parking"));
    QTest::mouseClick(page->detailPanel()->findChild<QPushButton*>("unit_detail_plan"), Qt::LeftButton);
    // Block and floor are handed over together, so floor 0 here replaces the floor 3 set by the
    // apartment earlier.
    QCOMPARE(page->planFloor(), std::optional<qint64>(0));
}

void TestRealEstateUnits::thePanelLaysItsLinesOutAsInFrenchMirrored_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Tunisia);
}

// Each line's label at the panel's start and its value at the end, in either direction; a value
// takes the room its label leaves and wraps only when it is wider than that.
void TestRealEstateUnits::thePanelLaysItsLinesOutAsInFrenchMirrored()
{
    QFETCH(QLocale, locale);
    // Set before the page is built, so the panel is laid out in its direction from the start.
    applyUiLocale(locale);
    const auto back = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    RealEstateUnitsBrowsePage* page = openBrowser(1366);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    QTRY_VERIFY(page->detailPanel());
    // Giving a wrapped label its width can change its height and post another layout request.
    // Several passes let the sizes come to rest before anything is measured.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const bool rightToLeft = locale.textDirection() == Qt::RightToLeft;
    const QList<QWidget*> rows
        = page->detailPanel()->findChildren<QWidget*>(QStringLiteral("unit_detail_row"));
    // Makes sure the loop below has lines to check; with none it would pass without testing
    // anything.
    QVERIFY(rows.size() >= 10);
    for (QWidget* row : rows) {
        const QString label = row->property("rowLabel").toString();
        // Only the two labels placed directly in the line count, in the order in which they were
        // added: the name, then the value.
        const QList<QLabel*> texts = row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(texts.size(), 2);
        QLabel* name = texts.first();
        QLabel* value = texts.last();
        // The letters as drawn are measured, not the frames of the labels. A label could fill its
        // place and still draw its text at the wrong side of it.
        const QRect nameInk = inkBounds(row, name->geometry());
        const QRect valueInk = inkBounds(row, value->geometry());
        QVERIFY2(!nameInk.isEmpty() && !valueInk.isEmpty(), qPrintable(label));
        // The label at the start, the value at the end, a few pixels for the letters' side bearing.
        const int start = rightToLeft ? row->width() - 1 - nameInk.right() : nameInk.left();
        const int end = rightToLeft ? valueInk.left() : row->width() - 1 - valueInk.right();
        QVERIFY2(
            start <= 3, qPrintable(QStringLiteral("%1: label %2 px from the start").arg(label).arg(start)));
        QVERIFY2(end <= 3, qPrintable(QStringLiteral("%1: value %2 px from the end").arg(label).arg(end)));
        // What the label's words leave of the line.
        const int room = row->width() - name->fontMetrics().horizontalAdvance(name->text())
            - row->layout()->spacing() - 2;
        const QFontMetrics metrics = value->fontMetrics();
        // A longer value may wrap. One that fits in the room its label leaves has to stay on a
        // single line, so its drawn height cannot exceed one line of the font.
        if (metrics.horizontalAdvance(value->text()) < room)
            QVERIFY2(valueInk.height() <= metrics.height(),
                qPrintable(QStringLiteral("%1: wrapped in %2 px of room").arg(label).arg(room)));
    }
}

void TestRealEstateUnits::thePhotoTravelsWithoutTokenAndFailsToThePlaceholder()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    // Selects by number through the id, as a click on the row would. The unit has to be among
    // those loaded, since the iterator is dereferenced without a check.
    const auto select = [&](const QString& number) {
        const qint64 id = idOfNumber(number);
        page->selectUnit(
            *std::ranges::find_if(page->loadedUnits(), [id](const auto& u) { return u.id == id; }));
    };
    // Found afresh each time: a late answer may rebuild the panel and its photo.
    const auto photo = [page] { return page->detailPanel()->findChild<UnitPhotoView*>("unit_photo"); };
    // Also false while there is no photo view, so it can be polled across a rebuild.
    const auto settled = [&photo] { return photo() && photo()->isSettled(); };
    select(QStringLiteral("OL-02"));
    QTRY_VERIFY(settled());
    QVERIFY(!photo()->showsPlaceholder());
    const QList<standin::HttpRequest> reads
        = m_f->server.requestsTo(QStringLiteral("/public/real-estate/unit-photos/ol-02.png"), "GET");
    // One read, sent without the two headers the application's own requests use: a photo address
    // may lead to any host, and the session's token and tenant should not travel there.
    QCOMPARE(reads.size(), 1);
    QVERIFY(!reads.first().hasHeader("Authorization"));
    QVERIFY(!reads.first().hasHeader("X-TenantID"));
    // Read once for the session.
    select(QStringLiteral("OL-02"));
    // No waiting this time: the picture already read has to be there as soon as the panel is
    // rebuilt.
    QVERIFY(settled() && !photo()->showsPlaceholder());
    QCOMPARE(
        m_f->server.requestsTo(QStringLiteral("/public/real-estate/unit-photos/ol-02.png"), "GET").size(), 1);
    // A picture the server has not, and a unit with none.
    select(QStringLiteral("OL-03"));
    // The address exists but the read fails, so the result has to be waited for.
    QTRY_VERIFY(settled());
    QVERIFY(photo()->showsPlaceholder());
    select(QStringLiteral("OL-04"));
    // Without an address there is nothing to read, and the placeholder is settled at once.
    QVERIFY(settled() && photo()->showsPlaceholder());
}

void TestRealEstateUnits::aPhotoInFlightIsReadOnceAcrossARebuild()
{
    const QString address = QStringLiteral("/public/real-estate/unit-photos/ol-02.png");
    // Set before the page opens, so that the picture cannot be answered before the test wants it
    // to be.
    m_f->server.holdAnswers("GET", address);
    RealEstateUnitsBrowsePage* page = openBrowser();
    const qint64 id = idOfNumber(QStringLiteral("OL-02"));
    page->selectUnit(*std::ranges::find_if(page->loadedUnits(), [id](const auto& u) { return u.id == id; }));
    // The read has reached the server and waits there; from here on the picture is on its way.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // A late answer rebuilds the page, its panel and photo, while the picture is on its way.
    m_window->navigator.resize(900, 768);
    // At 900 px the panel moves below the list, which replaces it and its photo view.
    QTRY_VERIFY(!page->panelBeside());
    const auto photo = [page] { return page->detailPanel()->findChild<UnitPhotoView*>("unit_photo"); };
    QVERIFY(photo() && !photo()->isSettled());
    // A real image, encoded in memory, because the view shows its placeholder for bytes it cannot
    // decode.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    // The return value is the number of requests answered. Only one was waiting, so the rebuilt
    // view did not ask a second time.
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::raw(200, png, QByteArrayLiteral("image/png"))), 1);
    // The answer belongs to a read begun by the view that is gone; the new view has to receive it
    // all the same.
    QTRY_VERIFY(photo()->isSettled());
    QVERIFY(!photo()->showsPlaceholder());
    QCOMPARE(m_f->server.requestsTo(address, "GET").size(), 1);
}

void TestRealEstateUnits::exportWritesTheServerFile()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    page->setProject(kOliviers);
    QTRY_VERIFY(settled(page));
    // A block is chosen to show that the export ignores it: its request below carries the project
    // and the search only.
    page->setBlock(QStringLiteral("A"));
    QTRY_VERIFY(settled(page));
    // Set without pressing Enter. The export takes the text as it stands in the field, even if the
    // list has not been searched with it.
    page->searchField()->setText(QStringLiteral("OL"));
    const QString path = m_dir().filePath(QStringLiteral("units.csv"));
    {
        // A file is already there, as after an earlier export, so the test also shows that its
        // content is replaced.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier export");
    }
    // The path the fake will give as if the user had chosen it.
    m_saver.next = path;
    awaitTask(page->exportCsv());
    QCOMPARE(m_saver.suggestedName, QStringLiteral("unites-immobilieres.csv"));
    QVERIFY(m_saver.nameFilter.contains(QStringLiteral("*.csv")));
    const QList<standin::HttpRequest> exports
        = m_f->server.requestsTo(kApi + QStringLiteral("/units/export.csv"), "GET");
    QCOMPARE(exports.size(), 1);
    // The export is one file made by the server from its own filters; the page's rows are not what
    // is written.
    QCOMPARE(exports.first().rawQuery, QStringLiteral("projectId=3&search=OL"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Every block of the project, the bytes as the server sent them.
    QVERIFY(written.contains(";B2;") && written.contains(";B10;") && written.contains(";A;"));
    // The first bytes are the header itself, with nothing left of the earlier file before it.
    QVERIFY(written.startsWith("Référence;"));
    QCOMPARE(plain(shownSnackbar(page)), QStringLiteral("Export enregistré : ") + path);
}

void TestRealEstateUnits::exportFailuresWriteNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("said");
    QTest::newRow("the server fails") << "status=500"
                                      << "units.csv" << true;
    QTest::newRow("the right is refused") << "status=403"
                                          << "units.csv" << true;
    // The folder "missing" does not exist, so opening the file for writing fails although the
    // server answers well.
    QTest::newRow("the folder cannot be written") << ""
                                                  << "missing/units.csv" << true;
    // init() leaves the fake without a path, and with none set here it answers like a dialog that
    // was closed.
    QTest::newRow("the dialog is cancelled") << ""
                                             << "" << false;
}

void TestRealEstateUnits::exportFailuresWriteNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, where);
    QFETCH(bool, said);
    RealEstateUnitsBrowsePage* page = openBrowser();
    // A fault is written as a method, a path and a setting, such as "status=500". The parsed
    // result is dereferenced, so a row with a misspelt fault would not be caught politely.
    if (!fault.isEmpty())
        m_f->server.faults().add(*standin::Fault::parse(
            QStringLiteral("GET ") + kApi + QStringLiteral("/units/export.csv ") + fault));
    if (!where.isEmpty())
        m_saver.next = m_dir().filePath(where);
    awaitTask(page->exportCsv());
    if (!where.isEmpty())
        QVERIFY(!QFile::exists(m_dir().filePath(where)));
    const QString message = shownSnackbar(page);
    if (!said) {
        // The user turned the question down: it was asked once, and silence is the right answer.
        QCOMPARE(m_saver.asked, 1);
        QCOMPARE(message, QString());
        return;
    }
    qInfo() << "said:" << message;
    QVERIFY(!message.isEmpty());
    // The message may say that the file could not be written but must not show the folders of the
    // user's disk.
    QVERIFY(!message.contains(m_dir().path()));
    QVERIFY(!message.contains(QStringLiteral("Export enregistré")));
    // The place is asked first; a failed download leaves nothing there.
    QCOMPARE(m_saver.asked, 1);
}

void TestRealEstateUnits::editFromThePanelShowsTheNewPrice()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    page->setProject(kOliviers);
    QTRY_VERIFY(settled(page));
    const qint64 cellar = idOfNumber(QStringLiteral("OL-05"));
    page->selectUnit(
        *std::ranges::find_if(page->loadedUnits(), [cellar](const auto& u) { return u.id == cellar; }));
    QTest::mouseClick(page->detailPanel()->findChild<QPushButton*>("unit_detail_edit"), Qt::LeftButton);
    RealEstateUnitFormPage* form = nullptr;
    // The form opens once the unit has been read, so the cast is tried again until the page on top
    // is the form. The assignment inside the condition keeps the pointer for what follows.
    QTRY_VERIFY((form = qobject_cast<RealEstateUnitFormPage*>(m_window->navigator.currentPage())));
    // The row in the list may be out of date, so the unit is read again for the form, once.
    QCOMPARE(m_f->server.requestsTo(kApi + QStringLiteral("/units/%1").arg(cellar), "GET").size(), 1);
    QLineEdit* price = form->field(QStringLiteral("salePrice"))->lineEdit();
    // The field shows a point and three decimals without grouping, while the user may type a comma
    // and blanks, as the next lines do.
    QCOMPARE(price->text(), QStringLiteral("9000.000"));
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("12 500,75"));
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    // The form closes itself after the save and the browser on top is the same object, so its
    // selection is still there.
    QTRY_COMPARE(m_window->navigator.currentPage(), page);
    QTRY_VERIFY(settled(page));
    QCOMPARE(page->selectedUnit()->id, cellar);
    QCOMPARE(rowValue(page->detailPanel(), "Prix HT"), QStringLiteral("12 500,750 TND"));
    // Both ends are checked: the panel after its reload, and the value the server keeps.
    QCOMPARE(storedUnit(cellar).salePrice, std::optional<double>(12500.75));
}

void TestRealEstateUnits::aUnitThatCannotBeReadIsSaid()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    RealEstateUnitListItem gone = page->loadedUnits().first();
    // Removed on the server only. The page still lists it, as when another user has just deleted
    // it.
    m_f->server.book<standin::RealEstateBook>().remove(tenant(), Kind::unit, gone.id);
    // Remembered to show at the end that a unit that could not be read does not cause the list to
    // be loaded again.
    const int loads = int(browses().size());
    // A second click while the first reads opens nothing more.
    QCoro::Task<> first = page->openUnitDetail(gone);
    // The first call has already started and sent its request; it is awaited only afterwards. This
    // one has to end by itself while the other is pending.
    awaitTask(page->openUnitDetail(gone));
    awaitTask(std::move(first));
    QCOMPARE(m_f->server.requestsTo(kApi + QStringLiteral("/units/%1").arg(gone.id), "GET").size(), 1);
    QCOMPARE(shownSnackbar(page), QStringLiteral("Unité introuvable."));
    QCOMPARE(m_window->navigator.currentPage(), page);
    QCOMPARE(int(browses().size()), loads);
}

// --- The unit form ------------------------------------------------------------------------------

void TestRealEstateUnits::formReadsTheTypedTexts_data()
{
    QTest::addColumn<QVariantMap>("typed");
    QTest::addColumn<QStringList>(
        "sent"); // block, floor, number, surface, total, price, rooms, orientation, photo
    // Turns a short list of texts into the values of all nine fields. Fields beyond the end of the
    // list get an empty text, so each key is present as it would be from the real form.
    const auto map = [](QStringList texts) {
        const QStringList keys { "block", "floor", "unitNumber", "surfaceArea", "totalSurfaceArea",
            "salePrice", "roomCount", "orientation", "photoUrl" };
        QVariantMap values;
        for (int i = 0; i < keys.size(); ++i)
            values.insert(keys.at(i), texts.value(i));
        return values;
    };
    QTest::newRow("nothing typed: an empty block and number")
        << map({}) << QStringList { "", "-", "", "-", "-", "-", "-", "-", "-" };
    QTest::newRow("a decimal comma") << map(
        { "A", "2", "A-21", "12,5", "12.5", "150000", "3", "Sud", "http://x/p.png" })
                                     << QStringList { "A", "2", "A-21", "12.5", "12.5", "150000", "3", "Sud",
                                            "http://x/p.png" };
    // The price goes out as the number 12500.75; the blank and the final zero were only spelling.
    QTest::newRow("grouped thousands and a comma")
        << map({ "", "", "", "", "", "12 500,750" })
        << QStringList { "", "-", "", "-", "-", "12500.75", "-", "-", "-" };
    QTest::newRow("two separators send no surface") << map(
        { "", "", "", "12,5,3", "1.2.3" }) << QStringList { "", "-", "", "-", "-", "-", "-", "-", "-" };
    // The room count of 2.5 is refused as well: floor and rooms are whole numbers, and neither is
    // cut down to one.
    QTest::newRow("a floor written 3e sends no floor") << map(
        { "", "3e", "", "", "", "", "2.5" }) << QStringList { "", "-", "", "-", "-", "-", "-", "-", "-" };
    QTest::newRow("a basement") << map({ "", "-1" })
                                << QStringList { "", "-1", "", "-", "-", "-", "-", "-", "-" };
    // Each text is trimmed first. Blanks then leave the block as an empty text, whereas
    // orientation and photo become unset.
    QTest::newRow("blanks: an empty block, no orientation")
        << map({ "   ", "", "  B-3 ", "", "", "", "", "   ", "  " })
        << QStringList { "", "-", "B-3", "-", "-", "-", "-", "-", "-" };
}

void TestRealEstateUnits::formReadsTheTypedTexts()
{
    QFETCH(QVariantMap, typed);
    QFETCH(QStringList, sent);
    // Never shown: toUnit() works from the map it is given, so these rows need no window and no
    // request.
    RealEstateUnitFormPage form(*m_f->container, kJasmins, std::nullopt);
    const RealEstateUnit unit = form.toUnit(typed);
    // Fifteen significant digits, because the default of six would write 12500.75 as 12500.8.
    const auto n = [](const auto& v) { return v ? QString::number(*v, 'g', 15) : QStringLiteral("-"); };
    const auto t = [](const std::optional<QString>& v) { return v ? *v : QStringLiteral("-"); };
    const QStringList got { unit.block.value_or(QStringLiteral("<none>")), n(unit.floor),
        unit.unitNumber.value_or(QStringLiteral("<none>")), n(unit.surfaceArea), n(unit.totalSurfaceArea),
        n(unit.salePrice), n(unit.roomCount), t(unit.orientation), t(unit.photoUrl) };
    QCOMPARE(got, sent);
    QCOMPARE(unit.status, QStringLiteral("AVAILABLE"));
    QCOMPARE(unit.unitType, QStringLiteral("APARTMENT"));
    QCOMPARE(unit.projectId, kJasmins);
    // Without an id the save is a creation.
    QVERIFY(!unit.id);
    QVERIFY(!unit.positionX);
}

void TestRealEstateUnits::formOpensOnTheUnit()
{
    const qint64 id = idOfNumber(QStringLiteral("B-14")); // cancelled
    RealEstateUnit unit = storedUnit(id);
    auto* form = new RealEstateUnitFormPage(*m_f->container, kJasmins, unit);
    showPage(form);
    // Surfaces are shown with one decimal and prices with three, each with a point.
    QCOMPARE(form->field(QStringLiteral("surfaceArea"))->text(), QStringLiteral("135.0"));
    QCOMPARE(form->field(QStringLiteral("salePrice"))->text(), QStringLiteral("324000.000"));
    QCOMPARE(form->field(QStringLiteral("floor"))->text(), QStringLiteral("1"));
    QCOMPARE(form->typeCombo()->currentText(), QStringLiteral("Appartement"));
    QCOMPARE(form->parentCombo()->currentText(), QStringLiteral("Aucune"));
    // Every field is in the map before anything is typed, and the status stays.
    const RealEstateUnit sent = form->toUnit(form->editPage()->fieldValues());
    QCOMPARE(sent.status, QStringLiteral("CANCELED"));
    QCOMPARE(sent.salePrice, unit.salePrice);
    QCOMPARE(sent.unitNumber, unit.unitNumber);
    QCOMPARE(sent.floor, unit.floor);
    // The page gives the focus after it is shown, so it is waited for. The type is the first thing
    // to fill in.
    QTRY_COMPARE(form->focusWidget(), form->typeCombo());
}

void TestRealEstateUnits::tabReadsTheFormByRows_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::newRow("French") << false;
    QTest::newRow("Arabic, mirrored") << true;
}

// Tab goes row by row, each pair from its start to its end (from the right in Arabic).
void TestRealEstateUnits::tabReadsTheFormByRows()
{
    QFETCH(bool, arabic);
    // Before the form is built, so that its rows are laid out from right to left from the
    // beginning.
    if (arabic)
        applyUiLocale(QLocale(QLocale::Arabic));
    const auto french = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    auto* form = new RealEstateUnitFormPage(*m_f->container, kJasmins, std::nullopt);
    showPage(form);
    QTRY_VERIFY(form->field(QStringLiteral("block"))->isVisible());
    // The order expected from Tab, and also the list of stops that the walk looks for. The room
    // count comes before the price because it stands at the start of their line.
    const QStringList keys { "block", "floor", "unitNumber", "surfaceArea", "totalSurfaceArea", "roomCount",
        "salePrice", "orientation", "photoUrl" };
    // The stops Tab reaches from the first field, as keys.
    const auto stop = [form](const QString& key) { return form->field(key)->findChild<QLineEdit*>(); };
    // Collects the keys in the order in which their line edits are met, each one once.
    QStringList walked;
    QWidget* at = stop(QStringLiteral("block"));
    // The focus chain is a ring holding many widgets besides the fields, so the walk is limited to
    // 400 steps. Should a field not be in it, the walk ends with a short list instead of running
    // forever.
    for (int i = 0; i < 400 && at && walked.size() < keys.size(); ++i, at = at->nextInFocusChain())
        for (const QString& key : keys)
            if (at == stop(key) && !walked.contains(key))
                walked << key;
    QCOMPARE(walked, keys);
    // Each pair reads from the start of the line: left in French, right in Arabic.
    for (const auto& [first, second] :
        { std::pair { "block", "floor" }, { "surfaceArea", "totalSurfaceArea" }, { "roomCount", "salePrice" },
            { "orientation", "photoUrl" } }) {
        // Positions are compared on the screen, since the two fields of a pair need not share a
        // parent.
        const int a = form->field(QLatin1String(first))->mapToGlobal(QPoint()).x();
        const int b = form->field(QLatin1String(second))->mapToGlobal(QPoint()).x();
        QVERIFY2(arabic ? a > b : a < b, first);
    }
}

void TestRealEstateUnits::anEditKeepsThePlanPosition()
{
    const qint64 id = idOfNumber(QStringLiteral("A-01"));
    // Read through the repository, as the application does, so the unit carries the position
    // fields the form is expected to hand back.
    RealEstateUnit unit = awaitTask(m_f->container->read(realEstateRepositoryProvider)->getUnitById(id));
    QVERIFY(unit.positionX);
    unit.parentUnitId = 9999; // a parent no candidate carries
    auto* form = new RealEstateUnitFormPage(*m_f->container, kJasmins, unit);
    showPage(form);
    QTRY_VERIFY(form->parentCombo()->count() > 1);
    // An unknown parent is displayed as none. That is only what the box shows; the save below
    // still sends 9999.
    QCOMPARE(form->parentCombo()->currentText(), QStringLiteral("Aucune"));
    form->field(QStringLiteral("orientation"))->lineEdit()->setFocus();
    form->field(QStringLiteral("orientation"))->lineEdit()->selectAll();
    QTest::keyClicks(form->field(QStringLiteral("orientation"))->lineEdit(), QStringLiteral("Sud-Est"));
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    const QString path = kApi + QStringLiteral("/units/%1").arg(id);
    QTRY_COMPARE(m_f->server.requestsTo(path, "PUT").size(), 1);
    const QJsonObject body
        = QJsonDocument::fromJson(m_f->server.requestsTo(path, "PUT").first().body).object();
    // The form has no field for the position, yet the request carries it: a form that sent only
    // its own fields would lose the unit's place on the plan.
    QCOMPARE(body.value(QStringLiteral("positionX")).toDouble(), *unit.positionX);
    QCOMPARE(body.value(QStringLiteral("positionHeight")).toDouble(), *unit.positionHeight);
    // Editing the orientation must not change the parent, even one that the box could not show.
    QCOMPARE(body.value(QStringLiteral("parentUnitId")).toInteger(), 9999);
    QCOMPARE(body.value(QStringLiteral("orientation")).toString(), QStringLiteral("Sud-Est"));
    QTRY_VERIFY(shownSnackbar(m_window->navigator.currentPage()).contains(QStringLiteral("succès"))
        || !m_f->server.requestsTo(path, "PUT").isEmpty());
    // What the server kept is compared with the unit read at the start, not with the request
    // alone.
    const RealEstateUnit stored = storedUnit(id);
    QCOMPARE(stored.positionX, unit.positionX);
    QCOMPARE(stored.positionWidth, unit.positionWidth);
    QCOMPARE(stored.orientation, std::optional<QString>(QStringLiteral("Sud-Est")));
}

void TestRealEstateUnits::parentCandidatesComeFromTheFormsProject()
{
    RealEstateUnitController* units = m_f->container->notifier(realEstateUnitControllerProvider);
    // The controller is shared with other pages. It is first put on another project, as if the
    // user had come from there.
    units->setProject(kOliviers);
    QTRY_VERIFY(!m_f->container->read(realEstateUnitControllerProvider).isLoading());
    const qint64 id = idOfNumber(QStringLiteral("A-11"));
    auto* form = new RealEstateUnitFormPage(*m_f->container, kJasmins, storedUnit(id));
    showPage(form);
    // Building the form moves the shared controller to the form's project at once, before the
    // units arrive.
    QCOMPARE(units->projectId(), std::optional<qint64>(kJasmins));
    QTRY_COMPARE(form->parentCombo()->count(), 25); // "Aucune" and the 24 others
    for (int i = 1; i < form->parentCombo()->count(); ++i) {
        // A unit is not offered as its own parent.
        QVERIFY(form->parentCombo()->itemData(i).toLongLong() != id);
        QVERIFY(!form->parentCombo()->itemText(i).contains(QStringLiteral("OL-")));
    }
    // A candidate reads as its type, block and number. findText() gives -1 when there is none, and
    // index 0 is "Aucune", so a real candidate is above 0.
    const int chosen = form->parentCombo()->findText(QStringLiteral("Appartement A A-13"));
    QVERIFY(chosen > 0);
    form->parentCombo()->setCurrentIndex(chosen);
    // Emitted by hand, as setCurrentIndex() alone does not count as the user's choice.
    emit form->parentCombo()->activated(chosen);
    QCOMPARE(form->parentUnitId(), std::optional<qint64>(idOfNumber(QStringLiteral("A-13"))));
}

void TestRealEstateUnits::aRefusedSaveKeepsWhatWasTyped()
{
    auto* form = new RealEstateUnitFormPage(*m_f->container, kJasmins, std::nullopt);
    showPage(form);
    QCOMPARE(form->typeCombo()->currentText(), QStringLiteral("Appartement"));
    QCOMPARE(form->parentCombo()->currentText(), QStringLiteral("Aucune"));
    QLineEdit* surface = form->field(QStringLiteral("surfaceArea"))->lineEdit();
    surface->setFocus();
    // Typed with a comma to show below that the request carries the number 12.5 while the field
    // keeps the text.
    QTest::keyClicks(surface, QStringLiteral("12,5"));
    // No number: the server refuses, the page stays with what was typed.
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo(kApi + QStringLiteral("/units"), "POST").size(), 1);
    // The server's own words reach the user, so the form does not need to repeat that rule.
    QTRY_COMPARE(shownSnackbar(form), QStringLiteral("Le numéro de l'unité est obligatoire."));
    QCOMPARE(m_window->navigator.currentPage(), form);
    QCOMPARE(surface->text(), QStringLiteral("12,5"));
    const QJsonObject body = QJsonDocument::fromJson(
        m_f->server.requestsTo(kApi + QStringLiteral("/units"), "POST").first().body)
                                 .object();
    QCOMPARE(body.value(QStringLiteral("surfaceArea")).toDouble(), 12.5);
    QCOMPARE(body.value(QStringLiteral("status")).toString(), QStringLiteral("AVAILABLE"));
    QCOMPARE(body.value(QStringLiteral("block")).toString(), QString());
    // The key itself is left out of a creation, not sent as null or 0.
    QVERIFY(!body.contains(QStringLiteral("id")));
}

// A save whose answer was lost is settled by reading the unit (or its project's units) back, or
// by the user's retry under the same key: one unit, as typed, either way.
void TestRealEstateUnits::aLostSaveIsStoredOnce_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("fault"); // on the save
    QTest::addColumn<bool>("readBackFails");
    QTest::addColumn<bool>("conflictOnRetry"); // the retry refused with a 409
    QTest::addColumn<bool>("retyped"); // the price changed before the retry
    QTest::newRow("new unit: answer lost, read back") << false << "reset" << false << false << false;
    QTest::newRow("new unit: answer and read-back lost, retried")
        << false << "reset" << true << false << false;
    // Nothing was stored the first time, so the retry is what creates the unit. Sent under the
    // same key, it would create it once even if the first had been stored.
    QTest::newRow("new unit: 5xx before the write, retried") << false << "status" << false << false << false;
    QTest::newRow("edit: answer lost, read back") << true << "reset" << false << false << false;
    // The creation goes again as first sent, then the price typed since as the unit's update.
    QTest::newRow("new unit: answer and read-back lost, retyped")
        << false << "reset" << true << false << true;
    // The first price never reached the book. Even so the creation is repeated as first sent, and
    // the new price follows as an update: a key has to keep standing for one content.
    QTest::newRow("new unit: 5xx before the write, retyped") << false << "status" << false << false << true;
    // The unit was stored, its answer was cut, and the retry is refused. The form then has to find
    // the unit that exists and bring it to the price typed last.
    QTest::newRow("new unit: read-back lost, a 409 on the retry, retyped")
        << false << "reset" << true << true << true;
}

void TestRealEstateUnits::aLostSaveIsStoredOnce()
{
    QFETCH(bool, edit);
    QFETCH(QString, fault);
    QFETCH(bool, readBackFails);
    QFETCH(bool, conflictOnRetry);
    QFETCH(bool, retyped);
    const qint64 id = idOfNumber(QStringLiteral("B-14"));
    auto* form = new RealEstateUnitFormPage(
        *m_f->container, kJasmins, edit ? std::optional(storedUnit(id)) : std::nullopt);
    showPage(form);
    // Clears the field before typing, since a form opened on a unit already has a text in each
    // field.
    const auto type = [&](const QString& name, const QString& text) {
        QLineEdit* line = form->field(name)->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    };
    if (!edit)
        type(QStringLiteral("unitNumber"), QStringLiteral("Z-901"));
    type(QStringLiteral("salePrice"), QStringLiteral("333000"));
    // The form's own read of the units is in before the faults are armed.
    QTRY_VERIFY(!m_f->server.requestsTo(kApi + QStringLiteral("/units"), "GET").isEmpty());
    // The faults match by method and path, so a read of the units still under way could use up the
    // one meant for the read-back.
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    // A reset cuts the connection once the server has done its work, so the save is stored but its
    // answer lost. The 503 has an effect only for the kind "status".
    m_f->server.faults().add(standin::Fault { .method = edit ? "PUT" : "POST",
        .path = edit ? kApi + QStringLiteral("/units/*") : kApi + QStringLiteral("/units"),
        .kind = fault == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
        .status = 503 });
    if (readBackFails)
        m_f->server.faults().add(standin::Fault {
            .method = "GET", .path = kApi + QStringLiteral("/units"), .kind = standin::FaultKind::status });
    // Added after the first fault on the same path, so it is meant for the second POST, the user's
    // retry.
    if (conflictOnRetry)
        m_f->server.faults().add(standin::Fault { .method = "POST",
            .path = kApi + QStringLiteral("/units"),
            .kind = standin::FaultKind::status,
            .status = 409 });
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    // In the other rows the read-back finds the saved unit, and the form closes without a second
    // click.
    if (readBackFails || fault == u"status") {
        // Not known to be stored: the form stays and says so; its button sends the same intent.
        QTRY_VERIFY(shownSnackbar(form).contains(QStringLiteral("n'est pas confirmé")));
        QCOMPARE(m_window->navigator.currentPage(), form);
        QTRY_VERIFY(form->editPage()->saveButton()->isEnabled());
        // The reads begun by the first attempt have to end before the retry. The cut save itself
        // never gets a status, so requests other than GET are left out of the wait.
        QTRY_VERIFY(std::ranges::all_of(
            m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
        if (retyped)
            type(QStringLiteral("salePrice"), QStringLiteral("444000"));
        QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    }
    // Saved: the editor closes.
    QTRY_VERIFY(form->editPage()->isHidden());
    if (edit) {
        QCOMPARE(storedUnit(id).salePrice, std::optional(333000.0));
    } else {
        // The number is looked for in the whole book: a retry stored as a second unit would give
        // 2.
        const auto units = m_f->server.book<standin::RealEstateBook>().all(tenant(), Kind::unit);
        QCOMPARE(std::ranges::count_if(units,
                     [](const QJsonObject& u) {
                         return u.value(QStringLiteral("unitNumber")).toString() == u"Z-901";
                     }),
            1);
        const qint64 made = idOfNumber(QStringLiteral("Z-901"));
        // The price typed last wins in the end, whether it went with the creation or in the update
        // after it.
        QCOMPARE(storedUnit(made).salePrice, std::optional(retyped ? 444000.0 : 333000.0));
        const QList<standin::HttpRequest> posts
            = m_f->server.requestsTo(kApi + QStringLiteral("/units"), "POST");
        // The first and the last creation carry the same key, by which the server knows them as
        // one intent. If there was only one POST, it is compared with itself.
        QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
        // An update is sent only if something changed after the first attempt; otherwise the
        // creation alone says it all.
        QCOMPARE(m_f->server.requestsTo(kApi + QStringLiteral("/units/%1").arg(made), "PUT").size(),
            retyped ? 1 : 0);
    }
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
    // cleanup() waits until each logged request has a status and would fail on the one that was
    // cut.
    m_f->server.clearLog();
}

void TestRealEstateUnits::planRules_data()
{
    QTest::addColumn<QStringList>("blocks"); // "label:floor:status" per unit; "-" for no block or floor
    QTest::addColumn<QString>("summary"); // "label units top percent" per block, joined by " | "

    // Units without a block are sorted under the words "Sans bloc", by character code: 'B' is 66,
    // 'S' is 83 and 'a' is 97, so lower-case blocks come last.
    QTest::newRow("no block sorts by its own letters") << QStringList { "a:0:AVAILABLE", "-:0:AVAILABLE",
        "B:0:AVAILABLE" } << "B 1 R+0 0% | Sans bloc 1 R+0 0% | a 1 R+0 0%";
    QTest::newRow("code-unit order") << QStringList { "B2:1:AVAILABLE", "-:0:AVAILABLE", "B10:2:SOLD",
        "A:1:AVAILABLE" } << "A 1 R+1 0% | B10 1 R+2 100% | B2 1 R+1 0% | Sans bloc 1 R+0 0%";
    QTest::newRow("a block under ground reads R+0, a missing floor is 0")
        << QStringList { "C:-1:AVAILABLE", "C:-:AVAILABLE" } << "C 2 R+0 0%";
    // 1 / 8 = 12.5%, rounded up to 13. The reserved unit does not count as sold.
    QTest::newRow("1 sold of 8 is 13%") << QStringList { "A:0:SOLD", "A:0:AVAILABLE", "A:0:AVAILABLE",
        "A:0:AVAILABLE", "A:0:AVAILABLE", "A:0:AVAILABLE", "A:0:AVAILABLE", "A:0:RESERVED" }
                                        << "A 8 R+0 13%";
    QTest::newRow("delivered counts as sold, a half rounds up") << QStringList { "A:0:DELIVERED",
        "A:0:AVAILABLE", "A:0:AVAILABLE", "A:0:AVAILABLE", "A:0:AVAILABLE", "A:0:AVAILABLE", "A:0:AVAILABLE",
        "A:0:AVAILABLE" } << "A 8 R+0 13%";
    // 2 / 3 = 66.7%, rounded to 67.
    QTest::newRow("2 sold of 3 is 67%")
        << QStringList { "A:0:SOLD", "A:0:SOLD", "A:0:AVAILABLE" } << "A 3 R+0 67%";
}

void TestRealEstateUnits::planRules()
{
    QFETCH(QStringList, blocks);
    QFETCH(QString, summary);
    QList<RealEstateUnitListItem> units;
    // Each text is one unit: "C:-1:AVAILABLE" is block C, floor -1. A dash leaves the field unset,
    // which is not the same as an empty block or floor 0.
    for (const QString& spec : blocks) {
        const QStringList parts = spec.split(QLatin1Char(':'));
        RealEstateUnitListItem u;
        u.id = units.size() + 1;
        if (parts.at(0) != u"-")
            u.block = parts.at(0);
        if (parts.at(1) != u"-")
            u.floor = parts.at(1).toLongLong();
        u.status = parts.at(2);
        units.append(u);
    }
    QStringList shown;
    for (const PlanBlock& b : planBlocks(units))
        shown
            << QStringLiteral("%1 %2 R+%3 %4%").arg(b.label).arg(b.units).arg(b.topFloor).arg(b.soldPercent);
    QCOMPARE(shown.join(QLatin1String(" | ")), summary);
    // None of these units is positioned: the blueprint, not the canvas.
    QVERIFY(!planFullyPositioned(units));
    // The four figures together make a place on the drawing.
    for (RealEstateUnitListItem& u : units) {
        u.positionX = 1;
        u.positionY = 2;
        u.positionWidth = 10;
        u.positionHeight = 20;
    }
    QVERIFY(planFullyPositioned(units));
    // One figure lacking in one unit is enough to send the whole floor back to the blueprint.
    units.first().positionHeight.reset();
    QVERIFY(!planFullyPositioned(units));

    // Rows of the blueprint and the zoom's steps, the same whatever the units.
    QCOMPARE(planUpperRowCount(5), 3);
    // The upper row takes half of the units and, when they are odd in number, the extra one: 5
    // gives 3, 4 gives 2, 1 gives 1.
    QCOMPARE(planUpperRowCount(4), 2);
    QCOMPARE(planUpperRowCount(1), 1);
    double zoom = 1.0;
    for (int i = 0; i < 3; ++i)
        zoom = planZoomStep(zoom, -1);
    QCOMPARE(planZoomText(zoom), QStringLiteral("70%"));
    // Five more steps of 10% down from 70% would reach 20%; the zoom stops at 50%.
    for (int i = 0; i < 5; ++i)
        zoom = planZoomStep(zoom, -1);
    QCOMPARE(zoom, 0.5);
    // Thirty steps up from 50% would reach 350%; it stops at 200%. The text is compared, which
    // also shows that no rounding error from repeated steps is left in it.
    for (int i = 0; i < 30; ++i)
        zoom = planZoomStep(zoom, +1);
    QCOMPARE(planZoomText(zoom), QStringLiteral("200%"));
}

void TestRealEstateUnits::planFloorsAndTheirUnits()
{
    QList<RealEstateUnitListItem> units;
    // Ids are given in the order of the calls below, 1 to 7; the expected lists further down refer
    // to them.
    const auto add
        = [&units](std::optional<QString> block, std::optional<qint64> floor, std::optional<QString> number) {
              RealEstateUnitListItem u = unitOf(units.size() + 1, QStringLiteral("AVAILABLE"));
              u.block = std::move(block);
              u.floor = floor;
              u.unitNumber = std::move(number);
              units << u;
          };
    add(QStringLiteral("A"), 3, QStringLiteral("A-32"));
    add(QStringLiteral("A"), std::nullopt, QStringLiteral("A-2"));
    add(QStringLiteral("A"), 1, QStringLiteral("A-11"));
    add(QStringLiteral("A"), 0, QStringLiteral("A-10"));
    add(QStringLiteral("A"), 3, QStringLiteral("A-31"));
    add(QStringLiteral("A"), 3, std::nullopt);
    add(std::nullopt, 3, QStringLiteral("X"));
    // Floor 3 has three units and is listed once. The unit without a floor adds no entry of its
    // own, as it shares 0 with A-10.
    QCOMPARE(planFloors(units, QStringLiteral("A")), (QList<qint64> { 0, 1, 3 }));
    QCOMPARE(planFloors(units, kPlanNoBlock), (QList<qint64> { 3 }));
    // A missing floor is the ground floor; a missing number sorts first.
    QCOMPARE(idsOf(planFloorUnits(units, QStringLiteral("A"), 0)), (QList<qint64> { 4, 2 }));
    // Unit 6 has no number and comes first, then A-31 and A-32. The order in which they were added
    // was 1, 5, 6.
    QCOMPARE(idsOf(planFloorUnits(units, QStringLiteral("A"), 3)), (QList<qint64> { 6, 5, 1 }));
    // kPlanNoBlock asks for the units without a block, so unit 7 is found here and does not turn
    // up among those of block A.
    QCOMPARE(idsOf(planFloorUnits(units, kPlanNoBlock, 3)), (QList<qint64> { 7 }));
}

// --- Operations on a unit ------------------------------------------------------------------------

namespace {

// The ids of the reservation and the contract matter only by being there or not: they decide
// whether there is something to open.
RealEstateUnitListItem withStatus(
    const QString& status, std::optional<int> reservation, std::optional<int> contract)
{
    RealEstateUnitListItem unit;
    unit.id = 42;
    unit.status = status;
    unit.activeReservationId = reservation;
    unit.activeContractId = contract;
    return unit;
}

// Actions are compared by their French words and in order, as this is what the user sees.
QStringList labelsOf(const QList<UnitAction>& actions)
{
    QStringList out;
    for (const UnitAction& a : actions)
        out << a.label;
    return out;
}

// The dialog of that name once shown, else null.
QDialog* shownDialog(const QString& name)
{
    // Dialogs open from tasks that run on the event loop, so the search is repeated for up to 5
    // seconds. Where no dialog is expected, the call takes all of that time before it gives null.
    QDialog* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == name)
                    found = d;
            return found != nullptr;
        },
        5000);
    return found;
}

} // namespace

void TestRealEstateUnits::actionsOfEachStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("reservation"); // 0 for none
    QTest::addColumn<int>("contract");
    QTest::addColumn<QStringList>("card");
    QTest::addColumn<QStringList>("menu"); // also the panel's buttons

    // The only status of this table that offers the deletion, and the card leaves it to the menu.
    QTest::newRow("available") << "AVAILABLE" << 0 << 0 << QStringList { "Réserver", "Créer le contrat" }
                               << QStringList { "Réserver cette unité", "Créer un contrat", "Supprimer" };
    // The card and the menu hold the same two actions in a different order, so neither list can be
    // taken from the other.
    QTest::newRow("reserved with its reservation")
        << "RESERVED" << 7 << 0 << QStringList { "Voir la réservation", "Créer le contrat" }
        << QStringList { "Créer un contrat", "Voir la réservation" };
    // Without its reservation there is nothing to open and, by this rule, no contract to create
    // either.
    QTest::newRow("reserved without") << "RESERVED" << 0 << 0 << QStringList {} << QStringList {};
    QTest::newRow("sold with its contract") << "SOLD" << 0 << 9 << QStringList { "Voir le contrat", "Livrer" }
                                            << QStringList { "Voir le contrat", "Livrer" };
    QTest::newRow("sold without") << "SOLD" << 0 << 0 << QStringList { "Livrer" } << QStringList { "Livrer" };
    // The same contract is opened under two names: "Voir le dossier" on the card, "Voir le
    // contrat" in the menu.
    QTest::newRow("delivered with its contract")
        << "DELIVERED" << 0 << 9 << QStringList { "Voir le dossier" } << QStringList { "Voir le contrat" };
    QTest::newRow("delivered without") << "DELIVERED" << 0 << 0 << QStringList {} << QStringList {};
    // Both ids are given to show that the status decides: a cancelled unit offers nothing even if
    // it still has a reservation and a contract.
    QTest::newRow("canceled") << "CANCELED" << 3 << 9 << QStringList {} << QStringList {};
}

void TestRealEstateUnits::actionsOfEachStatus()
{
    QFETCH(QString, status);
    QFETCH(int, reservation);
    QFETCH(int, contract);
    QFETCH(QStringList, card);
    QFETCH(QStringList, menu);
    // 0 in the data means no id, because a plain int column is simpler to fill than an optional
    // one.
    const RealEstateUnitListItem unit
        = withStatus(status, reservation ? std::optional<int>(reservation) : std::nullopt,
            contract ? std::optional<int>(contract) : std::nullopt);
    QCOMPARE(labelsOf(unitCardActions(unit)), card);
    QCOMPARE(labelsOf(unitMenuActions(unit)), menu);
}

void TestRealEstateUnits::theRowAndThePanelOfferTheMenu()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    // Gives a copy of the loaded unit, with its reservation and contract as the server sent them,
    // or an empty unit if none has the number.
    const auto unitNumbered = [page](const QString& number) {
        for (const RealEstateUnitListItem& u : page->loadedUnits())
            if (u.unitNumber == number)
                return u;
        return RealEstateUnitListItem {};
    };
    const RealEstateUnitListItem sold = unitNumbered(QStringLiteral("A-21"));
    page->selectUnit(sold);
    QStringList panel;
    // The property marks the buttons made from the actions; the panel's other buttons, such as
    // edit and plan, do not have it.
    for (QPushButton* b : page->detailPanel()->findChildren<QPushButton*>())
        if (b->property("actionUnit").isValid())
            panel << b->text();
    QCOMPARE(panel, labelsOf(unitMenuActions(sold)));
    // The row's "Plus d'actions" holds the same entries.
    QTableWidget* table = page->table();
    QVERIFY(table);
    QStringList entries;
    // Column 11 holds each row's buttons. The row is recognised by the unit id on its button, not
    // by its place, so the sorting of the list does not matter.
    for (int r = 0; r < table->rowCount(); ++r)
        if (QWidget* cell = table->cellWidget(r, 11))
            if (auto* more = cell->findChild<QToolButton*>(QStringLiteral("unit_row_more"));
                more && more->property("actionUnit").toLongLong() == sold.id)
                for (QAction* a : more->menu()->actions())
                    entries << a->text();
    QCOMPARE(entries, labelsOf(unitMenuActions(sold)));
    // The grid shows a card per unit with the card's words.
    page->setViewMode(RealEstateUnitsBrowsePage::ViewMode::grid);
    QTRY_VERIFY(settled(page));
    QStringList card;
    for (QWidget* c : page->findChildren<QWidget*>(QStringLiteral("unit_card")))
        if (c->property("unitId").toLongLong() == sold.id)
            for (QPushButton* b : c->findChildren<QPushButton*>())
                card << b->text();
    QCOMPARE(card, labelsOf(unitCardActions(sold)));
}

void TestRealEstateUnits::aCardSaysItsWholeAvailability()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    page->setProject(kJasmins);
    page->setViewMode(RealEstateUnitsBrowsePage::ViewMode::grid);
    QTRY_VERIFY(settled(page));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    int dated = 0;
    const QList<QWidget*> cards = page->findChildren<QWidget*>(QStringLiteral("unit_card"));
    QVERIFY(!cards.isEmpty());
    for (QWidget* card : cards) {
        auto* said = card->findChild<QLabel*>(QStringLiteral("unit_card_availability"));
        QVERIFY(said);
        // "Réservée jusqu'au 19/12/2026" in full, on one line within the card.
        QCOMPARE(said->text(), said->toolTip());
        // The whole text is measured in the label's own font, because a label cut at the edge of
        // the card would still return its full text.
        QVERIFY2(said->fontMetrics().horizontalAdvance(said->text()) <= card->width() - 24,
            qPrintable(said->text()));
        // Adds 1 for a card with a date and 0 for the others.
        dated += said->text().startsWith(u"Réservée jusqu'au ");
    }
    // The dated wording is the longest one. Without any such card the width check above would have
    // proved little.
    QVERIFY(dated > 0);
}

void TestRealEstateUnits::aFailedListSaysItsCause_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // One byte past the limit and nothing but blanks, so the size is the only reason for the
    // refusal.
    QTest::newRow("too large") << 200 << QByteArray(DioClient::kMaxJsonAnswerBytes + 1, ' ')
                               << QStringLiteral("Impossible de charger les unités. ")
            + AnswerSizeLimit::messageFor(DioClient::kMaxJsonAnswerBytes);
    // A page of HTML with status 200, as a sign-in portal on a public network gives. The
    // connection worked, so the message speaks of the answer.
    QTest::newRow("not JSON")
        << 200 << QByteArray("<html><body>Portail</body></html>")
        << QStringLiteral("Impossible de charger les unités. La réponse du serveur est illisible.");
    // The detail sent with a server error is not shown; the general advice to try again takes its
    // place.
    QTest::newRow("refused")
        << 500 << QByteArray(R"({"detail":"Panne."})")
        << QStringLiteral("Impossible de charger les unités. Vérifiez votre connexion et réessayez.");
}

// A list the network brought whole but the app could not take says why, not "your connection".
void TestRealEstateUnits::aFailedListSaysItsCause()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    // Set before the page is built, since the first load starts with the page. openBrowser()
    // cannot be used here: it waits for a list that loaded.
    m_f->server.answerWith("GET", kBrowse, standin::Answer::raw(status, body, "application/json"));
    auto* page = new RealEstateUnitsBrowsePage(*m_f->container);
    showPage(page, 1366);
    QTRY_COMPARE(page->loadState(), Load::failed);
    auto* said = page->findChild<QLabel*>(QStringLiteral("units_state_message"));
    QVERIFY(said);
    QCOMPARE(said->text(), message);
}

void TestRealEstateUnits::figuresNoUnitHasInEveryView_data()
{
    QTest::addColumn<double>("figure");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a vast figure") << 1e12 << true;
    QTest::newRow("1e308") << 1e308 << false;
    QTest::newRow("-1e308") << -1e308 << false;
}

// A unit whose surfaces and prices no unit has: the answer is unreadable, and no view rounds such
// a figure (1e308 as an integer is undefined); a vast one shows whole in the three views.
void TestRealEstateUnits::figuresNoUnitHasInEveryView()
{
    QFETCH(double, figure);
    QFETCH(bool, shown);
    const qint64 unit = idOfNumber(QStringLiteral("A-21"));
    // The total surface is negative so that both signs go through the same views. The figures are
    // put into the book directly, past any check the form makes.
    QVERIFY(m_f->server.book<standin::RealEstateBook>().merge(tenant(), Kind::unit, unit,
        QJsonObject { { QStringLiteral("surfaceArea"), figure }, { QStringLiteral("livingArea"), figure },
            { QStringLiteral("totalArea"), -figure }, { QStringLiteral("salePrice"), figure } }));
    auto* page = new RealEstateUnitsBrowsePage(*m_f->container);
    showPage(page, 1366);
    // Either end is accepted here, loaded or failed; the next line says which one the row expects.
    QTRY_VERIFY(page->loadState() != Load::loading);
    QCOMPARE(page->loadState(), shown ? Load::loaded : Load::failed);
    for (const auto mode : { RealEstateUnitsBrowsePage::ViewMode::grid,
             RealEstateUnitsBrowsePage::ViewMode::plan, RealEstateUnitsBrowsePage::ViewMode::list }) {
        page->setViewMode(mode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // grab() makes the view paint itself, which is when its figures are formatted. It is done
        // even after a failed load, to show that each view can be opened then.
        QVERIFY(page->grab().width() > 0);
    }
    if (!shown)
        return;
    page->setViewMode(RealEstateUnitsBrowsePage::ViewMode::grid);
    QStringList said;
    for (QWidget* card : page->findChildren<QWidget*>(QStringLiteral("unit_card")))
        if (card->property("unitId").toLongLong() == unit)
            for (QLabel* label : card->findChildren<QLabel*>())
                said << label->text();
    // The surface is written out digit by digit: no exponent, no grouping and no cut.
    QVERIFY2(said.contains(QStringLiteral("1000000000000 m²")), qPrintable(said.join(u'|')));
    for (QLabel* label : page->findChildren<QLabel*>())
        QVERIFY2(!label->text().contains(QStringLiteral("inf")), qPrintable(label->text()));
}

void TestRealEstateUnits::aCardsActionKeepsThePageWhereItIs()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    page->setProject(kJasmins);
    page->setViewMode(RealEstateUnitsBrowsePage::ViewMode::grid);
    // With every answer in, no late rebuild can take away the card and the button held below.
    QTRY_VERIFY(allAnswersIn(page));
    const qint64 sold = idOfNumber(QStringLiteral("A-21"));
    QWidget* card = nullptr;
    for (QWidget* c : page->findChildren<QWidget*>(QStringLiteral("unit_card")))
        if (c->property("unitId").toLongLong() == sold)
            card = c;
    QVERIFY(card);
    auto* deliver = card->findChild<QPushButton*>(QStringLiteral("unit_card_deliver"));
    QVERIFY(deliver);
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("units_scroll"));
    QVERIFY(scroll);
    // Brings the button into view as a user would have to before clicking it.
    scroll->ensureWidgetVisible(deliver);
    QCoreApplication::processEvents();
    const int before = scroll->verticalScrollBar()->value();
    // From a position of 0 a jump to the top could not be told from staying in place.
    QVERIFY(before > 0);
    // A click gives the button the focus.
    deliver->setFocus(Qt::MouseFocusReason);
    QCOMPARE(deliver->window()->focusWidget(), deliver);
    // click() does not move the focus by itself, which is why it was set above.
    deliver->click();
    // The pressed button greys out while the flow runs; its focus stays on the card rather than
    // going to the next unit's button, which the page would scroll to.
    QVERIFY(!deliver->isEnabled());
    QCOMPARE(deliver->window()->focusWidget(), card);
    QCOMPARE(scroll->verticalScrollBar()->value(), before);
    QVERIFY(shownDialog(QStringLiteral("date_pick_dialog")));
    // A rebuild meanwhile (a late answer, a view change) keeps the unit marked busy.
    page->setViewMode(RealEstateUnitsBrowsePage::ViewMode::grid);
    // The button held before belongs to the old cards, so the new one is looked for by the unit's
    // id.
    QPushButton* rebuilt = nullptr;
    for (QWidget* c : page->findChildren<QWidget*>(QStringLiteral("unit_card")))
        if (c->property("unitId").toLongLong() == sold)
            rebuilt = c->findChild<QPushButton*>(QStringLiteral("unit_card_deliver"));
    QVERIFY(rebuilt);
    QVERIFY(!rebuilt->isEnabled());
    // Turning the question down ends the action, and with it the busy mark.
    shownDialog(QStringLiteral("date_pick_dialog"))->reject();
    QTRY_VERIFY(!page->busyUnitId());
}

void TestRealEstateUnits::aPageClosedWhileTheDeliveryDayIsAskedSendsNothing()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    std::optional<RealEstateUnitListItem> sold;
    for (const RealEstateUnitListItem& u : page->loadedUnits())
        if (u.status == u"SOLD" && !sold)
            sold = u;
    QVERIFY(sold);
    // Started and left running: awaiting it here would block on the dialog that the test itself
    // has to deal with.
    fireAndForget(page->handleUnitAction(QStringLiteral("deliver"), *sold));
    QVERIFY(shownDialog(QStringLiteral("date_pick_dialog")));
    // The picker goes with the page: the flow ends while the page is being destroyed.
    m_f->navigation.setNavigator(nullptr);
    // Destroys the page and the date picker under the waiting action, which then has to end
    // without touching either.
    m_window.reset();
    // Gives a request sent by mistake the time to appear in the log before the check for none.
    QVERIFY(requestsSettled(*m_f));
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!(qobject_cast<QDialog*>(w) && w->isVisible()), qPrintable(w->objectName()));
    // The unit's delivery would be a POST to its own address; nothing may have been sent without a
    // day chosen.
    QVERIFY(
        m_f->server.requestsTo(kApi + QStringLiteral("/units/%1/deliver").arg(sold->id), "POST").isEmpty());
}

// A unit deleted here, its list read again failing: the project's sheet, which lists its units from
// the holder, no longer holds it (it offered it still for booking).
void TestRealEstateUnits::aDeletedUnitLeavesTheProjectsList()
{
    // This controller keeps the project's units for other pages, separately from the list that the
    // browser loads for itself.
    RealEstateUnitController* holder = m_f->container->notifier(realEstateUnitControllerProvider);
    holder->setProject(kJasmins);
    const qint64 a = idOfNumber(QStringLiteral("A-14"));
    // False as well while the controller is loading or has failed, so it can be polled.
    const auto holds = [holder, a] {
        return holder->state().hasValue()
            && std::ranges::any_of(
                holder->state().value()->content, [a](const RealEstateUnit& u) { return u.id == a; });
    };
    QTRY_VERIFY(holds());
    RealEstateUnitsBrowsePage* page = openBrowser();
    std::optional<RealEstateUnitListItem> unit;
    for (const RealEstateUnitListItem& u : page->loadedUnits())
        if (u.id == a)
            unit = u;
    QVERIFY(unit);
    // Added when the browser has loaded, so that it strikes the read that follows the deletion.
    m_f->server.faults().add(*standin::Fault::parse("GET " + kApi + "/units/browse status=500"));
    fireAndForget(page->handleUnitAction(QStringLiteral("delete"), *unit));
    QDialog* question = shownDialog(QStringLiteral("unit_delete"));
    QVERIFY(question);
    QTest::mouseClick(
        question->findChild<QPushButton*>(QStringLiteral("unit_delete_confirm")), Qt::LeftButton);
    QTRY_COMPARE(page->loadState(), Load::failed);
    // The browser could not read its list again, so the controller must have dropped the unit
    // because of the deletion itself.
    QVERIFY(!holds());
    QVERIFY(requestsSettled(*m_f));
}

void TestRealEstateUnits::aHeldDeleteRefusesEveryOtherAction()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    const qint64 a = idOfNumber(QStringLiteral("A-14"));
    const qint64 b = idOfNumber(QStringLiteral("B-25"));
    std::optional<RealEstateUnitListItem> unitA, unitB;
    for (const RealEstateUnitListItem& u : page->loadedUnits()) {
        if (u.id == a)
            unitA = u;
        if (u.id == b)
            unitB = u;
    }
    QVERIFY(unitA && unitB && unitB->status == u"AVAILABLE");
    const QString path = kApi + QStringLiteral("/units/%1").arg(a);
    // The deletion stays on its way until releaseHeld(), and the page stays busy with unit A for
    // as long as the test needs.
    m_f->server.holdAnswers("DELETE", path);
    fireAndForget(page->handleUnitAction(QStringLiteral("delete"), *unitA));
    QDialog* question = shownDialog(QStringLiteral("unit_delete"));
    QVERIFY(question);
    QTest::mouseClick(
        question->findChild<QPushButton*>(QStringLiteral("unit_delete_confirm")), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QCOMPARE(page->busyUnitId(), std::optional<qint64>(a));
    // Counted when the held request is already in the log, so that any further one is due to the
    // attempts below.
    const qsizetype before = m_f->server.requests().size();
    // An action such as booking opens another page instead of sending something at once; the page
    // on top is compared for that reason.
    QWidget* shownPage = m_window->navigator.currentPage();

    // From the panel: B's buttons stay enabled, the dispatcher refuses them.
    page->selectUnit(*unitB);
    auto* remove = page->detailPanel()->findChild<QPushButton*>(QStringLiteral("unit_detail_delete"));
    QVERIFY(remove && remove->isEnabled());
    // The click goes through, as the button is enabled; the refusal has to come from the code that
    // carries out the actions.
    QTest::mouseClick(remove, Qt::LeftButton);
    auto* reserve = page->detailPanel()->findChild<QPushButton*>(QStringLiteral("unit_detail_reserve"));
    QVERIFY(reserve);
    QTest::mouseClick(reserve, Qt::LeftButton);
    // From the row menu.
    for (int r = 0; r < page->table()->rowCount(); ++r)
        if (QWidget* cell = page->table()->cellWidget(r, 11))
            if (auto* more = cell->findChild<QToolButton*>(QStringLiteral("unit_row_more"));
                more && more->property("actionUnit").toLongLong() == b)
                for (QAction* entry : more->menu()->actions())
                    entry->trigger();
    // One open request is allowed for. Waiting for all of them would last until the held one is
    // released.
    QVERIFY(requestsSettled(*m_f, 1)); // A's deletion, held
    QVERIFY(!shownDialog(QStringLiteral("unit_delete"))
        || !shownDialog(QStringLiteral("unit_delete"))->isVisible());
    QCOMPARE(m_f->server.requests().size(), before);
    QCOMPARE(m_window->navigator.currentPage(), shownPage);
    QCOMPARE(page->busyUnitId(), std::optional<qint64>(a));

    // The deletion succeeds, which ends the action and frees the page for the next.
    m_f->server.releaseHeld(standin::Answer::empty(204));
    QTRY_VERIFY(!page->busyUnitId());
    QTRY_VERIFY(settled(page));
    // Now B acts: its question comes, and cancelling it sends nothing.
    fireAndForget(page->handleUnitAction(QStringLiteral("delete"), *unitB));
    QDialog* second = shownDialog(QStringLiteral("unit_delete"));
    QVERIFY(second);
    // Counted while the question is open, so opening it is not mistaken for something sent by the
    // cancel button.
    const qsizetype asked = m_f->server.requests().size();
    QTest::mouseClick(second->findChild<QPushButton*>(QStringLiteral("unit_delete_cancel")), Qt::LeftButton);
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(m_f->server.requestsTo(kApi + QStringLiteral("/units/%1").arg(b), "DELETE").size(), 0);
    QCOMPARE(m_f->server.requests().size(), asked);
    QVERIFY(!page->busyUnitId());
}

void TestRealEstateUnits::deleteAsksThenGivesWayToTheFirst()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    const qint64 id = idOfNumber(QStringLiteral("A-14"));
    std::optional<RealEstateUnitListItem> unit;
    for (const RealEstateUnitListItem& u : page->loadedUnits())
        if (u.id == id)
            unit = u;
    QVERIFY(unit);
    unit->unitNumber.reset(); // named by its id in the question
    // The panel takes the unit it is given, so the copy without a number is the one the question
    // speaks of. The server's unit keeps its number.
    page->selectUnit(*unit);
    auto* remove = page->detailPanel()->findChild<QPushButton*>(QStringLiteral("unit_detail_delete"));
    QVERIFY(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    QDialog* question = shownDialog(QStringLiteral("unit_delete"));
    QVERIFY(question);
    QStringList texts;
    for (QLabel* l : question->findChildren<QLabel*>())
        texts << l->text();
    QVERIFY2(
        texts.join(QLatin1Char('|'))
            .contains(
                QStringLiteral("Supprimer définitivement \"#%1\" ? Cette action est irréversible.").arg(id)),
        qPrintable(texts.join(QLatin1Char('|'))));
    // "Supprimer" is filled in the page's danger red, not the theme's lighter error accent.
    auto* confirm = question->findChild<QPushButton*>(QStringLiteral("unit_delete_confirm"));
    QVERIFY(QTest::qWaitForWindowExposed(question));
    // The sample is taken an eighth of the way in and at half height, beside the words, where the
    // filling shows and no letter is drawn.
    const QImage drawn = confirm->grab().toImage();
    QCOMPARE(drawn.pixelColor(drawn.width() / 8, drawn.height() / 2).name(), QStringLiteral("#b91c1c"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Unité supprimée."));
    QTRY_VERIFY(settled(page));
    // Gone from the book itself, not only from the rows.
    QVERIFY(!m_f->server.book<standin::RealEstateBook>().find(tenant(), Kind::unit, id));
    QVERIFY(page->selectedUnit());
    QCOMPARE(page->selectedUnit()->id, page->loadedUnits().first().id);
}

void TestRealEstateUnits::aRefusedDeleteSaysWhyAndReloads()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    // Free, but a draft contract holds it.
    const qint64 id = idOfNumber(QStringLiteral("A-13"));
    std::optional<RealEstateUnitListItem> unit;
    for (const RealEstateUnitListItem& u : page->loadedUnits())
        if (u.id == id)
            unit = u;
    // The page sees a free unit and offers the deletion. Only the server knows of the draft
    // contract, so its refusal has to be explained.
    QVERIFY(unit && unit->status == u"AVAILABLE");
    fireAndForget(page->handleUnitAction(QStringLiteral("delete"), *unit));
    QDialog* question = shownDialog(QStringLiteral("unit_delete"));
    QVERIFY(question);
    QTest::mouseClick(
        question->findChild<QPushButton*>(QStringLiteral("unit_delete_confirm")), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral("Cette unité figure dans un contrat : annulez ou modifiez d'abord le contrat."));
    QTRY_VERIFY(!page->busyUnitId());
    QVERIFY(m_f->server.book<standin::RealEstateBook>().find(tenant(), Kind::unit, id));
    const qsizetype loads = browses().size();
    // The message belongs to the window and not to the page, so its button is looked for from
    // there.
    auto* action = page->window()->findChild<QAbstractButton*>(QStringLiteral("snackbarAction"));
    QVERIFY(action && action->isVisible());
    QTest::mouseClick(action, Qt::LeftButton);
    QTRY_VERIFY(browses().size() > loads);
}

// A deletion's answer is lost: the unit, read back, is gone and the page says so and reads the
// units again; unsettled, it says so, and deleting again goes under the first key.
void TestRealEstateUnits::aLostDeleteIsReadBack_data()
{
    QTest::addColumn<QString>("fault"); // on the DELETE
    QTest::newRow("carried out, answer lost") << "reset";
    QTest::newRow("refused by a 5xx before the write, deleted again") << "status";
}

void TestRealEstateUnits::aLostDeleteIsReadBack()
{
    QFETCH(QString, fault);
    RealEstateUnitsBrowsePage* page = openBrowser();
    const qint64 id = idOfNumber(QStringLiteral("A-14"));
    std::optional<RealEstateUnitListItem> unit;
    for (const RealEstateUnitListItem& u : page->loadedUnits())
        if (u.id == id)
            unit = u;
    QVERIFY(unit);
    const QString path = kApi + QStringLiteral("/units/%1").arg(id);
    // Answers the question with yes and reports whether it came. The check is left to the caller,
    // because QVERIFY cannot be used in a lambda that returns a value.
    const auto remove = [&] {
        fireAndForget(page->handleUnitAction(QStringLiteral("delete"), *unit));
        QDialog* question = shownDialog(QStringLiteral("unit_delete"));
        if (!question)
            return false;
        QTest::mouseClick(
            question->findChild<QPushButton*>(QStringLiteral("unit_delete_confirm")), Qt::LeftButton);
        return true;
    };
    // "reset" lets the server delete the unit and cuts the answer; "status" refuses with a 503
    // before anything is deleted. The page cannot tell the two apart without reading the unit
    // back.
    m_f->server.faults().add(standin::Fault { .method = "DELETE",
        .path = path,
        .kind = fault == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
        .status = 503 });
    QVERIFY(remove());
    QTRY_COMPARE(m_f->server.requestsTo(path, "DELETE").size(), 1);
    // Remembered from the first attempt to compare with the second.
    const QByteArray key = m_f->server.requestsTo(path, "DELETE").first().header("Idempotency-Key");
    QVERIFY(!key.isEmpty());
    if (fault == u"status") {
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("La suppression n'est pas confirmée")));
        QTRY_VERIFY(!page->busyUnitId());
        // The unit is still there, so the page was right not to announce a deletion.
        QVERIFY(m_f->server.book<standin::RealEstateBook>().find(tenant(), Kind::unit, id));
        QVERIFY(remove());
        QTRY_COMPARE(m_f->server.requestsTo(path, "DELETE").size(), 2);
        // Under the first key, a deletion the server had already carried out would not count as a
        // new one.
        QCOMPARE(m_f->server.requestsTo(path, "DELETE").last().header("Idempotency-Key"), key);
    }
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Unité supprimée."));
    QTRY_VERIFY(settled(page));
    QVERIFY(!m_f->server.book<standin::RealEstateBook>().find(tenant(), Kind::unit, id));
    QVERIFY(std::ranges::none_of(page->loadedUnits(), [id](const auto& u) { return u.id == id; }));
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
    m_f->server.clearLog();
}

// A deletion left unknown keeps its key while another unit is deleted, and when the page is left
// and opened again: the retry goes under the first key, never a new one.
void TestRealEstateUnits::aLostDeleteKeepsItsKey_data()
{
    QTest::addColumn<bool>("reopened");
    QTest::newRow("another unit deleted meanwhile") << false;
    QTest::newRow("the page left and opened again") << true;
}

void TestRealEstateUnits::aLostDeleteKeepsItsKey()
{
    QFETCH(bool, reopened);
    RealEstateUnitsBrowsePage* page = openBrowser();
    // Looks in the rows of the page as they are now. The page is captured by reference, so after
    // reopening the new one is searched. The local name hides the helper at the top of the file.
    const auto unitOf = [&page](qint64 id) {
        std::optional<RealEstateUnitListItem> found;
        for (const RealEstateUnitListItem& u : page->loadedUnits())
            if (u.id == id)
                found = u;
        return found;
    };
    const auto remove = [&](const RealEstateUnitListItem& unit) {
        fireAndForget(page->handleUnitAction(QStringLiteral("delete"), unit));
        QDialog* question = shownDialog(QStringLiteral("unit_delete"));
        if (!question)
            return false;
        QTest::mouseClick(
            question->findChild<QPushButton*>(QStringLiteral("unit_delete_confirm")), Qt::LeftButton);
        return true;
    };
    const qint64 lost = idOfNumber(QStringLiteral("A-14"));
    const qint64 other = idOfNumber(QStringLiteral("B-25"));
    const QString path = kApi + QStringLiteral("/units/%1").arg(lost);
    // Refused before the write, so the unit stays in the list and can be deleted again.
    m_f->server.faults().add(standin::Fault {
        .method = "DELETE", .path = path, .kind = standin::FaultKind::status, .status = 503 });
    QVERIFY(unitOf(lost) && unitOf(other));
    QVERIFY(remove(*unitOf(lost)));
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("La suppression n'est pas confirmée")));
    QTRY_VERIFY(!page->busyUnitId());
    const QByteArray key = m_f->server.requestsTo(path, "DELETE").first().header("Idempotency-Key");
    if (reopened) {
        // The first page is destroyed with its window while the container stays. The key must
        // therefore be kept outside the page.
        page = openBrowser();
    } else {
        QVERIFY(remove(*unitOf(other)));
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Unité supprimée."));
        // The list has to be in without the other unit before the first deletion is tried again,
        // since one action at a time is accepted.
        QTRY_VERIFY(settled(page) && !page->busyUnitId() && !unitOf(other));
    }
    QVERIFY(unitOf(lost));
    QVERIFY(remove(*unitOf(lost)));
    QTRY_COMPARE(m_f->server.requestsTo(path, "DELETE").size(), 2);
    // Neither another deletion in between nor a new page may lead to a new key for this unit.
    QCOMPARE(m_f->server.requestsTo(path, "DELETE").last().header("Idempotency-Key"), key);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Unité supprimée."));
    QTRY_VERIFY(settled(page));
    QVERIFY(!m_f->server.book<standin::RealEstateBook>().find(tenant(), Kind::unit, lost));
}

// --- The plan view ------------------------------------------------------------------------------

void TestRealEstateUnits::planChangesBlockAndFloor()
{
    RealEstateUnitsBrowsePage* page = openPlan();
    QCOMPARE(page->viewMode(), RealEstateUnitsBrowsePage::ViewMode::plan);
    UnitsPlanView* plan = page->planView();
    QVERIFY(plan);
    // Beside the plan on a wide body; the list of the same units under it, every one in one table.
    QTRY_VERIFY(plan->blocksBeside());
    // All 25 units of the project, not the first 10: the plan marks units in this table, so none
    // may be on a page out of sight.
    QCOMPARE(page->table()->rowCount(), 25);
    QVERIFY(!page->findChild<QWidget*>("units_pagination"));
    QStringList blocks;
    for (QWidget* tile : plan->findChildren<QWidget*>(QStringLiteral("plan_block")))
        blocks << QStringLiteral("%1 %2 %3")
                      .arg(tile->findChild<QLabel*>("plan_block_name")->text(),
                          tile->findChild<QLabel*>("plan_block_summary")->text(),
                          tile->findChild<QLabel*>("plan_block_sold")->text());
    // A: one sold and one delivered of 12; B: one sold.
    QCOMPARE(blocks, (QStringList { "Bloc A 12 unités · R+2 17%", "Bloc B 13 unités · R+2 8%" }));
    // The shares above are of the block's own units: 2 of 12 is 16.7%, written 17; 1 of 13 is
    // 7.7%, written 8.
    QCOMPARE(plan->focusedBlock(), QStringLiteral("A"));
    QCOMPARE(plan->focusedFloor(), 0);
    QCOMPARE(planText(page, "plan_heading"), QStringLiteral("Bloc A - RDC étage"));
    QStringList chips;
    // A star marks the chip that is pressed, so one comparison covers the floors, their order and
    // the choice.
    for (QPushButton* chip : plan->findChildren<QPushButton*>(QStringLiteral("plan_floor_chip")))
        chips << chip->text() + (chip->isChecked() ? QStringLiteral("*") : QString());
    QCOMPARE(chips, (QStringList { "RDC*", "1er", "2ème" }));

    // A block, then a floor: the page keeps them.
    tap(planControl(page, "plan_block", QStringLiteral("B")));
    QCOMPARE(plan->focusedBlock(), QStringLiteral("B"));
    QCOMPARE(page->planBlock(), std::optional<QString>(QStringLiteral("B")));
    // Only the block was chosen. The page holds no floor until the user takes one, and the plan
    // then shows the lowest floor of the block.
    QCOMPARE(page->planFloor(), std::nullopt);
    tap(planControl(page, "plan_floor_chip", QStringLiteral("1")));
    QCOMPARE(plan->focusedFloor(), 1);
    QCOMPARE(page->planFloor(), std::optional<qint64>(1));
    QCOMPARE(planText(page, "plan_heading"), QStringLiteral("Bloc B - 1er étage"));
    QStringList numbers;
    // Dereferenced without a check: the units of this floor all have a number.
    for (const RealEstateUnitListItem& u : plan->floorUnits())
        numbers << *u.unitNumber;
    QCOMPARE(numbers, (QStringList { "B-11", "B-12", "B-13", "B-14" }));
    QCOMPARE(qobject_cast<QAbstractButton*>(planControl(page, "plan_floor_chip", "1"))->isChecked(), true);

    // Another view and back: the same block and floor, nothing reloaded.
    const qsizetype loads = browses().size();
    page->setViewMode(RealEstateUnitsBrowsePage::ViewMode::grid);
    page->setViewMode(RealEstateUnitsBrowsePage::ViewMode::plan);
    // The other view took the plan away, so the pointer has to be fetched again. The choice comes
    // from the page, which kept it.
    plan = page->planView();
    QCOMPARE(plan->focusedBlock(), QStringLiteral("B"));
    QCOMPARE(plan->focusedFloor(), 1);
    QCOMPARE(browses().size(), loads);

    // The next block wraps from the last to the first, on its lowest floor.
    auto* next = qobject_cast<QAbstractButton*>(planControl(page, "plan_next_block"));
    // With two blocks there is another one to go to, even from the last.
    QVERIFY(next->isEnabled());
    tap(next);
    QCOMPARE(plan->focusedBlock(), QStringLiteral("A"));
    QCOMPARE(plan->focusedFloor(), 0);
    // The other way round: from the first block back to the last.
    tap(planControl(page, "plan_previous_block"));
    QCOMPARE(plan->focusedBlock(), QStringLiteral("B"));

    // A unit tapped on the drawing is the selected one, in the panel and the list alike.
    UnitsFloorPicture* picture = plan->picture();
    QTRY_VERIFY(picture->isVisible() && picture->width() > 0);
    const RealEstateUnitListItem third = picture->units().at(2);
    // The drawing is one widget and its units are areas inside it, so the click is aimed at the
    // rectangle of the third unit.
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->unitRect(2).center().toPoint());
    QCOMPARE(page->selectedUnit()->id, third.id);
    QCOMPARE(picture->selectedId(), std::optional<qint64>(third.id));
    QCOMPARE(page->detailPanel()->findChild<QLabel*>("unit_detail_reference")->text(), *third.unitNumber);
    // The keys alone: the arrows walk the drawing, Space takes the unit.
    picture->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picture, Qt::Key_Right);
    QTest::keyClick(picture, Qt::Key_Space);
    // The arrow moves on from the unit taken by the mouse, index 2, to index 3. Space then selects
    // it.
    QCOMPARE(page->selectedUnit()->id, picture->units().at(3).id);
    // A row of the list below marks the drawing too.
    const int row = int(std::ranges::find_if(page->loadedUnits(), [&](const auto& u) {
        return u.id == picture->units().at(0).id;
    }) - page->loadedUnits().begin());
    // In the plan all units are in one table, so the place of a unit in the loaded list is also
    // its row.
    QTest::mouseClick(page->table()->viewport(), Qt::LeftButton, {},
        page->table()->visualRect(page->table()->model()->index(row, 2)).center());
    QCOMPARE(picture->selectedId(), std::optional<qint64>(picture->units().at(0).id));

    // A narrow body: the blocks stand above the plan.
    m_window->navigator.resize(800, 768);
    QTRY_VERIFY(!page->panelBeside());
    QTRY_VERIFY(page->planView() && !page->planView()->blocksBeside());
    QCOMPARE(page->planView()->focusedBlock(), QStringLiteral("B"));
    // Another block keeps the page where it was scrolled, with the keys on the tile taken.
    QPointer<QScrollBar> bar = page->findChild<QScrollArea*>("units_scroll")->verticalScrollBar();
    // The content has to be much taller than the view, or the position set below would be cut
    // short. The QPointer becomes null if the page replaces its scroll area, which is checked at
    // the end.
    QTRY_VERIFY(bar->maximum() > 600);
    QWidget* tileA = planControl(page, "plan_block", QStringLiteral("A"));
    // Puts the tile 40 px below the top of the view. The scroll bar sits in a container whose
    // parent is the scroll area, hence the two steps up.
    bar->setValue(tileA->mapTo(bar->parentWidget()->parentWidget(), QPoint()).y() - 40 + bar->value());
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    tileA->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tileA, Qt::Key_Space);
    QCOMPARE(page->planView()->focusedBlock(), QStringLiteral("A"));
    // The tiles may be replaced when the block changes, so the focus is compared with the tile
    // shown now.
    QTRY_COMPARE(page->planView()->focusWidget(), planControl(page, "plan_block", QStringLiteral("A")));
    QVERIFY(requestsSettled(*m_f));
    QVERIFY(bar); // the same scroll area: nothing rebuilt the page
    QCOMPARE(bar->value(), scrolled);
}

void TestRealEstateUnits::planZoomStepsAboutTheCentreAndClamps()
{
    RealEstateUnitsBrowsePage* page = openPlan();
    UnitsFloorPicture* picture = page->planView()->picture();
    QTRY_VERIFY(picture->width() > 0);
    // Size and first rectangle at 100%, against which the zoomed ones are compared.
    const QSize room = picture->size();
    const QRectF whole = picture->unitRect(0);
    QCOMPARE(planText(page, "plan_zoom_level"), QStringLiteral("100%"));
    for (int i = 0; i < 3; ++i)
        tap(planControl(page, "plan_zoom_out"));
    QCOMPARE(planText(page, "plan_zoom_level"), QStringLiteral("70%"));
    QCOMPARE(page->zoom(), 0.7);
    // Scaled about the centre, in the same room.
    const QRectF small = picture->unitRect(0);
    // At 70% a unit is 0.7 times as wide. Both sides are multiplied before rounding so that the
    // comparison keeps hundredths of a pixel.
    QCOMPARE(qRound(small.width() * 100), qRound(whole.width() * 70));
    const QPointF centre = QRectF(picture->rect()).center();
    // Its distance from the centre shrinks by the same factor. Zooming about a corner would keep
    // the width right and fail here.
    QCOMPARE(qRound((small.center().x() - centre.x()) * 100), qRound((whole.center().x() - centre.x()) * 70));
    QCOMPARE(picture->size(), room);
    // Five steps down from 70% would give 20%; the level stops at 50%.
    for (int i = 0; i < 5; ++i)
        tap(planControl(page, "plan_zoom_out"));
    QCOMPARE(planText(page, "plan_zoom_level"), QStringLiteral("50%"));
    // The level sets it back to 100%; then the top holds at 200%.
    tap(planControl(page, "plan_zoom_level"));
    QCOMPARE(planText(page, "plan_zoom_level"), QStringLiteral("100%"));
    // Fifteen steps up from 100% would give 250%; the level stops at 200%.
    for (int i = 0; i < 15; ++i)
        tap(planControl(page, "plan_zoom_in"));
    QCOMPARE(planText(page, "plan_zoom_level"), QStringLiteral("200%"));
    QCOMPARE(picture->size(), room);
    // Neither another block nor a reload changes it.
    tap(planControl(page, "plan_block", QStringLiteral("B")));
    QCOMPARE(planText(page, "plan_zoom_level"), QStringLiteral("200%"));
    QCOMPARE(page->planView()->picture()->zoom(), 2.0);
    page->reload();
    QTRY_VERIFY(settled(page));
    // A reload puts the plan back on the first block but leaves the zoom, which is how the user
    // reads and not what is shown.
    QCOMPARE(page->planView()->focusedBlock(), QStringLiteral("A"));
    QCOMPARE(planText(page, "plan_zoom_level"), QStringLiteral("200%"));
}

void TestRealEstateUnits::planFullScreenOpensUnzoomed()
{
    RealEstateUnitsBrowsePage* page = openPlan();
    tap(planControl(page, "plan_block", QStringLiteral("B")));
    tap(planControl(page, "plan_zoom_out"));
    tap(planControl(page, "plan_zoom_out"));
    QCOMPARE(planText(page, "plan_zoom_level"), QStringLiteral("80%"));
    tap(planControl(page, "plan_fullscreen"));
    auto* full = qobject_cast<UnitsPlanFullScreenPage*>(m_window->navigator.currentPage());
    QVERIFY(full);
    QCOMPARE(full->title(), QStringLiteral("Bloc B - RDC étage"));
    // The full screen has a zoom of its own that starts at 100%. The 80% of the browser is neither
    // taken over nor changed.
    QCOMPARE(full->picture()->zoom(), 1.0);
    QCOMPARE(full->picture()->units().size(), 4);
    QStringList legend;
    for (QWidget* entry : full->findChildren<QWidget*>(QStringLiteral("plan_legend_entry")))
        legend << entry->property("label").toString();
    QCOMPARE(legend, (QStringList { "Disponible", "Réservée", "Vendue", "Livrée", "Indisponible" }));
    // The drawing fills the page, and takes the keys.
    QTRY_COMPARE(full->focusWidget(), full->picture());
    QVERIFY(full->picture()->height() > page->planView()->picture()->height());
    // A unit tapped there is selected in the browser.
    const RealEstateUnitListItem last = full->picture()->units().last();
    // Index 3 is the last of the four units on this floor, the one remembered above.
    QTest::mouseClick(full->picture(), Qt::LeftButton, {}, full->picture()->unitRect(3).center().toPoint());
    QCOMPARE(page->selectedUnit()->id, last.id);
    QCOMPARE(full->picture()->selectedId(), std::optional<qint64>(last.id));
    // The cross closes it: the browser as it was, zoom kept.
    tap(full->findChild<QToolButton*>("plan_fullscreen_close"));
    QCOMPARE(m_window->navigator.currentPage(), page);
    QCOMPARE(planText(page, "plan_zoom_level"), QStringLiteral("80%"));
    // The selection made in full screen also shows on the smaller drawing behind it.
    QCOMPARE(page->planView()->picture()->selectedId(), std::optional<qint64>(last.id));
    // Escape closes it as well.
    tap(planControl(page, "plan_fullscreen"));
    QVERIFY(qobject_cast<UnitsPlanFullScreenPage*>(m_window->navigator.currentPage()));
    QTest::keyClick(m_window->navigator.currentPage(), Qt::Key_Escape);
    QCOMPARE(m_window->navigator.currentPage(), page);
}

void TestRealEstateUnits::planDrawsTheCanvasOnlyWhenAllArePlaced_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<qint64>("floor");
    QTest::addColumn<bool>("extra"); // a fifth unit, without place
    QTest::addColumn<bool>("canvas");
    QTest::addColumn<int>("upper"); // tiles of the blueprint's upper row
    // The last column is not used when the canvas is drawn, so 0 stands there.
    QTest::newRow("every unit placed") << "A" << qint64(1) << false << true << 0;
    // Four units on this floor: two tiles above the stairs and two below.
    QTest::newRow("parkings and cellars unplaced") << "B" << qint64(0) << false << false << 2;
    QTest::newRow("none of five placed: 3 above, 2 below") << "B" << qint64(2) << false << false << 3;
    // The four placed units and the added one make five tiles, three of them above. Their places
    // are ignored, as a drawing with one unit left out would mislead.
    QTest::newRow("one unplaced among placed ones") << "A" << qint64(1) << true << false << 3;
}

void TestRealEstateUnits::planDrawsTheCanvasOnlyWhenAllArePlaced()
{
    QFETCH(QString, block);
    QFETCH(qint64, floor);
    QFETCH(bool, extra);
    QFETCH(bool, canvas);
    QFETCH(int, upper);
    // Added to the book before the browser opens, so the first load already brings it.
    if (extra)
        m_f->server.book<standin::RealEstateBook>().create(tenant(), Kind::unit,
            { { "projectId", kJasmins }, { "unitType", "APARTMENT" }, { "block", block }, { "floor", floor },
                { "unitNumber", "A-15" }, { "surfaceArea", 88.4 }, { "status", "AVAILABLE" } });
    RealEstateUnitsBrowsePage* page = openPlan();
    RealEstateUnitListItem unit;
    // Any unit of the floor will do, since only its block and floor are used to open the plan; the
    // last match is kept.
    for (const RealEstateUnitListItem& u : page->loadedUnits())
        if (u.block == block && u.floor == floor)
            unit = u;
    page->openPlanForUnit(unit);
    UnitsPlanView* plan = page->planView();
    QCOMPARE(plan->focusedBlock(), block);
    QCOMPARE(plan->focusedFloor(), floor);
    UnitsFloorPicture* picture = plan->picture();
    QTRY_VERIFY(picture->width() > 0);
    QCOMPARE(picture->isCanvas(), canvas);
    // The notice about units without a place goes with the blueprint: it is there exactly when the
    // canvas is not.
    QCOMPARE(planControl(page, "plan_unpositioned") != nullptr, !canvas);
    const int n = int(picture->units().size());
    if (canvas) {
        // 16:9 over the whole width; each unit at its percentages of it.
        QCOMPARE(picture->height(), qRound(picture->width() * 9.0 / 16.0));
        const RealEstateUnitListItem& second = picture->units().at(1);
        const QRectF r = picture->unitRect(1);
        // Places are stored in percent of the canvas: a left edge of 25 on a canvas 800 px wide is
        // drawn at 200. The tolerance of 1.5 px covers rounding.
        QVERIFY(qAbs(r.left() - *second.positionX / 100 * picture->width()) < 1.5);
        QVERIFY(qAbs(r.width() - *second.positionWidth / 100 * picture->width()) < 1.5);
        QVERIFY(qAbs(r.top() - *second.positionY / 100 * picture->height()) < 1.5);
        return;
    }
    // Every unit a tile, the placed ones too: the upper row, the stairs, the lower row.
    const QRectF stairs = picture->stairsRect();
    QCOMPARE(stairs.height(), double(UnitsFloorPicture::kStairsBand));
    for (int i = 0; i < n; ++i) {
        const QRectF r = picture->unitRect(i);
        // The units fill the upper row first, in their order, then the lower one. The hundredth of
        // a pixel allows for floating point.
        if (i < upper)
            QVERIFY2(r.bottom() <= stairs.top() + 0.01, qPrintable(QString::number(i)));
        else
            QVERIFY2(r.top() >= stairs.bottom() - 0.01, qPrintable(QString::number(i)));
    }
    // The tiles of a row share its width.
    QCOMPARE(qRound(picture->unitRect(0).width()), qRound(picture->unitRect(upper - 1).width()));
    // With an odd number the lower row has one tile less to fill the same width, so its tiles are
    // wider: for five units, two below share what three share above. Even numbers are exempt.
    QVERIFY(picture->unitRect(0).width() < picture->unitRect(n - 1).width() || n % 2 == 0);
}

void TestRealEstateUnits::planEditorReloadsWhenItCloses()
{
    RealEstateUnitsBrowsePage* page = openPlan();
    tap(planControl(page, "plan_block", QStringLiteral("B")));
    tap(planControl(page, "plan_floor_chip", QStringLiteral("2")));
    QVERIFY(!page->planView()->picture()->isCanvas());
    tap(planControl(page, "plan_edit"));
    auto* editor = qobject_cast<RealEstateFloorPlanEditorPage*>(m_window->navigator.currentPage());
    QVERIFY(editor);
    QCOMPARE(editor->model().units().size(), 5);
    // None of the five had a place. The editor gives each one on opening, and those count as
    // changes still to be saved.
    QCOMPARE(editor->model().modifiedCount(), 5);
    // The editor places them all; closing it reads the units again.
    fireAndForget(editor->saveAll());
    QTRY_COMPARE(editor->model().modifiedCount(), 0);
    // The save has to be over before the editor is left, so that the log cleared next holds only
    // what closing it causes.
    QTRY_VERIFY(!editor->isSaving());
    m_f->server.clearLog();
    tap(editor->findChild<QToolButton*>("floor_plan_back"));
    QTRY_COMPARE(m_window->navigator.currentPage(), page);
    // One request for the rows and one for the project's units, as with any reload on a project.
    QTRY_COMPARE(browses().size(), 2);
    QTRY_VERIFY(settled(page));
    // Back on the first block and its lowest floor; the placed floor now on the canvas.
    QCOMPARE(page->planBlock(), std::nullopt);
    QCOMPARE(page->planFloor(), std::nullopt);
    QCOMPARE(page->planView()->focusedBlock(), QStringLiteral("A"));
    QCOMPARE(page->planView()->focusedFloor(), 0);
    tap(planControl(page, "plan_block", QStringLiteral("B")));
    tap(planControl(page, "plan_floor_chip", QStringLiteral("2")));
    QVERIFY(page->planView()->picture()->isCanvas());
    // Closed without a save, it reloads all the same.
    tap(planControl(page, "plan_edit"));
    editor = qobject_cast<RealEstateFloorPlanEditorPage*>(m_window->navigator.currentPage());
    QVERIFY(editor);
    m_f->server.clearLog();
    tap(editor->findChild<QToolButton*>("floor_plan_back"));
    QTRY_COMPARE(browses().size(), 2);
    QTRY_VERIFY(settled(page));
    QCOMPARE(page->planView()->focusedBlock(), QStringLiteral("A"));
}

void TestRealEstateUnits::screenshots()
{
    RealEstateUnitsBrowsePage* page = openBrowser(1366);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    page->setProject(kOliviers);
    QTRY_VERIFY(settled(page));
    const qint64 shop = idOfNumber(QStringLiteral("OL-02"));
    page->selectUnit(
        *std::ranges::find_if(page->loadedUnits(), [shop](const auto& u) { return u.id == shop; }));
    QTRY_VERIFY(page->detailPanel()->findChild<UnitPhotoView*>("unit_photo")->isSettled());
    // Renders the widget into the folder for test output. Only the writing is checked; the
    // pictures are meant to be looked at and are not compared with anything.
    const auto save = [](QWidget* widget, const char* name) {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return widget->grab().save(QDir(testOutputDir()).filePath(QLatin1StringView(name)));
    };
    // The list's content once settled: a rebuild leaves the old one to a later deletion.
    const auto content = [page] {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        // Deletes the content that a rebuild has put aside, so that the search below finds the
        // current one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The widget inside the scroll area is returned, so the picture shows the whole content
        // and not only the part in view.
        return page->findChild<QScrollArea*>("units_scroll")->widget();
    };
    QVERIFY(save(&m_window->navigator, "real_estate_units_fr.png"));
    QVERIFY(save(content(), "real_estate_units_content_fr.png"));
    applyUiLocale(QLocale(QLocale::Arabic));
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(save(&m_window->navigator, "real_estate_units_ar.png"));
    m_window->navigator.resize(900, 700);
    QTRY_VERIFY(!page->panelBeside());
    QVERIFY(save(content(), "real_estate_units_ar_900.png"));
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    m_window->navigator.resize(1366, 768);
    page->setProject(kJasmins);
    page->setViewMode(RealEstateUnitsBrowsePage::ViewMode::grid);
    QTRY_VERIFY(settled(page));
    QVERIFY(save(content(), "real_estate_units_grid_fr.png"));
    // The plan on a partly placed floor, then a placed one, in both directions.
    page->setViewMode(RealEstateUnitsBrowsePage::ViewMode::plan);
    tap(planControl(page, "plan_block", QStringLiteral("B")));
    QVERIFY(save(content(), "real_estate_units_plan_fr.png"));
    tap(planControl(page, "plan_block", QStringLiteral("A")));
    tap(planControl(page, "plan_floor_chip", QStringLiteral("2")));
    QVERIFY(save(content(), "real_estate_units_plan_canvas_fr.png"));
    applyUiLocale(QLocale(QLocale::Arabic));
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(save(content(), "real_estate_units_plan_ar.png"));
    m_window->navigator.resize(900, 700);
    QTRY_VERIFY(page->planView() && !page->planView()->blocksBeside());
    QVERIFY(save(content(), "real_estate_units_plan_ar_900.png"));
    m_window->navigator.resize(1366, 768);
    QTRY_VERIFY(page->planView() && page->planView()->blocksBeside());
    tap(planControl(page, "plan_fullscreen"));
    QVERIFY(save(&m_window->navigator, "real_estate_units_plan_fullscreen_ar.png"));
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    QVERIFY(save(&m_window->navigator, "real_estate_units_plan_fullscreen_fr.png"));
    // Closes the full screen before the window is replaced by the one for the form.
    m_window->navigator.pop();
    auto* form = new RealEstateUnitFormPage(*m_f->container, kOliviers, storedUnit(shop));
    showPage(form, 1366);
    QVERIFY(save(&m_window->navigator, "real_estate_unit_form_fr.png"));
}

// Down moves through the projects without answering; Enter chooses the one shown.
void TestRealEstateUnits::theProjectChoiceMovesByDownAndChoosesByEnter()
{
    QList<RealEstateProject> projects(2);
    projects[0].id = 7;
    projects[0].name = QStringLiteral("Les Oliviers");
    projects[1].id = 9;
    projects[1].name = QStringLiteral("Les Jasmins");
    // The dialog writes its answer here. It is shared because the dialog deletes itself on
    // closing, and the answer is read after that. It stays empty until a project is chosen.
    const auto chosen = std::make_shared<std::optional<qint64>>();
    QWidget host;
    host.show();
    QDialog* dialog = unitProjectChooser(&host, projects, chosen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> alive(dialog);
    // open() returns at once, where exec() would wait for an answer that this test gives with the
    // keys.
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* choice = dialog->findChild<QComboBox*>(QStringLiteral("unit_choose_project_field"));
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr, dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(dialog->isVisible());
    // One step down arrives at the first project, so the box opened with none chosen. A user who
    // presses Enter at once has not picked one by accident.
    QCOMPARE(choice->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(dialog->isVisible());
    QCOMPARE(choice->currentText(), QStringLiteral("Les Jasmins"));
    // Moving through the projects is not an answer yet.
    QCOMPARE(*chosen, std::nullopt);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The dialog is deleted on closing, which empties the pointer; either state means that it is
    // closed.
    QTRY_VERIFY(!alive || !alive->isVisible());
    QCOMPARE(*chosen, std::optional<qint64>(9));
}

// "Nouvelle unité" first asks the project; its one answer that turns the question down is drawn as
// every dialog's refusal, in words on the dialog, not as a filled button that reads as going on.
void TestRealEstateUnits::theProjectChoiceRefusesWithATextButton()
{
    RealEstateUnitsBrowsePage* page = openBrowser();
    QPushButton* add = nullptr;
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->text().contains(QStringLiteral("Nouvelle unité")))
            add = button;
    QVERIFY(add);
    QTest::mouseClick(add, Qt::LeftButton);
    QDialog* chooser = nullptr;
    // The search runs inside the macro so that it is repeated until the dialog appears. The cast
    // of the null pointer gives the lambda the same return type on both paths.
    QTRY_VERIFY((chooser = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w);
                d && d->isVisible() && d->objectName() == QLatin1StringView("unit_choose_project"))
                return d;
        return static_cast<QDialog*>(nullptr);
    }()));
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    auto* cancel = chooser->findChild<QPushButton*>(QStringLiteral("unit_choose_project_cancel"));
    QVERIFY(cancel && cancel->isVisible());
    // Filled, most of the button would be the primary colour; as words, only its letters are.
    const QImage drawn = cancel->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The colour is taken from the theme in use, so the test still holds if the palette changes.
    const QColor primary = AppTheme::colors().primary;
    int inPrimary = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            // The differences of the three channels are added up, and less than 40 counts as the
            // primary colour. This takes in the softened edges of letters without counting the
            // background.
            if (qAbs(pixel.red() - primary.red()) + qAbs(pixel.green() - primary.green())
                    + qAbs(pixel.blue() - primary.blue())
                < 40)
                ++inPrimary;
        }
    // Less than a quarter of the surface may be in that colour. Multiplying by 4 keeps the
    // comparison in whole numbers.
    QVERIFY2(inPrimary * 4 < drawn.width() * drawn.height(),
        qPrintable(QStringLiteral("%1 of %2 pixels in the primary colour")
                       .arg(inPrimary)
                       .arg(drawn.width() * drawn.height())));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(!chooser->isVisible());
}

// Makes the main function with a QApplication, which widgets need, and runs the slots in the order
// in which they are declared. The .moc file is included after it because the class with Q_OBJECT
// is defined in this source file and not in a header.
QTEST_MAIN(TestRealEstateUnits)
#include "common/dates/day_text.h"
#include "test_real_estate_units.moc"
