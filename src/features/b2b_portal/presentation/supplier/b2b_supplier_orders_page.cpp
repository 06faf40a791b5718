/*
 * Shows a supplier the orders it received as cards and sends the action behind each card's
 * buttons. A load runs from reload through fetch and listOrders to showOrders; the two static
 * coroutines touch no member, and the callbacks given to m_load store what they return. A click
 * runs from act to actRun, which sends the write once, reports the outcome and then reloads or
 * redraws. m_orders keeps the last loaded answer and m_running the ids whose action is under way,
 * so the cards can be rebuilt at any moment without asking the server again.
 */
#include "features/b2b_portal/presentation/supplier/b2b_supplier_orders_page.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/b2b_portal/data/erp_b2b.h"
#include "features/b2b_portal/presentation/supplier/supplier_sheets.h"

#include <QBoxLayout>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace zantiro::b2b {

namespace {

// A member shown as received: a text as it is, a number in its shortest form.
std::optional<QString> plainText(const QJsonValue& value)
{
    // An empty text still counts as a value: the result is present but blank, unlike the missing
    // result at the end.
    if (value.isString())
        return value.toString();
    // The amount gets no fixed number of decimals: 12.50 reads "12.5" and 12.0 reads "12".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Null, an absent member, an array and an object all end here, which lets a caller leave the
    // text out.
    return std::nullopt;
}

QString orderIdOf(const QJsonObject& order)
{
    // "id" wins unless it is absent or null, then "orderId" is read. Numbers and texts both end up
    // as text, so the running marks, the request path and readBack compare ids in one form. With
    // neither member usable the id is an empty text.
    const QJsonValue id = order.contains(QStringLiteral("id")) && !order.value(QStringLiteral("id")).isNull()
        ? order.value(QStringLiteral("id"))
        : order.value(QStringLiteral("orderId"));
    return plainText(id).value_or(QString());
}

// Turning an order down ends it: its button is drawn as the destructive one.
bool endsTheOrder(const QString& action)
{
    // These are action words, not statuses: "reject" is offered on a pending order and "cancel" on
    // a confirmed one.
    return action == QLatin1String("reject") || action == QLatin1String("cancel");
}

// The status an action leaves its order in.
QString statusAfterAction(const QString& action)
{
    // The keys are the words actionsFor hands out, and the values are in upper case because
    // readBack raises the server's status before it compares. An action added there needs its
    // entry here, or readBack would compare with an empty text.
    static const QHash<QString, QString> after { { QStringLiteral("confirm"), QStringLiteral("CONFIRMED") },
        { QStringLiteral("reject"), QStringLiteral("REJECTED") },
        { QStringLiteral("prepare"), QStringLiteral("PREPARING") },
        { QStringLiteral("cancel"), QStringLiteral("CANCELLED") },
        { QStringLiteral("ready"), QStringLiteral("READY") },
        { QStringLiteral("deliver"), QStringLiteral("DELIVERED") } };
    return after.value(action);
}

// What an action left unknown says: a cancellation, a rejection... is "not confirmed", in its
// own words.
QString unconfirmedWords(const QString& action)
{
    // Used only when the outcome of a write is unknown; actRun passes the sentence to
    // writeFailureWords. A word without an entry gets the general sentence below.
    static const QHash<QString, QString> words {
        { QStringLiteral("confirm"), QStringLiteral("L'acceptation de la commande n'est pas confirmée") },
        { QStringLiteral("reject"), QStringLiteral("Le rejet de la commande n'est pas confirmé") },
        { QStringLiteral("prepare"), QStringLiteral("La mise en préparation n'est pas confirmée") },
        { QStringLiteral("cancel"), QStringLiteral("L'annulation de la commande n'est pas confirmée") },
        { QStringLiteral("ready"), QStringLiteral("Le passage au statut prêt n'est pas confirmé") },
        { QStringLiteral("deliver"), QStringLiteral("La livraison n'est pas confirmée") }
    };
    return words.value(action, QStringLiteral("L'action n'est pas confirmée"));
}

QCoro::Task<QJsonValue> sendOrderAction(
    DioClient& client, QString orderId, QString action, IdempotencyKey key)
{
    // The id, the action and the key are taken by value, so they stay alive in the coroutine while
    // the request is under way; the client is a reference and has to outlive it.
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonValue> sending
        = client.postJson<QJsonValue>(erp::order(orderId, action), {}, {}, std::move(options));
    co_return co_await sending;
}

} // namespace

