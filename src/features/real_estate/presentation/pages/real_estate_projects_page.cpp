/*
 * Lists the real-estate projects and starts their creation, editing, opening and deletion. The
 * page is a stack of spinner, error text and list, and showControllerState() picks one of them
 * when the project controller changes state. The list is not updated in place: it is dropped while
 * the controller loads and built again from params(), whose row callbacks lead back here through
 * weak pointers. The sheet is pushed on the Navigator above the page, the wizard through the nav
 * service. Creation and deletion are coroutines that may outlast the page, so both check it before
 * touching it after a wait.
 */
#include "features/real_estate/presentation/pages/real_estate_projects_page.h"

#include "common/money/money3.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/network/api_error.h"
#include "core/network/delete_once.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/presentation/pages/real_estate_project_detail_page.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>

#include <stdexcept>
#include <utility>

namespace zantiro {

// Starts at 0. The page hands the value to its list as reload key, once in params() when the list
// is built and again from the subscription when the value changes.
const StateProvider<int> realEstateProjectReloadTriggerProvider(userScoped, [](Ref&) { return 0; });

namespace {

// An address that is absent or made only of spaces gives an empty string, so callers have one case
// to test. Any other address comes back as typed, untrimmed.
QString addressOf(const RealEstateProject& project)
{
    return project.address && !project.address->trimmed().isEmpty() ? *project.address : QString();
}

} // namespace

RealEstateProjectsPage::RealEstateProjectsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(realEstateProjectControllerProvider))
{
    setObjectName(QStringLiteral("realEstateProjectsPage"));
    m_stack = new QStackedWidget(this);
    auto* progress = new CircularProgressIndicator;
    progress->setObjectName(QStringLiteral("real_estate_projects_progress"));
    m_loading = centred(progress);
    m_loading->setParent(m_stack);
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("real_estate_projects_error"));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_errorBox = centred(m_error);
    m_errorBox->setParent(m_stack);
    // The first widget added to a QStackedWidget becomes its current one, so the spinner is what
    // shows until a state says otherwise.
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_errorBox);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);

    // Reaches only a list that exists at that moment. One built later reads the current key itself
    // in params(), so a change made during a load is not lost.
    m_triggerSubscription = m_container.listen(realEstateProjectReloadTriggerProvider, [this](int key) {
        if (m_list)
            m_list->setReloadKey(key);
    });
    m_controllerSubscription = m_container.listen(
        realEstateProjectControllerProvider,
        [this](const RealEstateProjectController::State&) { showControllerState(); }, true);
}

RealEstateProjectsPage::~RealEstateProjectsPage() = default;

// Every reload of the controller passes through loading: the list goes, and comes back at page 0.
void RealEstateProjectsPage::showControllerState()
{
    const RealEstateProjectController::State state = m_container.read(realEstateProjectControllerProvider);
    // The keyboard in the list that goes (a row's bin after a deletion) waits on the page, then goes
    // into the list made anew, never along the window to the sidebar or to "Nouveau +".
    const QWidget* focus = window()->focusWidget();
    // True in two cases: an earlier pass parked the focus on the page and it is still there, or
    // the focus is inside the list about to go. After a deletion the loading pass takes the second
    // case and the loaded pass the first. If the user has clicked elsewhere in between, neither
    // holds and the focus is left alone.
    m_keyboardWaits = (m_keyboardWaits && focus == this) || (m_list && focus && m_list->isAncestorOf(focus));
    // Has to come before the list is taken out of the stack, since Qt moves the focus on by itself
    // once the focused widget is hidden.
    if (m_list && m_keyboardWaits)
        setFocus(Qt::OtherFocusReason);
    // deleteLater() keeps the widget alive until the event loop runs, for any handler of it still
    // on the call stack. The pointer is cleared at once, so list() and the reload-key subscription
    // no longer see it.
    if (m_list) {
        m_stack->removeWidget(m_list);
        m_list->deleteLater();
        m_list = nullptr;
    }
    // The error is tested first: a state that carries one shows the error text even if it also has
    // a value or is loading.
    if (state.hasError()) {
        m_keyboardWaits = false;
        m_error->setText(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(state.error()));
        m_stack->setCurrentWidget(m_errorBox);
    } else if (state.hasValue() && !state.isLoading()) {
        // Built only from a settled value. A state that still has its old value but is loading
        // falls through to the spinner.
        m_list = new GenericListPage<RealEstateProject>(params(), m_stack);
        m_list->setObjectName(QStringLiteral("real_estate_projects_list"));
        m_stack->addWidget(m_list);
        m_stack->setCurrentWidget(m_list);
        // The exchange clears the flag whatever the outcome, so a later reload starts afresh. The
        // focus is read a second time because swapping the stack's pages may have moved it.
        if (std::exchange(m_keyboardWaits, false) && window()->focusWidget() == this)
            m_list->takeKeyboard();
    } else {
        m_stack->setCurrentWidget(m_loading);
    }
}

