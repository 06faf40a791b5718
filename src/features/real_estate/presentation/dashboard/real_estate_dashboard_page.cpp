/*
 * Shows the real-estate dashboard as a header that stays and, below it, one content widget that is
 * swapped. reload() sets the load state, starts the read of the bundle and calls rebuild(), which
 * puts in a loading view, an error label or the full body according to m_load. The body builders
 * read m_bundle without checking it, so they may run only in the loaded state, after the success
 * handler has filled it. The two exports are coroutines started from the header buttons; they
 * leave the load state alone and report through snackbars.
 */
#include "features/real_estate/presentation/dashboard/real_estate_dashboard_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/material_icons.h"
#include "core/ui/delayed_tool_tip.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "core/ui/platform/file_saver.h"
#include "core/ui/platform/pdf_print_service.h"
#include "features/real_estate/data/real_estate_export_datasource.h"
#include "features/real_estate/presentation/dashboard/dashboard_charts.h"
#include "features/real_estate/presentation/dashboard/dashboard_tables.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/responsive_rows.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

namespace zantiro {

namespace {

// Tells the user why the margin card's amount and trend can disagree: the amount counts budget
// lines typed in by hand, the trend covers the automated costs only.
const QString kMarginExplanation = QStringLiteral(
    "Le montant inclut les lignes de budget saisies manuellement. La tendance (% vs mois dernier) ne porte "
    "que sur les coûts automatisés (matériaux, prestations, main-d'œuvre) et peut donc différer légèrement "
    "du montant affiché.");

} // namespace

// Builds the parts that last as long as the page. reload() has to come last, because it calls
// rebuild() at once and that adds its widget to m_host.
RealEstateDashboardPage::RealEstateDashboardPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_repository(container.read(realEstateRepositoryProvider))
{
    setObjectName(QStringLiteral("realEstateDashboardPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The button callbacks hold a guarded pointer that turns null with the page, so a call
    // arriving after its destruction does nothing.
    QPointer<RealEstateDashboardPage> self = this;
    auto* header = new EntityHeader(QStringLiteral("Tableau de bord"),
        QStringLiteral("Vue d'ensemble de votre activité immobilière"),
        {
            { .label = QStringLiteral("Excel"),
                .icon = QStringLiteral("summarize"),
                .onPressed =
                    [self] {
                        if (self)
                            fireAndForget(self->exportCsv());
                    } },
            { .label = QStringLiteral("PDF"),
                .icon = QStringLiteral("picture_as_pdf"),
                .onPressed =
                    [self] {
                        if (self)
                            fireAndForget(self->exportPdf());
                    },
                .primary = true },
        },
        nullptr, this);
    header->setObjectName(QStringLiteral("dashboard_header"));
    column->addWidget(header);
    // Holds the one widget rebuild() swaps; the stretch of 1 gives it the height the header
    // leaves.
    m_host = new QVBoxLayout;
    m_host->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_host, 1);
    m_refresh = installRefreshAction(this, [this] { reload(); });
    m_refresh->setObjectName(QStringLiteral("dashboard_refresh"));
    // Parented to the page, the button is destroyed with it; hidden, it takes no room on screen.
    m_refresh->setParent(this);
    m_refresh->hide();
    reload();
}

RealEstateDashboardPage::~RealEstateDashboardPage() = default;

// Goes by m_load and not by m_error: after a failure, a new reload() leaves the old error in place
// until an answer comes, and the text must be empty meanwhile.
QString RealEstateDashboardPage::errorText() const
{
    return m_load == Load::failed ? QStringLiteral("Erreur : ") + failureWords(m_error) : QString();
}

// The loading view replaces the content at once, while m_bundle keeps the previous answer until
// the new one arrives. A caller of bundle() therefore has to look at load() as well to know
// whether the figures are current.
void RealEstateDashboardPage::reload()
{
    m_load = Load::loading;
    rebuild();
    m_loading.start(
        this, loadDashboardBundle(m_repository),
        [this](DashboardBundle bundle) {
            // Data first, state next, rebuild() last: rebuild() picks its branch by m_load, and
            // the loaded branch reads m_bundle straight away.
            m_bundle = std::move(bundle);
            m_error = nullptr;
            m_load = Load::loaded;
            rebuild();
        },
        [this](const std::exception_ptr& error) {
            // The old figures are dropped, so bundle() is empty whenever load() says failed.
            m_bundle.reset();
            m_error = error;
            m_load = Load::failed;
            rebuild();
        });
}

// Each branch of the switch must set m_content, since the line after it adds that widget to m_host
// and the next call removes it again.
void RealEstateDashboardPage::rebuild()
{
    // Nothing to remove on the first call. Later the old widget is hidden before it loses its
    // parent, because a widget without one counts as a window of its own. Losing the parent also
    // takes it out of m_host, and deleteLater() puts the deletion off to the event loop, so code
    // still running inside the widget can finish.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    switch (m_load) {
    case Load::loading:
        m_content = new AppLoadingState(QString(), this);
        m_content->setObjectName(QStringLiteral("dashboard_loading"));
        break;
    case Load::failed: {
        QLabel* error = dashboardWords(errorText(), this);
        error->setObjectName(QStringLiteral("dashboard_error"));
        error->setAlignment(Qt::AlignCenter);
        // Lets the user select and copy the error text.
        error->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_content = error;
        break;
    }
    case Load::loaded:
        m_content = buildBody();
        break;
    }
    m_host->addWidget(m_content, 1);
}

// Needs a filled m_bundle. Returns the scroll area for rebuild() to place; the cards stand in one
// column inside it, and a refused read replaces its own part without stopping the rest.
QWidget* RealEstateDashboardPage::buildBody()
{
    const RealEstateDashboard& d = m_bundle->dashboard;
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dashboard_scroll"));
    // The body follows the width of the viewport, which lets its rows adapt to the window instead
    // of staying at their preferred size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(16);
    QLabel* count
        = dashboardWords(QString::number(d.projectCount) + QStringLiteral(" projet(s)"), body, Role::muted);
    count->setObjectName(QStringLiteral("dashboard_project_count"));
    column->addWidget(count);
    column->addWidget(buildKpiRow(body));
    // The deltas feed the key-figure cards and have no card of their own, so their refusal is told
    // in a line under those cards.
    if (const auto refused = m_bundle->tooLarge.constFind(DashboardRead::deltas);
        refused != m_bundle->tooLarge.cend()) {
        // The figures stand without their trends.
        QLabel* words = dashboardNote(QStringLiteral("Tendances indisponibles : ") + *refused, body);
        words->setObjectName(QStringLiteral("dashboard_part_error"));
        words->setWordWrap(true);
        column->addWidget(words);
    }
    column->addWidget(buildCountsRow(body));
    // One place for the row settings, so that the three pairs of cards are laid out alike.
    const auto pair = [&](QWidget* first, QWidget* second) {
        column->addWidget(new FlexRow({ first, second }, { 3, 2 }, 800, body));
    };
    // A read refused as too large says so in its card; the other cards show what came.
    const auto fed = [&](DashboardRead read, const auto& build) -> QWidget* {
        const auto refused = m_bundle->tooLarge.constFind(read);
        // build() runs only when the read was not refused, and runs right here, so its captures by
        // reference are still alive. The lambda names QWidget* as its return type because the
        // chart, table and label pointers differ in type.
        if (refused == m_bundle->tooLarge.cend())
            return build();
        QLabel* words = dashboardNote(QStringLiteral("Erreur : ") + *refused, body);
        words->setObjectName(QStringLiteral("dashboard_part_error"));
        words->setWordWrap(true);
        return words;
    };
    // Each card is made in reading order, one statement each: made as two arguments of one call,
    // the compiler may make the second first, and Tab would follow that.
    QWidget* evolution = dashboardCard(QStringLiteral("Évolution du CA & encaissements"),
        fed(DashboardRead::evolution, [&] { return new CaEvolutionChart(m_bundle->evolution); }), body);
    QWidget* byProject = dashboardCard(QStringLiteral("Répartition du CA par projet"),
        fed(DashboardRead::caByProject, [&] { return new CaByProjectDonut(m_bundle->caByProject); }), body);
    pair(evolution, byProject);
    // Margins and alerts come out of the dashboard figures themselves, not out of a read that can
    // be refused separately, so they don't go through fed().
    QWidget* topMargins = dashboardCard(QStringLiteral("Top 5 des projets par marge"),
        dashboardTopMarginTable(m_bundle->dashboard.projectStates, body), body);
    QWidget* alerts = dashboardCard(
        QStringLiteral("Alertes & notifications"), dashboardAlertsList(m_bundle->dashboard, body), body);
    pair(topMargins, alerts);
    QWidget* activity = dashboardCard(QStringLiteral("Activités récentes"),
        fed(DashboardRead::activity, [&] { return dashboardActivityTable(m_bundle->activity, body); }), body);
    QWidget* forecast = dashboardCard(QStringLiteral("Trésorerie prévisionnelle (encaissements prévus)"),
        fed(DashboardRead::forecast, [&] { return new CashForecastChart(m_bundle->forecast); }), body);
    pair(activity, forecast);
    // Takes the spare height in a tall window, which keeps the cards together at the top.
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

// Amounts come from the dashboard, trends from the separate deltas, so an amount is shown even
// where its trend is missing.
QWidget* RealEstateDashboardPage::buildKpiRow(QWidget* parent)
{
    const RealEstateDashboard& d = m_bundle->dashboard;
    const RealEstateKpiDeltas& k = m_bundle->deltas;
    QList<QWidget*> cards {
        new RealEstateKpiCard({ .title = QStringLiteral("Chiffre d'affaires (TTC)"),
                                  .value = realEstateUnitMoney(d.totalSalesTotal),
                                  .delta = k.caDeltaPercent },
            m_container),
        new RealEstateKpiCard({ .title = QStringLiteral("Encaissements"),
                                  .value = realEstateUnitMoney(d.totalCollectedAmount),
                                  .delta = k.collectedDeltaPercent },
            m_container),
        new RealEstateKpiCard({ .title = QStringLiteral("Reste à encaisser"),
                                  .value = realEstateUnitMoney(d.totalRemainingToCollect),
                                  .delta = k.remainingToCollectDeltaPercent,
                                  .neutral = true },
            m_container),
        new RealEstateKpiCard({ .title = QStringLiteral("Marge estimée"),
                                  .value = realEstateUnitMoney(d.totalEstimatedMargin),
                                  .delta = k.marginDeltaPercent,
                                  .explanation = kMarginExplanation },
            m_container),
    };
    // As many cards as the width holds, 12 apart, each as wide as the widest amount needs.
    int cardWidth = 200;
    // Read right after construction, so this relies on a card having set its minimum width by the
    // end of its constructor.
    for (QWidget* card : std::as_const(cards))
        cardWidth = std::max(cardWidth, card->minimumWidth());
    // n cards with n - 1 gaps need n * cardWidth + (n - 1) * 12, hence the 12 added on both sides
    // of the division. With cards of 200, a width of 836 gives 848 / 212 = 4 columns and 835 gives
    // 3. The lower bound keeps one column when not even one card fits, the upper one matches the
    // four cards. cardWidth is captured by value because the grid may ask again after this method
    // has returned.
    auto* grid = new ResponsiveGrid(
        cards, [cardWidth](int width) { return std::clamp((width + 12) / (cardWidth + 12), 1, 4); }, parent);
    grid->setObjectName(QStringLiteral("dashboard_kpis"));
    return grid;
}

QWidget* RealEstateDashboardPage::buildCountsRow(QWidget* parent)
{
    const RealEstateDashboard& d = m_bundle->dashboard;
    auto* units = new QWidget;
    auto* unitsColumn = new QVBoxLayout(units);
    unitsColumn->setContentsMargins(0, 0, 0, 0);
    // The total is added up from the three counts shown below it, so the four lines agree: 12
    // sold, 5 available and 3 reserved give 20.
    unitsColumn->addWidget(new MiniCount(QStringLiteral("Totales"),
        d.unitsSoldCount + d.unitsAvailableCount + d.unitsReservedCount, kDashGrey, units));
    unitsColumn->addWidget(new MiniCount(QStringLiteral("Vendues"), d.unitsSoldCount, kDashGreen, units));
    unitsColumn->addWidget(
        new MiniCount(QStringLiteral("Réservées"), d.unitsReservedCount, kDashAmber, units));
    unitsColumn->addWidget(
        new MiniCount(QStringLiteral("Disponibles"), d.unitsAvailableCount, kDashGrey, units));
    auto* commercial = new QWidget;
    auto* commercialColumn = new QVBoxLayout(commercial);
    commercialColumn->setContentsMargins(0, 0, 0, 0);
    commercialColumn->addWidget(
        new MiniCount(QStringLiteral("Projets actifs"), d.activeProjectCount, kDashBlue, commercial));
    commercialColumn->addWidget(
        new MiniCount(QStringLiteral("Prospects"), d.prospectCount, kDashViolet, commercial));
    // Two lines here against four in the units column: the stretch keeps them at the top.
    commercialColumn->addStretch(1);
    // Elements of a braced list are evaluated left to right, so the cards are made in reading
    // order here without a statement for each.
    auto* row = new FlexRow({ dashboardCard(QStringLiteral("Unités"), units, parent),
                                dashboardCard(QStringLiteral("Activité commerciale"), commercial, parent) },
        { 1, 1 }, 500, parent);
    row->setObjectName(QStringLiteral("dashboard_counts"));
    return row;
}

// Asks for a path, has the datasource write the file there, then reports. The page may be
// destroyed during either wait, so self is checked after each before the page is used again.
QCoro::Task<> RealEstateDashboardPage::exportCsv()
{
    QPointer<RealEstateDashboardPage> self = this;
    const std::shared_ptr<RealEstateExportDatasource> exports
        = m_container.read(realEstateExportDatasourceProvider);
    FileSaver* saver = m_container.read(fileSaverProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<QString>> choosing
            = saver->chooseSavePath(this, QStringLiteral("Exporter l'état des projets"),
                QStringLiteral("etat-projets.csv"), QStringLiteral("Fichiers CSV (*.csv)"));
        const std::optional<QString> path = co_await choosing;
        // No path chosen ends the export without a message.
        if (!self || !path)
            co_return;
        QCoro::Task<qint64> download = exports->downloadDashboardCsv(*path);
        co_await download;
        // With the page gone the finished download is simply not announced.
        if (self)
            SnackbarUtil::showSuccess(
                this, QStringLiteral("Export enregistré : ") + QDir::toNativeSeparators(*path));
        // What follows the catch block is for failures; falling through would report an error with
        // an empty failure.
        co_return;
    } catch (...) {
        // Covers the path dialog and the download alike, so both end in the same kind of message.
        failure = std::current_exception();
    }
    // A download fails on the raw pipeline: said in words, never as the transport's own text.
    if (self)
        SnackbarUtil::showError(this, failureWords(failure));
}

// Unlike the CSV, the document is fetched into memory and handed to the printer, with no path to
// choose and no message on success.
QCoro::Task<> RealEstateDashboardPage::exportPdf()
{
    QPointer<RealEstateDashboardPage> self = this;
    const std::shared_ptr<RealEstateExportDatasource> exports
        = m_container.read(realEstateExportDatasourceProvider);
    PdfPrintService* printer = m_container.read(pdfPrintServiceProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<QByteArray> download = exports->downloadDashboardPdf();
        const QByteArray bytes = co_await download;
        // The print call takes the page as an argument, so without a page it is not made.
        if (!self)
            co_return;
        // bytes lives in the coroutine's frame and so outlasts the whole wait for the printing.
        QCoro::Task<> printing = printer->printPdf(bytes, QStringLiteral("etat-projets.pdf"), this);
        co_await printing;
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after a failure only, since the other ways out return inside the try block.
    if (self)
        SnackbarUtil::showError(this, failureWords(failure));
}

} // namespace zantiro