// The container and the client are kept as references, so both must outlive the page. The first
// load starts here, without waiting for the page to be shown.
B2BSupplierOrdersPage::B2BSupplierOrdersPage(ProviderContainer& container, QWidget* parent)
    : SupplierPageFrame(
        QStringLiteral("Commandes reçues (B2B)"), QStringLiteral("b2bSupplierOrdersPage"), parent)
    , m_container(container)
    , m_client(*container.read(dioClientProvider))
{
    reload();
}

// Walks the chain one step per status. Followed through statusAfterAction, PENDING with "confirm"
// gives CONFIRMED, then "prepare" gives PREPARING, "ready" gives READY and "deliver" gives
// DELIVERED.
QList<std::pair<QString, QString>> B2BSupplierOrdersPage::actionsFor(const QString& status)
{
    const QString upper = status.toUpper();
    if (upper == QLatin1String("PENDING"))
        return { { QStringLiteral("Confirmer"), QStringLiteral("confirm") },
            { QStringLiteral("Rejeter"), QStringLiteral("reject") } };
    if (upper == QLatin1String("CONFIRMED"))
        return { { QStringLiteral("Préparer"), QStringLiteral("prepare") },
            { QStringLiteral("Annuler"), QStringLiteral("cancel") } };
    if (upper == QLatin1String("PREPARING"))
        return { { QStringLiteral("Marquer prêt"), QStringLiteral("ready") } };
    if (upper == QLatin1String("READY"))
        return { { QStringLiteral("Livrer"), QStringLiteral("deliver") } };
    // DELIVERED, REJECTED, CANCELLED and a status not known here offer no action, so such a card
    // has at most its delivery note button.
    return {};
}

void B2BSupplierOrdersPage::reload()
{
    showLoading();
    QString tenant;
    try {
        tenant = erp::currentTenantId(*m_container.read(preferencesProvider));
    } catch (const erp::UnknownTenantError& error) {
        // An earlier load may still be under way; it is cancelled so that its answer does not
        // replace the message shown next.
        m_load.cancel();
        showMessage(QStringLiteral("Erreur : ") + failureWords(error));
        return;
    }
    // The tenant is read again at each reload and handed over by value. A failed load changes only
    // what is displayed: m_orders and m_supplierTenantId keep the values of the last good one.
    m_load.start(
        this,
        fetch(m_client, m_container.read(unconfirmedWritesProvider).take(erp::enableForLoadTarget()), tenant),
        [this](Loaded loaded) {
            // Kept beside the orders because actRun needs the same supplier filter when it reads
            // them back.
            m_supplierTenantId = loaded.supplierTenantId;
            m_orders = std::move(loaded.orders);
            showOrders();
        },
        [this](const std::exception_ptr& error) {
            showMessage(QStringLiteral("Erreur : ") + failureWords(error));
        });
}

QCoro::Task<B2BSupplierOrdersPage::Loaded> B2BSupplierOrdersPage::fetch(
    DioClient& client, WriteIntent enable, QString tenantId)
{
    // Enabling comes first because its answer carries the supplier id the listing is filtered by.
    // If either request throws, no Loaded is returned and reload shows the error.
    QCoro::Task<erp::SupplierTenant> enabling = erp::enableForLoad(client, enable, tenantId);
    const erp::SupplierTenant enabled = co_await enabling;
    const std::optional<QString> supplier = enabled.supplierTenantId;
    QCoro::Task<QList<QJsonObject>> listing = listOrders(client, supplier);
    QList<QJsonObject> orders = co_await listing;
    co_return Loaded { supplier, std::move(orders) };
}

QCoro::Task<QList<QJsonObject>> B2BSupplierOrdersPage::listOrders(
    DioClient& client, std::optional<QString> supplier)
{
    // Shared by fetch and readBack, so an action is checked against the same page of orders the
    // user sees. Without a supplier id the filter is left out of the query and not sent empty.
    QueryParameters query;
    if (supplier)
        query.append({ QStringLiteral("supplierId"), *supplier });
    query.append({ QStringLiteral("page"), 0 });
    query.append({ QStringLiteral("size"), kPageSize });
    QCoro::Task<QJsonValue> listing = client.getJson<QJsonValue>(erp::orders(), query);
    const QJsonValue answer = co_await listing;
    const QJsonObject page = answer.toObject();
    // Two shapes of answer are read. Presence decides, so an "items" member that is there but
    // empty still wins over "content".
    QList<QJsonObject> orders
        = erp::objectsOf(page.contains(QStringLiteral("items")) ? page.value(QStringLiteral("items"))
                                                                : page.value(QStringLiteral("content")));
    // The limit holds even if the server ignores the requested size: an answer of 73 orders is cut
    // to its first 50.
    if (orders.size() > kPageSize)
        orders.resize(kPageSize);
    co_return orders;
}

