#include "features/real_estate/presentation/dashboard/real_estate_dashboard_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/material_icons.h"
#include "core/ui/delayed_tool_tip.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "core/ui/platform/file_saver.h"
#include "core/ui/platform/pdf_print_service.h"
#include "features/real_estate/data/real_estate_export_datasource.h"
#include "features/real_estate/presentation/dashboard/dashboard_charts.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/responsive_rows.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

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

const QString kDashGreen = QStringLiteral("#0CA30C");
const QString kDashRed = QStringLiteral("#D03B3B");
const QString kDashGrey = QStringLiteral("#64748B");
const QString kDashAmber = QStringLiteral("#F9A825");
const QString kDashBlue = QStringLiteral("#1565C0");
const QString kDashViolet = QStringLiteral("#7C3AED");

const QString kMarginExplanation = QStringLiteral(
    "Le montant inclut les lignes de budget saisies manuellement. La tendance (% vs mois dernier) ne porte "
    "que sur les coûts automatisés (matériaux, prestations, main-d'œuvre) et peut donc différer légèrement "
    "du montant affiché.");

// Each read ends on its own; the first to fail is kept and the others are still awaited.
template <class T>
QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, std::shared_ptr<std::exception_ptr> first)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        if (!*first)
            *first = std::current_exception();
    }
    co_return std::nullopt;
}

QLabel* words(const QString& text, QWidget* parent, const QString& style = {})
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

QLabel* greyNote(const QString& text, QWidget* parent)
{
    QLabel* label = words(text, parent, QStringLiteral("color: #9E9E9E;"));
    label->setObjectName(QStringLiteral("dashboard_note"));
    return label;
}

QTableWidget* table(const QStringList& headings, int rows, QWidget* parent)
{
    auto* grid = new QTableWidget(rows, int(headings.size()), parent);
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::TabFocus);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: #F5F5F5; border: none; padding: 6px; font-weight: 600; }"));
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setShowGrid(false);
    grid->setFrameShape(QFrame::NoFrame);
    return grid;
}

// Tall enough for its rows: the page scrolls, not the table.
void fitRows(QTableWidget* grid)
{
    grid->resizeColumnsToContents();
    grid->resizeRowsToContents();
    int height = grid->horizontalHeader()->sizeHint().height() + 4;
    for (int r = 0; r < grid->rowCount(); ++r)
        height += grid->rowHeight(r);
    grid->setFixedHeight(height + grid->horizontalScrollBar()->sizeHint().height());
}

QTableWidgetItem* tableCell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    return item;
}

} // namespace

QCoro::Task<DashboardBundle> loadDashboardBundle(std::shared_ptr<RealEstateRepository> repository)
{
    auto first = std::make_shared<std::exception_ptr>();
    // All six are under way before the first is awaited.
    auto dashboard = settle(repository->getDashboard(), first);
    auto deltas = settle(repository->getDashboardKpiDeltas(), first);
    auto evolution = settle(repository->getDashboardMonthlyEvolution(12), first);
    auto byProject = settle(repository->getDashboardCaByProject(), first);
    auto forecast = settle(repository->getDashboardCashForecast(6), first);
    auto activity = settle(repository->getDashboardActivity(15), first);
    std::optional<RealEstateDashboard> a = co_await std::move(dashboard);
    std::optional<RealEstateKpiDeltas> b = co_await std::move(deltas);
    std::optional<QList<RealEstateCaEvolutionPoint>> c = co_await std::move(evolution);
    std::optional<QList<RealEstateCaByProject>> d = co_await std::move(byProject);
    std::optional<QList<RealEstateCashForecastPoint>> e = co_await std::move(forecast);
    std::optional<QList<RealEstateActivity>> f = co_await std::move(activity);
    if (*first)
        std::rethrow_exception(*first);
    co_return DashboardBundle { std::move(*a), std::move(*b), std::move(*c), std::move(*d), std::move(*e),
        std::move(*f) };
}

