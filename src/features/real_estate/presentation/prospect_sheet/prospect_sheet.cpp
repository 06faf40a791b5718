/*
 * Builds and feeds the sheet of one prospect, shared by a full page and a narrower side panel. The
 * derived constructors call buildContent(), which subscribes to the prospect's controller; from
 * then on the view is driven by onState(), which picks the loading, error or loaded widget of a
 * stack and then calls stateChanged(). A loaded state builds the sections once and pushes fresh
 * data and callbacks into them, while a loading or failed state throws the body away. User actions
 * go back to the controller, whose next state redraws the sheet. The page also spreads its
 * sections over one or three columns according to its width.
 */
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/kit_style.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet_sections.h"
#include "features/real_estate/public/providers.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

using namespace prospect_sheet;

namespace {

const QString kArchivedText
    = QStringLiteral("Ce prospect est archivé. Ses informations restent consultables en lecture seule.");

// The label is created without a parent; buildBody() puts it in the body through a layout, which
// adopts it. updateBody() then decides whether it shows.
QWidget* archivedBanner()
{
    auto* banner = new QLabel(QStringLiteral("🔒 ") + kArchivedText);
    banner->setObjectName(QStringLiteral("prospect_archived_banner"));
    banner->setWordWrap(true);
    setRole(banner, Role::notice);
    return banner;
}

} // namespace

// The order of the tests is the priority. An active prospect with an overdue follow-up and an
// answered but empty requirement still gets completeRequirement, and the follow-up surfaces only
// once a requirement exists.
ProspectPrimaryAction prospectPrimaryAction(const RealEstateProspectDetailState& state, QDate today)
{
    if (!state.prospect.active)
        return ProspectPrimaryAction::none;
    // Two levels of absence: a null pointer means the requirement has no value to read yet, so the
    // test is skipped, whereas a non-null pointer to an empty optional means the read answered
    // that none is recorded. Merging the two would ask the user to complete a requirement that is
    // merely still loading.
    if (const auto* requirement = state.requirement.value(); requirement && !requirement->has_value())
        return ProspectPrimaryAction::completeRequirement;
    // Strictly before today's midnight, read on the stored value's own fields.
    if (state.prospect.nextFollowUpDate && state.prospect.nextFollowUpDate->date() < today)
        return ProspectPrimaryAction::addFollowUp;
    // A follow-up due today ends up here whatever its hour: with today at 10 May, one stored for 9
    // May 23:00 counts as overdue, one for 10 May 08:00 does not.
    return ProspectPrimaryAction::matchingUnits;
}

// --- Shared view ------------------------------------------------------------------------------

