/*
 * Shows the shared prospect list as four figures, a filter card and a list or board, with a side
 * sheet for the selected prospect. Each state the prospect controller publishes goes through
 * showControllerState(), which replaces the whole content of the list area with a loading, error
 * or content view. Changes to filters or view mode take a shorter path: refresh() filters the
 * loaded list again and updates the widgets already there. Width changes reach updateLayout(),
 * which decides on the side sheet, the floating button and the narrow or wide form of the view.
 * Filters, view mode and selection live in the page, so rebuilding the content does not lose them.
 */
#include "features/real_estate/presentation/prospects/real_estate_prospects_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/floating_button.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/kit_style.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet.h"
#include "features/real_estate/presentation/prospects/prospect_colors.h"
#include "features/real_estate/presentation/prospects/prospect_filter_card.h"
#include "features/real_estate/presentation/prospects/prospect_pipeline_views.h"
#include "features/real_estate/public/providers.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

} // namespace

// --- Page ----------------------------------------------------------------------------------------

RealEstateProspectsPage::RealEstateProspectsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(realEstateProspectControllerProvider))
{
    setObjectName(QStringLiteral("realEstateProspectsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header takes plain callbacks with no receiver object to tie them to, so each one checks
    // this guarded pointer before it touches the page.
    QPointer<RealEstateProspectsPage> self = this;
    auto* header = new EntityHeader(QStringLiteral("Prospects"),
        QStringLiteral("Gérez votre pipeline commercial immobilier."),
        {
            { QStringLiteral("Actualiser"), QStringLiteral("refresh"),
                [self] {
                    if (self)
                        self->reload();
                },
                false },
            { QStringLiteral("Nouveau prospect"), QStringLiteral("add"),
                [self] {
                    if (self)
                        self->openCreate();
                },
                true },
        });
    header->setObjectName(QStringLiteral("prospects_header"));
    column->addWidget(header);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("prospects_body"));
    // The body's resizes drive updateLayout(), because both the side panel and the narrow form are
    // decided from the body's width.
    m_body->installEventFilter(this);
    auto* split = new QHBoxLayout(m_body);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    m_listArea = new QStackedWidget(m_body);
    m_listArea->setObjectName(QStringLiteral("prospects_list_area"));
    m_listArea->installEventFilter(this);
    split->addWidget(m_listArea, 1);

    // The selected prospect's sheet, made when the slot shows and gone when it hides.
    auto* panel = new QFrame(m_body);
    panel->setObjectName(QStringLiteral("prospect_side_panel"));
    panel->setFixedWidth(kPanelWidth);
    setRole(panel, Role::surface);
    // The rule at the panel's start, facing the list, on either side the direction puts it.
    auto* panelRow = new QHBoxLayout(panel);
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->setSpacing(0);
    QFrame* rule = kit::divider(panel, Qt::Vertical);
    rule->setObjectName(QStringLiteral("prospect_side_panel_rule"));
    panelRow->addWidget(rule);
    panel->hide();
    split->addWidget(panel);
    m_sidePanel = panel;
    column->addWidget(m_body, 1);

    // A child of the stacked widget but not one of its pages: it survives when
    // showControllerState() swaps the content. It starts hidden, and updateLayout() shows it only
    // while the list area is narrow.
    m_fab = new QToolButton(m_listArea);
    m_fab->setObjectName(QStringLiteral("prospect_add_fab"));
    m_fab->setToolTip(QStringLiteral("Nouveau prospect"));
    m_fab->setIcon(kit::icon(QStringLiteral("add"), AppTheme::colors().onPrimary));
    m_fab->setIconSize(QSize(24, 24));
    m_fab->setProperty("variant", QStringLiteral("fab"));
    // Round: the theme's radius is half this side.
    m_fab->setFixedSize(AppTheme::sizes().fabSide, AppTheme::sizes().fabSide);
    connect(m_fab, &QToolButton::clicked, this, [this] { openCreate(); });
    m_fab->hide();
    FloatingButton::install(m_fab);

    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // F5 or the platform's refresh key works only while the focus is on this page or inside it, so
    // other pages of the same window keep their own.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { reload(); });

    // The listeners come after all the widgets: showControllerState() fills m_listArea and,
    // through refresh() and hooks(), reads m_body and m_fab, so these must exist by then. The
    // projects listener may be called while no filter card is up; fillProjectChoices() then does
    // nothing, and buildFilters() calls it again once there is a card.
    m_projectsSubscription = m_container.listen(
        realEstateProjectControllerProvider,
        [this](const RealEstateProjectController::State&) { fillProjectChoices(); }, false);
    m_prospectsSubscription = m_container.listen(
        realEstateProspectControllerProvider,
        [this](const RealEstateProspectController::State&) { showControllerState(); }, true);
}

RealEstateProspectsPage::~RealEstateProspectsPage() = default;

QDate RealEstateProspectsPage::today() const { return m_container.read(clockProvider)->now().date(); }

QWidget* RealEstateProspectsPage::listArea() const { return m_listArea; }

// Worked out from the body's width, not the list area's own, so the answer is right even before
// the layout has moved the list for a panel that was just shown or hidden. With a selection, a
// body of 1000 leaves 1000 - 400 = 600, which is not below 600, so the list stays wide; at 999
// there is no panel and the whole 999 counts. Opening the panel therefore never makes the list
// narrow by itself.
bool RealEstateProspectsPage::isListAreaNarrow() const
{
    // The same test as in updateLayout(). The two must stay alike, or the view would be chosen for
    // a width the list does not have.
    const bool panel = m_selected && m_body->width() >= kPanelFrom;
    return m_body->width() - (panel ? kPanelWidth : 0) < kNarrowBelow;
}

void RealEstateProspectsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows, such as coming back to the page, do not load the projects again.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // The "Projet" choices, fresh once the first frame is up.
    QPointer<RealEstateProspectsPage> self = this;
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        if (RealEstateProjectController* projects
            = self->m_container.notifier(realEstateProjectControllerProvider))
            fireAndForget(projects->loadPage());
    });
}

