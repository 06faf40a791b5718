/*
 * Puts together a six-step wizard page and keeps its widgets in line with one working state held
 * by a controller. A change of that state comes back through a subscription, which runs refresh()
 * for the derived texts, choices and buttons and then schedules an autosave. Loading a project or
 * restoring a draft goes through syncControllers(), which writes the state into the fields and
 * ends in refresh(). Moving between steps goes through setCurrentStep(), which ends there too.
 * Since refresh() reads nearly every widget, the constructor builds them all before anything can
 * call it.
 */
#include "features/real_estate/presentation/project_create/real_estate_project_create_page.h"

#include "common/widgets/kit/app_stepper.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/kit/section_card.h"
#include "common/widgets/number_field.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/unsaved_edits.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/presentation/project_create/budget_step.h"
#include "features/real_estate/presentation/project_create/characteristics_side_cards.h"
#include "features/real_estate/presentation/project_create/documents_step.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/project_create/planning_step.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_sidebar.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/project_map_preview.h"
#include "features/real_estate/presentation/project_create/step_side_cards.h"
#include "features/real_estate/presentation/project_create/validation_step.h"
#include "features/real_estate/state/project_create_controller.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <utility>

namespace zantiro {

namespace {

using namespace std::chrono_literals;
using namespace project_create;

// Compared with the page's own width, not the window's. At exactly 980 the step keeps 980 - 32
// (margins) - 16 (gap) - 332 (side scroll) = 600 pixels; at 979 the cards move under it and it
// gets 947.
constexpr int kSidebarFrom = 980;
constexpr int kSidebarWidth = 320;

// Plain pointers to UTF-16 literals, so the table can be constexpr; rebuildStepper() turns them
// into QStrings.
struct StepText {
    const char16_t* title;
    const char16_t* subtitle;
    bool needsSavedProject;
};

// Indexed by step number: the order must match that of the pages added to m_steps and of the
// entries in m_sidebarColumns.
constexpr StepText kSteps[RealEstateProjectCreatePage::kStepCount] = {
    { u"Qui suis-je ?", u"Informations générales", false },
    { u"Que vais-je construire ?", u"Caractéristiques du projet", false },
    { u"Combien cela va coûter ?", u"Budget prévisionnel", true },
    { u"Quand vais-je le construire ?", u"Planning", true },
    { u"Quels documents le décrivent ?", u"Documents", true },
    { u"Tout est-il cohérent ?", u"Validation", true },
};

} // namespace

// m_editMode is read from m_project, which works because the header declares m_project first:
// members are initialised in the order of declaration, not of this list. The mode is settled here,
// from whether a project was passed.
RealEstateProjectCreatePage::RealEstateProjectCreatePage(
    ProviderContainer& container, std::optional<RealEstateProject> project, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_project(std::move(project))
    , m_editMode(m_project.has_value())
    , m_controller(container.notifier(projectCreateControllerProvider))
    , m_projects(container.notifier(realEstateProjectControllerProvider))
    , m_scheduler(container.read(schedulerProvider))
    , m_clock(container.read(clockProvider))
{
    setObjectName(QStringLiteral("realEstateProjectCreatePage"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_headerSlot = new QVBoxLayout;
    page->addLayout(m_headerSlot);
    m_stepperSlot = new QVBoxLayout;
    page->addLayout(m_stepperSlot);

    // The order of the addWidget calls gives the step numbers, 0 to 5. A step inserted here also
    // shifts kSteps, kStepCount, the sidebar columns below and the index 4 that refresh() tests
    // for the documents.
    m_steps = new QStackedWidget(this);
    m_steps->addWidget(buildStep1());
    m_steps->addWidget(buildStep3Caracteristiques());
    const auto saveDraft = [this] { fireAndForget(saveDraftTask()); };
    m_budgetStep = new ProjectBudgetStep(m_container, saveDraft);
    m_steps->addWidget(m_budgetStep);
    m_planningStep = new ProjectPlanningStep(m_container, *m_clock, saveDraft);
    m_steps->addWidget(m_planningStep);
    m_documentsStep = new DocumentsStep(container, saveDraft);
    m_steps->addWidget(m_documentsStep);
    m_validationStep = new ValidationStep(container,
        { .saveDraft = saveDraft,
            .goToStep = [this](int step) { setCurrentStep(step); },
            .submit = [this] { fireAndForget(submitTask()); } });
    m_steps->addWidget(m_validationStep);
    // The checks are made again only when the last step is the one shown; on the others refresh()
    // does not compute them, and arriving at the last step runs them anyway.
    connect(m_validationStep, &ValidationStep::inputsChanged, this, [this] {
        if (m_step == kStepCount - 1)
            refresh();
    });
    // The side cards of each step, in one column; only the current step's shows.
    m_sidebar = new QWidget;
    m_sidebar->setObjectName(QStringLiteral("projectCreateSidebar"));
    auto* sidebarBox = new QVBoxLayout(m_sidebar);
    sidebarBox->setContentsMargins(0, 0, 0, 0);
    sidebarBox->setSpacing(0);
    // Sized first, then filled by index, so the entries can be set in any order. The documents and
    // validation steps supply their own cards, so those two steps must exist by now.
    m_sidebarColumns.resize(kStepCount, nullptr);
    m_sidebarColumns[0] = buildStep1Sidebar();
    m_sidebarColumns[1] = buildCharacteristicsSidebar();
    m_sidebarColumns[4] = m_documentsStep->sideColumn();
    m_sidebarColumns[5] = m_validationStep->sideColumn();
    m_sidebarColumns[2] = new BudgetStepSideCards(m_container);
    m_sidebarColumns[3] = new PlanningStepSideCards(m_container, *m_clock);
    for (QWidget* cards : std::as_const(m_sidebarColumns))
        if (cards) {
            // From here m_sidebar owns the cards, including those made by a step. They all sit in
            // one layout, and showSidebarOfStep() hides the ones of the other steps.
            cards->setParent(m_sidebar);
            sidebarBox->addWidget(cards);
        }
    // Takes up the spare height, so short cards stay at the top instead of spreading down the
    // column.
    sidebarBox->addStretch(1);

    auto* stepHolder = new QWidget;
    m_stepColumn = new QVBoxLayout(stepHolder);
    m_stepColumn->setContentsMargins(0, 0, 0, 0);
    m_stepColumn->setSpacing(16);
    m_stepColumn->addWidget(m_steps);
    auto* stepScroll = m_stepScroll = new QScrollArea(this);
    stepScroll->setObjectName(QStringLiteral("projectCreateStepScroll"));
    stepScroll->setWidgetResizable(true);
    stepScroll->setFrameShape(QFrame::NoFrame);
    // Containers only: Tab goes from field to field, and typing starts in the name.
    stepScroll->setFocusPolicy(Qt::NoFocus);
    stepScroll->setWidget(stepHolder);
    m_sidebarScroll = new QScrollArea(this);
    m_sidebarScroll->setObjectName(QStringLiteral("projectCreateSidebarScroll"));
    m_sidebarScroll->setWidgetResizable(true);
    m_sidebarScroll->setFrameShape(QFrame::NoFrame);
    m_sidebarScroll->setFocusPolicy(Qt::NoFocus);
    m_sidebarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 320 + 12 = 332 pixels in all, whatever the page's width. With the horizontal bar off, cards
    // that need more than this are cut rather than scrolled.
    m_sidebarScroll->setFixedWidth(kSidebarWidth + 12);
    // The cards start out in the wide arrangement; the resize event that comes with the first
    // showing moves them if the page is narrower than kSidebarFrom.
    m_sidebarScroll->setWidget(m_sidebar);
    m_area = new QBoxLayout(QBoxLayout::LeftToRight);
    m_area->setContentsMargins(16, 12, 16, 12);
    m_area->setSpacing(16);
    // Stretch 1 against 0: the step takes all the width that the fixed side column leaves, and the
    // whole of it when that column is hidden.
    m_area->addWidget(stepScroll, 1);
    m_area->addWidget(m_sidebarScroll, 0);
    page->addLayout(m_area, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 16, 12);
    bar->setSpacing(8);
    bar->addStretch(1);
    // The bar repeats the header's actions in the header's looks: one filled primary.
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("projectCreateCancel"));
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    connect(m_cancel, &QPushButton::clicked, this, &RealEstateProjectCreatePage::cancel);
    bar->addWidget(m_cancel);
    m_draft = new QPushButton(QStringLiteral("Enregistrer brouillon"), this);
    m_draft->setObjectName(QStringLiteral("projectCreateDraft"));
    m_draft->setProperty("variant", QStringLiteral("outlined"));
    connect(m_draft, &QPushButton::clicked, this, [this] { fireAndForget(saveDraftTask()); });
    // An existing project has no draft to save; rebuildHeader() leaves the same action out of the
    // header in edit mode.
    m_draft->setVisible(!m_editMode);
    bar->addWidget(m_draft);
    m_primary = new QPushButton(this);
    m_primary->setObjectName(QStringLiteral("projectCreatePrimary"));
    m_primary->setDefault(true);
    // One handler for the three roles of the button, read at the time of the click. In creation,
    // steps 0 to 4 go on and step 5 submits; in edit mode a click submits from whichever step is
    // shown.
    connect(m_primary, &QPushButton::clicked, this, [this] {
        if (!m_editMode && m_step < kStepCount - 1)
            goNext();
        else
            fireAndForget(submitTask());
    });
    bar->addWidget(m_primary);
    page->addLayout(bar);

    // Done before the subscription below exists, so filling the fields from the project is not
    // taken by it as a change to autosave. *m_project is valid here because m_editMode means it
    // holds a value.
    if (m_editMode && m_controller) {
        m_controller->loadFromProject(*m_project);
        syncControllers();
    }
    // Left with an autosave on its timer or on its way, the project is saved first.
    m_unsaved = new UnsavedEdits(
        this, [this] { return savePending(); }, [this] { return saveBeforeLeaving(); });
    // Refresh comes first, so the page shows the new state before the autosave is put on its
    // timer.
    m_stateSubscription = container.listen(projectCreateControllerProvider, [this](const auto&) {
        refresh();
        scheduleAutosave();
    });
    m_projectsSubscription = container.listen(
        realEstateProjectControllerProvider,
        [this](const auto& state) {
            // Promoter suggestions come only from a settled list: during a reload or after an
            // error they are emptied, even if the state still carries the earlier page.
            const auto* page = state.value();
            m_promoters->setStringList(page && !state.hasError() && !state.isLoading()
                    ? project_create::promoterSuggestions(page->content)
                    : QStringList());
        },
        true);
    // The step is 0 already, but the call is still needed: it sets the size policies, shows the
    // first cards and, through refresh(), makes the header and the stepper for a new project.
    setCurrentStep(0);
}

RealEstateProjectCreatePage::~RealEstateProjectCreatePage()
{
    // The scheduled call would otherwise come due after the page is gone.
    if (m_autosaveCall)
        m_autosaveCall->cancel();
}

ProjectCreateController* RealEstateProjectCreatePage::controller() const { return m_controller; }

// ---- page ----

void RealEstateProjectCreatePage::syncControllers()
{
    // m_controller is a QPointer: it turns null by itself if the controller is destroyed before
    // the page.
    if (!m_controller)
        return;
    const ProjectCreateState& state = m_controller->state();
// The field lists are macros that apply one of these to each name. #field turns the name into the
// key of m_buffers, so a field must be registered under exactly its state member's name; a name
// without a line edit gives null and is skipped.
#define ZANTIRO_SYNC_TEXT(field)                                                                             \
    if (QLineEdit* edit = m_buffers.value(QStringLiteral(#field)))                                           \
        edit->setText(state.field);
#define ZANTIRO_SYNC_DECIMAL(field)                                                                          \
    if (QLineEdit* edit = m_buffers.value(QStringLiteral(#field)))                                           \
        edit->setText(decimalBufferText(state.field));
#define ZANTIRO_SYNC_INTEGER(field)                                                                          \
    if (QLineEdit* edit = m_buffers.value(QStringLiteral(#field)))                                           \
        edit->setText(integerBufferText(state.field));
    ZANTIRO_PROJECT_CREATE_PLAIN_TEXTS(ZANTIRO_SYNC_TEXT)
    ZANTIRO_PROJECT_CREATE_TEXTS(ZANTIRO_SYNC_TEXT)
    ZANTIRO_PROJECT_CREATE_DECIMALS(ZANTIRO_SYNC_DECIMAL)
    ZANTIRO_PROJECT_CREATE_INTEGERS(ZANTIRO_SYNC_INTEGER)
#undef ZANTIRO_SYNC_TEXT
#undef ZANTIRO_SYNC_DECIMAL
#undef ZANTIRO_SYNC_INTEGER
    const QString description = state.description;
    // Both texts are copied before either editor is touched: setPlainText() emits textChanged, and
    // a handler writing to the state at that moment could otherwise change the second value before
    // it is used.
    const QString notes = state.notes;
    // Set only when different, since setPlainText() puts the cursor back at the start and drops
    // the undo history.
    if (m_description->toPlainText() != description)
        m_description->setPlainText(description);
    if (m_notes->toPlainText() != notes)
        m_notes->setPlainText(notes);
    refresh();
}

// Derived texts only: the fields keep their own text.
void RealEstateProjectCreatePage::refresh()
{
    if (!m_controller)
        return;
    const ProjectCreateState& state = m_controller->state();
    // m_dropdowns and m_dropdownFields must hold the same keys: a key missing from the second
    // gives a null member pointer, which must not be applied to the state. The pickers below
    // follow the same rule.
    for (auto it = m_dropdowns.cbegin(); it != m_dropdowns.cend(); ++it) {
        const QString value = state.*m_dropdownFields.value(it.key());
        // -1 clears the choice. A blank value gives it directly, and a value that is not among the
        // options gets it from findData().
        const int index = value.trimmed().isEmpty() ? -1 : it.value()->findData(value);
        if (it.value()->currentIndex() != index)
            it.value()->setCurrentIndex(index);
    }
    int status = m_status->findData(state.status);
    if (status < 0) {
        // A code without a label shows as itself.
        m_status->addItem(state.status, state.status);
        // The new entry is the last one. Later refreshes find it by its data, so a given code is
        // added once.
        status = m_status->count() - 1;
    }
    m_status->setCurrentIndex(status);
    // Both steps' "Commercial responsable" show the one field.
    for (auto it = m_pickers.cbegin(); it != m_pickers.cend(); ++it)
        it.value()->setValue(state.*m_pickerFields.value(it.key()));
    // Left alone while it has the focus, so a refresh caused by typing does not rewrite the text
    // and move the cursor under the user.
    if (m_owner->text() != state.ownerName && !m_owner->hasFocus())
        m_owner->setText(state.ownerName);
    m_startButton->setText(QStringLiteral("Début : ") + formatDate(state.startDate));
    m_endButton->setText(QStringLiteral("Fin prévue : ") + formatDate(state.plannedEndDate));
    m_dateOrder->setVisible(datesOutOfOrder(state.startDate, state.plannedEndDate));
    const std::optional<QString> duration
        = project_create::durationLabel(state.startDate, state.plannedEndDate);
    m_duration->setVisible(duration.has_value());
    m_duration->setText(duration ? QStringLiteral("Durée prévisionnelle : ") + *duration : QString());
    m_budget->setText(budgetLine(state.estimatedBudget(), state.currency));
    m_mapPreview->setValues(state.latitude, state.longitude, state.address);
    m_previewCard->setState(state);
    m_budgetSummaryCard->setState(state);
    m_uploadCard->setFiles(state.stagedDocuments);
    refreshCharacteristics(state);
    // The three amounts follow the project's currency. Their fields must be registered in
    // m_numbers under these names, as the lookup is used without a null test.
    for (const QString& field : { QStringLiteral("plannedLandBudget"),
             QStringLiteral("plannedConstructionBudget"), QStringLiteral("plannedMiscBudget") })
        if (QLabel* suffix = m_numbers.value(field)->suffixWidget())
            suffix->setText(state.currency);

    const bool lastStep = m_step == kStepCount - 1;
    // Each step's holders follow the saved project when the step shows.
    if (m_step == 4)
        m_documentsStep->setProject(state.draftProjectId);
    // The checks exist only while their step shows.
    const bool blocked = lastStep && [&] {
        m_validationStep->refreshChecks(state, true);
        return m_validationStep->hasBlocking();
    }();
    m_primary->setText(m_editMode ? QStringLiteral("Enregistrer")
            : lastStep            ? QStringLiteral("Créer le projet")
                                  : QStringLiteral("Suivant"));
    // The same glyph as the header's primary action, not the style's coloured arrow.
    m_primary->setIcon(kit::icon(primaryIconName(), AppTheme::colors().onPrimary));
    // A blocking check stops only a creation. On the last step with one blocking check, "Créer le
    // projet" is disabled, while "Enregistrer" in edit mode stays enabled unless a save is
    // running.
    m_primary->setEnabled(!state.saving && !(blocked && !m_editMode));
    m_draft->setEnabled(!state.saving);
    m_cancel->setEnabled(!state.saving);
    // Must come after the text and the enabled state of m_primary are set: the header copies both
    // from the button.
    const bool newHeader = rebuildHeader();
    // Not `||`: both are made again when both changed.
    if (rebuildStepper() || newHeader)
        placeTabs(); // made again, the header and the stepper come back to their place on Tab
}

void RealEstateProjectCreatePage::placeTabs()
{
    // The general order is laid down first, then the one exception; the other way round, the
    // general pass would undo it.
    tabInReadingOrder(this);
    // The map's button stands under its preview, below the degrees beside it: it reads after them.
    QWidget::setTabOrder(m_numbers.value(QStringLiteral("longitude"))->lineEdit(), m_mapSelect);
}

QString RealEstateProjectCreatePage::subtitle() const
{
    QString text = m_editMode ? QStringLiteral("Modifier les informations du projet immobilier")
                              : QStringLiteral("Créer un nouveau projet immobilier");
    // The time is part of the header's key, so a new save time is enough to have the header made
    // again. A save at 14:05:09 adds " · Dernière sauvegarde : 14:05:09".
    if (m_lastSavedAt)
        text += QStringLiteral(" · Dernière sauvegarde : ")
            + m_lastSavedAt->time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

QString RealEstateProjectCreatePage::primaryIconName() const
{
    // Edit mode is tested first, so its icon is the same on all steps. The chevron points the way
    // the reading goes, hence left in a right-to-left layout.
    return m_editMode              ? QStringLiteral("cloud_done")
        : m_step == kStepCount - 1 ? QStringLiteral("check")
        : isRightToLeft()          ? QStringLiteral("chevron_left")
                                   : QStringLiteral("chevron_right");
}

bool RealEstateProjectCreatePage::rebuildHeader()
{
    const bool saving = m_controller && m_controller->state().saving;
    const bool primaryOn = m_primary->isEnabled();
    // Everything shown that can change goes into the key, so typing does not replace the header on
    // each refresh. A new project at its first step, not saving, gives "Créer un nouveau projet
    // immobilierSuivant01". Anything new shown in the header must be added here.
    const QString key = subtitle() + m_primary->text() + (saving ? u'1' : u'0') + (primaryOn ? u'1' : u'0');
    if (m_header && key == m_headerKey)
        return false;
    m_headerKey = key;
    QList<EntityHeaderAction> actions;
    // During a save the action gets an empty function, so there is nothing to run; the bar's own
    // buttons are disabled at the same time.
    actions.append({ .label = QStringLiteral("Annuler"),
        .onPressed = saving ? std::function<void()>() : [this] { cancel(); } });
    if (!m_editMode)
        actions.append({ .label = QStringLiteral("Enregistrer brouillon"),
            .onPressed = saving ? std::function<void()>() : [this] { fireAndForget(saveDraftTask()); } });
    // Clicks the bar's button instead of repeating its choice between going on and submitting, so
    // both places act alike.
    actions.append({ .label = m_primary->text(),
        .icon = primaryIconName(),
        .onPressed = !primaryOn ? std::function<void()>() : [this] { m_primary->click(); },
        .primary = true });
    auto* header = new EntityHeader(
        m_editMode ? QStringLiteral("Modifier le projet") : QStringLiteral("Nouveau projet"), subtitle(),
        actions, nullptr, this);
    header->setObjectName(QStringLiteral("projectCreateHeader"));
    if (m_header) {
        // Out of the layout at once: the old one would show until it is deleted.
        m_header->hide();
        m_header->deleteLater();
    }
    m_header = header;
    m_headerSlot->addWidget(header);
    return true;
}

bool RealEstateProjectCreatePage::rebuildStepper()
{
    // The step it was built for is kept on the widget as a property; the stepper is made again
    // only when that differs from m_step.
    if (m_stepper && m_stepper->property("step").toInt() == m_step)
        return false;
    QList<AppStepData> steps;
    for (int i = 0; i < kStepCount; ++i)
        steps.append({ .title = QString::fromUtf16(kSteps[i].title),
            .subtitle = QString::fromUtf16(kSteps[i].subtitle),
            .status = i < m_step ? AppStepStatus::completed
                : i == m_step    ? AppStepStatus::active
                                 : AppStepStatus::upcoming,
            .onTap = [this, i] { setCurrentStep(i); } });
    auto* stepper = new AppStepper(steps, this);
    stepper->setProperty("step", m_step);
    if (m_stepper) {
        m_stepper->hide();
        // Deleted later, not at once: a tap on a step reaches this line through setCurrentStep()
        // and refresh(), while the old stepper is still running its own onTap.
        m_stepper->deleteLater();
    }
    m_stepper = stepper;
    m_stepperSlot->addWidget(stepper);
    return true;
}

void RealEstateProjectCreatePage::setCurrentStep(int step)
{
    // Out-of-range steps are brought to the nearest end: -1 becomes 0 and 6 becomes 5.
    step = std::clamp(step, 0, kStepCount - 1);
    const bool another = step != m_step;
    m_step = step;
    // The scrolled height follows the step shown, not the tallest one.
    for (int i = 0; i < m_steps->count(); ++i)
        m_steps->widget(i)->setSizePolicy(i == m_step ? QSizePolicy::Preferred : QSizePolicy::Ignored,
            i == m_step ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // A stacked layout counts an Ignored page as zero in its size hint, so the policies just set
    // leave only the current page to give the size.
    m_steps->setCurrentIndex(m_step);
    showSidebarOfStep();
    if (another) {
        // A new step is read from its top, and so are its cards, wherever the keyboard leaving the
        // step it was in scrolled them on its way.
        m_stepScroll->verticalScrollBar()->setValue(0);
        m_sidebarScroll->verticalScrollBar()->setValue(0);
    }
    refresh();
}

void RealEstateProjectCreatePage::showSidebarOfStep()
{
    for (int i = 0; i < m_sidebarColumns.size(); ++i)
        if (QWidget* cards = m_sidebarColumns.at(i))
            cards->setVisible(i == m_step);
    // value() gives null for a step without cards; the side column is then hidden and the step
    // takes its width.
    const bool any = m_sidebarColumns.value(m_step) != nullptr;
    const bool wide = width() >= kSidebarFrom;
    m_sidebarScroll->setVisible(wide && any);
    m_sidebar->setVisible(any);
}

void RealEstateProjectCreatePage::refreshLayout()
{
    // Where the cards are is read from the scroll area itself, not from a flag, so a resize that
    // does not cross the limit moves nothing.
    const bool wide = width() >= kSidebarFrom;
    // Wide: the cards scroll on their own beside the step; narrow: under it, in the same scroll.
    if (wide && m_sidebarScroll->widget() != m_sidebar) {
        m_stepColumn->removeWidget(m_sidebar);
        m_sidebarScroll->setWidget(m_sidebar);
    } else if (!wide && m_sidebarScroll->widget() == m_sidebar) {
        // takeWidget() gives the cards up without deleting them; the step column then takes them
        // over, after m_steps and so below it.
        m_sidebarScroll->takeWidget();
        m_stepColumn->addWidget(m_sidebar);
    }
    // Comes last because changing a widget's parent hides it; this sets the visibility again for
    // the current step and width.
    showSidebarOfStep();
}

void RealEstateProjectCreatePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshLayout();
}

void RealEstateProjectCreatePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Typing starts in the name, though the header and the stepper come before it on Tab.
    if (!std::exchange(m_focusedOnce, true))
        m_buffers.value(QStringLiteral("name"))->setFocus(Qt::OtherFocusReason);
    // The offer concerns creation only and is made once. The zero timer lets the showing finish
    // first, and with this as its context it does not fire if the page is destroyed before then.
    if (!m_editMode && !m_draftChecked) {
        m_draftChecked = true;
        QTimer::singleShot(0, this, &RealEstateProjectCreatePage::checkDraft);
    }
}

void RealEstateProjectCreatePage::checkDraft()
{
    if (!m_controller)
        return;
    bool present = false;
    // A draft that cannot be read counts as no offer: the wizard opens as usual, without a
    // message.
    try {
        present = m_controller->hasDraft();
    } catch (const std::exception&) {
        return;
    }
    SnackbarHost* host = SnackbarHost::of(this);
    if (!present || !host)
        return;
    // The action may be run much later, so it holds a guarded pointer and does nothing once the
    // page is gone.
    QPointer<RealEstateProjectCreatePage> self = this;
    // Kept until used or dismissed: the offer stands for the whole opening.
    host->show({ .kind = SnackbarKind::info,
                   .message = QStringLiteral("Un brouillon de création de projet est disponible."),
                   .background = {},
                   .actionLabel = QStringLiteral("Restaurer"),
                   .action =
                       [self] {
                           if (!self || !self->m_controller)
                               return;
                           try {
                               // The restored state reaches the typed fields only through
                               // syncControllers(), as refresh() alone leaves most of them as they
                               // are. If nothing was restored, the fields stay untouched.
                               if (self->m_controller->restoreDraft())
                                   self->syncControllers();
                           } catch (...) {
                               SnackbarUtil::showException(self, std::current_exception());
                           }
                       },
                   .duration = 8s,
                   .closesByItself = false },
        this); // ends with the wizard: its "Restaurer" means nothing on another page
}

} // namespace zantiro