ProspectSheetView::ProspectSheetView(
    ProviderContainer& container, qint64 prospectId, bool panel, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_prospectId(prospectId)
    , m_panel(panel)
{
}

ProspectSheetView::~ProspectSheetView() = default;

// Looks the controller up by prospect id at each call instead of keeping a pointer. The callers
// here test the result for null before using it.
RealEstateProspectDetailController* ProspectSheetView::controller() const
{
    return m_container.notifier(realEstateProspectDetailControllerProvider(m_prospectId));
}

// Takes the day from the container's clock, so the follow-up section and the page's primary action
// are judged against the same source.
QDate ProspectSheetView::today() const { return m_container.read(clockProvider)->now().date(); }

// Must be called from a derived constructor, not from the base one: onState() ends in the pure
// virtual stateChanged(), which needs the derived override in place. The caller adds the returned
// widget to its own layout.
QWidget* ProspectSheetView::buildContent()
{
    auto* holder = new QWidget(this);
    m_stack = new QStackedLayout(holder);
    m_loading = new QWidget(holder);
    auto* spinRow = new QVBoxLayout(m_loading);
    spinRow->addStretch(1);
    spinRow->addWidget(new CircularProgressIndicator(m_loading), 0, Qt::AlignCenter);
    spinRow->addStretch(1);
    m_loading->setObjectName(QStringLiteral("prospect_sheet_loading"));
    m_stack->addWidget(m_loading);
    // Subscribing comes last because onState() switches m_stack and may show m_loading, so both
    // must exist before the first callback. Holding the subscription as a member ties the
    // callback, which captures this, to the view's lifetime.
    m_subscription = std::make_unique<ProviderSubscription>(m_container.listen(
        realEstateProspectDetailControllerProvider(m_prospectId),
        [this](const RealEstateProspectDetailController::State& state) { onState(state); }, true));
    return holder;
}

void ProspectSheetView::onState(const RealEstateProspectDetailController::State& state)
{
    m_state = state;
    // A value that arrives with the loading flag still set does not count as loaded: a whole
    // reload goes to the other branch even if the former data is still attached.
    if (const RealEstateProspectDetailState* data = state.value(); data && !state.isLoading()) {
        if (!m_body)
            buildBody();
        updateBody(*data);
        m_stack->setCurrentWidget(m_scroll);
    } else {
        // A whole reload starts the sections afresh, their previews collapsed.
        if (m_scroll) {
            // m_body is a child of the scroll area and goes with it. Deletion waits for the event
            // loop, so a handler of one of its sections that led here can still return. Clearing
            // both pointers is what makes the next loaded state call buildBody() again.
            m_stack->removeWidget(m_scroll);
            m_scroll->deleteLater();
            m_scroll = nullptr;
            m_body = nullptr;
        }
        delete m_error;
        m_error = nullptr;
        if (state.hasError()) {
            m_error = new QWidget;
            m_error->setObjectName(QStringLiteral("prospect_sheet_error"));
            auto* v = new QVBoxLayout(m_error);
            v->addStretch(1);
            auto* icon = new QLabel;
            icon->setPixmap(AppIcons::icon(AppIcon::error, AppTheme::colors().statusRed).pixmap(40, 40));
            v->addWidget(icon, 0, Qt::AlignCenter);
            auto* title = new QLabel(QStringLiteral("Impossible de charger ce prospect."));
            title->setObjectName(QStringLiteral("prospect_sheet_error_title"));
            title->setWordWrap(true);
            title->setAlignment(Qt::AlignCenter);
            v->addWidget(title);
            // The panel shows only the title and the retry button; the page adds the wording of
            // the failure.
            if (!m_panel) {
                auto* detail = new QLabel(failureWords(state.error()));
                detail->setWordWrap(true);
                detail->setAlignment(Qt::AlignCenter);
                setRole(detail, Role::muted);
                v->addWidget(detail);
            }
            auto* retry = new QPushButton(QStringLiteral("Réessayer"));
            retry->setObjectName(QStringLiteral("prospect_sheet_retry"));
            // Passing this as the context drops the connection with the view. The reload is not
            // awaited: its outcome comes back through onState() like any other state.
            connect(retry, &QPushButton::clicked, this, [this] {
                if (RealEstateProspectDetailController* c = controller())
                    fireAndForget(c->loadAll());
            });
            v->addWidget(retry, 0, Qt::AlignCenter);
            v->addStretch(1);
            m_stack->addWidget(m_error);
            m_stack->setCurrentWidget(m_error);
        } else {
            m_stack->setCurrentWidget(m_loading);
        }
    }
    // Runs for loading and failed states too, which lets the page take its action buttons away
    // while there is no data to act on.
    stateChanged(state);
}

// Creates the sections empty and lays them out; onState() calls updateBody() right after to fill
// them. The widgets start without a parent and are adopted by the layouts they are added to, so a
// section left out of both arrangements would have no owner.
void ProspectSheetView::buildBody()
{
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("prospect_sheet_scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("prospect_sheet_body"));
    m_identity = new ProspectIdentitySection;
    m_requirement = new ProspectRequirementSection;
    m_pipeline = new ProspectPipelineSection;
    m_followUp = new ProspectFollowUpSection;
    m_system = new ProspectSystemInfoSection;
    m_activities = new ProspectActivitiesSection(m_panel ? 2 : 3);
    m_history = new ProspectStatusHistorySection(m_panel ? 1 : 2);
    m_reservations = new ProspectReservationsSection;
    m_banner = archivedBanner();
    // After a reload the list still holds the groups of the discarded body, so it is emptied
    // before new ones are made.
    m_groups.clear();
    if (m_panel) {
        auto* v = new QVBoxLayout(m_body);
        v->setContentsMargins(12, 12, 12, 12);
        v->setSpacing(10);
        m_actionsRow = new QWidget;
        m_actionsRow->setObjectName(QStringLiteral("prospect_panel_actions"));
        auto* row = new QHBoxLayout(m_actionsRow);
        row->setContentsMargins(0, 0, 0, 0);
        auto* edit = new QPushButton(QStringLiteral("Modifier"), m_actionsRow);
        edit->setProperty("variant", QStringLiteral("outlined"));
        edit->setObjectName(QStringLiteral("prospect_panel_edit"));
        connect(edit, &QPushButton::clicked, this, [this] { openForm(); });
        auto* archiveButton = new QPushButton(QStringLiteral("Archiver"), m_actionsRow);
        archiveButton->setProperty("variant", QStringLiteral("outlined"));
        archiveButton->setObjectName(QStringLiteral("prospect_panel_archive"));
        connect(archiveButton, &QPushButton::clicked, this, [this] { archive(); });
        row->addWidget(edit);
        row->addWidget(archiveButton);
        row->addStretch(1);
        // This order is the reading order of the panel. The banner sits in it directly, whereas
        // the page leaves it out of its groups and lets layoutGroups() give it a row of its own.
        for (QWidget* w : std::initializer_list<QWidget*> { m_identity, m_banner, m_actionsRow, m_requirement,
                 m_pipeline, m_followUp, m_activities, m_reservations, m_history, m_system })
            v->addWidget(w);
        v->addStretch(1);
    } else {
        m_grid = new QGridLayout(m_body);
        m_grid->setContentsMargins(20, 12, 20, 20);
        m_grid->setSpacing(14);
        const auto group = [](std::initializer_list<QWidget*> sections) {
            auto* g = new QWidget;
            auto* v = new QVBoxLayout(g);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(14);
            for (QWidget* s : sections)
                v->addWidget(s);
            v->addStretch(1);
            return g;
        };
        // The position in this list matters: layoutGroups() uses the index as the column when wide
        // and as the row when narrow, so reordering the groups moves them in both arrangements.
        m_groups = { group({ m_identity, m_requirement }), group({ m_pipeline, m_activities, m_history }),
            group({ m_followUp, m_reservations, m_system }) };
        m_groups[0]->setObjectName(QStringLiteral("prospect_group_left"));
        m_groups[1]->setObjectName(QStringLiteral("prospect_group_center"));
        m_groups[2]->setObjectName(QStringLiteral("prospect_group_right"));
        m_wide = false;
        // The grid is still empty here, so this first call places the groups even when the width
        // matches the false just set in m_wide. Later calls come from resizeEvent().
        layoutGroups();
    }
    // The body's layout is filled before it is handed over, as QScrollArea expects; the scroll
    // area then owns the body.
    m_scroll->setWidget(m_body);
    m_stack->addWidget(m_scroll);
}

// Moves the existing widgets between the two arrangements instead of rebuilding them, so the
// sections keep their state while the window is resized. The threshold is inclusive: a view 1100
// wide gets three columns, one of 1099 gets a single column.
void ProspectSheetView::layoutGroups()
{
    // The panel has no grid; its single column needs no rearranging.
    if (!m_grid)
        return;
    const bool wide = width() >= RealEstateProspectDetailPage::kWideFrom;
    // Most resizes do not cross the threshold and stop here. The count test lets the very first
    // placement through.
    if (m_grid->count() > 0 && wide == m_wide)
        return;
    m_wide = wide;
    for (QWidget* w : m_groups)
        m_grid->removeWidget(w);
    m_grid->removeWidget(m_banner);
    // A grid layout remembers column stretches after its widgets leave. Without this reset, the
    // empty columns 1 and 2 would keep claiming width in the narrow arrangement.
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 0);
    // Row 0 belongs to the banner in both arrangements, which is why the groups start at row 1:
    // side by side in row 1 when wide, in rows 1, 2 and 3 when narrow.
    m_grid->addWidget(m_banner, 0, 0, 1, wide ? 3 : 1);
    for (int i = 0; i < 3; ++i) {
        if (wide)
            m_grid->addWidget(m_groups[i], 1, i, Qt::AlignTop);
        else
            m_grid->addWidget(m_groups[i], 1 + i, 0);
    }
    if (wide) {
        // The centre group gets twice the share of its neighbours. At 1100, less 40 of margins and
        // 28 of gaps, 1032 remain, so about 258, 516 and 258 if the minimum widths allow it and no
        // scroll bar takes room.
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 2);
        m_grid->setColumnStretch(2, 1);
    }
}

