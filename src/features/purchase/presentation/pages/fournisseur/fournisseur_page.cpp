/*
 * Lists the suppliers page by page, with search, a status filter and actions on each row. The
 * controller's state decides whether a list exists: showControllerState builds one or drops it,
 * and params gives it its loaders, columns and callbacks. Changes of user, language or status go
 * through rebuildParams, which gives the existing list new parameters. Reloading works by numbers:
 * a local counter and a shared trigger add up to the list's reload key. A save in the supplier
 * form calls reload, which refreshes the controller first and then raises the trigger.
 */
#include "features/purchase/presentation/pages/fournisseur/fournisseur_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/presentation/pages/fournisseur/detail_supplier_page.h"
#include "features/purchase/presentation/pages/fournisseur/fournisseur_page_providers.h"
#include "features/purchase/presentation/pages/fournisseur/supplier_remaining_due_cell.h"
#include "features/purchase/presentation/pages/fournisseur/supplier_row_actions.h"
#include "features/purchase/presentation/purchase_widgets.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/supplier_payment/presentation/supplier_balance_card.h"
#include "features/purchase/supplier_payment/presentation/supplier_ledger_page.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <utility>

namespace zantiro {

namespace {

using Page = PaginatedResponse<Fournisseur>;

// Of the page answered, the suppliers of the chosen status; the counts stay the server's.
QCoro::Task<Page> keepStatus(QCoro::Task<Page> pending, SupplierStatus status)
{
    // The filter works on a page already cut by the server: of 20 suppliers with 5 inactive, the
    // active filter leaves 15 rows and doesn't fetch more to fill the page.
    Page page = co_await pending;
    // The status is an optional bool: true keeps the active, false the inactive, and none leaves
    // the page as it came.
    if (status)
        page.content.removeIf([status](const Fournisseur& f) { return f.isActive() != *status; });
    co_return page;
}

// A phone number reads left to right in a right-to-left window too.
QString leftToRight(const QString& text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it, so the direction of the
    // surrounding text can't reorder the groups of digits. An empty text gets no invisible
    // characters.
    return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069);
}

QString searchText(const Fournisseur& f)
{
    // The spaces keep the end of one field from running into the start of the next; a missing code
    // or phone number counts as empty.
    return f.code.value_or(QString()) + QLatin1Char(' ') + f.raisonSociale + QLatin1Char(' ')
        + f.phoneNumber.value_or(QString());
}

// The controller's own page, then the list's first page. Both outlive the page that asked: the
// controller and the trigger are kept while the application runs.
QCoro::Task<> reloadSuppliers(QPointer<FournisseurController> controller, ProviderContainer* container)
{
    // Tested here and again after the wait, because the pointer is weak and the load may take a
    // while.
    if (!controller)
        co_return;
    QCoro::Task<> loading = controller->loadPage();
    co_await loading;
    // Raised only after the load has finished; if the load throws, this is not reached. The new
    // value is what the listener in FournisseurPage turns into a new reload key.
    if (controller)
        container->setState(
            fournisseurReloadTriggerProvider, container->read(fournisseurReloadTriggerProvider) + 1);
}

using purchase_widgets::pushPage;

} // namespace

FournisseurPage::FournisseurPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(fournisseurControllerProvider))
{
    setObjectName(QStringLiteral("fournisseurPage"));
    // Created before the subscriptions below, since showControllerState works on it.
    m_stack = new ControllerListStack(
        QStringLiteral("fournisseur"),
        [this] {
            if (m_controller)
                fireAndForget(m_controller->loadPage());
        },
        this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);

    // While the user is not loaded, the page behaves as without the right to manage suppliers.
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            // An absent value gives the empty user. The parameters are rebuilt because the add,
            // edit and menu actions depend on the user's rights.
            m_user = user.valueOr(CurrentUser::empty());
            rebuildParams();
        },
        true);
    // Only the key changes here; title, filters and columns stay as they are.
    m_triggerSubscription = m_container.listen(fournisseurReloadTriggerProvider, [this](int) {
        if (m_list)
            m_list->setReloadKey(reloadKey());
    });
    m_controllerSubscription = m_container.listen(
        fournisseurControllerProvider, [this](const FournisseurController::State&) { showControllerState(); },
        true);
    // The titles follow the UI language; the list keeps its records and its place.
    bindTranslations(this, [this](const AppLocalizations&) { rebuildParams(); });
}

