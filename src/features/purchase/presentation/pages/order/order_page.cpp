/*
 * Lists the purchase orders and runs the actions of their rows: view, edit, confirm and receive.
 * What the list needs, from its fetch callbacks to the add button, comes from params(), which is
 * run again whenever the current user or the shared reload trigger changes. Editors and
 * confirmations do not touch the list's parameters themselves: they call changed(), which raises
 * the trigger, and the listener hands the list a new reload key. Confirming and receiving share
 * m_busy, so an order has at most one of them under way on this page. A confirmation with an
 * unknown outcome stays in m_unknownConfirms until a later attempt gets an answer or the list
 * shows the order out of draft.
 */
#include "features/purchase/presentation/pages/order/order_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/controllers/order_controller.h"
#include "features/purchase/controllers/order_writes.h"
#include "features/purchase/presentation/pages/order/order_detail_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"
#include "features/purchase/presentation/purchase_widgets.h"
#include "features/purchase/public/order_providers.h"

#include <QBoxLayout>
#include <QToolButton>

#include <stdexcept>
#include <utility>

namespace zantiro {

namespace {

// The cells follow the order of p.columns and p.columnPriorities in params(): date, code, total,
// supplier, status. A column added or moved in one place must be changed in all three.
QList<GenericListCell> orderRowCells(const Order& order)
{
    QString supplier = QStringLiteral("-");
    if (order.supplier)
        supplier = order.supplier->shownName();
    return {
        order.orderDate,
        order.code.value_or(QStringLiteral("-")),
        fixedDecimals(order.totalAmount, 3),
        supplier,
        OrderListRules::statusLabel(order.status),
    };
}

// Missing parts are joined as empty strings, so their separating spaces remain: an order with only
// the date D gives two spaces, D, then one space. The status goes in as its raw code, not as the
// label shown in the cell.
QString searchTextOf(const Order& order)
{
    return QStringList { order.code.value_or(QString()),
        order.supplier ? order.supplier->raisonSociale : QString(), order.orderDate,
        order.status.value_or(QString()) }
        .join(QLatin1Char(' '));
}

using purchase_widgets::pushPage;

QToolButton* actionButton(const QIcon& icon, const QString& toolTip, const QString& name, bool enabled,
    QWidget* parent, std::function<void()> onPressed)
{
    QToolButton* button = iconToolButton(icon, toolTip, name, parent);
    button->setEnabled(enabled); // a disabled one stays, greyed
    // The button is also the connection's context, so the callback is dropped with its row. It is
    // called without a test, so onPressed must hold a function.
    QObject::connect(button, &QToolButton::clicked, button, [run = std::move(onPressed)] { run(); });
    return button;
}

} // namespace

OrderPage::OrderPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(orderControllerProvider))
{
    setObjectName(QStringLiteral("orderPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Until the user is loaded, every right is off.
    m_user = m_container.read(currentUserProvider).valueOr(CurrentUser::empty());
    // m_user must be set by now: params() asks rights() whether the list gets an add button.
    m_list = new GenericListPage<Order>(params(), this);
    m_list->setObjectName(QStringLiteral("orderList"));
    column->addWidget(m_list);
    // Both listeners capture this without a guard, so they must not outlive the page; their
    // subscriptions are kept as its members.
    m_userSubscription = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>& user) {
        m_user = user.valueOr(CurrentUser::empty());
        rebuildParams();
    });
    // The trigger's value is ignored here because params() reads it again as the reload key.
    m_triggerSubscription = m_container.listen(orderReloadTriggerProvider, [this](int) { rebuildParams(); });
}

OrderPage::~OrderPage() = default;

// Worked out from m_user at each call rather than stored, so a rebuild after a user change sees
// the new permissions at once.
OrderRights OrderPage::rights() const
{
    return OrderRights { .create = m_user.hasPermission(QStringLiteral("PURCHASE_CREATE")),
        .confirm = m_user.hasPermission(QStringLiteral("PURCHASE_VALIDATE")) };
}

// Replaces the whole parameter set, because the add callback and the reload key are fixed at the
// moment params() runs.
void OrderPage::rebuildParams()
{
    if (m_list)
        m_list->setParams(params());
}

// Only the difference from the last value matters: going from 4 to 5 makes the listener set in the
// constructor rebuild the parameters with key 5.
void OrderPage::changed()
{
    m_container.setState(orderReloadTriggerProvider, m_container.read(orderReloadTriggerProvider) + 1);
}

