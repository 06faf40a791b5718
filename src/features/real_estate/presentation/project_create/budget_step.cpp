/*
 * Shows the budget step of the project wizard: category cards with their totals, then the detailed
 * budget panel. render() is the one place that chooses the page, and the state listeners, the show
 * event, the retry button and a finished load all lead to it. It needs a draft project, a visible
 * step, the project's bundle of four answers and its budget lines, in that order, and stops at the
 * first one lacking. The bundle is held in a shared Request that also marks which load is current,
 * while the lines come from the budget-line controller. Taps on cards and panel go to the line
 * actions.
 */
#include "features/real_estate/presentation/project_create/budget_step.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/project_create/budget_step_figures.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"
#include "features/real_estate/presentation/widgets/budget/budget_figures.h"
#include "features/real_estate/presentation/widgets/budget/budget_line_actions.h"
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/state/project_create_controller.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <utility>

namespace zantiro {

using namespace project_create;
using Line = RealEstateProjectBudgetLine;

namespace {

// Height of the room kept for the costs panel. It is fixed, so the step's layout does not shift
// when the panel is first built or its content changes.
constexpr int kPanelHeight = 560;

// Gives the page a layout with equal stretches above and below the child, and returns that same
// page. Adding the child to the layout makes the page its parent.
QWidget* centredIn(QWidget* child, QWidget* page)
{
    auto* box = new QVBoxLayout(page);
    box->addStretch(1);
    box->addWidget(child, 0, Qt::AlignCenter);
    box->addStretch(1);
    return page;
}

// Points into the controller's own state, or is null without a controller. Callers ask again each
// time instead of keeping the pointer, so they see the current draft.
const ProjectCreateState* wizardState(ProviderContainer& container)
{
    ProjectCreateController* controller = container.notifier(projectCreateControllerProvider);
    return controller ? &controller->state() : nullptr;
}

} // namespace

// Builds all five pages of the stack first, then subscribes, then renders: render() uses every
// page, so no listener may run before they exist.
ProjectBudgetStep::ProjectBudgetStep(
    ProviderContainer& container, std::function<void()> saveDraft, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_saveDraft(std::move(saveDraft))
{
    setObjectName(QStringLiteral("projectCreateBudgetStep"));
    // The lines are fetched through a callback at the moment an action needs them, so the actions
    // do not work on a list copied at construction.
    m_actions = new BudgetLineActions(container, this, [this] { return allBudgetLines(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);

    // Stands in until the wizard has a draft project id. Its button runs the callback given by the
    // wizard; once that leads to an id, the state listener renders the step.
    m_placeholder = saveFirstCard(
        QStringLiteral("projectCreateSaveFirst3"), QStringLiteral("account_balance_wallet"),
        QStringLiteral("Le budget par poste est rattaché à un projet existant. Enregistrez un brouillon "
                       "depuis l'étape 1 pour accéder ici au suivi budgétaire complet."),
        [this] {
            if (m_saveDraft)
                m_saveDraft();
        },
        m_stack);
    m_stack->addWidget(m_placeholder);

    m_loading = centredIn(new CircularProgressIndicator, new QWidget(m_stack));
    m_stack->addWidget(m_loading);

    // For a failed bundle only. Failed budget lines have their own page below, without a button,
    // which is left when the line controller changes state.
    m_bundleErrorPage = new QWidget(m_stack);
    auto* errorBox = new QVBoxLayout(m_bundleErrorPage);
    errorBox->addStretch(1);
    m_bundleError = new QLabel(m_bundleErrorPage);
    m_bundleError->setObjectName(QStringLiteral("budgetStepError"));
    m_bundleError->setWordWrap(true);
    m_bundleError->setAlignment(Qt::AlignCenter);
    errorBox->addWidget(m_bundleError);
    auto* retry = new QPushButton(QStringLiteral("Réessayer"), m_bundleErrorPage);
    retry->setObjectName(QStringLiteral("budgetStepRetry"));
    // A failed load would leave the step empty for the rest of the visit: forget it and ask again.
    connect(retry, &QPushButton::clicked, this, [this] {
        // ensureBudgetBundle() returns early when the request is for the same project, even a
        // failed one. Only an empty request lets render() start the load again.
        m_request.reset();
        render();
    });
    errorBox->addWidget(retry, 0, Qt::AlignCenter);
    errorBox->addStretch(1);
    m_stack->addWidget(m_bundleErrorPage);

    m_linesError = new QLabel(m_stack);
    m_linesError->setObjectName(QStringLiteral("budgetStepLinesError"));
    m_linesError->setWordWrap(true);
    m_linesError->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_linesError);

    m_content = new QWidget(m_stack);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(kSpacing);
    content->addWidget(
        stepBanner(QStringLiteral("Commencez par des montants globaux par catégorie — vous pourrez "
                                  "détailler les postes plus tard."),
            m_content));
    content->addWidget(stepHeading(QStringLiteral("1. Budget global par catégorie"), m_content));
    // A slot between the two headings, because the cards are built anew at each full render and
    // must land in the same place.
    m_cardsSlot = new QVBoxLayout;
    m_cardsSlot->setContentsMargins(0, 0, 0, 0);
    content->addLayout(m_cardsSlot);
    content->addWidget(stepHeading(QStringLiteral("2. Détail par postes budgétaires"), m_content));
    m_panelRoom = new QWidget(m_content);
    m_panelRoom->setObjectName(QStringLiteral("budgetStepPanelRoom"));
    m_panelRoom->setFixedHeight(kPanelHeight);
    auto* room = new QVBoxLayout(m_panelRoom);
    room->setContentsMargins(0, 0, 0, 0);
    content->addWidget(m_panelRoom);
    // Room to spare goes under the panel, never between the sections.
    content->addStretch(1);
    m_stack->addWidget(m_content);

    // Draft id, currency and estimate come from the wizard's state, the amounts from the lines, so
    // a change in either redraws the step.
    const auto again = [this](const auto&) { render(); };
    m_stateSubscription = m_container.listen(projectCreateControllerProvider, again);
    m_linesSubscription = m_container.listen(realEstateBudgetLineControllerProvider, again);
    // The step is not visible yet, so nothing is loaded here. Even with a draft id the stack stays
    // on its first page until showEvent() renders again.
    render();
}

// Names the page on show. Both loading cases share one widget, so they are told apart by the
// request: an unfinished one means the bundle, otherwise the lines are awaited.
QString ProjectBudgetStep::shownState() const
{
    QWidget* current = m_stack->currentWidget();
    if (current == m_placeholder)
        return QStringLiteral("placeholder");
    if (current == m_bundleErrorPage)
        return QStringLiteral("bundle_error");
    if (current == m_linesError)
        return QStringLiteral("lines_error");
    if (current == m_content)
        return QStringLiteral("content");
    return m_request && !m_request->done ? QStringLiteral("bundle_loading") : QStringLiteral("lines_loading");
}

// Empty unless the controller holds settled lines of the current draft. The project ids are
// compared because the controller is shared and may still hold another project's lines.
QList<Line> ProjectBudgetStep::allBudgetLines() const
{
    const ProjectCreateState* state = wizardState(m_container);
    RealEstateBudgetLineController* holder = m_container.notifier(realEstateBudgetLineControllerProvider);
    if (!state || !state->draftProjectId || !holder || holder->projectId() != state->draftProjectId)
        return {};
    const auto& lines = holder->state();
    if (lines.isLoading() || !lines.hasValue() || lines.hasError())
        return {};
    return lines.value()->content;
}

// Qt has already marked the widget visible when this event arrives, so render() gets past its
// visibility check and may start the load.
void ProjectBudgetStep::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    render();
}

void ProjectBudgetStep::ensureBudgetBundle(qint64 projectId)
{
    // Once per project for the page's life, whatever became of it.
    if (m_request && m_request->projectId == projectId)
        return;
    // Shared between the step and the running coroutine: the coroutine keeps its own reference, so
    // the step can drop or replace the request at any time.
    auto request = std::make_shared<Request>();
    request->projectId = projectId;
    // Stored before setProject() and the load, both of which can lead back into render(). A nested
    // call then finds this request and does not start a second one.
    m_request = request;
    if (RealEstateBudgetLineController* holder = m_container.notifier(realEstateBudgetLineControllerProvider))
        holder->setProject(projectId);
    fireAndForget(loadBundle(request));
}

// Fills the request from four repository calls and renders if it is still the step's current one.
// The request is passed by value, so it lives as long as the coroutine, even when the step is
// gone.
QCoro::Task<> ProjectBudgetStep::loadBundle(std::shared_ptr<Request> request)
{
    QPointer<ProjectBudgetStep> self = this;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    const qint64 id = request->projectId;
    // All four at once; the first failure is the request's.
    QCoro::Task<RealEstateProjectOverview> overview = repository->getProjectOverview(id);
    QCoro::Task<QList<RealEstateFinancialEvolutionPoint>> evolution = repository->getFinancialEvolution(id);
    QCoro::Task<QList<RealEstateProjectServiceExpense>> expenses
        = repository->getServiceExpensesByProject(id);
    QCoro::Task<QList<RealEstateStockAllocation>> allocations = repository->getStockAllocationsByProject(id);
    Bundle bundle;
    std::exception_ptr failure;
    // Must be called from inside a catch block, since it reads the exception being handled. It
    // keeps the first in order of awaiting, which need not be the first to happen: if overview and
    // expenses both fail, the overview's message is shown.
    const auto keep = [&failure] {
        if (!failure)
            failure = std::current_exception();
    };
    // Each answer has its own try, so a failure does not skip the waits that follow and all four
    // calls are finished before the request is marked done.
    try {
        bundle.overview = co_await overview;
    } catch (...) {
        keep();
    }
    try {
        bundle.financialEvolution = co_await evolution;
    } catch (...) {
        keep();
    }
    try {
        bundle.serviceExpenses = co_await expenses;
    } catch (...) {
        keep();
    }
    try {
        bundle.stockAllocations = co_await allocations;
    } catch (...) {
        keep();
    }
    // Set for success and failure alike. A request that is done but has no bundle is therefore a
    // failed one, which is how render() recognises it. Three good answers out of four still give
    // no bundle.
    request->done = true;
    if (failure)
        request->error = SnackbarUtil::extractMessage(failure);
    else
        request->bundle = std::move(bundle);
    // Compares the request itself, not the project id. If the draft goes from project 4 to 9, or
    // the user retries, the older load finishes without touching what is shown.
    if (self && self->m_request == request)
        self->render();
}

// Picks the page from the current state and can be called at any time. Calls repeated during a
// load change nothing, as ensureBudgetBundle() starts one load per project.
void ProjectBudgetStep::render()
{
    const ProjectCreateState* state = wizardState(m_container);
    if (!state || !state->draftProjectId) {
        m_stack->setCurrentWidget(m_placeholder);
        return;
    }
    const qint64 projectId = *state->draftProjectId;
    // Loaded and built when the step shows, never for a hidden one.
    if (!isVisible())
        return;
    ensureBudgetBundle(projectId);
    // The usual way out of the first call for a project: the load has just begun, and its end
    // calls render() again.
    if (!m_request || m_request->projectId != projectId || !m_request->done) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (!m_request->bundle) {
        m_bundleError->setText(QStringLiteral("Erreur : ") + m_request->error);
        m_stack->setCurrentWidget(m_bundleErrorPage);
        return;
    }
    RealEstateBudgetLineController* holder = m_container.notifier(realEstateBudgetLineControllerProvider);
    // Lines of another project count as not loaded. Without a value, an error is shown only when
    // it belongs to this project and no new load is running; otherwise the spinner stays.
    if (!holder || holder->projectId() != projectId || holder->state().isLoading()
        || !holder->state().hasValue()) {
        if (holder && holder->projectId() == projectId && !holder->state().isLoading()
            && holder->state().hasError()) {
            m_linesError->setText(
                QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(holder->state().error()));
            m_stack->setCurrentWidget(m_linesError);
            return;
        }
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    // Reached when the state has both a value and an error. The error wins, so older lines are not
    // shown as if they were current.
    if (holder->state().hasError()) {
        m_linesError->setText(
            QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(holder->state().error()));
        m_stack->setCurrentWidget(m_linesError);
        return;
    }
    const QList<Line> lines = holder->state().value()->content;

    // Cards are replaced, not updated, because each one holds a copy of its category's lines.
    // Rebuilding them at every change keeps those copies in step with the list.
    QWidget* cards = buildCategoryCards(*state, lines, projectId);
    if (m_cards) {
        // Hidden at once, since deleteLater() leaves the old cards in the layout until the event
        // loop runs and both sets would show for a moment.
        m_cards->hide();
        m_cards->deleteLater();
    }
    m_cards = cards;
    m_cardsSlot->addWidget(cards);

    BudgetPanelInputs inputs;
    inputs.lines = lines;
    inputs.overview = m_request->bundle->overview;
    inputs.financialEvolution = m_request->bundle->financialEvolution;
    inputs.serviceExpenses = m_request->bundle->serviceExpenses;
    inputs.stockAllocations = m_request->bundle->stockAllocations;
    // Unlike the cards, the panel is built once and then only given new inputs, so the widget
    // itself lasts through later renders.
    if (m_panel) {
        m_panel->setInputs(std::move(inputs));
    } else {
        QPointer<ProjectBudgetStep> self = this;
        m_panel = new BudgetCostsPanel(std::move(inputs),
            m_actions->panelActions([self]() -> std::optional<qint64> {
                const ProjectCreateState* s = self ? wizardState(self->m_container) : nullptr;
                return s ? s->draftProjectId : std::nullopt;
            }),
            m_panelRoom);
        m_panelRoom->layout()->addWidget(m_panel);
    }
    m_stack->setCurrentWidget(m_content);
}

// Returns a widget without a parent; the caller puts it into the slot, which gives it one. The
// cards come from the fixed list of category codes, so a category without lines still has its card
// to tap.
QWidget* ProjectBudgetStep::buildCategoryCards(
    const ProjectCreateState& state, const QList<Line>& lines, qint64 projectId)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("budgetStepCategories"));
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    const CategoryTotals totals = categoryTotals(lines);
    QList<QWidget*> cards;
    QPointer<ProjectBudgetStep> self = this;
    for (int i = 0; i < budget::categoryCodes().size(); ++i) {
        const QString code = budget::categoryCodes().at(i);
        QList<Line> own;
        // Only lines without a parent count for the tap. One main line with two sub-lines gives a
        // list of one, so the tap edits the main line instead of reporting three.
        for (const Line& line : lines)
            if (!line.parentLineId && line.category == code)
                own.append(line);
        auto* card = new TapArea([self, code, own, projectId] {
            if (self)
                fireAndForget(self->onCategoryCardTap(code, own, projectId));
        });
        card->setObjectName(QStringLiteral("budgetCategoryCard"));
        card->setFocusPolicy(Qt::StrongFocus);
        card->setProperty("category", code);
        card->setCursor(Qt::PointingHandCursor);
        setRole(card, Role::panel);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 10, 12, 10);
        auto* icon = new QLabel(card);
        icon->setPixmap(kit::icon(QStringLiteral("account_balance_wallet"), kAccent).pixmap(18, 18));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* words = new QVBoxLayout;
        auto* label = new QLabel(budget::categoryLabel(code), card);
        label->setObjectName(QStringLiteral("budgetCategoryLabel"));
        words->addWidget(label);
        // The totals are read by the same index as the category codes, so the two lists must keep
        // the same order.
        auto* amount = new QLabel(wholeMoney(totals.totals.at(i), state.currency), card);
        amount->setObjectName(QStringLiteral("budgetCategoryAmount"));
        setRole(amount, Role::figure);
        words->addWidget(amount);
        row->addLayout(words, 1);
        auto* share = new QLabel(categoryShare(totals.totals.at(i), totals.grand), card);
        share->setObjectName(QStringLiteral("budgetCategoryShare"));
        row->addWidget(share, 0, Qt::AlignTop);
        cards.append(card);
    }
    box->addWidget(new ColumnsGrid(cards, 4, holder));

