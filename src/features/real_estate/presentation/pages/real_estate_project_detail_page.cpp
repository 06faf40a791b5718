/*
 * Builds the project sheet around m_project: a header, a banner of key facts, a row of tabs and a
 * panel of quick actions. The constructor creates the tab views in index order, then starts the
 * overview, instalment and activity loads. Their answers land in members, from which the show
 * methods redraw. The header, banner and overview content are replaced whole, not updated in
 * place. The lists shared between sheets are pointed at this project only after the first show, so
 * units count only once their controller holds this project's id. Without an id, the page's own
 * loads return at once.
 */
#include "features/real_estate/presentation/pages/real_estate_project_detail_page.h"

#include "common/dates/day_text.h"
#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/attachments/open_attachment.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/entity_info_banner.h"
#include "common/widgets/kit/entity_tab_scaffold.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/refresh_action.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_project_documents_controller.h"
#include "features/real_estate/presentation/pages/project_budget_tab.h"
#include "features/real_estate/presentation/pages/project_history_tabs.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/sales/sales_desk_tabs.h"
#include "features/real_estate/presentation/site/site_cost_sheet_tabs.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <utility>

namespace zantiro {

using namespace real_estate_ui;

namespace {

// A label's position is its tab's index, so the order must match the tab constants and the views
// built in the constructor. The list needs at least kTabCount entries, as it is read with at().
const QStringList& projectTabLabels()
{
    static const QStringList labels { QStringLiteral("Vue d'ensemble"), QStringLiteral("Budget"),
        QStringLiteral("Unités"), QStringLiteral("Ventes"), QStringLiteral("Réservations"),
        QStringLiteral("Paiements"), QStringLiteral("Stock chantier"), QStringLiteral("Prestations"),
        QStringLiteral("Documents"), QStringLiteral("Historique"), QStringLiteral("Activités") };
    return labels;
}

// A tab whose content comes later: its title, so the tab is never blank.
QWidget* titledTab(const QString& title)
{
    auto* label = new QLabel(title);
    label->setObjectName(QStringLiteral("pending_tab"));
    label->setAlignment(Qt::AlignCenter);
    setTextLook(label, 16, QFont::Normal, kGrey);
    return label;
}

} // namespace

RealEstateProjectDetailPage::RealEstateProjectDetailPage(
    ProviderContainer& container, RealEstateProject project, std::optional<int> initialTab, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_project(std::move(project))
    , m_tabs(new TabSelection(kTabCount, this))
    , m_units(container.notifier(realEstateUnitControllerProvider))
{
    setObjectName(QStringLiteral("realEstateProjectDetailPage"));
    m_tabs->setIndex(initialTab.value_or(0));

    // The scroll area has to exist before the first load, because showOverview() puts its content
    // there.
    m_overviewTab = new QWidget;
    m_overviewTab->setObjectName(QStringLiteral("overview_tab"));
    auto* overviewColumn = new QVBoxLayout(m_overviewTab);
    overviewColumn->setContentsMargins(0, 0, 0, 0);
    overviewColumn->setSpacing(4);
    m_refreshButton = installRefreshAction(m_overviewTab, [this] { fireAndForget(refreshOverview()); });
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    tools->addWidget(m_refreshButton);
    overviewColumn->addLayout(tools);
    m_overviewScroll = new QScrollArea(m_overviewTab);
    m_overviewScroll->setObjectName(QStringLiteral("overview_scroll"));
    // The content is resized to the visible width and there is no horizontal bar, so its rows must
    // fit the width they are given.
    m_overviewScroll->setWidgetResizable(true);
    m_overviewScroll->setFrameShape(QFrame::NoFrame);
    m_overviewScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overviewColumn->addWidget(m_overviewScroll, 1);

    QList<QWidget*> views;
    // Each pass appends exactly one view, which keeps views and labels paired by index. A tab that
    // needs the project's id falls through to the last branch when there is none.
    for (int i = 0; i < kTabCount; ++i) {
        if (i == 0) {
            views.append(m_overviewTab);
        } else if (i == kBudgetTab) {
            m_budgetTab = new ProjectBudgetTab(m_container, m_project.id);
            views.append(m_budgetTab);
        } else if (i == kHistoryTab || i == kActivitiesTab) {
            // Both views share one class and one reload callback: a reload asked by either
            // refreshes the two.
            auto* view = new ProjectActivityView(
                i == kHistoryTab ? ProjectActivityView::Mode::history : ProjectActivityView::Mode::activities,
                [this] { loadHistory(); });
            (i == kHistoryTab ? m_historyTab : m_activitiesTab) = view;
            views.append(view);
        } else if (i == kDocumentsTab && m_project.id) {
            m_documents = new AttachmentsSection(m_container,
                { .entityType = RealEstateProjectDocumentsController::kEntityType,
                    .entityId = *m_project.id,
                    .title = QStringLiteral("Pièces jointes"),
                    .addLabel = QStringLiteral("Ajouter") });
            views.append(m_documents);
        } else if (QWidget* sales = buildSalesTab(i)) {
            views.append(sales);
        } else if (i == kStockTab && m_project.id) {
            views.append(new StockAllocationsSheetTab(m_container, *m_project.id));
        } else if (i == kServicesTab && m_project.id) {
            // The callback is held by another object, so it checks that the page is still there
            // before reloading the overview's figures.
            QPointer<RealEstateProjectDetailPage> self = this;
            views.append(new ServiceExpensesSheetTab(m_container, *m_project.id, [self] {
                if (self)
                    self->loadOverviewData();
            }));
        } else {
            // Reached for the documents, sales, stock and service tabs of a project without an id.
            views.append(titledTab(projectTabLabels().at(i)));
        }
    }
    // Once true, the flag stays true. uploadDocument() reads it to decide whether the documents
    // tab needs a refresh.
    connect(m_tabs, &TabSelection::indexChanged, this,
        [this](int index) { m_documentsSeen = m_documentsSeen || index == kDocumentsTab; });
    // The starting index was set before the connection above existed, so no signal reported it.
    m_documentsSeen = m_tabs->index() == kDocumentsTab;

    m_header = buildHeader();
    // A lasting holder for the banner: showBanner() swaps the banner inside it and the scaffold is
    // left alone.
    m_bannerBox = new QWidget;
    auto* bannerColumn = new QVBoxLayout(m_bannerBox);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new EntityTabScaffold({ .header = m_header,
                                           .banner = m_bannerBox,
                                           .tabLabels = projectTabLabels(),
                                           .tabViews = views,
                                           .sidePanel = buildQuickActions(),
                                           .controller = m_tabs },
        this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    // The unit list may still hold another project's units until it is pointed at this one.
    m_unitSubscription = m_container.listen(realEstateUnitControllerProvider, [this](const auto&) {
        showBanner();
        showOverview();
    });

    // The loads come after the tabs are built, as they push a loading state into them straight
    // away.
    loadOverviewData();
    loadSchedule();
    loadHistory();
    // Starting the loads does not draw the banner. This gives it its dates at once, with
    // placeholders for what is still to come.
    showBanner();
}

RealEstateProjectDetailPage::~RealEstateProjectDetailPage() = default;

QStringList RealEstateProjectDetailPage::tabTitles() const { return projectTabLabels(); }

void RealEstateProjectDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends this event at each showing, also on return from another page; the lists are pointed
    // at the project only the first time.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // After the first frame: the shared lists follow the sheet shown last.
    QTimer::singleShot(0, this, [this] { pointListsAtProject(); });
}

// These controllers come from the container and are shared, so each holds the project it was last
// given. Until this runs, loadedUnits() may find another project's id there and reports nothing.
void RealEstateProjectDetailPage::pointListsAtProject()
{
    if (!m_project.id)
        return;
    const qint64 id = *m_project.id;
    m_container.notifier(realEstateUnitControllerProvider)->setProject(id);
    m_container.notifier(realEstateReservationControllerProvider)->setProject(id);
    m_container.notifier(realEstateBudgetLineControllerProvider)->setProject(id);
    m_container.notifier(realEstateContractControllerProvider)->setProject(id);
    m_container.notifier(realEstateStockAllocationControllerProvider)->setProject(id);
    m_container.notifier(realEstateServiceExpenseControllerProvider)->setProject(id);
}

// Reads the name and address once, when built, so a change to either needs showHeader().
EntityHeader* RealEstateProjectDetailPage::buildHeader()
{
    // An address made only of spaces is trimmed to nothing and gives way to the fixed subtitle.
    const QString address = m_project.address.value_or(QString()).trimmed();
    QToolButton* back = iconToolButton(kit::icon(QStringLiteral("arrow_back"), kit::kInk),
        QStringLiteral("Retour"), QStringLiteral("detail_back"));
    // The navigator is looked up at the click, because the page may have no place in one while it
    // is being built.
    connect(back, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->maybePop();
    });
    QPointer<RealEstateProjectDetailPage> self = this;
    QList<EntityHeaderAction> actions {
        { QStringLiteral("Modifier"), QStringLiteral("edit"),
            [self] {
                if (self)
                    self->openEditProject();
            },
            false },
        { QStringLiteral("Nouvelle unité"), QStringLiteral("home_work"),
            [self] {
                if (self)
                    fireAndForget(self->openAddUnit());
            },
            true },
    };
    return new EntityHeader(shownField(m_project.name),
        address.isEmpty() ? QStringLiteral("Fiche projet immobilier") : address, actions, back);
}

void RealEstateProjectDetailPage::showHeader()
{
    EntityHeader* fresh = buildHeader();
    // replaceWidget() hands the old layout item to the caller, who must delete it. That does not
    // delete the old header itself.
    if (QLayoutItem* item = m_scaffold->layout()->replaceWidget(m_header, fresh))
        delete item;
    // Deletion waits for the event loop, so a click handler of the old header can finish first.
    // m_header must then name the new one, which the next replacement looks for.
    m_header->deleteLater();
    m_header = fresh;
}

// No value means "not known for this project", while an empty list means it has no units. The
// banner shows "..." for the first and 0 for the second.
std::optional<QList<RealEstateUnit>> RealEstateProjectDetailPage::loadedUnits() const
{
    if (!m_units || !m_project.id || m_units->projectId() != m_project.id)
        return std::nullopt;
    const auto& state = m_units->state();
    // A reload counts as not loaded, even if the state still carries earlier units.
    if (state.isLoading() || !state.hasValue())
        return std::nullopt;
    return state.value()->content;
}

// Builds a new banner from the project's dates, the last bundle and the unit list, so it may be
// called whenever one of them changes.
void RealEstateProjectDetailPage::showBanner()
{
    const auto dateOr = [](const std::optional<QDateTime>& date) {
        return date ? DayText::slashed(*date) : QStringLiteral("-");
    };
    QString surface = QStringLiteral("-");
    // A total of 0 shows as "-", the same as no bundle.
    if (m_lastBundle && m_lastBundle->overview.totalSurfaceArea > 0)
        surface = realEstateDecimal(m_lastBundle->overview.totalSurfaceArea, 0) + QStringLiteral(" m²");
    // Three outcomes: "..." while the units are not known, the count once they are, such as 12,
    // and "-" when their load failed. The id test keeps another project's error from showing here.
    QString units = QStringLiteral("...");
    if (const std::optional<QList<RealEstateUnit>> loaded = loadedUnits())
        units = QString::number(loaded->size());
    else if (m_units && m_units->projectId() == m_project.id && m_units->state().hasError())
        units = QStringLiteral("-");
    auto* banner = new EntityInfoBanner({
        InfoBadgeItem::text(QStringLiteral("calendar_today"), QStringLiteral("Date de démarrage"),
            dateOr(m_project.startDate)),
        InfoBadgeItem::text(QStringLiteral("date_range"), QStringLiteral("Date prévue de livraison"),
            dateOr(m_project.plannedEndDate)),
        InfoBadgeItem::text(QStringLiteral("architecture"), QStringLiteral("Surface totale"), surface),
        InfoBadgeItem::text(QStringLiteral("apartment"), QStringLiteral("Nombre d'unités"), units),
    });
    banner->setObjectName(QStringLiteral("project_banner"));
    if (m_banner) {
        // The old banner leaves the layout at once because its deletion comes later; otherwise
        // both would share the box for a moment.
        m_bannerBox->layout()->removeWidget(m_banner);
        m_banner->deleteLater();
    }
    m_banner = banner;
    m_bannerBox->layout()->addWidget(banner);
}

// Reads back the text on display by its exact label. Gives an empty string when there is no banner
// or no badge with that label.
QString RealEstateProjectDetailPage::bannerValue(const QString& label) const
{
    if (!m_banner)
        return {};
    for (QWidget* badge : m_banner->findChildren<QWidget*>(QStringLiteral("info_badge"))) {
        auto* name = badge->findChild<QLabel*>(QStringLiteral("info_badge_label"));
        auto* value = badge->findChild<QLabel*>(QStringLiteral("info_badge_value"));
        if (name && value && name->text() == label)
            return value->text();
    }
    return {};
}

// Gathers the state, units and callbacks and builds the overview content anew. It runs at each
// change of the load and of the unit list.
void RealEstateProjectDetailPage::showOverview()
{
    ProjectOverviewInputs in;
    in.state = m_overviewState;
    in.error = m_overviewError;
    // During a reload m_lastBundle still holds the earlier figures; they are passed on only in the
    // loaded state.
    if (m_overviewState == ProjectOverviewInputs::State::loaded)
        in.bundle = m_lastBundle;
    in.units = loadedUnits();
    // The callbacks go to another widget tree, so they hold a guarded pointer and do nothing once
    // the page is gone.
    QPointer<RealEstateProjectDetailPage> self = this;
    in.goToTab = [self](int tab) {
        if (self)
            self->goToTab(tab);
    };
    in.openDocument = [self](const Attachment& document) {
        if (self)
            fireAndForget(openAttachment(self, self->m_container, document));
    };
    // The reader keeps its place when the same tab is drawn again.
    const int scrolled = m_overviewScroll->verticalScrollBar()->value();
    // setWidget() deletes the content it replaces, which is why the position is read before this
    // call.
    m_overviewScroll->setWidget(buildProjectOverview(in, nullptr));
    // Made after the side panel: Tab meets it where it stands.
    tabInReadingOrder(m_overviewScroll);
    // The bar's range follows the new content only after layout. Set now, a position of 640 would
    // be cut to the current maximum. The timer is tied to the scroll area and is dropped with it.
    QTimer::singleShot(0, m_overviewScroll,
        [scroll = m_overviewScroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

// The buttons reach the page's members when clicked, not when built, and each action first checks
// that the page still exists.
QWidget* RealEstateProjectDetailPage::buildQuickActions()
{
    QFrame* card = overviewCard(QStringLiteral("quick_actions"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    column->addWidget(overviewTitle(QStringLiteral("Actions rapides"), card));
    const QColor primary = AppTheme::colors().primary;
    QPointer<RealEstateProjectDetailPage> self = this;
    // Adds one link button to the card; an empty action leaves its button visible but disabled.
    const auto link
        = [&](const QString& name, const QString& icon, const QString& text, std::function<void()> action) {
              auto* button = new QPushButton(kit::icon(icon, primary), text, card);
              button->setObjectName(name);
              button->setProperty("variant", QStringLiteral("link"));
              button->setCursor(Qt::PointingHandCursor);
              if (action)
                  connect(button, &QPushButton::clicked, this, std::move(action));
              else
                  button->setEnabled(false);
              column->addWidget(button);
          };
    link(QStringLiteral("quick_add_unit"), QStringLiteral("home_work"), QStringLiteral("Ajouter une unité"),
        [self] {
            if (self)
                fireAndForget(self->openAddUnit());
        });
    link(QStringLiteral("quick_add_document"), QStringLiteral("upload_file"),
        QStringLiteral("Ajouter un document"), [self] {
            if (self)
                fireAndForget(self->uploadDocument());
        });
    link(QStringLiteral("quick_add_budget_line"), QStringLiteral("request_quote"),
        QStringLiteral("Ajouter un poste de budget"), [self] {
            // The budget tab is looked up at the click and keeps charge of the form; the page only
            // starts it.
            if (self && self->m_budgetTab)
                fireAndForget(self->m_budgetTab->openAddBudgetLine());
        });
    column->addStretch(1);
    return card;
}

// Goes through the shared selection, so a jump to the documents tab also fires indexChanged and
// marks that tab as seen.
void RealEstateProjectDetailPage::goToTab(int index) { m_tabs->setIndex(index); }

// The sales desk: units, contracts, reservations and instalments.
QWidget* RealEstateProjectDetailPage::buildSalesTab(int index)
{
    // A null result tells the constructor to try its next branch, so without an id these four tabs
    // show only their titles.
    if (!m_project.id)
        return nullptr;
    const qint64 id = *m_project.id;
    QPointer<RealEstateProjectDetailPage> self = this;
    switch (index) {
    case kUnitsTab:
        // The callback reloads the overview, whose figures depend on the units.
        return new SalesUnitsTab(m_container, id, [self] {
            if (self)
                self->loadOverviewData();
        });
    // Contracts and reservations are placed by offset, so their labels must stay directly after
    // the units label.
    case kUnitsTab + 1:
        return new SalesContractsTab(m_container, id, m_project.name);
    case kUnitsTab + 2:
        return new SalesReservationsTab(m_container, id);
    case kPaymentsTab:
        // Kept in a member because loadSchedule() pushes the instalments into it. The other three
        // tabs are given the container and the project's id instead.
        m_paymentsTab = new SalesPaymentsTab;
        connect(m_paymentsTab, &SalesPaymentsTab::refreshRequested, this, [this] {
            // A refresh asked while the schedule is loading is ignored, which keeps two schedule
            // reads from overlapping.
            if (!m_schedule.isLoading())
                loadSchedule();
        });
        return m_paymentsTab;
    // Any other index is not a sales tab and is left to the constructor's remaining branches.
    default:
        return nullptr;
    }
}

} // namespace zantiro