FournisseurPage::~FournisseurPage() = default;

int FournisseurPage::reloadKey()
{
    // A step in either counter gives a new number: 2 local and 5 shared make 7, and a change of
    // status then makes 8.
    return m_localReload + m_container.read(fournisseurReloadTriggerProvider);
}

// Each page the controller publishes builds the list anew: its first page, default size, no search.
void FournisseurPage::showControllerState()
{
    // With no list to show, the pointer is cleared, which turns rebuildParams and the trigger's
    // listener into no-ops until the next buildList.
    if (m_stack->follow(m_container.read(fournisseurControllerProvider)))
        buildList();
    else
        m_list = nullptr;
}

void FournisseurPage::buildList()
{
    m_list = new GenericListPage<Fournisseur>(params(loc(this)), m_stack);
    m_stack->setList(m_list);
}

void FournisseurPage::rebuildParams()
{
    if (m_list)
        m_list->setParams(params(loc(this)));
}

GenericListPage<Fournisseur>::Params FournisseurPage::params(const AppLocalizations& texts)
{
    // The controller lives with the app; the loaders read it at each load.
    QPointer<FournisseurController> controller = m_controller;
    // The loaders below copy this value, so a list keeps filtering by the old status until it gets
    // new parameters; setStatus therefore rebuilds them.
    const SupplierStatus status = m_status;
    const bool manage = canManage();
    ProviderContainer* container = &m_container;

    GenericListPage<Fournisseur>::Params p;
    p.title = QStringLiteral("Fournisseurs");
    p.subtitle = QStringLiteral("Recherche, consultation et suivi des fournisseurs");
    p.hasActiveFilters = status.has_value();
    p.inlineFilters = new SupplierStatusFilterBar(
        status, [this](SupplierStatus chosen) { setStatus(chosen); }, this);
    p.filterChips = supplierStatusChips(
        status, status.value_or(true) ? texts.active() : texts.inactive(),
        [this] { setStatus(std::nullopt); }, this);
    p.fetchPage = [controller, status](
                      int page, int size) { return keepStatus(controller->fetchPage(page, size), status); };
    p.searchPage = [controller, status](int page, int size, QString query) {
        return keepStatus(controller->fetchPageWithQuery(page, size, std::move(query)), status);
    };
    // Columns, priorities and the cells of rowCells are matched by position: five of each, in the
    // same order. A column added to one has to be added to all three.
    p.columns = { QStringLiteral("Code"), QStringLiteral("Raison sociale"), QStringLiteral("Téléphone"),
        QStringLiteral("Reste à payer"), texts.active() };
    p.columnPriorities = { GenericListColumnPriority::secondary, GenericListColumnPriority::essential,
        GenericListColumnPriority::secondary, GenericListColumnPriority::essential,
        GenericListColumnPriority::secondary };
    p.rowCells = [container](const Fournisseur& f) {
        GenericListCell remaining = QStringLiteral("-");
        // A supplier without an id has nothing to look up and keeps the dash; the others get a
        // widget made on demand from the container and the id.
        if (f.id) {
            const qint64 id = *f.id;
            remaining = GenericListCell::control([container, id](QWidget* parent) {
                return new SupplierRemainingDueCell(*container, id, parent);
            });
        }
        return QList<GenericListCell> {
            shownField(f.code.value_or(QString())),
            f.shownName(),
            leftToRight(shownField(f.phoneNumber.value_or(QString()))),
            remaining,
            f.isActive() ? QStringLiteral("Oui") : QStringLiteral("Non"),
        };
    };
    p.searchTextOf = &searchText;
    // Without the right to manage, both callbacks stay unset.
    if (manage) {
        p.onAdd = [this] { openCreate(); };
        p.onEdit = [this](const Fournisseur& f) { openEdit(f); };
    }
    p.reloadKey = reloadKey();
    p.rowActionsBuilder = [this](QWidget* parent, const Fournisseur& f) { return rowActions(parent, f); };
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

QWidget* FournisseurPage::rowActions(QWidget* parent, const Fournisseur& fournisseur)
{
    // The actions run on a later click, so they hold a weak pointer to the page and their own copy
    // of the supplier instead of the reference passed in.
    QPointer<FournisseurPage> self = this;
    SupplierRowActions::Actions actions;
    actions.balance = [self, fournisseur] {
        if (self)
            self->openBalanceDialog(fournisseur);
    };
    actions.ledger = [self, fournisseur] {
        if (self)
            self->openLedger(fournisseur);
    };
    // Left empty without the right to manage, since the menu leads to editing.
    if (canManage())
        actions.menu = [self, fournisseur](QWidget* button) {
            if (self)
                self->openActionsMenu(button, fournisseur);
        };
    // The medium list gives its actions a narrow column.
    const bool compact = m_list && m_list->layoutMode() == GenericListLayoutMode::medium;
    return new SupplierRowActions(std::move(actions), compact, parent);
}

// The menu's leading edge 180 px before the button's trailing edge, its top at the button's bottom.
void FournisseurPage::openActionsMenu(QWidget* button, const Fournisseur& fournisseur)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("supplier_actions_menu"));
    // The menu is a child of the page; without this each opening would leave one more behind until
    // the page goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* edit = menu->addAction(AppIcons::icon(AppIcon::edit), QStringLiteral("Éditer"));
    edit->setObjectName(QStringLiteral("supplier_action_edit"));
    QPointer<FournisseurPage> self = this;
    connect(edit, &QAction::triggered, this, [self, fournisseur] {
        if (self)
            self->openEdit(fournisseur);
    });
    // With a button 40 px wide, left to right, x is 40 - 180 = -140: the menu starts 140 px left
    // of the button. Right to left, the trailing edge is the left one, x = 0, so the anchor is 180
    // px to its right.
    const bool rtl = button->layoutDirection() == Qt::RightToLeft;
    const QPoint anchor
        = rtl ? QPoint(180, button->height()) : QPoint(button->width() - 180, button->height());
    menu->popup(button->mapToGlobal(anchor));
}

