// The projects page and a project's sheet against the stand-in: the list and its deletion, the
// wizard's result, the sheet's opening reads and its lists, the overview with its advice, tiles,
// charts and documents, the upload, the refresh, the re-read after the wizard, the failures; the
// money format, the chart functions; screenshots in French and Arabic.
#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/attachments/open_attachment.h"
#include "common/widgets/generic_list/generic_list_page_base.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/entity_tab_scaffold.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/platform/known_folders.h"
#include "core/platform/platform_providers.h"
#include "core/platform/system_opener.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "core/ui/platform/file_picker.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/presentation/pages/project_overview_advice.h"
#include "features/real_estate/presentation/pages/project_overview_tab.h"
#include "features/real_estate/presentation/pages/real_estate_project_detail_page.h"
#include "features/real_estate/presentation/pages/real_estate_projects_page.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/presentation/widgets/real_estate_chart_math.h"
#include "features/real_estate/presentation/widgets/real_estate_charts.h"
#include "features/real_estate/presentation/widgets/responsive_rows.h"
#include "features/real_estate/public/real_estate_routes.h"
#include "standin/books/attachment_book.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/fake_platform.h"
#include "support/list_probe.h"
#include "support/route_stub.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;
using Kind = standin::RealEstateBook::Kind;
using Tone = ProjectAdvice::Tone;

namespace {

// The sheet tests mix this constant with paths written out as "/projects/1", so it has to stay
// equal to 1 for both to speak of the same project.
constexpr qint64 kJasmins = standin::RealEstateBook::kJasmins;
constexpr qint64 kCarthage = standin::RealEstateBook::kCarthage;
constexpr qint64 kOliviers = standin::RealEstateBook::kClosedProject;
const QString kApi = QStringLiteral("/api/real-estate");

// Both no-break spaces become ordinary ones, so an expected amount can be typed by hand: "4 200
// 000,000 TND" matches a figure grouped with U+202F and tied to its symbol with U+00A0. Tests that
// check those very characters compare without it.
QString plain(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// All three folders are one temporary directory, removed with the object, so whatever the app
// writes while opening a document stays out of the user's own folders.
class TempFolders : public KnownFolders {
public:
    QTemporaryDir dir;
    std::optional<QString> downloads() const override { return dir.path(); }
    std::optional<QString> documents() const override { return dir.path(); }
    QString temporary() const override { return dir.path(); }
};

// A wizard standing in for the one to come: it closes with what the test gives it.
class FakeWizard : public QWidget {
    Q_OBJECT

public:
    // Inside the initialiser, the name in std::move is the parameter, not the member, so the map
    // is moved in once and the body may still read the member.
    explicit FakeWizard(QVariantMap arguments)
        : arguments(std::move(arguments))
    {
        setObjectName(QStringLiteral("fake_wizard"));
    }
    // Public so that a test can read what the route was given: which project to edit, or which
    // project a new unit belongs to.
    QVariantMap arguments;
};

template <class W> W* shownIn(QWidget* root, const char* name)
{
    for (W* w : root->findChildren<W*>(QLatin1StringView(name)))
        if (w->isVisibleTo(root))
            return w;
    return nullptr;
}

// The texts come in the order findChildren walks the tree. Tests compare whole lists, and pair the
// labels of one name with the values of another by index, so that order is part of what they
// check.
QStringList textsOf(QWidget* root, const char* name)
{
    QStringList out;
    for (QLabel* label : root->findChildren<QLabel*>(QLatin1StringView(name)))
        out << plain(label->text());
    return out;
}

// Returns null when no tile carries the label. Callers use the result unchecked, so the label has
// to match the tile's own character for character.
KpiTile* tileOf(QWidget* root, const QString& label)
{
    for (KpiTile* tile : root->findChildren<KpiTile*>())
        if (tile->params().label == label)
            return tile;
    return nullptr;
}

// A starting point that passes by each advice rule about the project itself: it has units, a known
// overrun below zero, and a positive margin on real sales. Tests then change only the figures they
// are about.
RealEstateProjectOverview healthyOverview()
{
    RealEstateProjectOverview o;
    o.totalUnits = 10;
    o.budgetOverrun = -5000;
    o.estimatedMargin = 120'000;
    o.salesTotal = 500'000;
    return o;
}

// Documents get ids from 100 and names from 1: with 7 asked for, "document-1.pdf" has id 100 and
// "document-7.pdf" has id 106. With 0 the list stays empty.
ProjectOverviewBundle bundleOf(RealEstateProjectOverview overview, int documents)
{
    ProjectOverviewBundle b;
    b.overview = std::move(overview);
    for (int i = 0; i < documents; ++i) {
        Attachment a;
        a.id = 100 + i;
        a.fileName = QStringLiteral("document-%1.pdf").arg(i + 1);
        a.fileSize = 2048;
        b.documents.append(a);
    }
    return b;
}

} // namespace

// Qt Test calls the private slots in the order declared here, and runs a test once for each row of
// the _data slot of the same name. init() and cleanup() surround each of those runs, so a row
// never sees the server, container or window of the row before it.
class TestRealEstateProjectPages : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole class. init() does not set the language again, so a test that
    // switches to Arabic has to put French back itself, or the French texts expected after it no
    // longer match.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init();
    void cleanup();

    // Pure rules.
    void moneyFormatWritesFrenchFigures_data();
    void moneyFormatWritesFrenchFigures();
    void adviceIsTheFirstRuleThatHolds_data();
    void adviceIsTheFirstRuleThatHolds();
    void compactMoneyPerVariant_data();
    void compactMoneyPerVariant();
    void labelStepsPerVariant_data();
    void labelStepsPerVariant();
    void chartScales();
    void chartsDrawWhatTheyAreGiven();

    // The projects page.
    void listsTheProjects();
    void searchesTheLoadedProjectsByStatus();
    void deletion_data();
    void deletion();
    void aFailedLoadReplacesTheList();
    void theWizardsProjectOpensItsSheet_data();
    void theWizardsProjectOpensItsSheet();

    // The sheet.
    void opensWithItsReadsThenPointsTheListsAtItsProject();
    void reachedFromTheMenuAndByRoute();
    void aNewUnitReloadsTheOverview_data();
    void aNewUnitReloadsTheOverview();
    void opensOnTheTabAsked_data();
    void opensOnTheTabAsked();
    void overviewShowsTheProject();
    void overviewAt700Pixels();
    void cardFiguresReadWhole_data();
    void cardFiguresReadWhole();
    void aFailedOverviewStaysInItsTab();
    void refreshesFromTheButtonAndF5();
    void afterTheWizardTheHeaderShowsTheProjectReadAgain_data();
    void afterTheWizardTheHeaderShowsTheProjectReadAgain();
    void addsADocument_data();
    void addsADocument();
    void opensADocumentButNeverAProgram_data();
    void opensADocumentButNeverAProgram();
    void screenshots();

private:
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // Reads the record straight from the server's book, without a request, so the call leaves no
    // trace in reads(). The project must exist at that moment: the optional is used unchecked, so
    // a test that deletes a project takes its name beforehand.
    RealEstateProject projectOf(qint64 id) const
    {
        const std::optional<QJsonObject> record
            = m_f->server.book<standin::RealEstateBook>().find(tenant(), Kind::project, id);
        return RealEstateProjectModel::fromJson(*record);
    }
    // "path?query" of each GET under the real-estate and attachment roots, in arrival order.
    QStringList reads() const
    {
        QStringList out;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.method == "GET"
                && (r.path.startsWith(kApi) || r.path.startsWith(QLatin1String("/api/attachments"))))
                out << (r.rawQuery.isEmpty() ? r.path : r.path + QLatin1Char('?') + r.rawQuery);
        return out;
    }
    // Counts exact matches of the whole string, query included. A count for "/projects" therefore
    // leaves out "/projects/1/overview", and "/units" alone would not match "/units?projectId=1".
    int readsOf(const QString& key) const { return int(reads().count(key)); }
    // Takes ownership of the page. Assigning m_window destroys the former window, so pointers into
    // an earlier page are dead after a second call. The navigation is then pointed at the new
    // navigator, which pushed routes go to.
    void showPage(QWidget* page, int width = 1366)
    {
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), width);
        m_window->navigator.resize(width, 768);
        m_f->navigation.setNavigator(&m_window->navigator);
    }
    RealEstateProjectsPage* openList()
    {
        auto* page = new RealEstateProjectsPage(*m_f->container);
        showPage(page);
        return page;
    }
    // The page has no list before its load ends or after a failed one, hence the null test first.
    // The list is asked for afresh on each call because the page makes a new one after a deletion.
    // A list with no rows never counts as ready.
    bool listReady(RealEstateProjectsPage* page) const
    {
        return page->list() && !page->list()->isLoading() && ListProbe { *page->list() }.rowCount() > 0;
    }
    // The project handed to the page is the record as the server holds it now. With no tab given
    // the sheet opens on the overview. The pointer returned belongs to the window and lives until
    // the next showPage() or cleanup().
    RealEstateProjectDetailPage* openSheet(qint64 id, std::optional<int> tab = std::nullopt, int width = 1366)
    {
        auto* page = new RealEstateProjectDetailPage(*m_f->container, projectOf(id), tab);
        showPage(page, width);
        return page;
    }
    // Asks for the state and for the drawn content together, so that once it holds, a test can
    // look up labels, tiles and charts under the tab and use them straight away.
    bool overviewLoaded(RealEstateProjectDetailPage* page) const
    {
        return page->overviewState() == ProjectOverviewInputs::State::loaded
            && page->overviewTab()->findChild<QWidget*>(QStringLiteral("overview_content"));
    }
    // Looks among the visible top-level windows first, then among the navigator's descendants. The
    // second search does not ask for visibility, so a dialog closed but not yet deleted is still
    // returned, and waiting for !dialog(...) also waits for its destruction.
    QDialog* dialog(const char* name) const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w);
                d && d->isVisible() && d->objectName() == QLatin1StringView(name))
                return d;
        return m_window ? m_window->navigator.findChild<QDialog*>(QLatin1StringView(name)) : nullptr;
    }

    // Reset at the end of each run by cleanup(), after the window and the context, since both work
    // on its container and navigation.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<FeatureContext> m_context;
    std::unique_ptr<NavigatorWindow> m_window;
    FakeFilePicker m_picker;
    FakeSystemOpener m_opener;
    // The container holds plain pointers to the picker, the opener and these folders. They have to
    // outlive it: cleanup() drops the container while they still stand, and init() replaces the
    // folders only once a new container is there.
    std::unique_ptr<TempFolders> m_folders;
};

