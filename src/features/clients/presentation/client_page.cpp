/*
 * Lists the customers page by page and runs the actions offered on them. The list pulls its rows
 * through the loaders built in params(), and a shared counter drives its reloads: raising it
 * reaches the subscription, which passes the new number to the list as its reload key. The
 * counter-customer choice is shared state too, read by the loaders at the time of the load, so it
 * has to be stored before the counter is raised. Deletion runs as a coroutine that may resume
 * after the page has gone.
 */
#include "features/clients/presentation/client_page.h"

#include "common/widgets/confirm_deletion.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "features/clients/presentation/client_navigation.h"
#include "features/clients/presentation/client_outstanding_cell.h"
#include "features/clients/presentation/client_page_providers.h"
#include "features/clients/presentation/detail_client_page.h"
#include "features/clients/presentation/history/client_history_page.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/providers.h"

#include <QBoxLayout>
#include <QPointer>
#include <QToolButton>

namespace zantiro {

namespace {

// The controller's own page, then the list's first page.
QCoro::Task<> reloadClients(ClientController* controller, ProviderContainer* container)
{
    // Works on the controller and the container alone, never on the page, so the history page can
    // await it even when the list has been destroyed.
    co_await controller->loadPage();
    container->setState(clientReloadTriggerProvider, container->read(clientReloadTriggerProvider) + 1);
}

} // namespace

ClientPage::ClientPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(clientControllerProvider))
{
    setObjectName(QStringLiteral("clientPage"));
    // params() also creates m_walkInToggle, and the subscriptions below use both the toggle and
    // m_list, so this has to come before them.
    m_list = new GenericListPage<Client>(params(), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);

    m_reloadSubscription
        = m_container.listen(clientReloadTriggerProvider, [this](int next) { m_list->setReloadKey(next); });
    m_walkInSubscription = m_container.listen(
        showWalkInClientsProvider, [this](bool shown) { showWalkInState(shown); }, true);
}

ClientPage::~ClientPage() = default;

QString ClientPage::typeLabel(const Client& client)
{
    // Tested first, so a counter customer that also counts as a company is still labelled
    // "Comptoir".
    if (client.isWalkIn())
        return QStringLiteral("Comptoir");
    if (client.isCompany())
        return QStringLiteral("Société");
    return QStringLiteral("Particulier");
}

GenericListPage<Client>::Params ClientPage::params()
{
    m_walkInToggle = iconToolButton(AppIcon::store, {}, "client_walk_in_toggle", this);
    connect(m_walkInToggle, &QToolButton::clicked, this, &ClientPage::toggleWalkIn);
    QToolButton* refresh
        = iconToolButton(AppIcon::refresh, QStringLiteral("Rafraîchir"), "client_refresh", this);
    connect(refresh, &QToolButton::clicked, this, &ClientPage::reloadList);

    // The loaders read the counter-customer choice at each load; the controller lives with the app.
    ProviderContainer* container = &m_container;
    // Copied into locals so that the loaders capture these two pointers and not the page.
    ClientController* controller = m_controller;
    GenericListPage<Client>::Params p;
    p.title = QStringLiteral("Clients");
    p.headerActions = { m_walkInToggle, refresh };
    p.fetchPage = [container, controller](int page, int size) {
        return container->read(showWalkInClientsProvider) ? controller->fetchPageIncludingWalkIn(page, size)
                                                          : controller->fetchPage(page, size);
    };
    // A query of spaces counts as no query and falls back to the plain pages. Otherwise the
    // trimmed text goes to the server, along with the counter-customer choice.
    p.searchPage = [container, controller](int page, int size, QString query) {
        const bool walkIns = container->read(showWalkInClientsProvider);
        if (!query.trimmed().isEmpty())
            return controller->fetchPageWithQuery(page, size, query.trimmed(), walkIns);
        return walkIns ? controller->fetchPageIncludingWalkIn(page, size) : controller->fetchPage(page, size);
    };
    p.columns = { QStringLiteral("Nom"), QStringLiteral("Email"), QStringLiteral("Type"),
        QStringLiteral("Crédit restant"), QStringLiteral("Actif") };
    p.columnPriorities = { GenericListColumnPriority::essential, GenericListColumnPriority::secondary,
        GenericListColumnPriority::expandedOnly, GenericListColumnPriority::essential,
        GenericListColumnPriority::secondary };
    // The cells follow the order of the columns above and of their priorities: a column added or
    // moved has to change in the three lists together.
    p.rowCells = [container](const Client& client) {
        GenericListCell outstanding;
        // A counter customer, or one without an id, keeps an empty credit cell and causes no
        // credit request.
        if (!client.isWalkIn() && client.id) {
            // The id is copied because the cell is built by a later call, when the client
            // reference may no longer be valid.
            const qint64 id = *client.id;
            outstanding = GenericListCell::control([container, id](QWidget* parent) {
                return new ClientOutstandingCell(*container, id, parent);
            });
        }
        return QList<GenericListCell> {
            client.displayName(),
            client.email ? GenericListCell(*client.email) : GenericListCell(),
            typeLabel(client),
            outstanding,
            client.isActive() ? QStringLiteral("Oui") : QStringLiteral("Non"),
        };
    };
    p.searchTextOf = [](const Client& client) { return client.displayName(); };
    p.onAdd = [this] { openNew(); };
    // The counter may already be above 0 when the page is opened again, so the list starts from
    // its present value and the subscription brings the later ones.
    p.reloadKey = m_container.read(clientReloadTriggerProvider);
    p.rowActionsBuilder
        = [this](QWidget* parent, const Client& client) { return rowActions(parent, client); };
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

QWidget* ClientPage::rowActions(QWidget* parent, const Client& client)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The buttons belong to the row's box, so their handlers check that the page still exists
    // before calling it. They hold their own copy of the client, as the reference ends with this
    // call.
    QPointer<ClientPage> self = this;
    QToolButton* view
        = iconToolButton(AppIcon::visibility, QStringLiteral("Fiche client"), "client_row_view", box);
    connect(view, &QToolButton::clicked, box, [self, client] {
        if (self)
            self->openHistory(client);
    });
    row->addWidget(view);
    // Counter customers get the view button alone, which is what keeps editing and deletion out of
    // their reach here.
    if (!client.isWalkIn()) {
        QToolButton* edit = iconToolButton(AppIcon::edit, QStringLiteral("Modifier"), "client_row_edit", box);
        connect(edit, &QToolButton::clicked, box, [self, client] {
            if (self)
                self->openEdit(client);
        });
        QToolButton* remove
            = iconToolButton(AppIcon::remove, QStringLiteral("Supprimer"), "client_row_delete", box);
        connect(remove, &QToolButton::clicked, box, [self, client] {
            if (self)
                self->deleteClient(client);
        });
        row->addWidget(edit);
        row->addWidget(remove);
    }
    return box;
}