// Only watches: the base class's answer is returned, so the resize still reaches the widget it was
// meant for.
bool RealEstateProspectsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_body) {
            updateLayout();
        } else if (m_scroll && watched == m_scroll->viewport() && m_viewHolder) {
            m_viewHolder->setFixedHeight(std::max(360, m_scroll->viewport()->height() - 8));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RealEstateProspectsPage::reload()
{
    // The controller is held by a guarded pointer and may be gone, in which case there is nothing
    // to ask. The answer is not awaited here; it arrives through the prospects listener.
    if (m_controller)
        fireAndForget(m_controller->loadPage());
}

// After a pushed page: the window may be closing with it, and then the page goes too.
void RealEstateProspectsPage::reloadSoon()
{
    // The page is the timer's context object, so the call is dropped if the page is destroyed
    // before the event loop gets to it.
    QTimer::singleShot(0, this, [this] { reload(); });
}

// Empty while a load is running, even if the state still carries the previous value, and also when
// there is no value at all. Callers that must tell "nothing yet" from "no prospects" have to look
// at the state itself.
QList<RealEstateProspect> RealEstateProspectsPage::loaded() const
{
    const RealEstateProspectController::State state = m_container.read(realEstateProspectControllerProvider);
    return state.hasValue() && !state.isLoading() ? state.value()->content : QList<RealEstateProspect> {};
}

// Every reload passes through the loading view: the whole list area goes, the page's own state
// stays and is shown again in what is built next.
void RealEstateProspectsPage::showControllerState()
{
    const RealEstateProspectController::State state = m_container.read(realEstateProspectControllerProvider);
    // What the old list area held goes with it.
    m_tiles.clear();
    m_filterCard = nullptr;
    m_listTab = m_kanbanTab = nullptr;
    m_hint = nullptr;
    m_scroll = nullptr;
    m_viewHolder = nullptr;
    m_view = nullptr;
    m_viewContent = nullptr;
    m_viewKind = ViewKind::none;
    QWidget* next = nullptr;
    // Loading is tested first, so a reload shows the loading view even when an older value or
    // error is still in the state. A state with neither value nor error counts as loading too.
    if (state.isLoading() || (!state.hasValue() && !state.hasError())) {
        next = new AppLoadingState(QStringLiteral("Chargement des prospects…"), m_listArea);
        next->setObjectName(QStringLiteral("prospects_loading"));
    } else if (state.hasError()) {
        QPointer<RealEstateProspectsPage> self = this;
        next = buildGuidedEmptyState(
            QStringLiteral("Réessayer"), QStringLiteral("error_outline"),
            QStringLiteral("Impossible de charger les prospects. ")
                + answerFaultWords(state.error())
                      .value_or(QStringLiteral("Vérifiez votre connexion et réessayez.")),
            [self] {
                if (self)
                    self->reload();
            },
            m_listArea);
        next->setObjectName(QStringLiteral("prospects_error"));
    } else {
        // The archived flag is read from the controller at every build, so the new filter card
        // shows what the list was really loaded with.
        next = buildContent(state.value()->content, m_controller && m_controller->includeArchived());
    }
    // Deletion is deferred because the old content may hold the very button whose click led here,
    // such as "Réessayer", and its signal may still be running.
    if (m_content) {
        m_listArea->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = next;
    m_listArea->addWidget(next);
    m_listArea->setCurrentWidget(next);
    // Comes after m_content is set, since refresh() returns without it. The builders only create
    // empty tiles, tabs and holder; this call puts in the figures and picks the view. On an error
    // that still carries a value it changes nothing, as there are no tiles then.
    if (state.hasValue() && !state.isLoading())
        refresh();
}

QWidget* RealEstateProspectsPage::buildContent(const QList<RealEstateProspect>& all, bool includeArchived)
{
    m_view = nullptr;
    m_viewContent = nullptr;
    m_viewKind = ViewKind::none;
    m_scroll = new QScrollArea(m_listArea);
    m_scroll->setObjectName(QStringLiteral("prospects_content"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->installEventFilter(this);
    auto* columnWidget = new QWidget;
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(buildKpiRow());
    auto* more = new QPushButton(QStringLiteral("Voir tous les indicateurs"), columnWidget);
    more->setObjectName(QStringLiteral("prospect_all_kpis"));
    more->setFlat(true);
    connect(more, &QPushButton::clicked, this, [this] { showAllKpisDialog(); });
    column->addWidget(more, 0, Qt::AlignTrailing);
    column->addWidget(buildFilters(all, includeArchived));
    column->addWidget(buildViewModeTabs());
    m_hint = new QLabel(columnWidget);
    m_hint->setObjectName(QStringLiteral("prospect_view_hint"));
    setRole(m_hint, Role::muted);
    column->addWidget(m_hint);
    m_viewHolder = new QWidget(columnWidget);
    m_viewHolder->setObjectName(QStringLiteral("prospect_view_holder"));
    auto* holderColumn = new QVBoxLayout(m_viewHolder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    // The new viewport has no real size yet, so the first height is taken from the list area. The
    // event filter corrects it on the viewport's first resize. A fixed height gives the view a
    // bounded space inside a column that itself scrolls.
    m_viewHolder->setFixedHeight(std::max(360, m_listArea->height() - 8));
    column->addWidget(m_viewHolder);
    column->addStretch(1);
    m_scroll->setWidget(columnWidget);
    return m_scroll;
}

// The order of the tiles is a contract with refresh(), which writes to them by index: 0 total, 1
// to call back, 2 negotiation, 3 conversion. Inserting or moving a tile means changing the indexes
// there as well.
QWidget* RealEstateProspectsPage::buildKpiRow()
{
    auto* row = new ProspectKpiRow(nullptr);
    m_tiles.clear();
    QPointer<RealEstateProspectsPage> self = this;
    // Icon names are plain ASCII, but the labels and explanations carry accents and have to be
    // read as UTF-8. Tiles given an empty callback have no click action.
    const auto tile = [&](const char* icon, const QColor& color, const char* label, const char* explanation,
                          std::function<void()> onTap) {
        auto* t = new ProspectKpiTile(QString::fromLatin1(icon), color, QString::fromUtf8(label),
            QString::fromUtf8(explanation), std::move(onTap), row);
        row->add(t);
        m_tiles.append(t);
    };
    tile("group", AppTheme::colors().statusBlue, "Total",
        "Prospects actifs visibles dans le périmètre filtré actuel (archivés exclus).", {});
    tile("calendar_today", kDarkAmber, "À rappeler aujourd'hui",
        "Relance prévue aujourd'hui ou en retard, hors prospects Gagné/Perdu et archivés.", [self] {
            if (!self)
                return;
            // The tile is a switch for its filter: a click when the follow-up filter is already
            // "today" clears it, and a click with another value or none sets it. The page's filter
            // is changed first, then the card is told to show it, then the list is filtered again.
            if (self->m_filters.followUp == FollowUpFilter::today)
                self->m_filters.followUp.reset();
            else
                self->m_filters.followUp = FollowUpFilter::today;
            self->m_filterCard->showFollowUp();
            self->refresh();
        });
    tile("handshake", AppTheme::colors().statusGold, "En négociation", "Prospects au statut Négociation.",
        [self] {
            if (!self)
                return;
            // The same status code is compared in refresh() to mark the tile as selected, so the
            // two spellings must stay identical.
            const QString negotiation = QStringLiteral("NEGOTIATION");
            if (self->m_filters.status == negotiation)
                self->m_filters.status.reset();
            else
                self->m_filters.status = negotiation;
            self->m_filterCard->showStatus();
            self->refresh();
        });
    tile("trending_up", AppTheme::colors().statusGreen, "Taux de conversion",
        "Gagné ÷ (Gagné + Perdu) × 100. 0% si aucun prospect n'est encore terminé. Non cliquable : ne "
        "correspond à aucun filtre statut unique.",
        {});
    row->place();
    return row;
}

QWidget* RealEstateProspectsPage::buildFilters(const QList<RealEstateProspect>& all, bool includeArchived)
{
    auto* card = new ProspectFilterCard(m_filters, all, includeArchived);
    connect(card, &ProspectFilterCard::changed, this, [this] { refresh(); });
    connect(card, &ProspectFilterCard::resetAsked, this, [this] { resetFilters(); });
    // Unlike the other filters, this one is not applied in memory by refresh(): it goes to the
    // controller, and the page is rebuilt when the controller publishes its new state.
    connect(card, &ProspectFilterCard::archivedToggled, this, [this](bool on) {
        if (m_controller)
            fireAndForget(m_controller->setIncludeArchived(on));
    });
    // Set before fillProjectChoices(), which returns at once while the page has no card.
    m_filterCard = card;
    fillProjectChoices();
    return card;
}

// Called both when a card is built and when the projects change, because either can come first.
// While the projects are loading or have failed without a value, the card gets an empty list.
// Projects without an id are left out, since a choice needs an id to filter by.
void RealEstateProspectsPage::fillProjectChoices()
{
    if (!m_filterCard)
        return;
    QList<QPair<QString, qint64>> projects;
    const RealEstateProjectController::State state = m_container.read(realEstateProjectControllerProvider);
    if (state.hasValue() && !state.isLoading())
        for (const RealEstateProject& project : state.value()->content)
            if (project.id)
                projects.append({ shownField(project.name), *project.id });
    m_filterCard->fillProjects(projects);
}

QWidget* RealEstateProspectsPage::buildViewModeTabs()
{
    auto* tabs = new QWidget;
    tabs->setObjectName(QStringLiteral("prospect_view_tabs"));
    auto* row = new QHBoxLayout(tabs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Makes a checkable button but leaves it unchecked; refresh() decides which of the two is on,
    // from m_viewMode.
    const auto tab = [&](const QString& label, const char* name, ViewMode mode) {
        auto* button = new QPushButton(label, tabs);
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty("variant", QStringLiteral("tab"));
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, mode] { setViewMode(mode); });
        row->addWidget(button);
        return button;
    };
    m_listTab = tab(QStringLiteral("Liste"), "prospect_tab_list", ViewMode::list);
    m_kanbanTab = tab(QStringLiteral("Kanban"), "prospect_tab_kanban", ViewMode::kanban);
    row->addStretch(1);
    return tabs;
}

QWidget* RealEstateProspectsPage::buildGuidedEmptyState(const QString& buttonLabel, const QString& iconName,
    const QString& message, std::function<void()> action, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("prospect_empty_state"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(12);
    column->addStretch(1);
    auto* icon = new QLabel(box);
    icon->setPixmap(kit::icon(iconName, AppTheme::colors().mutedText).pixmap(48, 48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* words = new QLabel(message, box);
    words->setObjectName(QStringLiteral("prospect_empty_message"));
    words->setWordWrap(true);
    words->setAlignment(Qt::AlignCenter);
    words->setMaximumWidth(520);
    column->addWidget(words, 0, Qt::AlignHCenter);
    auto* button = new QPushButton(buttonLabel, box);
    button->setObjectName(QStringLiteral("prospect_empty_action"));
    // The box is the receiver, so the connection ends with it. The action may itself lead to this
    // box being replaced, which works because its owners remove it with deleteLater() and not at
    // once.
    connect(button, &QPushButton::clicked, box, [action] {
        if (action)
            action();
    });
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QList<RealEstateProspect> RealEstateProspectsPage::applyFilters(
    const QList<RealEstateProspect>& prospects) const
{
    return prospect_pipeline::applyFilters(prospects, m_filters, today());
}

int RealEstateProspectsPage::activeFilterCount() const
{
    return prospect_pipeline::activeFilterCount(m_filters);
}

void RealEstateProspectsPage::resetFilters()
{
    // The page's filters are emptied first and the card's fields after, so a redraw set off by
    // clearing a field already finds the empty filters. The archived flag is the controller's and
    // is not touched here.
    m_filters = ProspectFilters {};
    if (m_filterCard)
        m_filterCard->clearFields();
    refresh();
}

// Redraws even when the mode is unchanged: a click on the checked tab unchecks that button, and
// refresh() is what checks it again. During loading the mode is just kept, and the next content is
// built with it.
void RealEstateProspectsPage::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    refresh();
}

// Redraws what depends on the filters: the figures, the count on "Réinitialiser", the tabs and
// the view, without touching the fields being typed in.
void RealEstateProspectsPage::refresh()
{
    // Loading and error views have no tiles, so a call that comes then does nothing. The filters
    // already changed are not lost, because showControllerState() refreshes again once the list is
    // there.
    if (!m_content || m_tiles.isEmpty() || !m_viewHolder)
        return;
    const QList<RealEstateProspect> all = loaded();
    const QList<RealEstateProspect> filtered = applyFilters(all);
    // Counted on the filtered list, not on all prospects, so the figures move with each filter,
    // including one set by clicking a tile.
    const ProspectKpis kpis = prospect_pipeline::kpisOf(filtered, today());
    m_tiles.at(0)->setValueText(QString::number(kpis.total));
    m_tiles.at(1)->setValueText(QString::number(kpis.toCallToday));
    m_tiles.at(1)->setSelected(m_filters.followUp == FollowUpFilter::today);
    m_tiles.at(2)->setValueText(QString::number(kpis.negotiation));
    m_tiles.at(2)->setSelected(m_filters.status == u"NEGOTIATION");
    m_tiles.at(3)->setValueText(kpis.conversionText());

    m_filterCard->showActiveCount(activeFilterCount());

    // setChecked() emits toggled() but not clicked(), so setting the tabs here does not call
    // setViewMode() again.
    m_listTab->setChecked(m_viewMode == ViewMode::list);
    m_kanbanTab->setChecked(m_viewMode == ViewMode::kanban);
    m_hint->setText(m_viewMode == ViewMode::list ? QStringLiteral("Gérez rapidement tous vos prospects.")
                                                 : QStringLiteral("Visualisez votre pipeline commercial."));
    refreshViewContent(filtered);
}

// What a view needs from the page, without the view knowing the page's type. Each callback checks
// the guarded pointer, and those that make buttons return null once the page is gone, so a view
// has to accept null there. The day is read when the hooks are made, which is when a view is
// created.
ProspectViewHooks RealEstateProspectsPage::hooks()
{
    QPointer<RealEstateProspectsPage> self = this;
    ProspectViewHooks h;
    h.today = today();
    h.select = [self](const RealEstateProspect& p) {
        if (self)
            self->selectProspect(p);
    };
    h.primaryButton = [self](QWidget* parent, const RealEstateProspect& p) -> QWidget* {
        return self ? self->primaryButton(parent, p) : nullptr;
    };
    h.rowActions = [self](QWidget* parent, const RealEstateProspect& p) -> QWidget* {
        return self ? self->rowActions(parent, p) : nullptr;
    };
    h.showHistory = [self](const RealEstateProspect& p) {
        if (self)
            self->showHistoryDialog(p);
    };
    h.endRoom = FloatingButton::room(m_fab);
    return h;
}

void RealEstateProspectsPage::refreshViewContent(const QList<RealEstateProspect>& filtered)
{
    const bool narrow = isListAreaNarrow();
    ViewKind kind;
    // The unfiltered list is looked at first, to tell a company with no prospects, which is
    // offered a new one, from filters that match nothing, which are offered a reset. Otherwise
    // mode and width decide: the list mode at 500 gives cards and at 900 a table, the kanban mode
    // gives the narrow or the full board.
    if (loaded().isEmpty())
        kind = ViewKind::empty;
    else if (filtered.isEmpty())
        kind = ViewKind::filteredEmpty;
    else if (m_viewMode == ViewMode::list)
        kind = narrow ? ViewKind::cards : ViewKind::table;
    else
        kind = narrow ? ViewKind::boardNarrow : ViewKind::board;

    // A view of the right kind is kept and only given the new rows, so typing in a filter does not
    // rebuild the widgets at each change.
    if (kind != m_viewKind || !m_viewContent) {
        if (m_viewContent) {
            // Out of the layout at once, so the next view gets the whole height.
            m_viewHolder->layout()->removeWidget(m_viewContent);
            m_viewContent->hide();
            m_viewContent->deleteLater();
        }
        // Stays null for the two empty states, which are plain widgets and take no prospects.
        m_view = nullptr;
        QPointer<RealEstateProspectsPage> self = this;
        switch (kind) {
        case ViewKind::empty:
            m_viewContent = buildGuidedEmptyState(
                QStringLiteral("Nouveau prospect"), QStringLiteral("groups"),
                QStringLiteral(
                    "Aucun prospect n'a encore été enregistré. Ajoutez votre premier contact intéressé."),
                [self] {
                    if (self)
                        self->openCreate();
                },
                m_viewHolder);
            break;
        case ViewKind::filteredEmpty:
            m_viewContent = buildGuidedEmptyState(
                QStringLiteral("Réinitialiser les filtres"), QStringLiteral("search"),
                QStringLiteral(
                    "Aucun prospect ne correspond à vos filtres. Modifiez ou réinitialisez les filtres."),
                [self] {
                    if (self)
                        self->resetFilters();
                },
                m_viewHolder);
            break;
        case ViewKind::table:
            m_view = new ProspectTableView(hooks(), m_viewHolder);
            break;
        case ViewKind::cards:
            m_view = new ProspectCardList(hooks(), m_viewHolder);
            break;
        case ViewKind::board:
            m_view = new ProspectBoard(hooks(), m_viewHolder);
            break;
        case ViewKind::boardNarrow:
            m_view = new KanbanMobileView(hooks(), m_viewHolder);
            break;
        case ViewKind::none:
            break;
        }
        if (m_view)
            m_viewContent = m_view;
        m_viewKind = kind;
        m_viewHolder->layout()->addWidget(m_viewContent);
        m_viewContent->show();
    }
    // New and kept views alike get their rows here; the constructors above are given only the
    // hooks.
    if (m_view)
        m_view->setProspects(filtered);
}

void RealEstateProspectsPage::updateLayout()
{
    const bool panel = m_selected && m_body->width() >= kPanelFrom;
    // The sheet is dropped when there is no room or no selection, and also when another prospect
    // was selected, since a sheet is made for one id. The guarded pointer is cleared by hand
    // because the deferred deletion would leave it set, and the next test would then not create
    // the new sheet.
    if (m_detailPanel && (!panel || m_detailPanel->prospectId() != *m_selected)) {
        // Deferred: the panel's own close button may be what asked.
        m_detailPanel->hide();
        m_detailPanel->deleteLater();
        m_detailPanel = nullptr;
    }
    if (panel && !m_detailPanel) {
        m_detailPanel = new ProspectDetailPanel(
            m_container, *m_selected,
            [this] {
                // Closing the sheet clears the selection and comes back through this method, which
                // hides the panel and gives its width back to the list.
                m_selected.reset();
                updateLayout();
            },
            m_sidePanel);
        m_sidePanel->layout()->addWidget(m_detailPanel);
    }
    m_sidePanel->setVisible(panel);
    const bool narrow = isListAreaNarrow();
    m_fab->setVisible(narrow);
    // Redraws only when the view shown has the wrong form for the new width, not at each step of a
    // resize. The empty states are neither narrow nor wide, so they are left alone.
    if (m_viewContent) {
        const bool shownNarrow = m_viewKind == ViewKind::cards || m_viewKind == ViewKind::boardNarrow;
        const bool shownWide = m_viewKind == ViewKind::table || m_viewKind == ViewKind::board;
        if ((narrow && shownWide) || (!narrow && shownNarrow))
            refresh();
    }
}

} // namespace zantiro