// Order matters here. The platform overrides go in before the feature is registered and before a
// page can ask for a file picker, an opener or a folder, so that no real dialog or program is
// started. The manual clock means timed work moves only when a test advances the scheduler.
void TestRealEstateProjectPages::init()
{
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
    m_f->storeDemoAdminToken();
    // Assigning in place empties the queued choices and the record of what was asked, while the
    // address given to the container below stays the same.
    m_picker = {};
    m_opener.opened.clear();
    m_folders = std::make_unique<TempFolders>();
    m_f->container->overrideWithValue(filePickerProvider, static_cast<FilePicker*>(&m_picker));
    m_f->container->overrideWithValue(systemOpenerProvider, static_cast<SystemOpener*>(&m_opener));
    m_f->container->overrideWithValue(knownFoldersProvider, static_cast<KnownFolders*>(m_folders.get()));
    m_context = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
    registerRealEstateFeature(*m_context);
    // The create route leads to a page that only records its arguments. Tests can then press the
    // real buttons, see what was passed, and close the page with or without a result.
    stubRoute(*m_context, QString::fromLatin1(kRealEstateProjectCreateRoute),
        [](const QVariantMap& arguments) { return std::make_unique<FakeWizard>(arguments); });
    // Same class as the wizard under another object name, which is how a test tells that the unit
    // form was opened and not the project wizard.
    stubRoute(*m_context, QString::fromLatin1(kRealEstateUnitFormRoute), [](const QVariantMap& arguments) {
        auto page = std::make_unique<FakeWizard>(arguments);
        page->setObjectName(QStringLiteral("fake_unit_form"));
        return page;
    });
}

// Waits until each logged request has a status, so that no answer arrives for a page already
// destroyed. The result is kept and checked on the last line because QVERIFY returns from the
// function when it fails, which would skip the teardown. A test that leaves a request unanswered
// on purpose has to clear the log first.
void TestRealEstateProjectPages::cleanup()
{
    const bool settled = QTest::qWaitFor([&] {
        return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
    });
    // The navigation holds a plain pointer to the navigator inside m_window, so it lets go before
    // the window is destroyed.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    // Objects queued with deleteLater() are destroyed now, while the container and the context
    // they may refer to still exist. Only then does the context go, and the fixture last.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_context.reset();
    m_f.reset();
    QVERIFY(settled);
}

// --- Pure rules ---------------------------------------------------------------------------------

void TestRealEstateProjectPages::moneyFormatWritesFrenchFigures_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("written");
    // U+202F groups the thousands; U+00A0 holds the symbol to the figure.
    QTest::newRow("millions") << 4'200'000.0 << QStringLiteral("4\u202F200\u202F000,000\u00A0TND");
    QTest::newRow("decimals") << 1234.5 << QStringLiteral("1\u202F234,500\u00A0TND");
    // 0.0625 is exact in binary, so this is a true tie at the third decimal: 62.5 thousandths
    // become 63. Rounding half to even would write 0,062 instead.
    QTest::newRow("rounded to three") << 0.0625 << QStringLiteral("0,063\u00A0TND");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0,000\u00A0TND");
    QTest::newRow("negative") << -2500.0 << QStringLiteral("-2\u202F500,000\u00A0TND");
}

