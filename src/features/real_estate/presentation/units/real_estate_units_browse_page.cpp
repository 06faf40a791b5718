#include "features/real_estate/presentation/units/real_estate_units_browse_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/refresh_action.h"
#include "core/async/fire_and_forget.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/units/unit_detail_panel.h"
#include "features/real_estate/presentation/units/units_browse_dialogs.h"
#include "features/real_estate/presentation/units/units_filter_bar.h"
#include "features/real_estate/presentation/units/units_grid_view.h"
#include "features/real_estate/presentation/units/units_kpi_row.h"
#include "features/real_estate/presentation/units/units_plan_view.h"
#include "features/real_estate/presentation/units/units_table_card.h"
#include "features/real_estate/presentation/units/units_view_parts.h"
#include "features/real_estate/presentation/units/units_widgets.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace zantiro {

RealEstateUnitsBrowsePage::RealEstateUnitsBrowsePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_repository(container.read(realEstateRepositoryProvider))
    , m_photos(container.read(unitPhotoCacheProvider))
{
    setObjectName(QStringLiteral("realEstateUnitsBrowsePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<RealEstateUnitsBrowsePage> self = this;
    auto* header = new EntityHeader(QStringLiteral("Unités immobilières"),
        QStringLiteral("Gérez toutes les unités de vos projets"),
        {
            { .label = QStringLiteral("Exporter"),
                .icon = QStringLiteral("arrow_downward"),
                .onPressed =
                    [self] {
                        if (self)
                            fireAndForget(self->exportCsv());
                    } },
            { .label = QStringLiteral("Importer"),
                .icon = QStringLiteral("upload_file"),
                .onPressed =
                    [self] {
                        if (self)
                            fireAndForget(self->openImport());
                    } },
            { .label = QStringLiteral("Nouvelle unité"),
                .icon = QStringLiteral("add"),
                .onPressed =
                    [self] {
                        if (self)
                            fireAndForget(self->openAddUnit());
                    },
                .primary = true },
        },
        nullptr, this);
    header->setObjectName(QStringLiteral("units_header"));
    column->addWidget(header);
    m_wheelGuard = new UnitsWheelGuard(this);
    m_host = new QVBoxLayout;
    m_host->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_host, 1);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("units_search"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher une unité..."));
    m_search->addAction(
        AppIcons::icon(AppIcon::search, AppTheme::colors().mutedText), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(260);
    m_search->hide();
    // Only Enter searches: the server is asked once per submitted text.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        m_query.setPage(0);
        reload();
    });
    m_refresh = installRefreshAction(this, [this] { reload(); });
    m_refresh->setObjectName(QStringLiteral("units_refresh"));
    m_refresh->setParent(this);
    m_refresh->hide();

    m_projectsSubscription = m_container.listen(realEstateProjectControllerProvider, [this](const auto&) {
        if (m_load == Load::loaded)
            rebuild();
    });
    reload();
    // The projects of the filter, once the page is on screen.
    QTimer::singleShot(0, this, [this] {
        if (RealEstateProjectController* projects = m_container.notifier(realEstateProjectControllerProvider))
            fireAndForget(projects->loadPage());
    });
}

RealEstateUnitsBrowsePage::~RealEstateUnitsBrowsePage() = default;

UnitsPlanView* RealEstateUnitsBrowsePage::planView() const { return m_planView; }

QTableWidget* RealEstateUnitsBrowsePage::table() const
{
    return m_tableCard ? m_tableCard->table() : nullptr;
}

bool RealEstateUnitsBrowsePage::hasActiveFilters() const
{
    return m_query.hasActiveFilters(m_search->text());
}

// Two requests with a project: the filtered rows, and all of its units for the block and floor
// choices. Each keeps only its latest answer.
void RealEstateUnitsBrowsePage::reload()
{
    m_load = Load::loading;
    m_planBlock.reset();
    m_planFloor.reset();
    m_unitsLoad.start(
        this, m_repository->browseUnits(m_query.projectId, m_query.serverFilters(m_search->text())),
        [this](QList<RealEstateUnitListItem> units) {
            m_units = std::move(units);
            m_error = nullptr;
            m_load = Load::loaded;
            // Found again in the whole answer, before the local bounds.
            m_selected
                = reselectUnit(m_units, m_selected ? std::optional<qint64>(m_selected->id) : std::nullopt);
            rebuild();
        },
        [this](const std::exception_ptr& error) {
            m_error = error;
            m_load = Load::failed;
            rebuild();
        });
    if (m_query.projectId) {
        m_projectUnitsLoad.start(
            this, m_repository->browseUnits(m_query.projectId),
            [this](QList<RealEstateUnitListItem> units) {
                m_projectUnits = std::move(units);
                if (m_load == Load::loaded)
                    rebuild();
            },
            [this](const std::exception_ptr&) { m_projectUnits.clear(); });
    } else {
        m_projectUnitsLoad.cancel();
        m_projectUnits.clear();
    }
    rebuild();
}

void RealEstateUnitsBrowsePage::setProject(std::optional<qint64> projectId)
{
    m_query.setProject(std::move(projectId));
    reload();
}

void RealEstateUnitsBrowsePage::setBlock(std::optional<QString> block)
{
    m_query.setBlock(std::move(block));
    reload();
}

void RealEstateUnitsBrowsePage::setFloor(std::optional<qint64> floor)
{
    m_query.setFloor(std::move(floor));
    reload();
}

void RealEstateUnitsBrowsePage::setUnitType(std::optional<QString> unitType)
{
    m_query.setUnitType(std::move(unitType));
    reload();
}

void RealEstateUnitsBrowsePage::setStatus(std::optional<QString> status)
{
    m_query.setStatus(std::move(status));
    reload();
}

void RealEstateUnitsBrowsePage::applyBounds(UnitBounds bounds)
{
    m_query.setBounds(bounds);
    rebuild();
}

void RealEstateUnitsBrowsePage::resetFilters()
{
    m_query.reset();
    m_search->clear();
    reload();
}

void RealEstateUnitsBrowsePage::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    rebuild();
}