GenericListPage<Order>::Params OrderPage::params()
{
    // The callbacks below hold guarded pointers instead of this, so one called after the page or
    // the controller is gone finds null and takes its fallback.
    QPointer<OrderController> controller = m_controller;
    QPointer<OrderPage> self = this;

    GenericListPage<Order>::Params p;
    p.title = QStringLiteral("Bons de commande");
    p.hasActiveFilters = false;
    // This is a plain function that hands on the controller's task, not a coroutine. A missing
    // controller therefore throws at the call itself, before there is a task to await.
    p.fetchPage = [controller](int number, int size) -> QCoro::Task<PaginatedResponse<Order>> {
        if (!controller)
            throw std::runtime_error("Le service des bons de commande n’est plus disponible.");
        return controller->fetchPage(number, size);
    };
    // The query is trimmed before it is sent, so " abc " and "abc" ask the server for the same
    // page.
    p.searchPage
        = [controller](int number, int size, QString query) -> QCoro::Task<PaginatedResponse<Order>> {
        if (!controller)
            throw std::runtime_error("Le service des bons de commande n’est plus disponible.");
        return controller->fetchPageWithFilter(OrderFilterRequest { query.trimmed() }, number, size);
    };
    p.columns = { QStringLiteral("Date"), QStringLiteral("Code"), QStringLiteral("Total"),
        QStringLiteral("Fournisseur"), QStringLiteral("Statut") };
    p.columnPriorities = { GenericListColumnPriority::secondary, GenericListColumnPriority::essential,
        GenericListColumnPriority::secondary, GenericListColumnPriority::essential,
        GenericListColumnPriority::essential };
    p.rowCells = &orderRowCells;
    p.searchTextOf = &searchTextOf;
    // Without the create right onAdd stays empty. A user who gains the right later gets it through
    // the rebuild in the user listener.
    if (rights().create)
        p.onAdd = [self] {
            if (self)
                self->openEditor(std::nullopt);
        };
    p.reloadKey = m_container.read(orderReloadTriggerProvider);
    // The builder has to return a widget even when the page is gone, hence the empty one.
    p.rowActionsBuilder = [self](QWidget* parent, const Order& order) {
        return self ? self->rowActions(parent, order) : new QWidget(parent);
    };
    p.onRecords = [self](const QList<Order>& orders) {
        if (self)
            self->sayListedConfirmations(orders);
    };
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

// A confirmation left unknown whose order the list now shows confirmed is said done, never
// "n'est pas confirmée" beside a "Confirmé" row.
void OrderPage::sayListedConfirmations(const QList<Order>& orders)
{
    for (const Order& order : orders) {
        // The status is compared in upper case, so "draft" and "DRAFT" both leave the confirmation
        // unknown. Orders this page did not try to confirm are passed over, whatever their status.
        if (!order.id || !m_unknownConfirms.contains(*order.id)
            || order.status.value_or(QString()).toUpper() == u"DRAFT")
            continue;
        // Removing the id keeps the next load of the list from announcing the same confirmation
        // again. The kept write is forgotten with it, as confirmNow() does once its intent is
        // settled.
        m_unknownConfirms.remove(*order.id);
        m_container.read(unconfirmedWritesProvider).forget(order_writes::confirmTarget(*order.id));
        SnackbarUtil::showSuccess(this, QStringLiteral("Bon de commande confirmé."));
    }
}

// Builds the same four buttons for each row and greys those not allowed, so the icons line up from
// row to row. The id is copied into the callbacks, which run long after the order reference was
// passed in.
QWidget* OrderPage::rowActions(QWidget* parent, const Order& order)
{
    const AppColors& c = AppTheme::colors();
    const OrderRowActions allowed = OrderListRules::actionsFor(order.status, rights());
    const std::optional<qint64> id = order.id;
    QPointer<OrderPage> self = this;
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("order_row_actions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addStretch(1);
    // An order without an id gets a disabled button here. That matters because openEditor() takes
    // a missing id as a request for a new order.
    row->addWidget(actionButton(AppIcons::icon(AppIcon::visibility), QString(),
        QStringLiteral("order_action_view"), allowed.view && id, box, [self, id] {
            if (self)
                self->openEditor(id);
        }));
    row->addWidget(actionButton(AppIcons::icon(AppIcon::edit), QString(), QStringLiteral("order_action_edit"),
        allowed.edit && id, box, [self, id] {
            if (self)
                self->openEditor(id);
        }));
    row->addWidget(actionButton(AppIcons::icon(AppIcon::check, c.success), QStringLiteral("Confirmer"),
        QStringLiteral("order_action_confirm"), allowed.confirm && id, box, [self, id] {
            if (self && id)
                self->confirmOrder(*id);
        }));
    row->addWidget(actionButton(MaterialIcons::icon(QStringLiteral("receipt_long"), c.primary),
        QStringLiteral("Créer BE"), QStringLiteral("order_action_receive"), allowed.receive && id, box,
        [self, id] {
            if (self && id)
                self->receiveOrder(*id);
        }));
    return box;
}

// Without an id the editor starts a new order. The editor may call onSaved more than once, after a
// save and again after a confirmation, and each call reloads the list.
void OrderPage::openEditor(std::optional<qint64> id)
{
    QPointer<OrderPage> self = this;
    OrderDetailPageParams params;
    params.id = id;
    params.onSaved = [self] {
        if (self)
            self->changed();
    };
    pushPage(this, std::make_unique<OrderDetailPage>(m_container, std::move(params)));
}

void OrderPage::confirmOrder(qint64 id)
{
    // A second click on the same order is ignored while its first task runs; other orders can
    // still be confirmed meanwhile.
    if (m_busy.contains(id))
        return;
    m_busy.insert(id);
    // Both endings must release the id, or the order could be neither confirmed nor received again
    // from this page. Refusals come back as a result and are shown by confirmNow(); only
    // exceptions reach the error callback.
    startTask(
        this, confirmNow(id), [this, id] { m_busy.remove(id); },
        [this, id](const std::exception_ptr& error) {
            m_busy.remove(id);
            SnackbarUtil::showError(
                this, writeFailureWords(error, QStringLiteral("La confirmation n'est pas confirmée")));
        });
}

QCoro::Task<> OrderPage::confirmNow(qint64 id)
{
    QPointer<OrderPage> self = this;
    QPointer<OrderController> controller = m_controller;
    if (!controller)
        throw std::runtime_error("Le service des bons de commande n’est plus disponible.");
    // Copied to a local before the await, because m_container is a member and cannot be read once
    // the page is gone.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = order_writes::confirmTarget(id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<Order>> confirming = order_writes::confirm(controller->useCase(), intent, id);
    const WriteResult<Order> result = co_await confirming;
    // Done before the page is checked, so that a settled write is dropped even if the page was
    // closed during the await. A pending intent stays kept for the next attempt on the same
    // target.
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    // An attempt that gets an answer, saved or refused, clears the doubt left by an earlier one,
    // so sayListedConfirmations() will not announce it a second time.
    if (result.status == WriteStatus::unknown)
        m_unknownConfirms.insert(id);
    else
        m_unknownConfirms.remove(id);
    if (result.isSaved())
        SnackbarUtil::showSuccess(this, QStringLiteral("Bon de commande confirmé."));
    else
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("La confirmation n'est pas confirmée")));
    // The rows show what the server holds; a refusal that left the order a draft changed nothing.
    if (result.isSaved() || result.status == WriteStatus::unknown || result.record) {
        // The reload is not awaited, so the order is released from m_busy without waiting for the
        // rows. The controller is tested again since it may have gone during the confirmation.
        if (controller)
            fireAndForget(controller->loadPage());
        changed();
    }
}