void TestRealEstateProjectPages::moneyFormatWritesFrenchFigures()
{
    QFETCH(double, amount);
    QFETCH(QString, written);
    QCOMPARE(moneyTnd(amount), written);
    // Whatever the interface language.
    applyUiLocale(QLocale(QLocale::Arabic));
    QCOMPARE(moneyTnd(amount), written);
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// The rows follow the order of the rules. The early ones keep the conditions of later rules true
// as well: the first has no unit, yet also an overrun, a negative margin and late payments, and
// must still give the blue text. A rule moved up or down therefore breaks a row.
void TestRealEstateProjectPages::adviceIsTheFirstRuleThatHolds_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<std::optional<double>>("overrun");
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("sales");
    QTest::addColumn<int>("late");
    QTest::addColumn<int>("tomorrow");
    QTest::addColumn<Tone>("tone");
    QTest::addColumn<QString>("text");
    using O = std::optional<double>;
    QTest::newRow("no unit, even over budget")
        << 0 << O(50'000) << -1.0 << 10.0 << 2 << 1 << Tone::blue
        << "Ce projet n'a pas encore d'unité. Ajoutez-en une pour commencer à le commercialiser.";
    QTest::newRow("over budget")
        << 4 << O(50'000) << -1.0 << 10.0 << 2 << 1 << Tone::red
        << "Ce projet dépasse son budget prévisionnel de 50 000,000 TND. Vérifiez les "
           "postes en dépassement dans l'onglet Budget.";
    // An overrun of exactly 0 is not over budget, so the choice passes on to the margin, which
    // counts here because sales of 10 are signed. The late payments also present must not win over
    // it.
    QTest::newRow("negative margin on signed sales")
        << 4 << O(0) << -1.0 << 10.0 << 2 << 1 << Tone::red
        << "La marge estimée de ce projet est négative. Vérifiez les coûts réels et les prix de vente.";
    // With a positive margin the late payments are next, before the one due tomorrow. The pair of
    // rows with 1 and 2 late payments also fixes the singular and plural wording.
    QTest::newRow("overrun 0: one late payment")
        << 4 << O(0) << 100.0 << 10.0 << 1 << 1 << Tone::red
        << "1 échéance de paiement est en retard (40 000,000 TND). Relancez le client concerné.";
    QTest::newRow("two late payments")
        << 4 << O(0) << 100.0 << 10.0 << 2 << 1 << Tone::red
        << "2 échéances de paiement sont en retard (40 000,000 TND). Relancez les clients concernés.";
    QTest::newRow("negative margin without sales: no margin advice")
        << 4 << O(0) << -1.0 << 0.0 << 0 << 0 << Tone::green
        << "Projet en bonne santé : budget respecté, marge positive.";
    // An empty overrun means that no real cost is known, which is not the same as an overrun of 0.
    // It comes before payments due tomorrow, so 3 of them do not turn the tone to amber.
    QTest::newRow("no real cost, even with payments due tomorrow")
        << 4 << O() << 100.0 << 10.0 << 0 << 3 << Tone::grey
        << "Aucun coût réel enregistré pour l'instant (postes de budget non renseignés, aucune affectation "
           "de "
           "stock ni dépense de service). Le suivi de l'écart budget s'activera dès qu'un montant réel sera "
           "saisi.";
    QTest::newRow("one payment tomorrow")
        << 4 << O(0) << 100.0 << 10.0 << 0 << 1 << Tone::amber << "1 paiement est attendu demain.";
    // An overrun below zero, here -3, is a project under budget. It is handled like 0 and lets the
    // choice reach the payments of tomorrow.
    QTest::newRow("payments tomorrow")
        << 4 << O(-3) << 100.0 << 10.0 << 0 << 2 << Tone::amber << "2 paiements sont attendus demain.";
    QTest::newRow("otherwise") << 4 << O(0) << 100.0 << 10.0 << 0 << 0 << Tone::green
                               << "Projet en bonne santé : budget respecté, marge positive.";
}

void TestRealEstateProjectPages::adviceIsTheFirstRuleThatHolds()
{
    QFETCH(int, units);
    QFETCH(std::optional<double>, overrun);
    QFETCH(double, margin);
    QFETCH(double, sales);
    QFETCH(int, late);
    QFETCH(int, tomorrow);
    QFETCH(Tone, tone);
    QFETCH(QString, text);
    RealEstateProjectOverview o;
    o.totalUnits = units;
    o.budgetOverrun = overrun;
    o.estimatedMargin = margin;
    o.salesTotal = sales;
    // The late amount is the same in all rows, even those with no late payment. Only the
    // late-payment texts quote it, as "40 000,000 TND", so elsewhere it must not show.
    const RealEstateProjectAlerts alerts { late, 40'000, tomorrow };
    const ProjectAdvice advice = projectAdvice(o, alerts);
    QCOMPARE(plain(advice.text), text);
    QCOMPARE(advice.tone, tone);
}

// The two variants agree from zero up: millions keep one decimal, thousands none, so 12 400 gives
// "12k". They part below zero, where the sheet shortens -2 500 000 to "-2.5M" and the panel writes
// the figure out in full.
void TestRealEstateProjectPages::compactMoneyPerVariant_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("millions") << 2'500'000.0 << "2.5M"
                              << "2.5M";
    QTest::newRow("thousands") << 12'400.0 << "12k"
                               << "12k";
    QTest::newRow("below a thousand") << 999.0 << "999"
                                      << "999";
    QTest::newRow("negative millions") << -2'500'000.0 << "-2500000"
                                       << "-2.5M";
    QTest::newRow("negative thousands") << -12'400.0 << "-12400"
                                        << "-12k";
    QTest::newRow("zero") << 0.0 << "0"
                          << "0";
}

void TestRealEstateProjectPages::compactMoneyPerVariant()
{
    QFETCH(double, value);
    QFETCH(QString, panel);
    QFETCH(QString, sheet);
    QCOMPARE(compactMoney(value, CostChartVariant::panel), panel);
    QCOMPARE(compactMoney(value, CostChartVariant::sheet), sheet);
}

// The step says that one label in so many is written under the chart. The rows sit on the edges:
// the panel starts skipping at 7 points, the sheet only at 8, and both keep every third label at
// 13.
void TestRealEstateProjectPages::labelStepsPerVariant_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("sheet");
    QTest::newRow("6") << 6 << 1 << 1;
    QTest::newRow("7") << 7 << 2 << 1;
    QTest::newRow("8") << 8 << 2 << 2;
    QTest::newRow("13") << 13 << 3 << 3;
}

void TestRealEstateProjectPages::labelStepsPerVariant()
{
    QFETCH(int, points);
    QFETCH(int, panel);
    QFETCH(int, sheet);
    QCOMPARE(costChartLabelStep(points, CostChartVariant::panel), panel);
    QCOMPARE(costChartLabelStep(points, CostChartVariant::sheet), sheet);
    // The sales chart thins out as the sheet's does.
    QCOMPARE(salesChartLabelStep(points), sheet);
}

void TestRealEstateProjectPages::chartScales()
{
    using F = RealEstateFinancialEvolutionPoint;
    using S = RealEstateSalesEvolutionPoint;
    // All zeros and no budget: 0 to 1 by 1, labels 0 and 1.
    const ChartScale none
        = costChartScale({ F { 2025, 1, 0, std::nullopt }, F { 2025, 2, 0, std::nullopt } });
    // A ChartScale is written top first, then step. A flat series at zero still gets a range of 1,
    // so there is a height to draw in.
    QCOMPARE(none, (ChartScale { 1, 1 }));
    QCOMPARE(chartGridValues(none), (QList<double> { 0, 1 }));
    // A budget above every cost sets the range.
    const ChartScale budget
        = costChartScale({ F { 2025, 1, 100'000, 400'000.0 }, F { 2025, 2, 300'000, 400'000.0 } });
    // The budget of 400 000 is above the highest cost, so it sets the range: 400 000 x 1.15 = 460
    // 000 for the top and 400 000 / 4 = 100 000 for the step. The grid stops at 400 000, as 500
    // 000 would pass the top.
    QCOMPARE(budget.top, 460'000.0);
    QCOMPARE(budget.step, 100'000.0);
    QCOMPARE(chartGridValues(budget), (QList<double> { 0, 100'000, 200'000, 300'000, 400'000 }));
    // Sales: m x 1.15, by ceil(m / 4).
    const ChartScale sales = salesChartScale({ S { 2025, 1, 3, 2, 5 }, S { 2025, 2, 5, 3, 2 } });
    // m is the largest sum of the three counts of one month: 3 + 2 + 5 and 5 + 3 + 2 both give 10.
    // The step is ceil(10 / 4) = 3, and the grid ends at 9 because 12 lies above 11.5.
    QCOMPARE(sales.top, 10 * 1.15);
    QCOMPARE(sales.step, 3.0);
    QCOMPARE(chartGridValues(sales), (QList<double> { 0, 3, 6, 9 }));
    // Without any point the scale falls back to 0 to 1, the same as for costs that are all zero.
    QCOMPARE(salesChartScale({}), (ChartScale { 1, 1 }));
    // Positions are indices into the points: of 13, one in three gives 0, 3, 6, 9 and 12, so the
    // last point happens to be labelled too.
    QCOMPARE(chartLabelPositions(13, 3), (QList<int> { 0, 3, 6, 9, 12 }));
}

// The charts are built without being shown. Their labels, legend, scale and tooltips are read
// through their own methods, so this test needs neither a window nor a server.
void TestRealEstateProjectPages::chartsDrawWhatTheyAreGiven()
{
    using F = RealEstateFinancialEvolutionPoint;
    // One point without budget: no reference line, one legend entry, 0 to 1.15 x its cost.
    FinancialEvolutionChart one({ F { 2025, 3, 2'500'000, std::nullopt } }, CostChartVariant::sheet);
    QVERIFY(!one.hasReferenceLine());
    QCOMPARE(one.legendLabels(), QStringList { "Coût réel cumulé" });
    QCOMPARE(one.scale().top, 2'500'000 * 1.15);
    // The step is 2 500 000 / 4 = 625 000. The marks are 0, 625 000, 1 250 000, 1 875 000 and 2
    // 500 000, and rounding to one decimal turns the middle two into 1.3M and 1.9M. The next mark,
    // 3 125 000, is above the top of 2 875 000.
    QCOMPARE(one.leftLabels(), (QStringList { "0", "625k", "1.3M", "1.9M", "2.5M" }));
    QCOMPARE(one.bottomLabels(), QStringList { "Mar 2025" });
    QCOMPARE(plain(one.tooltipLines(0).join(QString())).contains(QStringLiteral("2 500 000,000 TND")), true);

    QList<F> eight;
    for (int m = 1; m <= 8; ++m)
        eight.append(F { 2025, m, 1000.0 * m, 9000.0 });
    FinancialEvolutionChart sheet(eight, CostChartVariant::sheet);
    QVERIFY(sheet.hasReferenceLine());
    QCOMPARE(sheet.legendLabels(), (QStringList { "Coût réel cumulé", "Budget estimé (référence)" }));
    // Eight points on the sheet give a step of 2, so months 1, 3, 5 and 7 are written and August,
    // the last, is not.
    QCOMPARE(sheet.bottomLabels(), (QStringList { "Jan 2025", "Mar 2025", "Mai 2025", "Juil 2025" }));
    QCOMPARE(sheet.tooltipLines(1).size(), 2);

    // An empty series is accepted by both charts: a label takes the place of the plot.
    FinancialEvolutionChart empty({}, CostChartVariant::panel);
    QVERIFY(empty.findChild<QLabel*>("chart_empty"));
    QCOMPARE(empty.findChild<QLabel*>("chart_empty")->text(), QStringLiteral("Aucune donnée sur la période"));
    SalesEvolutionChart noSales({});
    QVERIFY(noSales.findChild<QLabel*>("chart_empty"));
    SalesEvolutionChart sales({ RealEstateSalesEvolutionPoint { 2025, 4, 2, 1, 3 } });
    // Shows the order of a sales point's fields after year and month: sold, reserved, available.
    QCOMPARE(sales.tooltipLines(0),
        (QStringList { "Avr 2025", "Vendues : 2", "Réservées : 1", "Disponibles : 3" }));
    // The month adds up to 2 + 1 + 3 = 6, so the step is ceil(6 / 4) = 2 and the marks run to 6,
    // below the top of 6.9.
    QCOMPARE(sales.leftLabels(), (QStringList { "0", "2", "4", "6" }));
}

// --- The projects page --------------------------------------------------------------------------

void TestRealEstateProjectPages::listsTheProjects()
{
    // A project without address nor budget, of a status the table lacks.
    m_f->server.book<standin::RealEstateBook>().create(tenant(), Kind::project,
        QJsonObject { { "name", "Lotissement Nord" }, { "status", "ARCHIVED" }, { "currency", "TND" } });
    RealEstateProjectsPage* page = openList();
    QTRY_VERIFY(listReady(page));
    const ListProbe probe { *page->list() };
    // The three demo projects and the one created above. Tests that add none count 3 rows, and 2
    // after a deletion.
    QCOMPARE(probe.rowCount(), 4);
    QStringList jasmins = probe.cells(probe.rowOf(QStringLiteral("Résidence Les Jasmins")));
    for (QString& cell : jasmins)
        cell = plain(cell);
    QCOMPARE(jasmins.value(1), QStringLiteral("Rue des Jasmins, Les Berges du Lac 2"));
    QCOMPARE(jasmins.value(2), QStringLiteral("4 200 000,000 TND"));
    QCOMPARE(jasmins.value(4), QStringLiteral("En cours"));
    QStringList north = probe.cells(probe.rowOf(QStringLiteral("Lotissement Nord")));
    for (QString& cell : north)
        cell = plain(cell);
    // An absent address and an absent budget are written as a dash, while the next amount falls
    // back to zero. A status with no French label is shown as it was received.
    QCOMPARE(north, (QStringList { "Lotissement Nord", "-", "-", "0,000 TND", "ARCHIVED" }));
    // Searched with an empty address, and its raw status.
    const RealEstateProject bare = page->list()->items().at(3);
    // The search text joins name, address and status with one space between them. The empty
    // address in the middle is what leaves two spaces in a row.
    QCOMPARE(RealEstateProjectsPage::searchTextOf(bare), QStringLiteral("Lotissement Nord  ARCHIVED"));
    // The row's own buttons in place of the list's.
    QWidget* row = probe.row(probe.rowOf(QStringLiteral("Villa Carthage")));
    QStringList tips;
    for (QToolButton* b : row->findChildren<QToolButton*>())
        if (b->objectName().startsWith(QLatin1String("real_estate_project_")))
            tips << b->toolTip();
    QCOMPARE(tips, (QStringList { "Éditer le projet", "Supprimer" }));
}

void TestRealEstateProjectPages::searchesTheLoadedProjectsByStatus()
{
    RealEstateProjectsPage* page = openList();
    QTRY_VERIFY(listReady(page));
    const int loads = readsOf(kApi + QStringLiteral("/projects"));
    const ListProbe probe { *page->list() };
    // The word typed is the French label of the status, so the search has to work on what the user
    // reads and not on the code sent by the server.
    probe.type(QStringLiteral("planifié"));
    // The clock is manual: a delay between typing and filtering runs out only because the test
    // moves time forward, here by a full second.
    m_f->scheduler.advance(1s);
    QTRY_COMPARE(probe.rowCount(), 1);
    QCOMPARE(probe.cells(0).value(0), QStringLiteral("Villa Carthage"));
    // Filtered locally: no request for it.
    QCOMPARE(readsOf(kApi + QStringLiteral("/projects")), loads);
}

void TestRealEstateProjectPages::deletion_data()
{
    // Besides these four answers the rows also use "lost" and "left". A new answer needs its own
    // branch in the test, otherwise it is treated as a plain confirmation.
    QTest::addColumn<QString>("answer"); // "cancel", "escape", "confirm", "refused"
    QTest::addColumn<qint64>("project");
    QTest::newRow("cancelled") << "cancel" << kOliviers;
    QTest::newRow("escaped") << "escape" << kOliviers;
    QTest::newRow("confirmed") << "confirm" << kOliviers;
    // This project has contracts and the server refuses to delete it. The other rows use one that
    // it lets go.
    QTest::newRow("refused by the server") << "refused" << kJasmins;
    // Unconfirmed, it speaks of the deletion; pressed again, the retry's 404 is its own doing.
    QTest::newRow("answer lost, unread, pressed again") << "lost" << kOliviers;
    // The delete outlives its page: the list left while the server works on it, opened again, and
    // pressed again, sends it under its first key.
    QTest::newRow("answer lost, the list left and opened again") << "left" << kOliviers;
}

// All rows share the way to the dialog: find the row, press its bin, check the question. Each
// answer then has its own branch that returns early, and what remains after them is the plain
// confirmed deletion.
void TestRealEstateProjectPages::deletion()
{
    QFETCH(QString, answer);
    QFETCH(qint64, project);
    RealEstateProjectsPage* page = openList();
    QTRY_VERIFY(listReady(page));
    const QString name = projectOf(project).name;
    const ListProbe probe { *page->list() };
    QWidget* row = probe.row(probe.rowOf(name));
    // Reached by the keyboard, as a user tabs to the row's bin.
    auto* bin = row->findChild<QToolButton*>("real_estate_project_delete");
    // A click alone does not give the keyboard to a tool button, whose default policy is tab
    // focus. Without this line the check at the end, that focus moves into the new list, would
    // have nothing to start from.
    bin->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(bin, Qt::LeftButton);
    QDialog* asked = nullptr;
    // The assignment inside the condition keeps the pointer found by the poll that succeeded, so
    // the dialog need not be looked up again. The double parentheses make the macro take it as one
    // expression.
    QTRY_VERIFY((asked = dialog("real_estate_project_delete_dialog")));
    QVERIFY(std::ranges::any_of(asked->findChildren<QLabel*>(), [&](const QLabel* l) {
        return l->text() == QStringLiteral("Supprimer le projet \"%1\" ?").arg(name);
    }));
    // A dialog without a window title is accepted. One that has a title must say "Confirmation".
    QCOMPARE(asked->windowTitle().isEmpty() ? QStringLiteral("Confirmation") : asked->windowTitle(),
        QStringLiteral("Confirmation"));
    // Counted after the list has loaded and before any answer is given, so later differences come
    // from the deletion alone.
    const int loads = readsOf(kApi + QStringLiteral("/projects"));
    const QString path = kApi + QStringLiteral("/projects/%1").arg(project);
    if (answer == u"cancel" || answer == u"escape") {
        if (answer == u"cancel")
            QTest::mouseClick(
                asked->findChild<QPushButton*>("real_estate_project_delete_dialog_cancel"), Qt::LeftButton);
        else
            QTest::keyClick(asked, Qt::Key_Escape);
        QTRY_VERIFY(!dialog("real_estate_project_delete_dialog"));
        // Gives a request sent by mistake the chance to leave before the next line states that
        // there was none.
        QCoreApplication::processEvents();
        QVERIFY(m_f->server.requestsTo(path, "DELETE").isEmpty());
        QCOMPARE(shownSnackbar(page), QString());
        QCOMPARE(ListProbe { *page->list() }.rowCount(), 3);
        return;
    }
    // The server holds this DELETE until releaseWaits() is called. It has to be set before the
    // confirm button is pressed, or the request would be answered at once.
    if (answer == u"left")
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("DELETE %1 wait=3600").arg(path)));
    // Two faults together leave the page in doubt: the connection drops before the DELETE is
    // answered, and a read of the same project, which could settle the matter, fails as well.
    if (answer == u"lost") {
        m_f->server.faults().add(
            standin::Fault { .method = "DELETE", .path = path, .kind = standin::FaultKind::reset });
        m_f->server.faults().add(
            standin::Fault { .method = "GET", .path = path, .kind = standin::FaultKind::status });
    }
    QTest::mouseClick(
        asked->findChild<QPushButton*>("real_estate_project_delete_dialog_confirm"), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo(path, "DELETE").size(), 1);
    if (answer == u"left") {
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("La suppression n'est pas confirmée")));
        // Replaces the window, and with it the page that sent the DELETE. The project is still
        // listed because the server has not yet handled the held request.
        page = openList();
        QTRY_VERIFY(listReady(page));
        // Exactly one request was being held, the first DELETE. It is released before the second
        // press, so the repeat meets a server that is done waiting.
        QCOMPARE(m_f->server.releaseWaits(), 1);
        const ListProbe again { *page->list() };
        QTest::mouseClick(again.row(again.rowOf(name))->findChild<QToolButton*>("real_estate_project_delete"),
            Qt::LeftButton);
        QTRY_VERIFY((asked = dialog("real_estate_project_delete_dialog")));
        QTest::mouseClick(
            asked->findChild<QPushButton*>("real_estate_project_delete_dialog_confirm"), Qt::LeftButton);
        QTRY_COMPARE(m_f->server.requestsTo(path, "DELETE").size(), 2);
        // The repeated DELETE carries the key of the first one, although another page sends it.
        // This is what lets the server see one deletion and not two, so the key has to be kept
        // somewhere that outlives the page.
        QCOMPARE(m_f->server.requestsTo(path, "DELETE").last().header("Idempotency-Key"),
            m_f->server.requestsTo(path, "DELETE").first().header("Idempotency-Key"));
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Projet supprimé."));
        QVERIFY(!m_f->server.book<standin::RealEstateBook>().find(tenant(), Kind::project, project));
        QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
        // The first DELETE may stay without a status since its answer reached nobody, so DELETE is
        // exempt and everything else must be answered. The log is then emptied, because cleanup()
        // would otherwise wait for that status and fail.
        QTRY_VERIFY(std::ranges::all_of(
            m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "DELETE"; }));
        m_f->server.clearLog();
        return;
    }
    if (answer == u"lost") {
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("La suppression n'est pas confirmée")));
        // The wording must be that of a deletion: a general message about a save not being
        // confirmed would mislead here.
        QVERIFY(!shownSnackbar(page).contains(QStringLiteral("enregistrement")));
        QTRY_VERIFY(std::ranges::all_of(
            m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "DELETE"; }));
        // The row is looked up again, since the widget found at the start may have been replaced
        // in the meantime. The project is still in the list, as its deletion was never confirmed.
        row = probe.row(probe.rowOf(name));
        QTest::mouseClick(row->findChild<QToolButton*>("real_estate_project_delete"), Qt::LeftButton);
        QTRY_VERIFY((asked = dialog("real_estate_project_delete_dialog")));
        QTest::mouseClick(
            asked->findChild<QPushButton*>("real_estate_project_delete_dialog_confirm"), Qt::LeftButton);
        QTRY_COMPARE(m_f->server.requestsTo(path, "DELETE").size(), 2);
        QCOMPARE(m_f->server.requestsTo(path, "DELETE").last().header("Idempotency-Key"),
            m_f->server.requestsTo(path, "DELETE").first().header("Idempotency-Key"));
        // The project is already gone on the server when the second DELETE arrives. The page
        // treats that 404 as the outcome of its own first attempt and reports success, not an
        // error.
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Projet supprimé."));
        QTRY_VERIFY(listReady(page) && ListProbe { *page->list() }.rowCount() == 2);
        m_f->server.clearLog();
        return;
    }
    // A refusal shows the server's own sentence and changes nothing else: no further read of the
    // projects, and the same 3 rows.
    if (answer == u"refused") {
        QTRY_COMPARE(
            shownSnackbar(page), QStringLiteral("Ce projet a des contrats : il ne peut pas être supprimé."));
        QCOMPARE(readsOf(kApi + QStringLiteral("/projects")), loads);
        QVERIFY(listReady(page));
        QCOMPARE(ListProbe { *page->list() }.rowCount(), 3);
        return;
    }
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Projet supprimé."));
    // The controller's reload, then the list's own load of page 0.
    QTRY_VERIFY(listReady(page));
    QCOMPARE(readsOf(kApi + QStringLiteral("/projects")), loads + 2);
    const ListProbe after { *page->list() };
    QCOMPARE(after.rowCount(), 2);
    QCOMPARE(after.rowOf(name), -1);
    // The keyboard, on the bin as the dialog closed, goes into the list made anew: its first row.
    // The window active again, as on a desktop once the dialog went.
    page->window()->activateWindow();
    // QApplication::focusWidget() is null as long as none of the application's windows is active,
    // so the focus check has to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(page->window()));
    QTRY_VERIFY(QApplication::focusWidget() && after.row(0)->isAncestorOf(QApplication::focusWidget()));
}