void RealEstateUnitsBrowsePage::setPage(int page)
{
    m_query.setPage(page);
    rebuild();
}

void RealEstateUnitsBrowsePage::setPageSize(int size)
{
    m_query.setPageSize(size);
    rebuild();
}

void RealEstateUnitsBrowsePage::selectUnit(const RealEstateUnitListItem& unit)
{
    m_selected = unit;
    markSelection();
    if (m_planView)
        m_planView->setSelectedId(unit.id);
    rebuildPanel();
}

void RealEstateUnitsBrowsePage::openPlanForUnit(const RealEstateUnitListItem& unit)
{
    m_viewMode = ViewMode::plan;
    m_planBlock = unit.block;
    m_planFloor = unit.floor.value_or(0);
    rebuild();
}

UnitBounds RealEstateUnitsBrowsePage::readBounds(
    const QString& minPrice, const QString& maxPrice, const QString& minSurface, const QString& maxSurface)
{
    return readUnitBounds(minPrice, maxPrice, minSurface, maxSurface);
}

void RealEstateUnitsBrowsePage::openAdvancedFilters()
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    openUnitBoundsDialog(this, m_query.bounds, [self](UnitBounds bounds) {
        if (self)
            self->applyBounds(bounds);
    });
}

void RealEstateUnitsBrowsePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kSidePanelFrom;
    if (wide != m_wide && m_load == Load::loaded) {
        m_wide = wide;
        rebuild();
    }
    m_wide = wide;
}

// The search field and the refresh button outlive the rebuilds: a typed search stays.
void RealEstateUnitsBrowsePage::keepToolsAside()
{
    m_search->setParent(this);
    m_search->hide();
    m_refresh->setParent(this);
    m_refresh->hide();
}