void B2BSupplierOrdersPage::showOrders()
{
    if (m_orders.isEmpty()) {
        showMessage(QStringLiteral("Aucune commande reçue."));
        return;
    }
    // The card pointers and the rows are emptied together, then filled in the order of m_orders,
    // so orderCards follows what is on the page.
    m_cards.clear();
    clearList();
    for (const QJsonObject& order : std::as_const(m_orders)) {
        QWidget* card = orderCard(order);
        m_cards.append(card);
        addRow(card);
    }
    showContent();
}

// Builds the whole card from the order's JSON and the running marks. The widgets are children of
// the card, directly or through its button row, so Qt deletes them along with it.
QWidget* B2BSupplierOrdersPage::orderCard(const QJsonObject& order)
{
    const AppColors& colors = AppTheme::colors();
    const QString id = orderIdOf(order);
    const QString status = plainText(order.value(QStringLiteral("status"))).value_or(QString());
    auto* card = new QFrame(content());
    card->setObjectName(QStringLiteral("b2bOrderCard"));
    setRole(card, Role::card);
    card->setProperty("orderId", id);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    // An id such as "a1b2c3d4e5f6" is titled "Commande a1b2c3d4…". The full id stays available in
    // the card's property.
    auto* title = new QLabel(
        QStringLiteral("Commande ") + (id.size() >= 8 ? id.left(8) : id) + QStringLiteral("…"), card);
    title->setObjectName(QStringLiteral("b2bOrderTitle"));
    setRole(title, Role::emphasis);
    header->addWidget(title, 1);
    auto* chip = new StatusBadge(status, colors.primary, card, StatusBadge::Edge::bordered);
    chip->setObjectName(QStringLiteral("b2bOrderStatus"));
    header->addWidget(chip);
    column->addLayout(header);

    // "totalAmount" is taken when the order has that member, otherwise "totalTtc". A total that is
    // null or absent leaves the amount out of the summary.
    const QJsonValue total = order.contains(QStringLiteral("totalAmount"))
        ? order.value(QStringLiteral("totalAmount"))
        : order.value(QStringLiteral("totalTtc"));
    // Three lines and a total of 1250.5 read "3 ligne(s) • Total : 1250.5". An order without a
    // "lines" array counts 0, since toArray then gives an empty one.
    QString summary = QString::number(order.value(QStringLiteral("lines")).toArray().size())
        + QStringLiteral(" ligne(s)");
    if (const std::optional<QString> totalText = plainText(total))
        summary += QStringLiteral(" • Total : ") + *totalText;
    auto* line = new QLabel(summary, card);
    line->setObjectName(QStringLiteral("b2bOrderSummary"));
    column->addWidget(line);

    // A running order gets a spinner in place of its buttons, and the card ends here, so no
    // further action can be clicked until actRun removes the mark and the cards are drawn again.
    if (m_running.contains(id)) {
        auto* spinner = new CircularProgressIndicator(card);
        spinner->setObjectName(QStringLiteral("b2bOrderRunning"));
        spinner->setDiameter(18);
        column->addWidget(spinner, 0, Qt::AlignLeft);
        return card;
    }
    auto* buttons = new QWidget(card);
    auto* flow = new FlowLayout(buttons, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& [label, action] : actionsFor(status)) {
        auto* button = new QPushButton(label, buttons);
        button->setObjectName(QStringLiteral("b2bOrderAction_") + action);
        if (endsTheOrder(action))
            button->setProperty("variant", QStringLiteral("destructive"));
        // The word is copied into the handler: the list from actionsFor is a temporary that no
        // longer exists when the click comes.
        connect(button, &QPushButton::clicked, this, [this, id, action = action] { act(id, action); });
        flow->addWidget(button);
    }
    // Depends on the order's sale id and not on its status, so the button appears on whichever
    // card carries a whole number there.
    if (const std::optional<qint64> note
        = erp::integerOf(order.value(QStringLiteral("deliveryNoteSaleId")))) {
        auto* open = new QPushButton(MaterialIcons::icon(QStringLiteral("description"), colors.primary),
            QStringLiteral("Voir le BL"), buttons);
        open->setObjectName(QStringLiteral("b2bOrderDeliveryNote"));
        open->setProperty("variant", QStringLiteral("outlined"));
        connect(open, &QPushButton::clicked, this, [this, saleId = *note] { openDeliveryNote(saleId); });
        flow->addWidget(open);
    }
    column->addWidget(buttons);
    return card;
}