void TestRealEstateProjectPages::aFailedLoadReplacesTheList()
{
    // The answer is prepared before the page opens, since the page loads its projects by itself.
    // The detail of the problem, and not its title, is what follows "Erreur : " on screen.
    m_f->server.answerWith("GET", kApi + QStringLiteral("/projects"),
        standin::Answer::problem(503, "Service Unavailable", "Le service immobilier est indisponible."));
    RealEstateProjectsPage* page = openList();
    QTRY_VERIFY(page->errorLabel()->isVisibleTo(page));
    QCOMPARE(page->errorLabel()->text(), QStringLiteral("Erreur : Le service immobilier est indisponible."));
    QVERIFY(!page->list());
}

void TestRealEstateProjectPages::theWizardsProjectOpensItsSheet_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("closed with the saved project") << true;
    QTest::newRow("cancelled") << false;
}

void TestRealEstateProjectPages::theWizardsProjectOpensItsSheet()
{
    QFETCH(bool, saved);
    RealEstateProjectsPage* page = openList();
    QTRY_VERIFY(listReady(page));
    QTest::mouseClick(page->list()->findChild<QAbstractButton*>("generic_list_add"), Qt::LeftButton);
    FakeWizard* wizard = nullptr;
    QTRY_VERIFY((wizard = qobject_cast<FakeWizard*>(m_window->navigator.currentPage())));
    // Without a "project" argument the wizard creates. The sheet's edit button passes one, and the
    // same route then edits.
    QVERIFY(!wizard->arguments.contains(QStringLiteral("project")));
    if (saved) {
        // A project the server already knows plays the part of the saved one, so the reads made by
        // the sheet that opens next find a record.
        RealEstateProject created = projectOf(kCarthage);
        // The result travels as a property of the page and is picked up when it is popped, so it
        // must be set before pop().
        wizard->setProperty(kPopResultProperty, RealEstateProjectModel::toJson(created));
    }
    m_window->navigator.pop();
    if (!saved) {
        QCoreApplication::processEvents();
        QCOMPARE(m_window->navigator.currentPage(), page);
        return;
    }
    RealEstateProjectDetailPage* sheet = nullptr;
    QTRY_VERIFY((sheet = qobject_cast<RealEstateProjectDetailPage*>(m_window->navigator.currentPage())));
    QCOMPARE(sheet->project().id, std::optional<qint64>(kCarthage));
    QCOMPARE(sheet->tabs()->index(), 0);
}

