/*
 * Shows the real-estate units under a fixed header and redraws everything below it from state held
 * in the page: the query, the last answer, the selection and m_load. A project, block, floor,
 * type, status or search change goes through reload, which asks the repository and ends in rebuild
 * when the rows or an error arrive. Bounds, paging and view mode work on rows already held, so
 * they go straight to rebuild. That method discards the old content and builds a loading, failed
 * or loaded one. Selecting a unit is lighter: the content stays and rebuildPanel swaps the detail
 * panel.
 */
#include "features/real_estate/presentation/units/real_estate_units_browse_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/refresh_action.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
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
#include <QStyle>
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
    // The header buttons keep these callbacks, so they capture a QPointer that turns null with the
    // page instead of a bare this.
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
    // Holds one content widget at a time; the stretch of 1 gives it all the height left under the
    // header.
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
    // The field is a child of the page but sits in no layout yet; left visible, it would be drawn
    // over the page's top-left corner.
    m_search->hide();
    // Only Enter searches: the server is asked once per submitted text.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // Pages count from 0. A page number reached in the previous answer has no meaning for the
        // new rows, so the search starts again at the first.
        m_query.setPage(0);
        reload();
    });
    m_refresh = installRefreshAction(this, [this] { reload(); });
    m_refresh->setObjectName(QStringLiteral("units_refresh"));
    m_refresh->setParent(this);
    m_refresh->hide();

    // A change in the project list redraws loaded content. In the other two states there are no
    // filters on screen to update, and the next loaded rebuild starts from the current list
    // anyway.
    m_projectsSubscription = m_container.listen(realEstateProjectControllerProvider, [this](const auto&) {
        if (m_load == Load::loaded)
            rebuild();
    });
    // Has to follow the creation of m_host, m_search and m_refresh: reload reads the search text,
    // and its closing rebuild reparents both tools and fills m_host.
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
    // The search text lives in the field, not in m_query, so it is passed in; text typed but not
    // yet submitted is therefore passed too.
    return m_query.hasActiveFilters(m_search->text());
}

// Two requests with a project: the filtered rows, and all of its units for the block and floor
// choices. Each keeps only its latest answer.
void RealEstateUnitsBrowsePage::reload()
{
    // m_units and m_selected keep their old values while loading and after a failure; m_load alone
    // decides what is drawn. Callers of loadedUnits should look at loadState first. The plan's
    // block and floor are dropped because the new answer may not contain them.
    m_load = Load::loading;
    m_planBlock.reset();
    m_planFloor.reset();
    // The search text is read at this moment, so a reload caused by another filter or by the
    // refresh button also sends what was typed without Enter.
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
                // If this answer comes before the filtered rows, nothing is redrawn yet: the rows'
                // own rebuild will find m_projectUnits already filled. If it comes second, the
                // loaded content is rebuilt with it.
                if (m_load == Load::loaded)
                    rebuild();
            },
            [this](const std::exception_ptr&) { m_projectUnits.clear(); });
    } else {
        // Without the cancel, a late answer for the project just left could refill the list
        // cleared on the next line.
        m_projectUnitsLoad.cancel();
        m_projectUnits.clear();
    }
    // Puts the loading state on screen at once, since m_load was set before the requests started.
    rebuild();
}

// This setter and the four after it share one pattern: store the choice in m_query, then reload,
// because the server applies these filters.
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

// No request is sent: buildLoaded calls shownUnits, which applies the new bounds to the whole
// m_units again, so widening them brings rows back.
void RealEstateUnitsBrowsePage::applyBounds(UnitBounds bounds)
{
    m_query.setBounds(bounds);
    rebuild();
}

void RealEstateUnitsBrowsePage::resetFilters()
{
    m_query.reset();
    // Clearing does not emit returnPressed, so there is one reload. It must come first, as reload
    // reads the field.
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
    // Stored as a copy, so the panel's unit does not depend on the rows in m_units, which the next
    // answer replaces.
    m_selected = unit;
    markSelection();
    if (m_planView)
        m_planView->setSelectedId(unit.id);
    rebuildPanel();
}