QList<RealEstateProjectState> topMarginProjects(QList<RealEstateProjectState> states)
{
    std::stable_sort(
        states.begin(), states.end(), [](const RealEstateProjectState& a, const RealEstateProjectState& b) {
            return a.estimatedMargin > b.estimatedMargin;
        });
    return states.mid(0, 5);
}

QStringList dashboardAlerts(const RealEstateDashboard& dashboard)
{
    QStringList alerts;
    if (dashboard.lateScheduleCount > 0)
        alerts << (dashboard.lateScheduleCount == 1 ? QStringLiteral("1 échéance en retard — ")
                                                    : QString::number(dashboard.lateScheduleCount)
                              + QStringLiteral(" échéances en retard — "))
                + realEstateUnitMoney(dashboard.lateAmountTotal);
    if (dashboard.lowStockWarehouse)
        alerts << QStringLiteral("Stock chantier faible sur au moins un entrepôt");
    if (dashboard.dueTomorrowScheduleCount > 0)
        alerts << (dashboard.dueTomorrowScheduleCount == 1
                ? QStringLiteral("1 paiement attendu demain")
                : QString::number(dashboard.dueTomorrowScheduleCount)
                    + QStringLiteral(" paiements attendus demain"));
    return alerts;
}

// --- Key figure and count ------------------------------------------------------------------------