// --- The sheet ----------------------------------------------------------------------------------

void TestRealEstateProjectPages::opensWithItsReadsThenPointsTheListsAtItsProject()
{
    // The project holder is there already, as when the sheet is opened from the list.
    m_f->container->notifier(realEstateProjectControllerProvider);
    QTRY_COMPARE(readsOf(kApi + QStringLiteral("/projects")), 1);
    const QString p = kApi + QStringLiteral("/projects/1");
    // Eight reads make up the opening. The recent activity is read twice on purpose of this list,
    // with limits of 15 and 200, and the two count as different reads because the query is part of
    // the key.
    const QStringList opening { p + "/overview", p + "/sales-evolution", p + "/financial-evolution",
        p + "/recent-activity?limit=15", p + "/alerts",
        QStringLiteral("/api/attachments?entityType=REAL_ESTATE_PROJECT&entityId=1"),
        kApi + "/payment-schedules?projectId=1", p + "/recent-activity?limit=200" };
    // The page is built but not shown, to separate what the constructor asks for from what waits
    // for the first display. The pointer owns it until showPage() takes it over.
    auto page = std::make_unique<RealEstateProjectDetailPage>(*m_f->container, projectOf(kJasmins));
    QTRY_COMPARE(reads().size(), 1 + opening.size());
    // The reads go out together and may arrive in any order, so both sides are sorted and only the
    // set is compared.
    QStringList sorted = reads().mid(1);
    sorted.sort();
    QStringList expected = opening;
    expected.sort();
    QCOMPARE(sorted, expected);
    // Nothing of the lists before the sheet is drawn.
    QCoreApplication::processEvents();
    // Still 1 + 8 = 9 after the pending events: the lists must not load for a sheet that nobody
    // sees.
    QCOMPARE(reads().size(), 1 + opening.size());
    // The number of units is unknown until the units list is read, and the banner shows dots and
    // not a zero that would look like a real count.
    QCOMPARE(page->bannerValue(QStringLiteral("Nombre d'unités")), QStringLiteral("..."));

    showPage(page.release());
    const QStringList lists { kApi + "/units?projectId=1", kApi + "/reservations?projectId=1",
        p + "/budget-lines", kApi + "/contracts?projectId=1", kApi + "/stock-allocations?projectId=1",
        kApi + "/service-expenses?projectId=1" };
    // 1 + 8 + 6 = 15 reads once the sheet is shown: each of the six lists asks for this project
    // only, by query or by path.
    QTRY_COMPARE(reads().size(), 1 + opening.size() + lists.size());
    QStringList after = reads().mid(1 + opening.size());
    after.sort();
    QStringList listsSorted = lists;
    listsSorted.sort();
    QCOMPARE(after, listsSorted);
    // The controllers are shared through the container, so the sheet has to tell them which
    // project they serve. This one is checked through its own state as well as through its
    // request.
    QCOMPARE(m_f->container->notifier(realEstateServiceExpenseControllerProvider)->projectId(),
        std::optional<qint64>(kJasmins));
    auto* sheet = qobject_cast<RealEstateProjectDetailPage*>(m_window->navigator.currentPage());
    QTRY_VERIFY(overviewLoaded(sheet));
    QTRY_VERIFY(sheet->history().hasValue() && sheet->schedule().hasValue());
    // Each read once.
    for (const QString& key : opening + lists)
        QCOMPARE(readsOf(key), 1);
}

