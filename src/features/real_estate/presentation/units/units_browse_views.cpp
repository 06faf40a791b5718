/*
 * Builds the page's widgets from its current state: the query, the view mode, the selection and
 * the busy unit. Values go down when a view is built, and user actions come back through lambdas
 * that call the page's own setters and openers. The body is a guided message, the plan with the
 * whole list under it, the grid or the paged list. Both lists come from the same builder, which
 * records the table card so that the selection can later be marked on it without building it
 * again.
 */
#include "features/real_estate/presentation/units/real_estate_units_browse_page.h"

#include "core/async/fire_and_forget.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/units/unit_detail_panel.h"
#include "features/real_estate/presentation/units/units_filter_bar.h"
#include "features/real_estate/presentation/units/units_grid_view.h"
#include "features/real_estate/presentation/units/units_kpi_row.h"
#include "features/real_estate/presentation/units/units_plan_view.h"
#include "features/real_estate/presentation/units/units_table_card.h"
#include "features/real_estate/presentation/units/units_view_parts.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

// The browser's views (figures, filters, tabs, list, plan, grid, panel), each given the page's
// hooks: a view goes with every rebuild, the page stays.
namespace zantiro {

QWidget* RealEstateUnitsBrowsePage::buildKpiRow(const QList<RealEstateUnitListItem>& units)
{
    // QPointer turns null once the page is destroyed, so a hook that fires late does nothing. The
    // builders below guard their hooks in the same way.
    QPointer<RealEstateUnitsBrowsePage> self = this;
    return buildUnitsKpiRow(units, m_query.status, [self](std::optional<QString> status) {
        if (self)
            self->setStatus(std::move(status));
    });
}

QWidget* RealEstateUnitsBrowsePage::buildFilters()
{
    // A snapshot of the query: the bar shows these values but does not write to them. A choice
    // reaches m_query only through the page's setters, and the next bar is built from the result.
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
    // Without a usable project list the bar is still built, with no project to choose. A project
    // without an id is left out, since the id is the value the filter works with.
    if (state.hasValue() && !state.hasError())
        for (const RealEstateProject& project : state.value()->content)
            if (project.id)
                params.projects.append({ shownField(project.name), *project.id });
    // The bar goes with each rebuild, which these setters start: the page is their context.
    QPointer<RealEstateUnitsBrowsePage> self = this;
    // Wraps a setter of the page as a hook. The inner lambda is generic, so the same wrapper
    // serves the setters taking an optional number and those taking an optional string: the hook's
    // own signature decides the type of value.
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
    // The tab index and ViewMode are cast into each other, so the labels have to stay in the order
    // of the enum's values: list, plan, grid.
    return buildUnitsViewTabs(
        { QStringLiteral("Vue liste"), QStringLiteral("Vue plan"), QStringLiteral("Vue grille") },
        int(m_viewMode), [self](int mode) {
            if (self)
                self->setViewMode(ViewMode(mode));
        });
}

// The tests go from the most specific case to the most general, and their order matters. Empty
// results are dealt with first, whatever the view mode, so the plan and the grid are built with at
// least one unit.
QWidget* RealEstateUnitsBrowsePage::buildBody(const QList<RealEstateUnitListItem>& units)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    // Has to come before the plain empty test, which would also match. Here units may exist
    // outside the filters, so the way out is to reset them, not to create a unit.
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
    // Blocks and floors belong to one project, so the plan is not drawn over the units of several.
    // No button text or hook is passed: the project is chosen in the filter bar.
    if (m_viewMode == ViewMode::plan && !m_query.projectId)
        return unitsGuidedState(QStringLiteral("domain"),
            QStringLiteral("Sélectionnez un projet pour afficher ses unités et son plan."), {}, {},
            "units_plan_no_project");
    if (m_viewMode == ViewMode::plan) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        // The first two hooks only store the block, floor and zoom on the page, without a rebuild.
        // The plan view constructed below gets them back, so a later rebuild opens at the same
        // place and scale.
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
        // Kept so that the page can reach the plan it has just built.
        m_planView = plan;
        column->addWidget(plan);
        auto* heading = new QLabel(QStringLiteral("Liste des unités"), box);
        setRole(heading, Role::sectionTitle);
        column->addWidget(heading);
        // The list under the plan is not paged: it shows the same units as the plan, so none
        // picked there is hidden on another page.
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
    // The card gets all the units together with the slice to show, not a shortened list. With 23
    // units, a page size of 10 and page 2, counted from 0, the slice starts at row 20 and holds 3
    // rows. Without paging the slice is absent, though the page size is still passed.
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
    // Stored before the call below, which works on m_tableCard and would otherwise not reach the
    // new card.
    m_tableCard = card;
    markSelection();
    return card;
}

// Marks the selection on the existing table card, so a change of selection needs no new table.
// With nothing selected it passes an empty id, and with no table card it does nothing.
void RealEstateUnitsBrowsePage::markSelection()
{
    if (m_tableCard)
        m_tableCard->markSelection(m_selected ? std::optional<qint64>(m_selected->id) : std::nullopt);
}

QWidget* RealEstateUnitsBrowsePage::buildDetailPanel(const RealEstateUnitListItem& unit)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    // The width is kPanelWidth on a wide page and 0 otherwise. The hooks receive the unit as an
    // argument instead of capturing the reference given here, so they do not depend on how long
    // that object lives.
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
    // The selected id is handed to the grid when it is built. That is why a tap selects the unit
    // first and then rebuilds, whereas the table's selection is marked in place.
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