    auto* bar = new QFrame(holder);
    bar->setObjectName(QStringLiteral("budgetStepTotalBar"));
    setRole(bar, Role::notice);
    setTone(bar, Tone::info);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 8, 12, 8);
    auto* total = new QLabel(
        QStringLiteral("Budget total prévisionnel : ") + wholeMoney(totals.grand, state.currency), bar);
    total->setObjectName(QStringLiteral("budgetStepTotal"));
    total->setWordWrap(true);
    barRow->addWidget(total, 1);
    // The gap line exists only when budgetGap() returns a value; otherwise the bar holds the total
    // alone.
    if (const std::optional<double> gap = budgetGap(state.estimatedBudget(), totals.grand)) {
        auto* line = new QLabel(
            QStringLiteral("Écart avec le budget de l'étape 1 : ") + wholeMoney(*gap, state.currency), bar);
        line->setObjectName(QStringLiteral("budgetStepGap"));
        line->setWordWrap(true);
        setTone(line, Tone::warning);
        barRow->addWidget(line, 1, Qt::AlignRight);
    }
    box->addWidget(bar);
    return holder;
}

// The number of main lines decides: one is edited, several only bring a message pointing to the
// table, and none starts a new line. The arguments are taken by value, so they survive the waits
// even if the card that was tapped has been replaced.
QCoro::Task<> ProjectBudgetStep::onCategoryCardTap(QString category, QList<Line> lines, qint64 projectId)
{
    if (lines.size() == 1) {
        QCoro::Task<> editing = m_actions->editBudgetLine(lines.first());
        co_await editing;
        co_return;
    }
    if (lines.size() > 1) {
        SnackbarUtil::showInfo(this,
            budget::categoryLabel(category) + QStringLiteral(" contient déjà ")
                + QString::number(lines.size())
                + QStringLiteral(" postes détaillés — modifiez-les dans le tableau ci-dessous."));
        co_return;
    }
    // The new line carries just the project, the tapped category and a planned amount of 0, as a
    // starting point for createPrefilled().
    Line fresh;
    fresh.projectId = projectId;
    fresh.category = category;
    fresh.plannedAmount = 0;
    QCoro::Task<> adding = m_actions->createPrefilled(projectId, std::move(fresh));
    co_await adding;
}

} // namespace zantiro