void TestRealEstateProjectPages::reachedFromTheMenuAndByRoute()
{
    // The menu entry is created directly by its key, which needs no navigator. The page is dropped
    // again before the second half of the test.
    std::unique_ptr<QWidget> entry
        = m_f->navigation.shellPages().create(QStringLiteral("realEstateProjects"), {});
    QVERIFY(qobject_cast<RealEstateProjectsPage*>(entry.get()));
    entry.reset();
    // An empty first page, only there so that the route below has a navigator to be pushed on.
    showPage(new QWidget);
    // The project crosses the route as JSON and is rebuilt on the other side. The tab is a
    // zero-based index, so 2 is the third tab.
    m_f->navigation.pushRoute(QString::fromLatin1(kRealEstateProjectDetailRoute),
        { { QStringLiteral("project"), RealEstateProjectModel::toJson(projectOf(kCarthage)) },
            { QStringLiteral("initialTab"), 2 } });
    auto* sheet = qobject_cast<RealEstateProjectDetailPage*>(m_window->navigator.currentPage());
    QVERIFY(sheet);
    QCOMPARE(sheet->project().name, QStringLiteral("Villa Carthage"));
    QCOMPARE(sheet->tabs()->index(), 2);
    QTRY_VERIFY(overviewLoaded(sheet));
}

void TestRealEstateProjectPages::aNewUnitReloadsTheOverview_data()
{
    QTest::addColumn<bool>("fromHeader");
    QTest::newRow("header") << true;
    QTest::newRow("quick action") << false;
}

void TestRealEstateProjectPages::aNewUnitReloadsTheOverview()
{
    QFETCH(bool, fromHeader);
    RealEstateProjectDetailPage* page = openSheet(kJasmins);
    QTRY_VERIFY(overviewLoaded(page));
    // Every quick action is live (the budget line's opens its dialog, see the budget tests).
    QVERIFY(page->findChild<QPushButton*>("quick_add_budget_line")->isEnabled());
    // The new-unit button is the last of the header and the edit button the first. The label is
    // checked below so that a reordered header is noticed.
    QPushButton* button
        = fromHeader ? page->header()->buttons().last() : page->findChild<QPushButton*>("quick_add_unit");
    if (fromHeader)
        QCOMPARE(button->text(), QStringLiteral("Nouvelle unité"));
    QTest::mouseClick(button, Qt::LeftButton);
    FakeWizard* form = nullptr;
    QTRY_VERIFY((form = qobject_cast<FakeWizard*>(m_window->navigator.currentPage())));
    QCOMPARE(form->objectName(), QStringLiteral("fake_unit_form"));
    QCOMPARE(form->arguments.value(QStringLiteral("projectId")).toLongLong(), kJasmins);
    // Opening the form reads nothing again. The reload belongs to coming back from it.
    QCOMPARE(readsOf(kApi + QStringLiteral("/projects/1/overview")), 1);
    // The form closes without a result, and the overview is still read again: the reload does not
    // depend on what the form returns.
    m_window->navigator.pop();
    QTRY_COMPARE(readsOf(kApi + QStringLiteral("/projects/1/overview")), 2);
    QTRY_VERIFY(overviewLoaded(page));
}

void TestRealEstateProjectPages::opensOnTheTabAsked_data()
{
    QTest::addColumn<std::optional<int>>("tab");
    QTest::addColumn<QString>("title");
    // Tab numbers count from 0 in the order of the titles checked in the test: 2 is "Unités" and 8
    // is "Documents".
    QTest::newRow("no tab") << std::optional<int>() << "Vue d'ensemble";
    QTest::newRow("units") << std::optional<int>(2) << "Unités";
    QTest::newRow("documents") << std::optional<int>(8) << "Documents";
}

void TestRealEstateProjectPages::opensOnTheTabAsked()
{
    QFETCH(std::optional<int>, tab);
    QFETCH(QString, title);
    RealEstateProjectDetailPage* page = openSheet(kJasmins, tab);
    auto* scaffold = page->findChild<EntityTabScaffold*>();
    QCOMPARE(scaffold->tabBar()->count(), 11);
    QCOMPARE(scaffold->tabBar()->tabText(scaffold->tabBar()->currentIndex()), title);
    QCOMPARE(page->tabTitles(),
        (QStringList { "Vue d'ensemble", "Budget", "Unités", "Ventes", "Réservations", "Paiements",
            "Stock chantier", "Prestations", "Documents", "Historique", "Activités" }));
    // The overview loads whatever the tab.
    QTRY_VERIFY(overviewLoaded(page));
    // Only the documents row goes on to check that its section is visible and filled with the
    // project's three demo documents.
    if (title == u"Documents") {
        QVERIFY(page->documentsSection()->isVisibleTo(page));
        QTRY_COMPARE(page->documentsSection()->shown().size(), 3);
    }
}

void TestRealEstateProjectPages::overviewShowsTheProject()
{
    RealEstateProjectDetailPage* page = openSheet(kJasmins);
    QTRY_VERIFY(overviewLoaded(page));
    QCOMPARE(page->header()->findChild<QLabel*>("entity_header_title")->text(),
        QStringLiteral("Résidence Les Jasmins"));
    QCOMPARE(page->header()->findChild<QLabel*>("entity_header_subtitle")->text(),
        QStringLiteral("Rue des Jasmins, Les Berges du Lac 2"));
    QCOMPARE(page->bannerValue(QStringLiteral("Date de démarrage")),
        DayText::slashed(*projectOf(kJasmins).startDate));
    QTRY_VERIFY(page->bannerValue(QStringLiteral("Nombre d'unités")) != u"...");
    // The expected count comes from the server's data and not from a fixed number, so demo units
    // can be added without touching this test.
    const int units = int(m_f->server.book<standin::RealEstateBook>()
                              .where(tenant(), Kind::unit, QStringLiteral("projectId"), kJasmins)
                              .size());
    QCOMPARE(page->bannerValue(QStringLiteral("Nombre d'unités")), QString::number(units));
    QWidget* tab = page->overviewTab();
    // The demo's late instalment comes first: the overrun is 0.
    QCOMPARE(plain(tab->findChild<QLabel*>("overview_advice_text")->text()),
        QStringLiteral(
            "1 échéance de paiement est en retard (40 000,000 TND). Relancez le client concerné."));
    QCOMPARE(tab->findChildren<KpiTile*>().size(), 6);
    QCOMPARE(plain(tileOf(tab, QStringLiteral("Budget estimé"))->params().value),
        QStringLiteral("4 200 000,000 TND"));
    QCOMPARE(tileOf(tab, QStringLiteral("Avancement"))->params().value, QStringLiteral("40 %"));
    QCOMPARE(tab->findChildren<MiniStatCard*>().size(), 4);
    QVERIFY(textsOf(tab, "overview_card_title").contains(QStringLiteral("Résumé financier")));
    QVERIFY(textsOf(tab, "overview_info_label").contains(QStringLiteral("Architecte")));
    // The type as stored, which is the label the project editor offers, never a code.
    const QStringList labels = textsOf(tab, "overview_info_label");
    const QStringList values = textsOf(tab, "overview_info_value");
    const QString type = values.value(labels.indexOf(QStringLiteral("Type de projet")));
    QCOMPARE(type, QStringLiteral("Résidentiel"));
    QVERIFY(project_create::projectTypes().contains(type));
    // The ring writes the percentage without a space, while the tile puts one before the sign.
    QCOMPARE(tab->findChild<ProgressRing*>()->centreText(), QStringLiteral("40%"));
    QCOMPARE(textsOf(tab, "overview_document_name"),
        (QStringList { "Permis de bâtir.pdf", "Plan de masse.pdf", "Budget prévisionnel.pdf" }));
    auto* costs = tab->findChild<FinancialEvolutionChart*>();
    // The reference line is there because this project has an estimated budget.
    QVERIFY(costs && costs->hasReferenceLine());
    QCOMPARE(costs->bottomLabels().size(), 5); // 13 months, every third
    QVERIFY(tab->findChild<SalesEvolutionChart*>()->chartView());
    QVERIFY(!tab->findChildren<ActivityTile*>().isEmpty());
    // "Livraisons": the loaded units that are delivered, and those sold.
    QVERIFY(textsOf(tab, "mini_stat_title").contains(QStringLiteral("Livraisons")));
    // A link leads to its tab.
    for (MiniStatCard* card : tab->findChildren<MiniStatCard*>())
        if (card->findChild<QLabel*>("mini_stat_title")->text() == u"Paiements")
            QTest::mouseClick(card->findChild<QWidget*>("mini_stat_link"), Qt::LeftButton);
    // Index 5 is "Paiements" in the order of the tab titles: the link of a card opens the tab the
    // card sums up.
    QCOMPARE(page->tabs()->index(), 5);

    // Villa Carthage, without units: the blue advice; no unit field, no surface.
    RealEstateProjectDetailPage* villa = openSheet(kCarthage);
    QTRY_VERIFY(overviewLoaded(villa));
    QCOMPARE(villa->overviewTab()->findChild<QLabel*>("overview_advice_text")->text(),
        QStringLiteral(
            "Ce projet n'a pas encore d'unité. Ajoutez-en une pour commencer à le commercialiser."));
    QVERIFY(
        !textsOf(villa->overviewTab(), "overview_info_label").contains(QStringLiteral("Nombre d'unités")));
    QCOMPARE(villa->bannerValue(QStringLiteral("Surface totale")), QStringLiteral("-"));
    QTRY_COMPARE(villa->bannerValue(QStringLiteral("Nombre d'unités")), QStringLiteral("0"));
    QCOMPARE(villa->overviewTab()
                 ->findChild<FinancialEvolutionChart*>()
                 ->findChild<QLabel*>("chart_empty")
                 ->text(),
        QStringLiteral("Aucune donnée sur la période"));
    QVERIFY(
        textsOf(villa->overviewTab(), "overview_card_title").contains(QStringLiteral("Documents récents")));
}