void RealEstateUnitsBrowsePage::rebuild()
{
    int scrolled = 0;
    if (m_content)
        if (auto* scroll = m_content->findChild<QScrollArea*>(QStringLiteral("units_scroll")))
            scrolled = scroll->verticalScrollBar()->value();
    const bool hadFocus = m_search->hasFocus();
    keepToolsAside();
    // Out of the page at once, deleted once its own signal (a combo's choice) has returned.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_tableCard = nullptr;
    m_planView = nullptr;
    m_panel = nullptr;
    m_panelSlot = nullptr;
    m_wide = width() >= kSidePanelFrom;
    QWidget* content = nullptr;
    if (m_load == Load::loading) {
        content = new AppLoadingState(QStringLiteral("Chargement des unités..."), this);
        content->setObjectName(QStringLiteral("units_loading"));
    } else if (m_load == Load::failed) {
        content = unitsGuidedState(
            QStringLiteral("error_outline"),
            QStringLiteral("Impossible de charger les unités. Vérifiez votre connexion et réessayez."),
            QStringLiteral("Réessayer"), [this] { reload(); }, "units_failed");
    } else {
        content = buildLoaded();
    }
    m_content = content;
    m_host->addWidget(content);
    content->show();
    if (m_load == Load::loaded) {
        if (hadFocus)
            m_search->setFocus(Qt::OtherFocusReason);
        if (scrolled > 0)
            if (auto* scroll = content->findChild<QScrollArea*>(QStringLiteral("units_scroll")))
                QTimer::singleShot(
                    0, scroll, [scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
    }
}

QWidget* RealEstateUnitsBrowsePage::buildLoaded()
{
    const QList<RealEstateUnitListItem> shown = shownUnits();
    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("units_loaded"));
    auto* row = new QHBoxLayout(root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* scroll = new QScrollArea(root);
    scroll->setObjectName(QStringLiteral("units_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    QWidget* kpis = buildKpiRow(shown);
    column->addWidget(kpis);
    column->addWidget(buildFilters());
    const QList<UnitKpiTile*> tiles = kpis->findChildren<UnitKpiTile*>();
    if (!tiles.isEmpty())
        QWidget::setTabOrder(tiles.last(), m_search);
    column->addWidget(buildViewTabs());
    QLabel* guidance = unitsCaption(m_viewMode == ViewMode::plan
            ? QStringLiteral("Visualiser la disponibilité par bloc et étage.")
            : m_viewMode == ViewMode::grid
            ? QStringLiteral("Comparer les unités sous forme de cartes.")
            : QStringLiteral("Rechercher, trier et gérer rapidement les unités."),
        inner, "units_guidance");
    column->addWidget(guidance);
    column->addWidget(buildBody(shown));
    scroll->setWidget(inner);
    row->addWidget(scroll, 1);

    if (m_wide) {
        auto* side = new QScrollArea(root);
        side->setObjectName(QStringLiteral("units_side"));
        side->setWidgetResizable(true);
        side->setFrameShape(QFrame::NoFrame);
        side->setFixedWidth(kPanelWidth + 16);
        auto* sideInner = new QWidget(side);
        auto* sideColumn = new QVBoxLayout(sideInner);
        sideColumn->setContentsMargins(0, 12, 16, 16);
        sideColumn->addStretch(1);
        m_panelSlot = sideColumn;
        side->setWidget(sideInner);
        row->addWidget(side);
        side->setVisible(m_selected.has_value());
    } else {
        m_panelSlot = column;
    }
    column->addStretch(1);
    rebuildPanel();
    return root;
}

void RealEstateUnitsBrowsePage::rebuildPanel()
{
    if (!m_panelSlot)
        return;
    if (m_panel) {
        m_panel->hide();
        m_panel->setParent(nullptr);
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    if (auto* side = m_content ? m_content->findChild<QScrollArea*>(QStringLiteral("units_side")) : nullptr)
        side->setVisible(m_selected.has_value());
    if (!m_selected)
        return;
    m_panel = buildDetailPanel(*m_selected);
    if (m_wide) {
        m_panelSlot->insertWidget(0, m_panel);
    } else {
        // Under the content, before the closing stretch.
        m_panelSlot->insertWidget(std::max(0, m_panelSlot->count() - 1), m_panel);
    }
    m_panel->show();
}

QWidget* RealEstateUnitsBrowsePage::buildKpiRow(const QList<RealEstateUnitListItem>& units)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    return buildUnitsKpiRow(units, m_query.status, [self](std::optional<QString> status) {
        if (self)
            self->setStatus(std::move(status));
    });
}

QWidget* RealEstateUnitsBrowsePage::buildFilters()
{
    UnitsFilterBarParams params { .search = m_search,
        .refresh = m_refresh,
        .projects = {},
        .projectUnits = m_projectUnits,
        .projectId = m_query.projectId,
        .block = m_query.block,
        .floor = m_query.floor,
        .unitType = m_query.unitType,
        .status = m_query.status,
        .boundsCount = m_query.bounds.count(),
        .wheelGuard = m_wheelGuard };
    const RealEstateProjectController::State state = m_container.read(realEstateProjectControllerProvider);
    if (state.hasValue() && !state.hasError())
        for (const RealEstateProject& project : state.value()->content)
            if (project.id)
                params.projects.append({ project.name, *project.id });
    // The bar goes with each rebuild, which these setters start: the page is their context.
    QPointer<RealEstateUnitsBrowsePage> self = this;
    const auto onPage = [self](auto run) {
        return [self, run](auto value) {
            if (self)
                (self->*run)(std::move(value));
        };
    };
    return buildUnitsFilterBar(params,
        { .project = onPage(&RealEstateUnitsBrowsePage::setProject),
            .block = onPage(&RealEstateUnitsBrowsePage::setBlock),
            .floor = onPage(&RealEstateUnitsBrowsePage::setFloor),
            .unitType = onPage(&RealEstateUnitsBrowsePage::setUnitType),
            .status = onPage(&RealEstateUnitsBrowsePage::setStatus),
            .advanced =
                [self] {
                    if (self)
                        self->openAdvancedFilters();
                },
            .reset =
                [self] {
                    if (self)
                        self->resetFilters();
                } });
}

QWidget* RealEstateUnitsBrowsePage::buildViewTabs()
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    return buildUnitsViewTabs(
        { QStringLiteral("Vue liste"), QStringLiteral("Vue plan"), QStringLiteral("Vue grille") },
        int(m_viewMode), [self](int mode) {
            if (self)
                self->setViewMode(ViewMode(mode));
        });
}

QWidget* RealEstateUnitsBrowsePage::buildBody(const QList<RealEstateUnitListItem>& units)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    if (units.isEmpty() && hasActiveFilters())
        return unitsGuidedState(
            QStringLiteral("search"),
            QStringLiteral(
                "Aucune unité ne correspond à vos filtres. Modifiez ou réinitialisez les filtres."),
            QStringLiteral("Réinitialiser les filtres"),
            [self] {
                if (self)
                    self->resetFilters();
            },
            "units_empty_filtered");
    if (units.isEmpty())
        return unitsGuidedState(
            QStringLiteral("home_work"),
            QStringLiteral("Aucune unité n'a encore été créée pour ce projet. Créez une unité ou importez un "
                           "fichier CSV."),
            QStringLiteral("Nouvelle unité"),
            [self] {
                if (self)
                    fireAndForget(self->openAddUnit());
            },
            "units_empty");
    if (m_viewMode == ViewMode::plan && !m_query.projectId)
        return unitsGuidedState(QStringLiteral("domain"),
            QStringLiteral("Sélectionnez un projet pour afficher ses unités et son plan."), {}, {},
            "units_plan_no_project");
    if (m_viewMode == ViewMode::plan) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        UnitsPlanView::Hooks hooks {
            .placed =
                [self](UnitsPlanView::Place place) {
                    if (self) {
                        self->m_planBlock = place.block;
                        self->m_planFloor = place.floor;
                    }
                },
            .zoomed =
                [self](double zoom) {
                    if (self)
                        self->m_zoom = zoom;
                },
            .selected =
                [self](const RealEstateUnitListItem& unit) {
                    if (self)
                        self->selectUnit(unit);
                },
            .editPlan =
                [self](QString block, qint64 floor, QList<RealEstateUnitListItem> floorUnits) {
                    if (self)
                        fireAndForget(
                            self->openFloorPlanEditor(std::move(block), floor, std::move(floorUnits)));
                },
            .fullScreen =
                [self](QString block, qint64 floor, QList<RealEstateUnitListItem> floorUnits) {
                    if (self)
                        self->openFullscreenPlan(block, floor, std::move(floorUnits));
                },
        };
        auto* plan = new UnitsPlanView(units, { m_planBlock, m_planFloor }, m_zoom,
            m_selected ? std::optional<qint64>(m_selected->id) : std::nullopt, std::move(hooks), box);
        m_planView = plan;
        column->addWidget(plan);
        auto* heading = new QLabel(QStringLiteral("Liste des unités"), box);
        heading->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
        column->addWidget(heading);
        column->addWidget(buildListView(units, false));
        return box;
    }
    if (m_viewMode == ViewMode::grid)
        return buildGridView(units);
    return buildListView(units, true);
}

QWidget* RealEstateUnitsBrowsePage::buildListView(const QList<RealEstateUnitListItem>& units, bool paginate)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    auto* card = new UnitsTableCard({ .units = units,
                                        .paging = paginate ? std::optional(unitPageSlice(
                                                      int(units.size()), m_query.pageSize, m_query.page))
                                                           : std::nullopt,
                                        .pageSize = m_query.pageSize,
                                        .busyUnitId = m_busyUnitId,
                                        .wheelGuard = m_wheelGuard },
        { .select =
                [self](const RealEstateUnitListItem& unit) {
                    if (self)
                        self->selectUnit(unit);
                },
            .edit =
                [self](const RealEstateUnitListItem& unit) {
                    if (self)
                        fireAndForget(self->openUnitDetail(unit));
                },
            .action =
                [self](const QString& key, const RealEstateUnitListItem& unit) {
                    if (self)
                        self->runAction(key, unit);
                },
            .page =
                [self](int page) {
                    if (self)
                        self->setPage(page);
                },
            .pageSize =
                [self](int size) {
                    if (self)
                        self->setPageSize(size);
                } });
    m_tableCard = card;
    markSelection();
    return card;
}