// Block and floor are set before rebuild so that the plan is built with them; a unit without a
// floor opens floor 0. The choice lasts until the next reload clears it.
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
    // Only crossing the threshold costs a rebuild: 999 to 1000 moves the panel beside the list,
    // while 1000 to 1400 changes nothing in the structure. Outside the loaded state just the flag
    // is updated.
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
    // Left inside the content, both tools would be deleted with it, and m_search and m_refresh are
    // plain pointers that the next rebuild uses again.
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
    // Read before keepToolsAside, because hiding the field takes its focus away.
    const bool hadFocus = m_search->hasFocus();
    keepToolsAside();
    // Out of the page at once, deleted once its own signal (a combo's choice) has returned.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // The old widgets live on until the event loop runs their deferred deletion, so these
    // QPointers would not be null yet. Resetting them by hand keeps selectUnit and rebuildPanel
    // off content that has been discarded.
    m_tableCard = nullptr;
    m_planView = nullptr;
    m_panel = nullptr;
    m_panelSlot = nullptr;
    // Measured again here because buildLoaded depends on it and a rebuild can happen before any
    // resize event, as in the constructor.
    m_wide = width() >= kSidePanelFrom;
    QWidget* content = nullptr;
    if (m_load == Load::loading) {
        content = new AppLoadingState(QStringLiteral("Chargement des unités..."), this);
        content->setObjectName(QStringLiteral("units_loading"));
    } else if (m_load == Load::failed) {
        content = unitsGuidedState(
            QStringLiteral("error_outline"),
            QStringLiteral("Impossible de charger les unités. ")
                + answerFaultWords(m_error).value_or(
                    QStringLiteral("Vérifiez votre connexion et réessayez.")),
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
        // The new scroll area has no range until it is laid out, so setting 340 now would be
        // clamped to 0; the timer waits for the event loop. With scroll as context, the call is
        // dropped if that area is deleted first. A reload passes through the loading content,
        // which has no such area, and so starts at the top.
        if (scrolled > 0)
            if (auto* scroll = content->findChild<QScrollArea*>(QStringLiteral("units_scroll")))
                QTimer::singleShot(
                    0, scroll, [scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
    }
}

QWidget* RealEstateUnitsBrowsePage::buildLoaded()
{
    // Computed once and given to both the key figures and the body, so the two describe the same
    // rows.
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
    // The search field is created once, before these tiles, so its place in the focus chain is set
    // explicitly to follow the last of them.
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

    // m_panelSlot tells rebuildPanel where the panel goes: a separate scrolling column when wide,
    // otherwise the main column, where it scrolls with the list.
    if (m_wide) {
        auto* side = new QScrollArea(root);
        side->setObjectName(QStringLiteral("units_side"));
        side->setWidgetResizable(true);
        side->setFrameShape(QFrame::NoFrame);
        // Room for the panel beside its own scroll bar: the panel never scrolls sideways.
        side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Panel width, the column's right margin of 16 and the style's scroll bar: with a 14 px
        // bar, 320 + 16 + 14 = 350.
        side->setFixedWidth(
            kPanelWidth + 16 + side->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, side));
        auto* sideInner = new QWidget(side);
        auto* sideColumn = new QVBoxLayout(sideInner);
        sideColumn->setContentsMargins(0, 12, 16, 16);
        sideColumn->addStretch(1);
        m_panelSlot = sideColumn;
        side->setWidget(sideInner);
        row->addWidget(side);
        // Set here because m_content does not point to this new content until buildLoaded has
        // returned, so the lookup in rebuildPanel cannot reach this area yet.
        side->setVisible(m_selected.has_value());
    } else {
        m_panelSlot = column;
    }
    // The stretch must be in place before rebuildPanel, which in the narrow layout inserts just
    // ahead of the last item.
    column->addStretch(1);
    rebuildPanel();
    return root;
}

void RealEstateUnitsBrowsePage::rebuildPanel()
{
    // There is no slot while loading or after a failure; a unit selected then is remembered in
    // m_selected without a panel.
    if (!m_panelSlot)
        return;
    // Detaching takes the old panel out of the layout immediately, so the count used below is
    // right, while deleteLater lets a signal coming from the panel itself finish.
    if (m_panel) {
        m_panel->hide();
        m_panel->setParent(nullptr);
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    // Without a selection the side column is hidden and the list takes the full width; the first
    // selection brings it back.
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
    // Qt does not show a child added to an already visible parent by itself, which is the case
    // when selectUnit leads here.
    m_panel->show();
}

} // namespace zantiro