// Builds the overview straight from its inputs, without sheet or server, so the width is exactly
// the one set here. One widget is then resized through several widths to check that its columns
// follow.
void TestRealEstateProjectPages::overviewAt700Pixels()
{
    RealEstateProjectOverview o = healthyOverview();
    // Above 100 on purpose. The tile must tell the real figure, 130 %, while the ring stops at
    // 100% and the bar is full at 1.0, since neither can draw more than a whole.
    o.constructionProgressPercent = 130;
    o.totalSurfaceArea = 0;
    ProjectOverviewInputs in;
    in.state = ProjectOverviewInputs::State::loaded;
    in.bundle = bundleOf(o, 7);
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildProjectOverview(in, &host));
    host.resize(700, 2400);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Polled because the columns are worked out again only once the resize and layout events have
    // been handled.
    QTRY_COMPARE(host.findChild<ResponsiveGrid*>("overview_kpi_row")->columnCount(), 3);
    QCOMPARE(host.findChild<ResponsiveGrid*>("overview_mini_cards")->columnCount(), 2);
    QVERIFY(!host.findChild<FlexRow*>("overview_info_row")->isSideBySide());
    QVERIFY(!host.findChild<FlexRow*>("overview_evolution_row")->isSideBySide());
    QCOMPARE(host.findChild<ProgressRing*>()->centreText(), QStringLiteral("100%"));
    KpiTile* progress = tileOf(&host, QStringLiteral("Avancement"));
    QCOMPARE(progress->params().value, QStringLiteral("130 %"));
    QCOMPARE(progress->barFill(), std::optional<double>(1.0));
    // Seven documents are given and the first five are listed.
    QCOMPARE(host.findChildren<QWidget*>("overview_document").size(), 5);
    QCOMPARE(textsOf(&host, "overview_document_name").first(), QStringLiteral("document-1.pdf"));
    // Units not loaded yet: "Livraisons" shows 0 and 0.
    for (MiniStatCard* card : host.findChildren<MiniStatCard*>())
        if (card->findChild<QLabel*>("mini_stat_title")->text() == u"Livraisons")
            QCOMPARE(textsOf(card, "mini_stat_value"), (QStringList { "0", "0" }));
    // Wide: six tiles, four cards a line, side by side.
    host.resize(1200, 2400);
    QTRY_COMPARE(host.findChild<ResponsiveGrid*>("overview_kpi_row")->columnCount(), 6);
    QCOMPARE(host.findChild<ResponsiveGrid*>("overview_mini_cards")->columnCount(), 4);
    QVERIFY(host.findChild<FlexRow*>("overview_evolution_row")->isSideBySide());
    host.resize(500, 2400);
    QTRY_COMPARE(host.findChild<ResponsiveGrid*>("overview_kpi_row")->columnCount(), 2);
    // At 500 pixels the cards still fit two a line, and at 480 just one: the change lies between
    // these two widths.
    QCOMPARE(host.findChild<ResponsiveGrid*>("overview_mini_cards")->columnCount(), 2);
    host.resize(480, 2400);
    QTRY_COMPARE(host.findChild<ResponsiveGrid*>("overview_mini_cards")->columnCount(), 1);
}

void TestRealEstateProjectPages::cardFiguresReadWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("the sheet's body at 1366 with the sidebar open") << 960;
    QTest::newRow("wide") << 1200;
    QTest::newRow("narrow") << 700;
}

// "Encaissements 255 000,000 TND" reads whole on the "Paiements" card: a card too narrow for its
// figures goes to the next line rather than cut them.
void TestRealEstateProjectPages::cardFiguresReadWhole()
{
    QFETCH(int, width);
    RealEstateProjectOverview o = healthyOverview();
    // The figures are far larger than the demo's, so the labels are put under strain: this one is
    // written "255 000 000,000 TND". They also agree with each other: 255 million collected and 1
    // 245 million left make the 1 500 million of sales.
    o.collectedAmount = 255000000;
    o.remainingToCollect = 1245000000;
    o.salesTotal = 1500000000;
    ProjectOverviewInputs in;
    in.state = ProjectOverviewInputs::State::loaded;
    in.bundle = bundleOf(o, 7);
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildProjectOverview(in, &host));
    host.resize(width, 2400);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Lets the layouts hand out their final widths before any label is measured.
    QCoreApplication::processEvents();
    QStringList values;
    for (MiniStatCard* card : host.findChildren<MiniStatCard*>()) {
        for (QLabel* value : card->findChildren<QLabel*>("mini_stat_value")) {
            values << value->text();
            // Compares each label's width with the space its text needs in its own font. A label
            // even one pixel short would cut the figure, and the message then names the figure and
            // the width it got.
            QVERIFY2(value->width() >= value->fontMetrics().horizontalAdvance(value->text()),
                qPrintable(QStringLiteral("%1: %2 px").arg(value->text()).arg(value->width())));
        }
    }
    // Makes sure that the loop did measure the long amount: with no card or no label found, the
    // checks above would pass without having looked at anything.
    QVERIFY(values.contains(moneyTnd(255000000)));
}

void TestRealEstateProjectPages::aFailedOverviewStaysInItsTab()
{
    // Only the alerts fail, one of several reads behind the overview. One failure is enough to
    // replace the whole tab with the error, since its parts are shown together or not at all.
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = kApi + QStringLiteral("/projects/1/alerts"),
        .kind = standin::FaultKind::status,
        .status = 500 });
    RealEstateProjectDetailPage* page = openSheet(kJasmins);
    QLabel* error = nullptr;
    QTRY_VERIFY((error = page->overviewTab()->findChild<QLabel*>("overview_error")));
    QVERIFY(error->text().startsWith(QStringLiteral("Erreur de chargement : ")));
    QVERIFY(!error->text().contains(QStringLiteral("ApiError")));
    // Nothing is kept from a load that failed on first opening, so the banner has no surface to
    // show and writes a dash.
    QVERIFY(!page->lastOverview());
    QCOMPARE(page->bannerValue(QStringLiteral("Surface totale")), QStringLiteral("-"));
    // The rest of the sheet works.
    QTRY_VERIFY(page->bannerValue(QStringLiteral("Nombre d'unités")) != u"...");
    // The error is told once, inside its tab. A message over the whole sheet would suggest that
    // the other tabs are affected too.
    QCOMPARE(shownSnackbar(page), QString());
    // Tried again from the refresh.
    QTest::mouseClick(page->overviewTab()->findChild<QToolButton*>("refreshButton"), Qt::LeftButton);
    // The fault no longer applies to the second attempt, so the refresh alone has to bring the tab
    // back from its error.
    QTRY_VERIFY(overviewLoaded(page));
    QVERIFY(page->lastOverview());
}

void TestRealEstateProjectPages::refreshesFromTheButtonAndF5()
{
    RealEstateProjectDetailPage* page = openSheet(kJasmins);
    const QString overview = kApi + QStringLiteral("/projects/1/overview");
    const QString units = kApi + QStringLiteral("/units?projectId=1");
    QTRY_VERIFY(overviewLoaded(page));
    QTRY_COMPARE(readsOf(units), 1);
    const std::optional<ProjectOverviewBundle> before = page->lastOverview();
    // The next line looks at the state without waiting, so the click has to set it to loading at
    // once, before any answer can arrive.
    QTest::mouseClick(page->overviewTab()->findChild<QToolButton*>("refreshButton"), Qt::LeftButton);
    // While it loads the tab spins; the banner keeps the last overview.
    QCOMPARE(page->overviewState(), ProjectOverviewInputs::State::loading);
    QVERIFY(page->lastOverview());
    // The refresh covers the lists too, not only the overview: the units are read a second time.
    QTRY_COMPARE(readsOf(units), 2);
    QTRY_VERIFY(overviewLoaded(page));
    QCOMPARE(readsOf(overview), 2);
    // The button is disabled while a refresh runs. The key is pressed only after it is enabled
    // again, so that the two refreshes do not overlap and the third read is due to F5.
    QTRY_VERIFY(page->overviewTab()->findChild<QToolButton*>("refreshButton")->isEnabled());
    // The key goes to a widget deep inside the tab, so the shortcut has to work from wherever the
    // focus is within it.
    page->overviewTab()->findChild<QWidget*>("overview_content")->setFocus();
    QTest::keyClick(page->overviewTab()->findChild<QWidget*>("overview_content"), Qt::Key_F5);
    QTRY_COMPARE(readsOf(overview), 3);
    QTRY_COMPARE(readsOf(units), 3);
}