void OrderPage::receiveOrder(qint64 id)
{
    // The same set guards confirmOrder(), so an order cannot be received while its confirmation is
    // under way.
    if (m_busy.contains(id))
        return;
    m_busy.insert(id);
    startTask(
        this, receiveNow(id), [this, id] { m_busy.remove(id); },
        [this, id](const std::exception_ptr& error) {
            m_busy.remove(id);
            SnackbarUtil::showError(this, failureWords(error));
        });
}

// Writes nothing itself: it reads the order afresh, rather than using the row's copy, and passes
// it to a new receipt page.
QCoro::Task<> OrderPage::receiveNow(qint64 id)
{
    QPointer<OrderPage> self = this;
    QPointer<OrderController> controller = m_controller;
    if (!controller)
        throw std::runtime_error("Le service des bons de commande n’est plus disponible.");
    QCoro::Task<Order> reading = controller->findById(id);
    Order order = co_await reading;
    // If the page was closed during the read, no receipt editor is opened.
    if (!self)
        co_return;
    ReceiptOrderDetailPageParams params;
    params.fromOrder = std::move(order);
    // Saving the receipt reloads the order list too, so that the rows are read again from the
    // server.
    params.onSaved = [self] {
        if (self)
            self->changed();
    };
    pushPage(this, std::make_unique<ReceiptOrderDetailPage>(m_container, std::move(params)));
}

} // namespace zantiro