// One string to search in, made of name, address and status label. A blank address adds nothing
// but its separating space.
QString RealEstateProjectsPage::searchTextOf(const RealEstateProject& project)
{
    return project.name + QLatin1Char(' ') + addressOf(project) + QLatin1Char(' ') + project.statusLabel();
}

// The five cells follow the order of the columns set in params(); change both together. A missing
// estimate shows "-", whereas the real cost is printed as an amount in every row.
QList<GenericListCell> RealEstateProjectsPage::rowCellsOf(const RealEstateProject& p)
{
    const QString address = addressOf(p);
    return {
        shownField(p.name),
        address.isEmpty() ? QStringLiteral("-") : address,
        p.estimatedBudget ? moneyTnd(*p.estimatedBudget) : QStringLiteral("-"),
        moneyTnd(p.totalRealCost),
        p.statusLabel(),
    };
}

GenericListPage<RealEstateProject>::Params RealEstateProjectsPage::params()
{
    using Page = GenericListPage<RealEstateProject>::Page;
    // The callbacks hold weak pointers, so one that fires after the controller or the page is gone
    // finds null and does nothing, or gives an empty page.
    QPointer<RealEstateProjectController> controller = m_controller;
    GenericListPage<RealEstateProject>::Params p;
    p.title = QStringLiteral("Projets immobiliers");
    p.subtitle = QStringLiteral("Résidences, immeubles et chantiers de promotion immobilière");
    p.hasActiveFilters = false;
    p.fetchPage = [controller](int page, int size) -> QCoro::Task<Page> {
        if (!controller)
            co_return Page {};
        // The captured pointer lives in the closure, not in the coroutine frame, so it is read
        // before the first wait and not after it. The task itself is a local and stays alive until
        // its answer is in.
        QCoro::Task<Page> pending = controller->fetchPage(page, size);
        co_return co_await pending;
    };
    p.columns = { QStringLiteral("Nom"), QStringLiteral("Adresse"), QStringLiteral("Budget estimé"),
        QStringLiteral("Coût réel"), QStringLiteral("Statut") };
    p.rowCells = &rowCellsOf;
    p.searchTextOf = &searchTextOf;
    QPointer<RealEstateProjectsPage> self = this;
    p.onAdd = [self] {
        if (self)
            fireAndForget(self->openCreate());
    };
    p.onEdit = [self](const RealEstateProject& project) {
        if (self)
            self->openEdit(project);
    };
    p.onDelete = [self](const RealEstateProject& project) {
        if (self)
            self->confirmDelete(project);
    };
    p.rowActionsBuilder = [self](QWidget* parent, const RealEstateProject& project) -> QWidget* {
        return self ? self->rowActions(parent, project) : nullptr;
    };
    p.onView = [self](const RealEstateProject& project) {
        if (self)
            self->openDetail(project);
    };
    p.reloadKey = m_container.read(realEstateProjectReloadTriggerProvider);
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

// Builds the two buttons of one row. The box is both their parent and the context of their
// connections, so all of it goes when the row does. Each handler keeps its own copy of the
// project.
QWidget* RealEstateProjectsPage::rowActions(QWidget* parent, const RealEstateProject& project)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("real_estate_project_row_actions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QPointer<RealEstateProjectsPage> self = this;
    QToolButton* edit = iconToolButton(
        AppIcon::edit, QStringLiteral("Éditer le projet"), QStringLiteral("real_estate_project_edit"), box);
    connect(edit, &QToolButton::clicked, box, [self, project] {
        if (self)
            self->openEdit(project);
    });
    QToolButton* remove = iconToolButton(AppIcons::icon(AppIcon::remove, AppTheme::colors().error),
        QStringLiteral("Supprimer"), QStringLiteral("real_estate_project_delete"), box);
    connect(remove, &QToolButton::clicked, box, [self, project] {
        if (self)
            self->confirmDelete(project);
    });
    row->addWidget(edit);
    row->addWidget(remove);
    return box;
}

void RealEstateProjectsPage::openDetail(const RealEstateProject& project)
{
    // The sheet loads by id, so a project without one opens nothing; neither does a page with no
    // Navigator above it.
    if (!project.id)
        return;
    if (Navigator* navigator = Navigator::of(this))
        navigator->push(std::make_unique<RealEstateProjectDetailPage>(m_container, project));
}

void RealEstateProjectsPage::openEdit(const RealEstateProject& project)
{
    m_container.read(navServiceProvider)
        ->pushRoute(QString::fromLatin1(kRealEstateProjectCreateRoute),
            { { QStringLiteral("project"), RealEstateProjectModel::toJson(project) } });
}

// Pushes the wizard, waits until it closes, then opens the sheet of the project it returned. An
// invalid result, as when the wizard closes without one, ends here.
QCoro::Task<> RealEstateProjectsPage::openCreate()
{
    QPointer<RealEstateProjectsPage> self = this;
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateProjectCreateRoute));
    // Read after the push, because the current page must already be the wizard: that is the page
    // whose closing is awaited.
    Navigator* navigator = nav->navigator();
    QCoro::Task<QVariant> closing
        = untilPoppedWithResult(navigator, navigator ? navigator->currentPage() : nullptr);
    const QVariant result = co_await closing;
    if (!self || !result.isValid())
        co_return;
    // A result that does not read as a project opens nothing.
    try {
        const RealEstateProject project = RealEstateProjectModel::fromJson(result.toJsonObject());
        if (project.id)
            openDetail(project);
    } catch (const std::exception&) {
    }
}