void TestRealEstateProjectPages::afterTheWizardTheHeaderShowsTheProjectReadAgain_data()
{
    QTest::addColumn<bool>("readFails");
    QTest::newRow("read again") << false;
    QTest::newRow("the read fails") << true;
}

void TestRealEstateProjectPages::afterTheWizardTheHeaderShowsTheProjectReadAgain()
{
    QFETCH(bool, readFails);
    RealEstateProjectDetailPage* page = openSheet(kJasmins);
    QTRY_VERIFY(overviewLoaded(page));
    QTest::mouseClick(page->header()->buttons().first(), Qt::LeftButton);
    auto* wizard = qobject_cast<FakeWizard*>(m_window->navigator.currentPage());
    QVERIFY(wizard);
    QCOMPARE(
        wizard->arguments.value(QStringLiteral("project")).toJsonObject().value("id").toInteger(), kJasmins);
    // The record changes on the server and the wizard closes without a result, so a new title can
    // only come from reading the project again. The address set to null also tests the subtitle
    // that stands in for it.
    m_f->server.book<standin::RealEstateBook>().merge(tenant(), Kind::project, kJasmins,
        { { "name", "Résidence Les Jasmins II" }, { "address", QJsonValue::Null } });
    // Prepared before the wizard closes, since closing it is what sends the read.
    if (readFails)
        m_f->server.answerWith("GET", kApi + QStringLiteral("/projects/1"),
            standin::Answer::problem(500, "Internal Server Error", "Erreur interne."));
    m_window->navigator.pop();
    QTRY_COMPARE(m_f->server.requestsTo(kApi + QStringLiteral("/projects/1"), "GET").size(), 1);
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    QCoreApplication::processEvents();
    const QString title = page->header()->findChild<QLabel*>("entity_header_title")->text();
    if (readFails) {
        // When the read fails the sheet keeps the project it had and stays silent: the wizard has
        // closed normally and there is nothing for the user to act on.
        QCOMPARE(title, QStringLiteral("Résidence Les Jasmins"));
        QCOMPARE(shownSnackbar(page), QString());
    } else {
        QTRY_COMPARE(page->header()->findChild<QLabel*>("entity_header_title")->text(),
            QStringLiteral("Résidence Les Jasmins II"));
        QCOMPARE(page->header()->findChild<QLabel*>("entity_header_subtitle")->text(),
            QStringLiteral("Fiche projet immobilier"));
    }
    // The overview was not read again.
    QCOMPARE(readsOf(kApi + QStringLiteral("/projects/1/overview")), 1);
}

void TestRealEstateProjectPages::addsADocument_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("a file chosen") << true;
    QTest::newRow("nothing chosen") << false;
}

void TestRealEstateProjectPages::addsADocument()
{
    QFETCH(bool, chosen);
    RealEstateProjectDetailPage* page = openSheet(kJasmins);
    QTRY_VERIFY(overviewLoaded(page));
    // One answer of the picker, holding one file. Left empty, as init() leaves it, the picker
    // behaves as if the user had closed it without choosing.
    if (chosen)
        m_picker.choices
            = { { PickedFile { QStringLiteral("devis-gros-oeuvre.pdf"), QByteArrayLiteral("%PDF-1.7") } } };
    QTest::mouseClick(page->findChild<QPushButton*>("quick_add_document"), Qt::LeftButton);
    // One entry means that the picker was opened once, and false that it was asked for a single
    // file.
    QTRY_COMPARE(m_picker.askedForMany, QList<bool> { false });
    if (!chosen) {
        QCoreApplication::processEvents();
        QVERIFY(m_f->server.requestsTo(QStringLiteral("/api/attachments"), "POST").isEmpty());
        QCOMPARE(shownSnackbar(page), QString());
        return;
    }
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Document ajouté."));
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/attachments"), "POST").size(), 1);
    // The upload makes the overview load again, which is how the new document gets into its list.
    // With the three of the demo it makes four, within the five that the list shows.
    QTRY_COMPARE(readsOf(kApi + QStringLiteral("/projects/1/overview")), 2);
    QTRY_VERIFY(overviewLoaded(page));
    QVERIFY(textsOf(page->overviewTab(), "overview_document_name")
                .contains(QStringLiteral("devis-gros-oeuvre.pdf")));
}

void TestRealEstateProjectPages::opensADocumentButNeverAProgram_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("opened");
    QTest::newRow("pdf") << "Plan des lots.pdf" << true;
    QTest::newRow("program") << "Plan des lots.exe" << false;
    QTest::newRow("script") << "Plan des lots.vbs" << false;
}

void TestRealEstateProjectPages::opensADocumentButNeverAProgram()
{
    QFETCH(QString, fileName);
    QFETCH(bool, opened);
    // Added to the server before the sheet opens, so the document is already part of the first
    // read.
    standin::AttachmentBook::Version version;
    version.entityType = QStringLiteral("REAL_ESTATE_PROJECT");
    version.entityId = kJasmins;
    version.fileName = fileName;
    // The content type and the bytes are the same in all rows. Only the file name differs, so the
    // name alone has to decide whether the document may be opened.
    version.contentType = QByteArrayLiteral("application/octet-stream");
    version.bytes = QByteArrayLiteral("MZ-or-%PDF");
    version.addedBy = QStringLiteral("admin");
    version.addedAt = QStringLiteral("2025-01-01T09:00:00Z");
    m_f->server.book<standin::AttachmentBook>().add(version);
    RealEstateProjectDetailPage* page = openSheet(kJasmins);
    QTRY_VERIFY(overviewLoaded(page));
    // Rows share one object name, and the file name they expose for accessibility tells them
    // apart. It stays null when the document is not listed, which the check after the loop
    // catches.
    QWidget* row = nullptr;
    for (QWidget* w : page->overviewTab()->findChildren<QWidget*>("overview_document"))
        if (w->accessibleName() == fileName)
            row = w;
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    if (opened) {
        QTRY_COMPARE(m_opener.opened.size(), 1);
        // The document is handed over as a local file. Its folder is temporary and changes with
        // each run, so only the name is compared.
        QCOMPARE(QFileInfo(m_opener.opened.first().toLocalFile()).fileName(), fileName);
        return;
    }
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral("Par sécurité, ce type de fichier n'est pas ouvert automatiquement."));
    QVERIFY(m_opener.opened.isEmpty());
}

void TestRealEstateProjectPages::screenshots()
{
    RealEstateProjectDetailPage* page = openSheet(kJasmins);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    QTRY_VERIFY(overviewLoaded(page));
    QTRY_VERIFY(page->bannerValue(QStringLiteral("Nombre d'unités")) != u"...");
    const auto save = [](QWidget* widget, const char* name) {
        // Giving a layout its size can post new layout requests for the widgets inside it. Three
        // rounds let nested layouts settle before the picture is taken.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return widget->grab().save(QDir(testOutputDir()).filePath(QLatin1StringView(name)));
    };
    // The charts' series animate over 150 ms: a picture for review only, no assertion waits on it.
    QTest::qWait(300);
    QVERIFY(save(&m_window->navigator, "real_estate_sheet_fr.png"));
    // Takes the widget inside the scroll area, so the picture holds the whole overview and not
    // just the part in view.
    auto* scroll = page->findChild<QScrollArea*>("overview_scroll");
    QVERIFY(save(scroll->widget(), "real_estate_overview_fr.png"));
    applyUiLocale(QLocale(QLocale::Arabic));
    // The language change turns the layout from right to left, and the picture must not be taken
    // before that has happened.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(save(&m_window->navigator, "real_estate_sheet_ar.png"));
    m_window->navigator.resize(1024, 700);
    QVERIFY(save(&m_window->navigator, "real_estate_sheet_ar_1024.png"));
    // Back to French for the last picture and for whatever runs after this test.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    RealEstateProjectsPage* list = openList();
    QTRY_VERIFY(listReady(list));
    QVERIFY(save(&m_window->navigator, "real_estate_projects_fr.png"));
}

// Creates the QApplication that widgets need and runs the class. The .moc file has to be included
// below because classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestRealEstateProjectPages)
#include "common/dates/day_text.h"
#include "common/money/money3.h"
#include "test_real_estate_project_pages.moc"