void ProspectSheetView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutGroups();
}

// Hands the sections their data together with new callbacks at each loaded state, with readOnly
// following the prospect's archived status. The sections themselves are reused.
void ProspectSheetView::updateBody(const RealEstateProspectDetailState& data)
{
    const bool readOnly = !data.prospect.active;
    QPointer<ProspectSheetView> self = this;
    // Turns a controller method into a callback that reloads just one part of the sheet. The
    // controller is looked up when the callback runs, and the guarded pointer makes a copy that
    // outlives the view do nothing.
    const auto refresh = [self](QCoro::Task<> (RealEstateProspectDetailController::*what)()) {
        return [self, what] {
            if (self)
                if (RealEstateProspectDetailController* c = self->controller())
                    fireAndForget((c->*what)());
        };
    };
    m_banner->setVisible(readOnly);
    // Null on the page, whose equivalent buttons are in the header built by stateChanged().
    if (m_actionsRow)
        m_actionsRow->setVisible(!readOnly);
    m_identity->update(data.prospect);
    m_requirement->update(data.requirement, readOnly,
        refresh(&RealEstateProspectDetailController::refreshRequirement), [this] { openForm(); });
    m_pipeline->update(data.prospect, readOnly, [this](const QString& target) { changeStatus(target); });
    m_followUp->update(data.prospect, today(), readOnly, [this] { addActivity(); });
    m_system->update(data.prospect);
    ActivityActions actions;
    actions.onRetry = refresh(&RealEstateProspectDetailController::refreshActivities);
    actions.onAdd = [this] { addActivity(); };
    actions.onEdit = [this](const RealEstateProspectActivity& activity) { editActivity(activity); };
    // Completing and cancelling share finishActivity(); the flag tells them apart, true to
    // complete and false to cancel.
    actions.onComplete
        = [this](const RealEstateProspectActivity& activity) { finishActivity(activity, true); };
    actions.onCancel
        = [this](const RealEstateProspectActivity& activity) { finishActivity(activity, false); };
    m_activities->update(data.activities, readOnly, actions);
    m_history->update(data.statusHistory, refresh(&RealEstateProspectDetailController::refreshStatusHistory));
    m_reservations->update(
        data.reservations, readOnly, refresh(&RealEstateProspectDetailController::refreshReservations),
        [this] { openMatchingUnits(); }, [this](const RealEstateReservation& r) { openContract(r); });
}