void RealEstateUnitsBrowsePage::markSelection()
{
    if (m_tableCard)
        m_tableCard->markSelection(m_selected ? std::optional<qint64>(m_selected->id) : std::nullopt);
}

QWidget* RealEstateUnitsBrowsePage::buildDetailPanel(const RealEstateUnitListItem& unit)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    return new UnitDetailPanel(unit, m_photos, m_wide ? kPanelWidth : 0, m_busyUnitId,
        { .edit =
                [self](const RealEstateUnitListItem& chosen) {
                    if (self)
                        fireAndForget(self->openUnitDetail(chosen));
                },
            .action =
                [self](const QString& key, const RealEstateUnitListItem& chosen) {
                    if (self)
                        self->runAction(key, chosen);
                },
            .plan =
                [self](const RealEstateUnitListItem& chosen) {
                    if (self)
                        self->openPlanForUnit(chosen);
                } });
}

QWidget* RealEstateUnitsBrowsePage::buildGridView(const QList<RealEstateUnitListItem>& units)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    return buildUnitsGrid(units, m_selected ? std::optional<qint64>(m_selected->id) : std::nullopt,
        m_busyUnitId,
        { .tapped =
                [self](const RealEstateUnitListItem& unit) {
                    if (self) {
                        self->selectUnit(unit);
                        self->rebuild();
                    }
                },
            .action =
                [self](const QString& key, const RealEstateUnitListItem& unit) {
                    if (self)
                        self->runAction(key, unit);
                } });
}

} // namespace zantiro
