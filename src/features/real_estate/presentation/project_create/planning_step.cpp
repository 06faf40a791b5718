/*
 * Drives the planning step of the project wizard: it rebuilds its whole content from the project
 * state and the loaded phases when either changes while the step is visible. Date edits go through
 * the controller's mutate and come back as a state change. Phase changes go to the server through
 * runPhaseWrite, which is handed a write to attempt and a read that tells whether it took effect.
 * Since dialogs and writes suspend, the step's methods check that it still exists before they go
 * on. Until the project has an id, only the save-first card shows.
 */
#include "features/real_estate/presentation/project_create/planning_step.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/alive_guard.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/data/real_estate_project_phase_model.h"
#include "features/real_estate/presentation/project_create/planning_phases_table.h"
#include "features/real_estate/presentation/project_create/planning_views.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"
#include "features/real_estate/presentation/widgets/phase_form_dialog.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/state/project_create_controller.h"

#include <QBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <utility>

#include <algorithm>

namespace zantiro {

using namespace project_create;
using Phase = RealEstateProjectPhase;
using DateField = PlanningDateField;

ProjectPlanningStep::ProjectPlanningStep(
    ProviderContainer& container, Clock& clock, std::function<void()> saveDraft, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_clock(clock)
    , m_saveDraft(std::move(saveDraft))
{
    setObjectName(QStringLiteral("projectCreatePlanningStep"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_placeholder = saveFirstCard(
        QStringLiteral("projectCreateSaveFirst4"), QStringLiteral("calendar_today"),
        QStringLiteral(
            "Le planning est rattaché à un projet existant. Enregistrez un brouillon depuis l'étape 1 "
            "pour accéder ici à la planification complète du chantier."),
        [this] {
            if (m_saveDraft)
                m_saveDraft();
        },
        this);
    m_box->addWidget(m_placeholder);
    // One handler for both sources, the project state and the phases. The subscriptions are
    // members, so they are held as long as the step.
    const auto again = [this](const auto&) { render(); };
    m_state = m_container.listen(projectCreateControllerProvider, again);
    m_phases = m_container.listen(realEstateProjectPhaseControllerProvider, again);
    // The step is not visible yet, so this first call only decides whether the placeholder shows.
    render();
}

// Changes that came in while the step was hidden did not rebuild the content, so it is rebuilt
// each time the step shows.
void ProjectPlanningStep::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    render();
}

QList<Phase> ProjectPlanningStep::phases() const
{
    RealEstateProjectPhaseController* holder = m_container.notifier(realEstateProjectPhaseControllerProvider);
    if (!holder)
        return {};
    const auto& state = holder->state();
    // Loading and failure both give an empty list, so meanwhile the table shows its no-phase line
    // and the milestones fall back to the key dates.
    if (state.isLoading() || !state.hasValue() || state.hasError())
        return {};
    return state.value()->content;
}

void ProjectPlanningStep::render()
{
    ProjectCreateController* controller = m_container.notifier(projectCreateControllerProvider);
    if (!controller)
        return;
    const ProjectCreateState& state = controller->state();
    const bool saved = state.draftProjectId.has_value();
    m_placeholder->setVisible(!saved);
    if (!saved) {
        if (m_content) {
            // Hiding takes the old widgets off screen at once. deleteLater keeps them alive until
            // control returns to the event loop, so a handler of theirs that is still running can
            // finish.
            m_content->hide();
            m_content->deleteLater();
            m_content = nullptr;
        }
        return;
    }
    // A hidden step neither loads nor builds; it does when it shows.
    if (!isVisible())
        return;
    // Points the phase holder at the draft project before buildContent reads phases(). This runs
    // on each visible render, with the same id as long as the project stays the same.
    if (RealEstateProjectPhaseController* holder
        = m_container.notifier(realEstateProjectPhaseControllerProvider))
        holder->setProject(*state.draftProjectId);
    // The rebuilt column gives the focus back to the control that had it.
    QWidget* focused = m_content ? m_content->focusWidget() : nullptr;
    // Read before the old content is hidden, because hiding a focused widget moves the focus away.
    // focusWidget() can name a child that does not have the focus now, hence the hasFocus() test;
    // an empty name restores nothing.
    const QString focusName = focused && focused->hasFocus() ? focused->objectName() : QString();
    const QVariant focusKey = focused ? focused->property("planningKey") : QVariant();
    QWidget* content = buildContent(state, *state.draftProjectId);
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_box->addWidget(content);
    // Object names repeat across rows and cards, so the key has to match too: focus on
    // "planningPhaseEdit" with key 2 returns to the edit button of the third row, or nowhere if
    // that row is gone. The add button has no key, and two unset keys compare equal.
    if (!focusName.isEmpty())
        for (QWidget* w : content->findChildren<QWidget*>(focusName))
            if (w->property("planningKey") == focusKey) {
                w->setFocus();
                break;
            }
}

// Builds the five numbered sections from the state and one reading of the phases. The section
// widgets come without a parent; adding them to `box` makes them children of `content`, which
// deletes them with itself.
QWidget* ProjectPlanningStep::buildContent(const ProjectCreateState& state, qint64 projectId)
{
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("planningContent"));
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    const QList<Phase> list = phases();
    box->addWidget(
        stepBanner(QStringLiteral("Vous pouvez modifier ce planning pendant toute la durée du chantier "
                                  "— l'ERP l'utilisera pour générer des alertes et mesurer "
                                  "l'avancement."),
            content));
    box->addWidget(stepHeading(QStringLiteral("1. Dates principales du projet"), content));
    QPointer<ProjectPlanningStep> self = this;
    box->addWidget(planningDateGrid(state, [self](std::optional<QDateTime> current, DateField field) {
        if (self)
            self->pickPlanningDate(current, field);
    }));
    box->addWidget(stepHeading(QStringLiteral("2. Frise chronologique du projet"), content));
    box->addWidget(planningTimeline(state));
    box->addWidget(stepHeading(QStringLiteral("3. Jalons clés"), content));
    box->addWidget(planningMilestones(state, list, m_clock.now()));
    auto* phasesRow = new QHBoxLayout;
    phasesRow->addWidget(stepHeading(QStringLiteral("4. Phases du chantier"), content), 1);
    auto* add = new QPushButton(
        kit::icon(QStringLiteral("add"), kAccent), QStringLiteral("Ajouter une phase"), content);
    add->setObjectName(QStringLiteral("planningAddPhase"));
    add->setFlat(true);
    connect(add, &QPushButton::clicked, this, [self, projectId] {
        if (self)
            fireAndForget(self->openAddPhase(projectId));
    });
    phasesRow->addWidget(add);
    box->addLayout(phasesRow);
    box->addWidget(planningPhasesTable(
        list,
        [self](const Phase& phase) {
            if (self)
                fireAndForget(self->editPhase(phase));
        },
        [self](const Phase& phase) {
            if (self)
                self->deletePhase(phase);
        }));
    box->addWidget(stepHeading(QStringLiteral("5. Alertes et cohérence"), content));
    box->addWidget(planningAlertCards(state));
    box->addStretch(1);
    return content;
}

// `field` points to one of the state's date members, so this one picker serves all nine dates. It
// opens on the current date, or on today by the clock when none is set.
void ProjectPlanningStep::pickPlanningDate(std::optional<QDateTime> current, DateField field)
{
    QPointer<ProjectCreateController> controller = m_container.notifier(projectCreateControllerProvider);
    // Set or changed here, never cleared.
    pickDay(this,
        { .initial = current ? current->date() : m_clock.now().date(),
            .first = QDate(2000, 1, 1),
            .last = QDate(2100, 1, 1) },
        [controller, field](QDate day) {
            // Only the controller is needed here, not the step: the change goes into the state,
            // and the listener set up in the constructor redraws the step.
            if (controller)
                controller->mutate([field, day](ProjectCreateState state) {
                    // A day is stored as local midnight, so two dates picked on the same day
                    // compare equal.
                    state.*field = QDateTime(day, QTime(0, 0));
                    return state;
                });
        });
}

// The arguments are taken by value because the coroutine suspends, and references could outlive
// what the caller passed. `attempt` sends the write with the key it is given; `readBack` returns
// true when the server already shows the wanted result.
QCoro::Task<> ProjectPlanningStep::runPhaseWrite(QString target,
    std::function<QCoro::Task<>(IdempotencyKey)> attempt, std::function<QCoro::Task<bool>()> readBack)
{
    QPointer<ProjectPlanningStep> self = this;
    QCoro::Task<WriteResult<void>> writing
        = writeAfterEarlier<void>(m_container.read(unconfirmedWritesProvider), target,
            [attempt, readBack](WriteIntent intent) { return writeOnce(intent, attempt, readBack); });
    const WriteResult<void> result = co_await writing;
    if (!self)
        co_return;
    QPointer<RealEstateProjectPhaseController> holder
        = m_container.notifier(realEstateProjectPhaseControllerProvider);
    // Found after a lost answer, or refused as done: the phases as the server holds them.
    if (holder && (result.status == WriteStatus::found || result.status == WriteStatus::alreadyDone))
        fireAndForget(holder->loadPage());
    // The write may end after the window has been closed or hidden; the error is then not shown.
    if (!result.isSaved() && window() && window()->isVisible())
        SnackbarUtil::showError(this, writeFailureWords(result));
}

namespace {

// A new phase's target: the same phase typed again is its retry.
QString newPhaseTarget(const RealEstateProjectPhase& phase)
{
    // arg() fills in the project id before the JSON is appended, so a "%1" typed in a phase's text
    // is left as it is.
    return QStringLiteral("real-estate/projects/%1/phases/new/").arg(phase.projectId)
        + QString::fromUtf8(
            QJsonDocument(RealEstateProjectPhaseModel::toJson(phase)).toJson(QJsonDocument::Compact));
}

// Whether the project's phases hold one that `match` accepts.
QCoro::Task<bool> phasesHold(std::shared_ptr<RealEstateRepository> repository, qint64 projectId,
    std::function<bool(const RealEstateProjectPhase&)> match)
{
    // Asks the repository and not the phase controller, whose list may predate the write being
    // checked. The shared pointer keeps the repository alive while the read is pending.
    QCoro::Task<QList<RealEstateProjectPhase>> reading = repository->getProjectPhases(projectId);
    const QList<RealEstateProjectPhase> phases = co_await reading;
    co_return std::ranges::any_of(phases, match);
}

// Leaves out the id: after a lost answer a creation does not know its number, and editPhase
// compares the id itself.
bool samePhase(const RealEstateProjectPhase& stored, const RealEstateProjectPhase& sent)
{
    return stored.label == sent.label && stored.status == sent.status && stored.startDate == sent.startDate
        && stored.endDate == sent.endDate && stored.responsible == sent.responsible;
}

} // namespace

QCoro::Task<> ProjectPlanningStep::openAddPhase(qint64 projectId)
{
    // The dialog goes with the step: its wait may end while the step is being destroyed.
    const AliveGuard alive(this);
    auto* dialog = new PhaseFormDialog(m_container, projectId, std::nullopt, this);
    // Shared with the accepted handler below; it stays empty when the dialog is dismissed, and the
    // method then ends without a write.
    const auto answer = std::make_shared<std::optional<Phase>>();
    connect(dialog, &QDialog::accepted, dialog, [answer, dialog] { *answer = dialog->result(); });
    QCoro::Task<bool> waiting = awaitDialog(dialog);
    co_await waiting;
    // `dialog` is a child of the step, so once the step is gone the pointer dangles; this test has
    // to come before deleteLater.
    if (!alive)
        co_return;
    dialog->deleteLater();
    const std::optional<Phase> phase = *answer;
    if (!phase)
        co_return;
    QPointer<RealEstateProjectPhaseController> holder
        = m_container.notifier(realEstateProjectPhaseControllerProvider);
    if (!holder)
        co_return;
    const Phase sent = *phase;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // The first closure is a coroutine whose captures live in the closure itself, not in the
    // coroutine's frame, so the closure must stay alive while its task runs.
    QCoro::Task<> running = runPhaseWrite(
        newPhaseTarget(sent),
        [holder, sent](IdempotencyKey key) -> QCoro::Task<> {
            QCoro::Task<Phase> creating = holder->create(sent, std::move(key));
            co_await creating;
        },
        [repository, sent] {
            return phasesHold(
                repository, sent.projectId, [sent](const Phase& p) { return samePhase(p, sent); });
        });
    co_await running;
}

// Takes the phase by value: the caller's copy belongs to a table button, which a render may
// destroy while the dialog is open.
QCoro::Task<> ProjectPlanningStep::editPhase(Phase phase)
{
    // The dialog goes with the step: its wait may end while the step is being destroyed.
    const AliveGuard alive(this);
    auto* dialog = new PhaseFormDialog(m_container, phase.projectId, phase, this);
    const auto answer = std::make_shared<std::optional<Phase>>();
    connect(dialog, &QDialog::accepted, dialog, [answer, dialog] { *answer = dialog->result(); });
    QCoro::Task<bool> waiting = awaitDialog(dialog);
    co_await waiting;
    if (!alive)
        co_return;
    dialog->deleteLater();
    const std::optional<Phase> edited = *answer;
    if (!edited || !phase.id)
        co_return;
    QPointer<RealEstateProjectPhaseController> holder
        = m_container.notifier(realEstateProjectPhaseControllerProvider);
    if (!holder)
        co_return;
    const Phase sent = *edited;
    const qint64 id = *phase.id;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // Keyed by id alone, unlike a new phase: two different edits of phase 7 share the target
    // "real-estate/phases/7/update".
    QCoro::Task<> running = runPhaseWrite(
        QStringLiteral("real-estate/phases/%1/update").arg(id),
        [holder, id, sent](IdempotencyKey key) -> QCoro::Task<> {
            QCoro::Task<Phase> updating = holder->update(id, sent, std::move(key));
            co_await updating;
        },
        [repository, id, sent] {
            return phasesHold(repository, sent.projectId,
                [id, sent](const Phase& p) { return p.id == id && samePhase(p, sent); });
        });
    co_await running;
}

// Asks first and leaves the write to the confirmation callback. The id and project id are copied
// into it, as `phase` is only a reference and may be gone by then.
void ProjectPlanningStep::deletePhase(const Phase& phase)
{
    QPointer<ProjectPlanningStep> self = this;
    QPointer<RealEstateProjectPhaseController> holder
        = m_container.notifier(realEstateProjectPhaseControllerProvider);
    askConfirmation(this,
        { .title = QStringLiteral("Confirmation"),
            .text = QStringLiteral("Supprimer la phase \"") + phase.label + QStringLiteral("\" ?"),
            .confirmLabel = QStringLiteral("Supprimer"),
            .objectName = QStringLiteral("phase_delete_confirmation"),
            .destructive = true },
        [self, holder, id = phase.id, projectId = phase.projectId] {
            // A phase the server never numbered has nothing to delete.
            if (!self || !id || !holder)
                return;
            const std::shared_ptr<RealEstateRepository> repository
                = self->m_container.read(realEstateRepositoryProvider);
            fireAndForget(self->runPhaseWrite(
                QStringLiteral("real-estate/phases/%1/delete").arg(*id),
                [holder, id](IdempotencyKey key) { return holder->deleteItem(*id, std::move(key)); },
                [repository, projectId, id]() -> QCoro::Task<bool> {
                    QCoro::Task<bool> holding
                        = phasesHold(repository, projectId, [id](const Phase& p) { return p.id == id; });
                    // The answer is turned round: the deletion took effect when no phase with this
                    // id is left.
                    co_return !co_await holding;
                }));
        });
}

} // namespace zantiro