void ClientPage::toggleWalkIn()
{
    // The choice is stored first: the reload reads it, and in the other order the list could fetch
    // its page with the old setting.
    m_container.setState(showWalkInClientsProvider, !m_container.read(showWalkInClientsProvider));
    bumpReloadTrigger();
}

void ClientPage::showWalkInState(bool shown)
{
    // Both the icon and the tooltip depend on the state: the icon shows the present choice, the
    // tooltip what a press will do.
    m_walkInToggle->setIcon(AppIcons::icon(shown ? AppIcon::storeFilled : AppIcon::store));
    m_walkInToggle->setToolTip(
        shown ? QStringLiteral("Masquer clients comptoir") : QStringLiteral("Afficher clients comptoir"));
}

void ClientPage::reloadList()
{
    // The counter is raised from the completion callback, so the list fetches again after the
    // controller has loaded its own page.
    startTask(this, m_controller->loadPage(), [this] { bumpReloadTrigger(); });
}

void ClientPage::bumpReloadTrigger()
{
    m_container.setState(clientReloadTriggerProvider, m_container.read(clientReloadTriggerProvider) + 1);
}

void ClientPage::openHistory(const Client& client)
{
    // Both outlive the list: the controller is kept for the run.
    ClientController* controller = m_controller;
    ProviderContainer* container = &m_container;
    // The history page gets a reload it can await while open, and its closing triggers another
    // through reloadList(). A client without an id is passed as 0.
    auto page = std::make_unique<ClientHistoryPage>(m_container, client.id.value_or(0), client.displayName(),
        client, [controller, container] { return reloadClients(controller, container); });
    pushClientPage(std::move(page), this, [this] { reloadList(); });
}

// The form may outlive this list: its callback reloads only while the list exists.
void ClientPage::openEdit(const Client& client)
{
    pushClientPage(std::make_unique<DetailClientPage>(m_container, client, reloadWhileShown()), this);
}

void ClientPage::openNew()
{
    pushClientPage(std::make_unique<DetailClientPage>(m_container, std::nullopt, reloadWhileShown()), this);
}

// The guarded pointer is tested at each call, so the form can keep this callback longer than the
// list lives.
std::function<void()> ClientPage::reloadWhileShown()
{
    return [self = QPointer<ClientPage>(this)] {
        if (self)
            self->reloadList();
    };
}

void ClientPage::deleteClient(const Client& client)
{
    const std::optional<qint64> id = client.id;
    // The check is made when the user confirms, not when the dialog opens, so a second dialog for
    // the same customer cannot start a deletion while the first is in flight. A client without an
    // id is ignored.
    confirmDeletion(this, QStringLiteral("client_delete"), [this, id] {
        if (id && !m_deleting.contains(*id))
            startTask(this, deleteNow(*id), [] {});
    });
}

QCoro::Task<> ClientPage::deleteNow(qint64 id)
{
    QPointer<ClientPage> self = this;
    // Set before the first suspension, so a confirmation that arrives during the request finds the
    // id here.
    m_deleting.insert(id);
    // Its intent is the user's: the page left and opened again retries under the same key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = QStringLiteral("clients/%1/delete").arg(id);
    // The target names the customer and the action, for example "clients/42/delete", so the
    // intents of two customers stay apart.
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<void>> deleting = m_controller->deleteOnce(intent, id);
    const WriteResult<void> result = co_await deleting;
    // Done before the page is checked, since a settled intent has to be dropped even if the user
    // has left. It uses the local writes, not a member, because the page may be gone by now. A
    // pending intent is kept for the next try.
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    // Released on failure as well as success, so the user can try again after a refusal.
    m_deleting.remove(id);
    if (!result.isSaved()) {
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
        co_return;
    }
    SnackbarUtil::showSuccess(this, QStringLiteral("Client supprimé"));
    bumpReloadTrigger();
}

} // namespace zantiro
