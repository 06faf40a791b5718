#include "features/purchase/presentation/pages/order/order_detail_page.h"

#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "common/writes/validation_settled.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/purchase/controllers/order_controller.h"
#include "features/purchase/controllers/order_writes.h"
#include "features/purchase/data/order/order_model.h"
#include "features/purchase/domain/order/get_order_use_case.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_detail_scaffold.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_line_rows.h"
#include "features/purchase/public/order_providers.h"

#include <QBoxLayout>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace zantiro {

namespace {

const QString kSupplierRequired = QStringLiteral("Fournisseur obligatoire");
const QString kUnconfirmed = QStringLiteral("Le bon de commande n'est pas confirmé");

} // namespace

OrderDetailPage::OrderDetailPage(ProviderContainer& container, OrderDetailPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_params(std::move(params))
    , m_controller(container.notifier(orderControllerProvider))
    , m_values(std::make_shared<HeaderCardValues>())
{
    setObjectName(QStringLiteral("orderDetailPage"));
    m_values->date = m_container.read(clockProvider)->now().date().toString(QStringLiteral("yyyy-MM-dd"));
    m_header = new HeaderCard(m_container, m_values, HeaderCardInputs {});
    PurchaseQuickAddPanel::Params panel;
    panel.onAdd = [this](const QuickAddRequest& request) { addLine(request); };
    m_panel = new PurchaseQuickAddPanel(m_container, panel);

    ReceiptOrderDetailScaffold::Parts parts;
    parts.title = QStringLiteral("Bon de commande");
    parts.header = m_header;
    parts.quickAddPanel = m_panel;
    // The sheet stays open after an add, for the next line.
    parts.quickAddPanelBuilder = [this](QWidget* sheet, const std::function<void()>&) -> QWidget* {
        PurchaseQuickAddPanel::Params inSheet;
        inSheet.readOnly = isReadonly();
        inSheet.onAdd = [this](const QuickAddRequest& request) { addLine(request); };
        return new PurchaseQuickAddPanel(m_container, inSheet, sheet);
    };
    m_scaffold = new ReceiptOrderDetailScaffold(std::move(parts), this);
    connect(m_scaffold, &ReceiptOrderDetailScaffold::saveDraftRequested, this, &OrderDetailPage::save);
    connect(m_scaffold, &ReceiptOrderDetailScaffold::validateRequested, this, &OrderDetailPage::confirm);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    if (m_params.id) {
        m_loading = true;
        // After the first display, so the page shows its progress first.
        QTimer::singleShot(0, this, [this] { load(); });
    } else {
        m_saved = snapshot();
    }
    refresh();
}

OrderDetailPage::~OrderDetailPage() = default;

bool OrderDetailPage::isReadonly() const
{
    if (!m_order || !m_order->status)
        return false;
    const QString& status = *m_order->status;
    return status == u"CONFIRMED" || status == u"RECEIVED" || status == u"CANCELED";
}

double OrderDetailPage::total() const
{
    double sum = 0;
    for (const OrderLine& line : m_lines)
        sum += OrderLineReadonlyRow::lineTotal(line);
    return sum;
}

void OrderDetailPage::load()
{
    if (!m_params.id || !m_controller)
        return;
    m_loading = true;
    refresh();
    startTask(
        this, m_controller->findById(*m_params.id), [this](const Order& order) { showLoaded(order); },
        [this](const std::exception_ptr& error) {
            m_loading = false;
            m_scaffold->showLoadFailure(failureWords(error), [this] { load(); });
        });
}

void OrderDetailPage::showLoaded(const Order& order)
{
    m_order = order;
    m_orderId = order.id;
    m_values->date = order.orderDate.left(10);
    m_values->number = order.code.value_or(QString());
    m_values->fournisseur = order.supplier;
    if (!order.supplier && order.supplierId > 0) {
        // Named as the order names it, without asking the server.
        Fournisseur named;
        named.id = order.supplierId;
        named.raisonSociale = QStringLiteral("Fournisseur #%1").arg(order.supplierId);
        m_values->fournisseur = named;
    }
    m_lines = order.orderDetails;
    m_loading = false;
    m_saved = snapshot();
    refresh();
}

void OrderDetailPage::refresh()
{
    const bool readOnly = isReadonly();
    m_header->setInputs(
        HeaderCardInputs { .isEdit = m_params.id.has_value(), .readOnly = readOnly, .depotLocked = true });
    m_panel->setReadOnly(readOnly);
    m_scaffold->setLoading(m_loading);

    QList<QWidget*> sections;
    m_rows.clear();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        auto* row = new OrderLineReadonlyRow(m_lines.at(i), !readOnly);
        connect(row, &OrderLineReadonlyRow::deleteRequested, this, [this, row] {
            const qsizetype at = m_rows.indexOf(row);
            if (at >= 0)
                removeLine(int(at));
        });
        m_rows.append(row);
        sections.append(row);
    }
    m_scaffold->setBodySections(sections);

    const double sum = total();
    ReceiptOrderTotals totals;
    totals.readOnly = readOnly;
    totals.lineCount = int(m_lines.size());
    totals.totalTtc = sum;
    totals.netToPay = sum;
    totals.remainingAmount = sum;
    m_scaffold->setState(totals, true);
}

