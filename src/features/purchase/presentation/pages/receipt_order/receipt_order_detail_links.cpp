// The pages a receipt order opens from its editor: its supplier payment, a return from it, and the
// phone scan of a document.
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"

#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/scan_session/scan_qr_modal.h"
#include "features/purchase/presentation/pages/return_orders/return_from_receipt/return_from_receipt_page.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"

#include <memory>

namespace zantiro {

// Takes a receipt order to a supplier payment, validating it on the way if needed.
// m_openingPayment is the latch against a second press: it goes up once the early refusals are
// past, and from there the paths that give up call endPayment(), while the others hand over to
// pushPayment(), which relies on the latch being up.
void ReceiptOrderDetailPage::openSupplierPayment()
{
    if (m_openingPayment || !m_canPay)
        return;
    if (historicalRegularizationEligible()) {
        SnackbarUtil::showError(this,
            QStringLiteral(
                "Ce bon d'entrée possède déjà un paiement historique enregistré en trésorerie.\n"
                "Utilisez « Régulariser » pour rattacher ce paiement au bon sans créer une nouvelle "
                "sortie de caisse."));
        return;
    }
    // The supplier chosen in the form wins; the one on the loaded order is the fallback when the
    // form holds none.
    std::optional<Fournisseur> supplier = m_state.values()->fournisseur;
    if (!supplier && m_state.receiptOrder())
        supplier = m_state.receiptOrder()->supplier;
    // The payment page is given both ids, so an order never saved, or a supplier without an id,
    // stops here. The latch is still down at this point, which is why the early returns need no
    // endPayment().
    if (!supplier || !supplier->id || !currentId()) {
        SnackbarUtil::showError(
            this, QStringLiteral("Enregistrez le BE avec un fournisseur avant d'ajouter un règlement."));
        return;
    }
    // Raised before the dialog and the validation, which both answer later; refreshTotals() then
    // hands the new value to paymentOffered().
    m_openingPayment = true;
    refreshTotals();
    if (m_state.receiptOrder() && m_state.receiptOrder()->isValidated()) {
        pushPayment();
        return;
    }
    Confirmation ask;
    ask.title = QStringLiteral("BE non validé");
    ask.text = QStringLiteral("Seuls les BE validés peuvent recevoir un règlement fournisseur. Voulez-vous "
                              "valider ce BE maintenant ?");
    ask.confirmLabel = QStringLiteral("Confirmer la validation");
    ask.cancelLabel = QStringLiteral("Annuler");
    ask.objectName = QStringLiteral("receiptOrderValidateBeforePayment");
    ask.titleIcon = AppIcons::icon(AppIcon::info);
    ask.confirmIcon = AppIcons::icon(AppIcon::check, AppTheme::colors().onPrimary);
    // The answer comes after this method has returned, so closing is tested again along with the
    // choice itself.
    askConfirmationAnswer(this, ask, [this](bool confirmed) {
        if (!confirmed || m_closing) {
            endPayment();
            return;
        }
        startTask(this, validateInPlace(), [this](bool validated) {
            if (!validated) {
                endPayment();
                return;
            }
            // The opener hears of the validation before the payment page shows, so its view
            // follows even if the payment is then given up.
            if (m_params.onSaved)
                m_params.onSaved();
            pushPayment();
        });
    });
}

// Builds the payment page's parameters from the state as it is now. The supplier and the id are
// looked up again rather than passed in, because a dialog and a validation may have run since
// openSupplierPayment() checked them.
void ReceiptOrderDetailPage::pushPayment()
{
    Navigator* navigator = Navigator::of(this);
    std::optional<Fournisseur> supplier = m_state.values()->fournisseur;
    if (!supplier && m_state.receiptOrder())
        supplier = m_state.receiptOrder()->supplier;
    if (!navigator || !supplier || !supplier->id || !currentId()) {
        endPayment();
        return;
    }
    // The payment page's callback holds this guarded pointer instead of `this`, as the editor may
    // be gone when it runs.
    QPointer<ReceiptOrderDetailPage> self = this;
    SupplierPaymentDetailPageParams params;
    params.readOnly = false;
    params.supplierId = *supplier->id;
    params.supplierName = supplier->raisonSociale;
    params.receiptOrderId = currentId();
    // A loaded order with 250 left to pay prefills 250; without a loaded order, or without a
    // remaining amount on it, the prefill is 0.
    params.prefillAmount = m_state.receiptOrder() ? m_state.receiptOrder()->remainingAmount.value_or(0) : 0;
    params.targetsReceiptOrder = true;
    const QString number = m_state.values()->number.trimmed();
    if (!number.isEmpty())
        params.receiptOrderNumber = number;
    // After a saved payment the latch stays up until the reload ends, so another payment cannot
    // start from the old remaining amount. Closing without saving lowers it at once.
    params.onClosed = [self](bool saved) {
        if (!self)
            return;
        if (!saved || self->m_closing) {
            self->endPayment();
            return;
        }
        ReceiptOrderDetailPage* page = self;
        startTask(
            page, page->reloadAndNotify(),
            [self] {
                if (self)
                    self->endPayment();
            },
            [self](const std::exception_ptr& error) {
                // The latch comes down on failure too, otherwise the guard in
                // openSupplierPayment() would refuse later presses; the error is still passed on
                // for reporting.
                if (self)
                    self->endPayment();
                reportUncaughtAsyncError(error);
            });
    };
    navigator->push(std::make_unique<SupplierPaymentDetailPage>(m_container, std::move(params)));
}

// Lowers the latch and redraws the totals, which depend on it. A closing page is left undrawn.
void ReceiptOrderDetailPage::endPayment()
{
    m_openingPayment = false;
    if (!m_closing)
        refreshTotals();
}

// Needs a saved order, since the return page is opened by its id. Once the return is saved the
// order is read again, and the success message waits for that read, so it appears over up-to-date
// content.
void ReceiptOrderDetailPage::openReturnFromReceipt()
{
    const std::optional<qint64> id = currentId();
    Navigator* navigator = Navigator::of(this);
    if (!id || !navigator)
        return;
    QPointer<ReceiptOrderDetailPage> self = this;
    ReturnFromReceiptPageParams params;
    params.receiptOrderId = id;
    params.onClosed = [self](bool saved) {
        if (!saved || !self || self->m_closing)
            return;
        ReceiptOrderDetailPage* page = self;
        startTask(
            page, page->loadReceiptOrder(),
            [self] {
                if (self)
                    SnackbarUtil::showSuccess(self, QStringLiteral("Bon de retour créé depuis ce BE."));
            },
            [](const std::exception_ptr&) {});
    };
    navigator->push(std::make_unique<ReturnFromReceiptPage>(m_container, std::move(params)));
}

void ReceiptOrderDetailPage::scanWithPhone()
{
    if (isReadonly())
        return;
    startTask(this, scanNow(), [] {});
}

// Runs as a coroutine because a new order must get its id before the modal can open. An order that
// already has one goes straight to the modal.
QCoro::Task<> ReceiptOrderDetailPage::scanNow()
{
    QPointer<ReceiptOrderDetailPage> self = this;
    if (!currentId()) {
        // A new BE is saved first: the phone's document needs its id.
        if (!validateFormForSave())
            co_return;
        // Stops the pending autosave so that its timer does not send the same draft beside the
        // save made here.
        cancelAutosave();
        std::exception_ptr failure;
        try {
            QCoro::Task<bool> saving = saveDraftSilent();
            co_await saving;
        } catch (...) {
            // The failure is kept rather than shown here, so that the check that the page still
            // exists comes before any message.
            failure = std::current_exception();
        }
        if (!self || m_closing)
            co_return;
        if (failure) {
            SnackbarUtil::showError(
                this, writeFailureWords(failure, QStringLiteral("Le brouillon n'est pas confirmé")));
            co_return;
        }
        // The save's bool result is not used: what counts for the scan is whether the chain now
        // holds an id.
        if (!currentId()) {
            SnackbarUtil::showError(this, QStringLiteral("Impossible d'enregistrer le brouillon du BE."));
            co_return;
        }
        m_draftSavedAt = m_clock.now();
        refresh();
    }
    // Either the id was there from the start or the block above returned without one, so the
    // dereference holds.
    const qint64 id = *currentId();
    // The callback goes through the guarded pointer, and attachments() is tested because it may
    // give null.
    QCoro::Task<bool> scanning = showScanWithPhoneModal(
        this, m_container,
        [self] {
            if (!self)
                return;
            if (AttachmentsSection* documents = self->attachments())
                documents->refresh();
            SnackbarUtil::showSuccess(self, QStringLiteral("Document reçu depuis le téléphone."));
        },
        id);
    co_await scanning;
}

} // namespace zantiro