void B2BSupplierOrdersPage::act(const QString& orderId, const QString& action)
{
    // One mark per order: a second order's action leaves the first one's spinner where it is.
    if (m_running.contains(orderId))
        return;
    m_running.insert(orderId);
    // During a load the redraw is left to the load's own showOrders, which will see the mark;
    // drawing now would replace the loading view with the old orders.
    if (!isLoading())
        showOrders();
    // actRun takes both texts by value because it goes on after this call, whose parameters are
    // only references, has returned.
    startTask(this, actRun(orderId, action), [] {});
}

QCoro::Task<std::optional<QJsonValue>> B2BSupplierOrdersPage::readBack(
    DioClient& client, std::optional<QString> supplierTenantId, QString orderId, QString action)
{
    // After "ready" the order matches if its status is "READY" or "Ready". One that has moved on
    // to another status, or is not on the page listOrders returns, gives no result.
    QCoro::Task<QList<QJsonObject>> listing = listOrders(client, supplierTenantId);
    const QList<QJsonObject> orders = co_await listing;
    for (const QJsonObject& order : orders)
        if (orderIdOf(order) == orderId
            && plainText(order.value(QStringLiteral("status"))).value_or(QString()).toUpper()
                == statusAfterAction(action))
            co_return QJsonValue(order);
    co_return std::nullopt;
}

QCoro::Task<> B2BSupplierOrdersPage::actRun(QString orderId, QString action)
{
    // The page can be closed while the request is under way. The pointer turns null then, and it
    // is tested after the wait, before a member is used.
    QPointer<B2BSupplierOrdersPage> self(this);
    // Copied before the wait, along with the client reference below, so the functions given to
    // writeOnce need nothing from the page and a reload in between does not change the filter.
    const std::optional<QString> supplier = m_supplierTenantId;
    DioClient& client = m_client;
    // A lost answer reads the orders back; a retry refused as done reads them again. A first
    // attempt refused keeps the list as it is.
    QCoro::Task<WriteResult<QJsonValue>> sending = writeOnce(
        m_container.read(unconfirmedWritesProvider)
            .take(QStringLiteral("b2b/supplier-orders/%1/").arg(orderId) + action),
        [&client, orderId, action](
            IdempotencyKey key) { return sendOrderAction(client, orderId, action, key); },
        [&client, supplier, orderId, action]() { return readBack(client, supplier, orderId, action); },
        ReadAfterDone::whenRetried);
    const WriteResult<QJsonValue> result = co_await sending;
    if (!self)
        co_return;
    // The mark goes before any redraw or reload below, otherwise the card would be built with its
    // spinner again.
    m_running.remove(orderId);
    // A refusal as already done counts as success when the read back finds the order in the
    // expected status: a "deliver" whose first answer was lost, refused on retry and found
    // DELIVERED, is reported as delivered.
    const bool done = result.isSaved() || (result.status == WriteStatus::alreadyDone && result.found);
    if (!done) {
        // Unknown, it is no failure: the words say what is known and what to do.
        SnackbarUtil::showError(this,
            result.status == WriteStatus::unknown ? writeFailureWords(result, unconfirmedWords(action))
                                                  : QStringLiteral("Échec : ") + writeFailureWords(result));
        // Without a reload the cards still have to be redrawn, since this order's spinner is on
        // screen although its mark is gone. If a load is running, its end does that.
        if (result.status == WriteStatus::alreadyDone && result.retried)
            reload(); // the real state, after an earlier attempt of ours
        else if (!isLoading())
            showOrders();
        co_return;
    }
    // The record may be missing. A null value then becomes an empty object without a sale id, and
    // the plain success message is shown.
    const QJsonValue answer = result.record.value_or(QJsonValue());
    const std::optional<qint64> note = action == QLatin1String("deliver")
        ? erp::integerOf(answer.toObject().value(QStringLiteral("deliveryNoteSaleId")))
        : std::nullopt;
    // The message's button can be clicked after the page is gone, so its handler holds the guarded
    // pointer and tests it.
    if (note)
        SnackbarUtil::showSuccessWithAction(this,
            QStringLiteral("Commande livrée — bon de livraison généré ✓"), QStringLiteral("Voir le BL"),
            [self, saleId = *note] {
                if (self)
                    self->openDeliveryNote(saleId);
            });
    else
        SnackbarUtil::showSuccess(this, QStringLiteral("Commande mise à jour ✓"));
    // The new status, and with it the next buttons, comes from the server and is not worked out
    // here from the action.
    reload();
}

void B2BSupplierOrdersPage::openDeliveryNote(qint64 saleId)
{
    // Shared by the card's button and the message after a delivery; the sale id travels as a route
    // parameter.
    m_container.read(navServiceProvider)
        ->pushRoute(QStringLiteral("saleTicketDetails"), { { QStringLiteral("saleId"), saleId } });
}

} // namespace zantiro::b2b