void OrderDetailPage::addLine(const QuickAddRequest& request)
{
    if (isReadonly())
        return;
    OrderLine line;
    line.lineIndex = int(m_lines.size()) + 1;
    line.productId = request.article.id.value_or(0);
    line.product = request.article;
    line.quantity = request.quantity;
    line.remainingQuantity = 0;
    line.unitPrice = request.unitPriceHt;
    // A purchase-order line has no tax: the VAT and FODEC typed stay out.
    line.discount = request.discountPercent;
    m_lines.append(line);
    refresh();
    editTyped();
}

void OrderDetailPage::removeLine(int index)
{
    if (isReadonly() || index < 0 || index >= m_lines.size())
        return;
    // The others keep their lineIndex.
    m_lines.removeAt(index);
    refresh();
    editTyped();
}

bool OrderDetailPage::confirmationUnknown() const
{
    return m_orderId
        && m_container.read(unconfirmedWritesProvider).isPending(order_writes::confirmTarget(*m_orderId));
}

// The order may be confirmed already: the change stays on the page, and the next press says how
// the order stands before anything typed is sent as a draft's.
void OrderDetailPage::editTyped()
{
    if (!confirmationUnknown() || m_editHeldSaid)
        return;
    m_editHeldSaid = true;
    SnackbarUtil::showError(this, editHeldWhileValidating());
}

Order OrderDetailPage::orderToSend()
{
    Order order;
    order.id = m_orderId;
    order.code = m_values->number;
    order.orderDate = m_values->date;
    // An order without a date goes with the instant of its first save, the same one every time, so
    // that a retry sends the request it first sent.
    if (order.orderDate.trimmed().isEmpty()) {
        if (m_blankDate.isEmpty())
            m_blankDate = OrderModel::normalisedDate({}, m_container.read(clockProvider)->now());
        order.orderDate = m_blankDate;
    }
    order.totalAmount = total();
    order.supplierId = m_values->fournisseur ? m_values->fournisseur->id.value_or(0) : 0;
    order.supplier = m_values->fournisseur;
    order.orderDetails = m_lines;
    return order;
}

QJsonObject OrderDetailPage::snapshot() const
{
    QJsonArray lines;
    for (const OrderLine& line : m_lines)
        lines.append(line.toJson());
    const qint64 supplier = m_values->fournisseur ? m_values->fournisseur->id.value_or(0) : 0;
    return QJsonObject { { QStringLiteral("date"), m_values->date.trimmed() },
        { QStringLiteral("supplier"), supplier }, { QStringLiteral("lines"), lines } };
}

void OrderDetailPage::save()
{
    if (m_busy || m_loading || isReadonly() || !m_controller)
        return;
    if (!m_values->fournisseur || !m_values->fournisseur->id) {
        SnackbarUtil::showError(this, kSupplierRequired);
        return;
    }
    m_busy = true;
    const Order order = orderToSend();
    const std::shared_ptr<GetOrderUseCase> useCase = m_controller->useCase();
    if (m_orderId) {
        startTask(
            this, updateOnce(order),
            [this](const Order&) {
                m_busy = false;
                finish();
            },
            [this](const std::exception_ptr& error) {
                // Everything typed stays.
                m_busy = false;
                saveFailed(error);
            });
        return;
    }
    startTask(
        this, createOnce(order),
        [this](bool saved) {
            m_busy = false;
            if (saved)
                finish();
        },
        [this](const std::exception_ptr& error) {
            // Everything typed stays; an unknown outcome keeps the key for the retry.
            m_busy = false;
            SnackbarUtil::showError(this, writeFailureWords(error, kUnconfirmed));
        });
}

// A creation left unconfirmed is settled under its key before anything typed since: sent again as
// it was first sent (the kit keeps that request with the key), so the server makes one order, and
// what was typed since follows as that order's update under a key of its own.
QCoro::Task<bool> OrderDetailPage::createOnce(Order order)
{
    QPointer<OrderDetailPage> self = this;
    const std::shared_ptr<GetOrderUseCase> useCase = m_controller->useCase();
    // In the user's unconfirmed writes: a new order's page left and opened again goes under its key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = order_writes::createTarget();
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<Order>> creating = order_writes::create(useCase, intent, order);
    const WriteResult<Order> result = co_await creating;
    if (!intent.isPending())
        writes.forget(target);
    else
        writes.keep(target, order);
    if (!self)
        co_return false;
    const bool made = result.isSaved() || result.earlierIsSaved();
    if (!made || !result.record || !result.record->id) {
        if (!result.failure)
            throw EmptyAnswerError(kUnconfirmed + u'.');
        std::rethrow_exception(result.failure);
    }
    m_orderId = result.record->id;
    m_order = *result.record;
    // Made, given back or found as typed now: the request sent was this one.
    if (!result.earlier)
        co_return true;
    order.id = m_orderId;
    QCoro::Task<Order> updating = updateOnce(std::move(order));
    co_await updating;
    co_return static_cast<bool>(self);
}