// --- Page -------------------------------------------------------------------------------------

RealEstateProspectDetailPage::RealEstateProspectDetailPage(
    ProviderContainer& container, qint64 prospectId, QWidget* parent)
    : ProspectSheetView(container, prospectId, false, parent)
{
    setObjectName(QStringLiteral("prospect_detail_page"));
    // The column must exist before buildContent() subscribes, since stateChanged() inserts the
    // header into it. The header goes in at index 0, so it stays above the content whichever of
    // the two is added first.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(buildContent(), 1);
}

// Answers from the current width, not from m_wide, so it is valid before a body has been laid out.
bool RealEstateProspectDetailPage::isWide() const { return width() >= kWideFrom; }

// Builds a whole new header at each state, as its actions are given at construction. A loading or
// failed state and an archived prospect yield no buttons; an active one gets "Modifier",
// "Archiver" and one primary action.
void RealEstateProspectDetailPage::stateChanged(const RealEstateProspectDetailController::State& state)
{
    QList<EntityHeaderAction> actions;
    if (const RealEstateProspectDetailState* data = state.value(); data && !state.isLoading()) {
        if (data->prospect.active) {
            actions.append({ QStringLiteral("Modifier"), {}, [this] { openForm(); } });
            actions.append({ QStringLiteral("Archiver"), {}, [this] { archive(); } });
        }
        switch (prospectPrimaryAction(*data, today())) {
        case ProspectPrimaryAction::none:
            break;
        case ProspectPrimaryAction::completeRequirement:
            actions.append({ QStringLiteral("Compléter le besoin"), {}, [this] { openForm(); }, true });
            break;
        case ProspectPrimaryAction::addFollowUp:
            actions.append({ QStringLiteral("Ajouter une relance"), {}, [this] { addActivity(); }, true });
            break;
        case ProspectPrimaryAction::matchingUnits:
            actions.append(
                { QStringLiteral("Voir unités compatibles"), {}, [this] { openMatchingUnits(); }, true });
            break;
        }
    }
    auto* header = new EntityHeader(QStringLiteral("Fiche prospect"),
        QStringLiteral(
            "Consultez les informations, le besoin immobilier et le suivi commercial de ce prospect."),
        actions, nullptr, this);
    header->setObjectName(QStringLiteral("prospect_detail_header"));
    if (m_header) {
        // replaceWidget() returns the old layout item, which the caller must free; that does not
        // delete the header widget. The widget goes through deleteLater() because a click on one
        // of its own buttons may have led here.
        delete m_column->replaceWidget(m_header, header);
        m_header->deleteLater();
    } else {
        m_column->insertWidget(0, header);
    }
    m_header = header;
}

// --- Panel ------------------------------------------------------------------------------------

ProspectDetailPanel::ProspectDetailPanel(
    ProviderContainer& container, qint64 prospectId, std::function<void()> onClose, QWidget* parent)
    : ProspectSheetView(container, prospectId, true, parent)
{
    setObjectName(QStringLiteral("prospect_detail_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(12, 8, 8, 8);
    auto* title = new QLabel(QStringLiteral("Fiche prospect"), this);
    setRole(title, Role::emphasis);
    setInk(title, AppTheme::colors().slate);
    top->addWidget(title, 1);
    QToolButton* close = iconToolButton(
        AppIcon::close, QStringLiteral("Fermer"), QStringLiteral("prospect_side_panel_close"), this);
    // The callback is moved into the handler, which then owns it. It may be empty, and calling an
    // empty std::function would throw.
    connect(close, &QToolButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    top->addWidget(close);
    column->addLayout(top);
    column->addWidget(kit::divider(this));
    column->addWidget(buildContent(), 1);
}

} // namespace zantiro