RealEstateKpiCard::RealEstateKpiCard(Params params, ProviderContainer& container, QWidget* parent)
    : QFrame(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("dashboard_kpi"));
    setStyleSheet(QStringLiteral(
        "#dashboard_kpi { background: white; border: 1px solid #E2E8F0; border-radius: 10px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    QLabel* title
        = words(m_params.title, this, QStringLiteral("color: #64748B; font-size: 12px; border: none;"));
    titleRow->addWidget(title, 1);
    if (!m_params.explanation.isEmpty()) {
        m_info = new QLabel(this);
        m_info->setObjectName(QStringLiteral("dashboard_kpi_info"));
        m_info->setPixmap(
            MaterialIcons::icon(QStringLiteral("info"), QColor(0x94, 0xA3, 0xB8)).pixmap(14, 14));
        m_info->setStyleSheet(QStringLiteral("border: none;"));
        m_info->setToolTip(m_params.explanation);
        DelayedToolTip::install(m_info, *container.read(schedulerProvider), std::chrono::milliseconds(400));
        titleRow->addWidget(m_info, 0, Qt::AlignTop);
    }
    column->addLayout(titleRow);
    auto* value = new QLabel(this);
    value->setObjectName(QStringLiteral("dashboard_kpi_value"));
    value->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700; border: none;"));
    value->setTextFormat(Qt::PlainText);
    value->setText(m_params.value);
    column->addWidget(value);
    if (m_params.delta) {
        auto* trend = new QHBoxLayout;
        trend->setSpacing(4);
        auto* arrow = new QLabel(this);
        arrow->setObjectName(QStringLiteral("dashboard_kpi_arrow"));
        arrow->setStyleSheet(QStringLiteral("border: none;"));
        arrow->setPixmap(MaterialIcons::icon(
            trendsUp() ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"),
            QColor(trendColour()))
                             .pixmap(14, 14));
        trend->addWidget(arrow);
        QLabel* text = words(trendText(), this,
            QStringLiteral("color: %1; font-size: 11px; border: none;").arg(trendColour()));
        text->setObjectName(QStringLiteral("dashboard_kpi_trend"));
        trend->addWidget(text, 1);
        column->addLayout(trend);
    }
    // 200 wide at least, and never narrower than its amount: the row gives it a column of that width.
    // Measured in the fonts the style sheets give.
    ensurePolished();
    setMinimumWidth(std::max(200, column->minimumSize().width()));
}

QString RealEstateKpiCard::trendText() const
{
    if (!m_params.delta)
        return {};
    return fixedDecimals(std::abs(*m_params.delta), 1) + QStringLiteral(" % vs mois dernier");
}

QString RealEstateKpiCard::trendColour() const
{
    if (m_params.neutral)
        return kDashGrey;
    return trendsUp() ? kDashGreen : kDashRed;
}

MiniCount::MiniCount(const QString& label, int count, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_count(count)
{
    setObjectName(QStringLiteral("dashboard_count"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    auto* dot = new QLabel(this);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(colour.name()));
    row->addWidget(dot, 0, Qt::AlignVCenter);
    row->addWidget(
        words(label + QStringLiteral(" : "), this, QStringLiteral("color: #64748B; border: none;")));
    row->addWidget(words(QString::number(count), this, QStringLiteral("font-weight: 700; border: none;")), 1);
}

// --- The page ----------------------------------------------------------------------------------

RealEstateDashboardPage::RealEstateDashboardPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_repository(container.read(realEstateRepositoryProvider))
{
    setObjectName(QStringLiteral("realEstateDashboardPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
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
    m_host = new QVBoxLayout;
    m_host->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_host, 1);
    m_refresh = installRefreshAction(this, [this] { reload(); });
    m_refresh->setObjectName(QStringLiteral("dashboard_refresh"));
    m_refresh->setParent(this);
    m_refresh->hide();
    reload();
}

RealEstateDashboardPage::~RealEstateDashboardPage() = default;

QString RealEstateDashboardPage::errorText() const
{
    return m_load == Load::failed ? QStringLiteral("Erreur : ") + failureWords(m_error) : QString();
}

void RealEstateDashboardPage::reload()
{
    m_load = Load::loading;
    rebuild();
    m_loading.start(
        this, loadDashboardBundle(m_repository),
        [this](DashboardBundle bundle) {
            m_bundle = std::move(bundle);
            m_error = nullptr;
            m_load = Load::loaded;
            rebuild();
        },
        [this](const std::exception_ptr& error) {
            m_bundle.reset();
            m_error = error;
            m_load = Load::failed;
            rebuild();
        });
}

void RealEstateDashboardPage::rebuild()
{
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
        QLabel* error = words(errorText(), this);
        error->setObjectName(QStringLiteral("dashboard_error"));
        error->setAlignment(Qt::AlignCenter);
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

QWidget* RealEstateDashboardPage::buildBody()
{
    const RealEstateDashboard& d = m_bundle->dashboard;
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dashboard_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(16);
    QLabel* count = words(QString::number(d.projectCount) + QStringLiteral(" projet(s)"), body,
        QStringLiteral("color: #64748B;"));
    count->setObjectName(QStringLiteral("dashboard_project_count"));
    column->addWidget(count);
    column->addWidget(buildKpiRow(body));
    column->addWidget(buildCountsRow(body));
    const auto pair = [&](QWidget* first, QWidget* second) {
        column->addWidget(new FlexRow({ first, second }, { 3, 2 }, 800, body));
    };
    pair(buildCard(QStringLiteral("Évolution du CA & encaissements"),
             new CaEvolutionChart(m_bundle->evolution), body),
        buildCard(QStringLiteral("Répartition du CA par projet"), new CaByProjectDonut(m_bundle->caByProject),
            body));
    pair(buildCard(QStringLiteral("Top 5 des projets par marge"), buildTopMarginTable(body), body),
        buildCard(QStringLiteral("Alertes & notifications"), buildAlertsList(body), body));
    pair(buildCard(QStringLiteral("Activités récentes"), buildActivityTable(body), body),
        buildCard(QStringLiteral("Trésorerie prévisionnelle (encaissements prévus)"),
            new CashForecastChart(m_bundle->forecast), body));
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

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
    for (QWidget* card : std::as_const(cards))
        cardWidth = std::max(cardWidth, card->minimumWidth());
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
    unitsColumn->addWidget(new MiniCount(QStringLiteral("Totales"),
        d.unitsSoldCount + d.unitsAvailableCount + d.unitsReservedCount, QColor(kDashGrey), units));
    unitsColumn->addWidget(
        new MiniCount(QStringLiteral("Vendues"), d.unitsSoldCount, QColor(kDashGreen), units));
    unitsColumn->addWidget(
        new MiniCount(QStringLiteral("Réservées"), d.unitsReservedCount, QColor(kDashAmber), units));
    unitsColumn->addWidget(
        new MiniCount(QStringLiteral("Disponibles"), d.unitsAvailableCount, QColor(kDashGrey), units));
    auto* commercial = new QWidget;
    auto* commercialColumn = new QVBoxLayout(commercial);
    commercialColumn->setContentsMargins(0, 0, 0, 0);
    commercialColumn->addWidget(
        new MiniCount(QStringLiteral("Projets actifs"), d.activeProjectCount, QColor(kDashBlue), commercial));
    commercialColumn->addWidget(
        new MiniCount(QStringLiteral("Prospects"), d.prospectCount, QColor(kDashViolet), commercial));
    commercialColumn->addStretch(1);
    auto* row = new FlexRow({ buildCard(QStringLiteral("Unités"), units, parent),
                                buildCard(QStringLiteral("Activité commerciale"), commercial, parent) },
        { 1, 1 }, 500, parent);
    row->setObjectName(QStringLiteral("dashboard_counts"));
    return row;
}

QWidget* RealEstateDashboardPage::buildCard(const QString& title, QWidget* content, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("dashboard_card"));
    card->setProperty("cardTitle", title);
    card->setStyleSheet(QStringLiteral(
        "#dashboard_card { background: white; border: 1px solid #E2E8F0; border-radius: 10px; }"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    column->addWidget(words(title, card, QStringLiteral("font-weight: 700; font-size: 14px;")));
    content->setParent(card);
    column->addWidget(content, 1);
    return card;
}

QWidget* RealEstateDashboardPage::buildAlertsList(QWidget* parent)
{
    const RealEstateDashboard& d = m_bundle->dashboard;
    auto* list = new QWidget(parent);
    list->setObjectName(QStringLiteral("dashboard_alerts"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    const QStringList alerts = dashboardAlerts(d);
    if (alerts.isEmpty()) {
        column->addWidget(greyNote(QStringLiteral("Aucune alerte."), list));
        return list;
    }
    struct Look {
        const char* icon;
        QString colour;
    };
    QList<Look> looks;
    if (d.lateScheduleCount > 0)
        looks.append({ "error_outline", kDashRed });
    if (d.lowStockWarehouse)
        looks.append({ "warning_amber", kDashAmber });
    if (d.dueTomorrowScheduleCount > 0)
        looks.append({ "timelapse", kDashBlue });
    for (qsizetype i = 0; i < alerts.size(); ++i) {
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("dashboard_alert"));
        row->setProperty("alertText", alerts.at(i));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        auto* icon = new QLabel(row);
        icon->setPixmap(MaterialIcons::icon(QString::fromLatin1(looks.at(i).icon), QColor(looks.at(i).colour))
                            .pixmap(18, 18));
        line->addWidget(icon, 0, Qt::AlignTop);
        line->addWidget(words(alerts.at(i), row, QStringLiteral("color: %1;").arg(looks.at(i).colour)), 1);
        column->addWidget(row);
    }
    column->addStretch(1);
    return list;
}

QWidget* RealEstateDashboardPage::buildTopMarginTable(QWidget* parent)
{
    const QList<RealEstateProjectState> top = topMarginProjects(m_bundle->dashboard.projectStates);
    if (top.isEmpty())
        return greyNote(QStringLiteral("Aucun projet."), parent);
    QTableWidget* grid = table({ QStringLiteral("Projet"), QStringLiteral("Marge estimée"),
                                   QStringLiteral("Taux"), QStringLiteral("Avancement") },
        int(top.size()), parent);
    grid->setObjectName(QStringLiteral("dashboard_top_margins"));
    const Qt::Alignment number = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < top.size(); ++r) {
        const RealEstateProjectState& state = top.at(r);
        grid->setItem(r, 0, tableCell(state.projectName));
        const bool up = state.estimatedMargin >= 0;
        QTableWidgetItem* margin = tableCell(realEstateUnitMoney(state.estimatedMargin), number);
        margin->setIcon(
            MaterialIcons::icon(up ? QStringLiteral("trending_up") : QStringLiteral("arrow_downward"),
                QColor(up ? kDashGreen : kDashRed)));
        margin->setForeground(QColor(up ? kDashGreen : kDashRed));
        margin->setData(Qt::UserRole, up);
        grid->setItem(r, 1, margin);
        grid->setItem(r, 2,
            tableCell(state.marginPercent ? fixedDecimals(*state.marginPercent, 1) + QStringLiteral(" %")
                                          : QStringLiteral("-"),
                number));
        const int progress = state.constructionProgressPercent.value_or(0);
        auto* holder = new QWidget(grid);
        holder->setObjectName(QStringLiteral("dashboard_progress"));
        holder->setProperty("fill", std::clamp(progress / 100.0, 0.0, 1.0));
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(4, 4, 4, 4);
        stack->setSpacing(3);
        QLabel* figure = words(QString::number(progress) + QLatin1Char('%'), holder,
            QStringLiteral("color: #64748B; font-size: 11px;"));
        figure->setObjectName(QStringLiteral("dashboard_progress_text"));
        stack->addWidget(figure);
        auto* track = new QFrame(holder);
        track->setFixedSize(90, 6);
        track->setStyleSheet(QStringLiteral("background: #EEF2F6; border-radius: 3px;"));
        auto* fill = new QFrame(track);
        fill->setFixedSize(int(90 * std::clamp(progress / 100.0, 0.0, 1.0)), 6);
        fill->setStyleSheet(QStringLiteral("background: #1565C0; border-radius: 3px;"));
        stack->addWidget(track);
        grid->setItem(r, 3, tableCell(QString::number(progress) + QLatin1Char('%')));
        grid->item(r, 3)->setForeground(Qt::transparent);
        grid->setCellWidget(r, 3, holder);
    }
    fitRows(grid);
    grid->setColumnWidth(3, std::max(grid->columnWidth(3), 110));
    return grid;
}

QWidget* RealEstateDashboardPage::buildActivityTable(QWidget* parent)
{
    const QList<RealEstateActivity>& lines = m_bundle->activity;
    if (lines.isEmpty())
        return greyNote(QStringLiteral("Aucune activité récente."), parent);
    QTableWidget* grid
        = table({ QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Description"),
                    QStringLiteral("Projet"), QStringLiteral("Utilisateur") },
            int(lines.size()), parent);
    grid->setObjectName(QStringLiteral("dashboard_activity"));
    for (int r = 0; r < lines.size(); ++r) {
        const RealEstateActivity& line = lines.at(r);
        grid->setItem(r, 0, tableCell(realEstateDateTime(line.date)));
        grid->setItem(r, 1, tableCell(line.typeLabel()));
        grid->setItem(r, 2, tableCell(line.description));
        grid->setItem(r, 3, tableCell(line.projectName.value_or(QStringLiteral("-"))));
        grid->setItem(r, 4, tableCell(line.user.value_or(QStringLiteral("-"))));
    }
    fitRows(grid);
    return grid;
}

QCoro::Task<> RealEstateDashboardPage::exportCsv()
{
    QPointer<RealEstateDashboardPage> self = this;
    const std::shared_ptr<RealEstateExportDatasource> exports
        = m_container.read(realEstateExportDatasourceProvider);
    FileSaver* saver = m_container.read(fileSaverProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<QByteArray> download = exports->downloadDashboardCsv();
        const QByteArray bytes = co_await download;
        if (!self)
            co_return;
        QCoro::Task<std::optional<QString>> choosing
            = saver->chooseSavePath(this, QStringLiteral("Exporter l'état des projets"),
                QStringLiteral("etat-projets.csv"), QStringLiteral("Fichiers CSV (*.csv)"));
        const std::optional<QString> path = co_await choosing;
        if (!self || !path)
            co_return;
        writeWholeFile(*path, bytes);
        SnackbarUtil::showSuccess(this, QStringLiteral("Export enregistré : ") + *path);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A download fails on the raw pipeline: said in words, never as the transport's own text.
    if (self)
        SnackbarUtil::showError(this, failureWords(failure));
}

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
        if (!self)
            co_return;
        QCoro::Task<> printing = printer->printPdf(bytes, QStringLiteral("etat-projets.pdf"), this);
        co_await printing;
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        SnackbarUtil::showError(this, failureWords(failure));
}

} // namespace zantiro