void OrderDetailPage::confirm()
{
    if (m_busy || m_loading || isReadonly() || !m_orderId || !m_controller)
        return;
    const bool changed = snapshot() != m_saved;
    if (changed && (!m_values->fournisseur || !m_values->fournisseur->id)) {
        SnackbarUtil::showError(this, kSupplierRequired);
        return;
    }
    m_busy = true;
    const auto failed = [this](const std::exception_ptr& error) {
        m_busy = false;
        saveFailed(error);
    };
    if (!changed) {
        confirmSaved(*m_orderId);
        return;
    }
    // Changes first: the order is confirmed as it stands on the page.
    startTask(
        this, updateOnce(orderToSend()),
        [this](const Order&) {
            m_saved = snapshot();
            confirmSaved(*m_orderId);
        },
        failed);
}

// The same body again goes under its key while its outcome is unknown; a lost answer is settled
// by the order read again.
QCoro::Task<Order> OrderDetailPage::updateOnce(Order order)
{
    QPointer<OrderDetailPage> self = this;
    const std::shared_ptr<GetOrderUseCase> useCase = m_controller->useCase();
    const qint64 id = *m_orderId;
    // One intent per body, in the user's unconfirmed writes: the page left and opened again sends
    // the same body under its key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = order_writes::updateTarget(id);
    if (const std::optional<Order> earlier = writes.first<Order>(target);
        earlier && !order_writes::sameBody(*earlier, order))
        writes.forget(target);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<Order>> updating = order_writes::update(useCase, intent, id, order);
    WriteResult<Order> result = co_await updating;
    if (intent.isPending())
        writes.keep(target, order);
    else
        writes.forget(target);
    if (result.isSaved() && result.record)
        co_return std::move(*result.record);
    if (!result.failure)
        throw EmptyAnswerError(kUnconfirmed + u'.');
    std::rethrow_exception(result.failure);
}

void OrderDetailPage::confirmSaved(qint64 id)
{
    if (!m_controller) {
        m_busy = false;
        return;
    }
    // The list's confirmation and this page's share the order's intent.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const WriteIntent intent = writes.take(order_writes::confirmTarget(id));
    startTask(this, order_writes::confirm(m_controller->useCase(), intent, id),
        [this, writes, intent, id](const WriteResult<Order>& result) mutable {
            if (!intent.isPending())
                writes.forget(order_writes::confirmTarget(id));
            m_busy = false;
            // Confirmed already, by this page's earlier attempt or elsewhere: it stands confirmed.
            if (result.isSaved() || (result.status == WriteStatus::alreadyDone && result.record)) {
                if (!result.isSaved())
                    SnackbarUtil::showInfo(this, failureWords(result.failure));
                finish();
                return;
            }
            SnackbarUtil::showError(
                this, writeFailureWords(result, QStringLiteral("La confirmation n'est pas confirmée")));
        });
}

void OrderDetailPage::saveFailed(const std::exception_ptr& error)
{
    // Refused as done while the confirmation is unknown: the confirmation went, before the change.
    if (confirmationUnknown() && m_controller && classifyWriteFailure(error) == WriteFailure::alreadyDone) {
        m_busy = true;
        startTask(
            this, m_controller->findById(*m_orderId),
            [this, error](const Order& stored) {
                m_busy = false;
                if (!stored.status || *stored.status != u"CONFIRMED") {
                    SnackbarUtil::showError(this, writeFailureWords(error, kUnconfirmed));
                    return;
                }
                // Shown as the server holds it, read-only, with what was typed since named.
                m_container.read(unconfirmedWritesProvider).forget(order_writes::confirmTarget(*m_orderId));
                m_editHeldSaid = false;
                showLoaded(stored);
                SnackbarUtil::showError(
                    this, validatedWithoutLaterEdits(QStringLiteral("Bon de commande confirmé")));
                if (m_params.onSaved)
                    m_params.onSaved();
            },
            [this, error](const std::exception_ptr&) {
                m_busy = false;
                SnackbarUtil::showError(this, writeFailureWords(error, kUnconfirmed));
            });
        return;
    }
    SnackbarUtil::showError(this, writeFailureWords(error, kUnconfirmed));
}

void OrderDetailPage::finish()
{
    if (m_params.onSaved)
        m_params.onSaved();
    if (Navigator* navigator = Navigator::of(this))
        navigator->pop();
}

} // namespace zantiro