void RealEstateProjectsPage::confirmDelete(const RealEstateProject& project)
{
    Confirmation question;
    question.title = QStringLiteral("Confirmation");
    question.text = QStringLiteral("Supprimer le projet \"%1\" ?").arg(shownField(project.name));
    question.confirmLabel = QStringLiteral("Supprimer");
    question.objectName = QStringLiteral("real_estate_project_delete_dialog");
    question.destructive = true;
    // Only the id is kept for the answer, so the question does not depend on the row's project
    // still existing.
    const std::optional<qint64> id = project.id;
    askConfirmation(this, question, [this, id] {
        if (id)
            fireAndForget(deleteProject(*id));
    });
}

// Deletes one project under a write intent kept by target. The result may come from the call
// itself, from its retry or from reading the project again, and only a saved one is announced as
// deleted.
QCoro::Task<> RealEstateProjectsPage::deleteProject(qint64 id)
{
    QPointer<RealEstateProjectsPage> self = this;
    QPointer<RealEstateProjectController> controller = m_controller;
    if (!controller)
        co_return;
    // A lost answer: the project is gone when reading it says so; the retry's 404 is the first
    // attempt's doing, however often the page was left meanwhile.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    // One key per project and action: id 7 gives "real-estate/projects/7/delete", so an intent for
    // one project is never taken for another.
    const QString target = QStringLiteral("real-estate/projects/%1/delete").arg(id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<void>> deleting = deleteOnce(
        intent,
        [controller, id](IdempotencyKey key) -> QCoro::Task<> {
            // Throwing makes a vanished controller a failed attempt instead of a call through
            // null. The reading below does the same, so it cannot report the project as gone by
            // mistake.
            if (!controller)
                throw std::runtime_error("Page fermée");
            return controller->deleteItem(id, std::move(key));
        },
        [controller, id]() -> QCoro::Task<bool> {
            if (!controller)
                throw std::runtime_error("Page fermée");
            return isGone(controller->findById(id));
        });
    const WriteResult<void> result = co_await deleting;
    // Done before the page is checked: a settled intent must be dropped even if the page has
    // closed. One still pending stays filed under its target.
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    if (result.isSaved()) {
        // Settled by reading, or by the retry's 404: the list was not read again after it.
        if ((result.status == WriteStatus::found || result.retried) && controller)
            fireAndForget(controller->loadPage());
        SnackbarUtil::showSuccess(this, QStringLiteral("Projet supprimé."));
        co_return;
    }
    SnackbarUtil::showError(
        this, writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
}

} // namespace zantiro