void FournisseurPage::setStatus(SupplierStatus status)
{
    m_status = status;
    // Counted up before rebuildParams, which reads the reload key: the new parameters then carry
    // both the new status and a new key.
    ++m_localReload;
    rebuildParams();
}

// Not awaited, and given only the controller and the container, so the reload may finish after
// this page has gone.
void FournisseurPage::reload() { fireAndForget(reloadSuppliers(m_controller, &m_container)); }

void FournisseurPage::openCreate()
{
    // The callback is kept by the supplier form, which must not rely on this page still being
    // there when the save ends.
    QPointer<FournisseurPage> self = this;
    // No supplier given: the form opens for a creation.
    pushPage(this, std::make_unique<DetailSupplierPage>(m_container, std::nullopt, [self] {
        if (self)
            self->reload();
    }));
}

void FournisseurPage::openEdit(const Fournisseur& fournisseur)
{
    QPointer<FournisseurPage> self = this;
    pushPage(this, std::make_unique<DetailSupplierPage>(m_container, fournisseur, [self] {
        if (self)
            self->reload();
    }));
}

void FournisseurPage::openLedger(const Fournisseur& fournisseur)
{
    // The ledger belongs to a stored supplier; without an id nothing opens.
    if (fournisseur.id)
        pushPage(this, std::make_unique<SupplierLedgerPage>(m_container, fournisseur));
}

void FournisseurPage::openBalanceDialog(const Fournisseur& fournisseur)
{
    // The card below dereferences the id, so this test has to come first.
    if (!fournisseur.id)
        return;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("supplier_balance_dialog"));
    // The dialog is made anew at each opening and frees itself, with its children, when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(fournisseur.shownName());
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(fournisseur.shownName(), dialog);
    title->setObjectName(QStringLiteral("supplier_balance_dialog_title"));
    title->setWordWrap(true);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    auto* card = new SupplierBalanceCard(m_container, *fournisseur.id, dialog);
    card->setFixedWidth(620);
    column->addWidget(card);
    auto* close = new QPushButton(QStringLiteral("Fermer"), dialog);
    close->setObjectName(QStringLiteral("supplier_balance_dialog_close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    // Blocks the parent window only. open() returns at once, without a nested event loop, so the
    // dialog lives on after this method ends.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    close->setFocus();
}

} // namespace zantiro
