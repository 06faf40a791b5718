// What the supplier payment editor reads: the payment shown, the receipt order it pays, the
// supplier's open receipt orders.
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"

#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/state/provider_container.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/supplier_payment/controllers/open_receipt_orders_controller.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_list_controller.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_saves.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_allocation_view.h"
#include "features/purchase/supplier_payment/presentation/supplier_selector.h"
#include "features/purchase/supplier_payment/supplier_payment_providers.h"

#include <QLineEdit>

namespace zantiro {

// Needs m_params.paymentId to be set, because it is dereferenced without a test; the constructor
// schedules this call only in that case. The veil goes up before the task starts, and both
// callbacks take it down again, so a failed read does not leave the form covered.
void SupplierPaymentDetailPage::loadDetail()
{
    m_loading = true;
    m_overlay->setGeometry(rect());
    m_overlay->show();
    m_overlay->raise();
    auto* controller = m_container.notifier(supplierPaymentListControllerProvider);
    startTask(
        this, controller->findSupplierPaymentById(*m_params.paymentId),
        [this](const SupplierPayment& payment) {
            // The page keeps its own copy because refreshAllocation later hands the allocation
            // view a pointer to it.
            m_payment = payment;
            // An edited draft is replaced by the payment saved from it (once: a reopened editor
            // whose save began goes on with what that save replaced).
            if (!m_params.readOnly && !m_save->started && payment.id
                && payment.statusCode() == SupplierPaymentCodes::kDraft)
                m_save->replaces = payment.id;
            m_note->setText(payment.note.value_or(QString()));
            m_state.loadFrom(payment);
            // The allocation view holds typed texts by line key, apart from the state, so they are
            // dropped once the state has been filled from another payment.
            m_allocation->forgetAll();
            if (m_state.supplierId()) {
                Fournisseur shown;
                shown.id = m_state.supplierId();
                shown.raisonSociale = m_state.supplierName();
                m_supplier->setSelected(shown);
            }
            // A read-only page shows the allocations held by the payment itself and does not ask
            // for the supplier's open orders.
            if (!m_params.readOnly)
                loadOpenReceiptOrders();
            // Cleared before refresh, which passes this flag on to the allocation view.
            m_loading = false;
            m_overlay->hide();
            refresh();
            // Comes last so that a request still awaiting confirmation replaces the stored payment
            // just put in the form, and not the other way round.
            resumeUnconfirmed();
        },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(
                this, QStringLiteral("Erreur chargement détail : ") + SnackbarUtil::extractMessage(error));
            m_loading = false;
            m_overlay->hide();
            refresh();
        });
}

void SupplierPaymentDetailPage::prefillFromReceiptOrder()
{
    m_state.prefill(
        m_params.supplierId, m_params.supplierName, m_params.receiptOrderId, m_params.prefillAmount);
    // The selector is given a supplier made of an id and a name only, which spares a read of the
    // full record.
    Fournisseur shown;
    shown.id = m_params.supplierId;
    shown.raisonSociale = m_state.supplierName();
    m_supplier->setSelected(shown);
    refresh();
    loadOpenReceiptOrders();
}

// Puts the last request sent without a confirmed answer back in the form. It does nothing on a
// read-only page or when no such request exists, so each way of opening the editor can call it
// after its own filling.
void SupplierPaymentDetailPage::resumeUnconfirmed()
{
    const std::optional<SupplierPaymentRequestModel> body = m_save->unconfirmed();
    if (m_params.readOnly || !body)
        return;
    m_state.loadRequest(
        *body, m_save->supplierName.isEmpty() ? std::nullopt : std::optional<QString>(m_save->supplierName));
    m_note->setText(body->note.value_or(QString()));
    Fournisseur shown;
    shown.id = m_state.supplierId();
    shown.raisonSociale = m_state.supplierName();
    m_supplier->setSelected(shown);
    m_allocation->forgetAll();
    refresh();
    loadOpenReceiptOrders();
    SnackbarUtil::showInfo(this,
        QStringLiteral("Ce règlement n'est pas encore confirmé : il est repris tel qu'il a été envoyé. "
                       "Enregistrez-le à nouveau, il ne sera pas fait deux fois."));
}

// Nobody waits for the result here: it arrives through the provider the constructor listens to,
// and each change of that provider calls refresh. Without a supplier no read starts.
void SupplierPaymentDetailPage::loadOpenReceiptOrders()
{
    if (!m_state.supplierId())
        return;
    auto* controller = m_container.notifier(openReceiptOrdersControllerProvider);
    fireAndForget(controller->loadOpenReceiptOrdersBySupplier(*m_state.supplierId()));
}

// The supplier stays fixed on a read-only page and when the payment targets a receipt order.
// Otherwise the state changes first, then the typed allocation texts are dropped, and only then is
// the page redrawn.
void SupplierPaymentDetailPage::chooseSupplier(const Fournisseur& supplier)
{
    if (m_params.readOnly || m_params.targetsReceiptOrder)
        return;
    m_state.chooseSupplier(supplier.id, SupplierSelector::label(supplier));
    m_supplier->setSelected(supplier);
    m_allocation->forgetAll();
    refresh();
    if (supplier.id) {
        loadOpenReceiptOrders();
        m_container.invalidate(supplierBalanceProvider(*supplier.id));
    }
}

// Loading, failure and a missing value give the same empty list, so a caller that must tell them
// apart has to read the provider's state too, as refreshAllocation does.
QList<OpenReceiptOrder> SupplierPaymentDetailPage::openOrders() const
{
    const OpenReceiptOrdersController::State state = m_container.read(openReceiptOrdersControllerProvider);
    if (state.isLoading() || state.hasError() || !state.value())
        return {};
    return *state.value();
}

// No value means either that nothing is targeted or that the target is not among the orders read.
// refreshTargetCard therefore checks for a target, loading and errors before it takes the absence
// as a closed order.
std::optional<OpenReceiptOrder> SupplierPaymentDetailPage::targetedOrder() const
{
    const std::optional<qint64> id = m_state.targetedReceiptOrderId();
    if (!id)
        return std::nullopt;
    for (const OpenReceiptOrder& order : openOrders()) {
        if (order.id == *id)
            return order;
    }
    return std::nullopt;
}

} // namespace zantiro
