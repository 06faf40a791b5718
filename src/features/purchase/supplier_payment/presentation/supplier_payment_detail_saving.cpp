// The supplier payment editor's saves: as a draft or validated, an advance asked first.
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/supplier_payment/controllers/open_receipt_orders_controller.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_saves.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_writes.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_parts.h"
#include "features/purchase/supplier_payment/supplier_payment_providers.h"

#include <QLineEdit>

namespace zantiro {

void SupplierPaymentDetailPage::askAdvance(std::function<void()> onYes)
{
    if (m_state.remainingToAllocate() <= 0.001) {
        onYes();
        return;
    }
    Confirmation question;
    question.title = QStringLiteral("Avance fournisseur détectée");
    question.titleIcon = AppIcons::icon(AppIcon::warning, AppTheme::colors().warning);
    question.text
        = QStringLiteral("Le règlement dépasse les montants affectés aux BE.\n\nMontant règlement : ")
        + payment_parts::dinars(m_state.paymentAmount()) + QStringLiteral("\nMontant affecté : ")
        + payment_parts::dinars(m_state.allocatedAmount()) + QStringLiteral("\nAvance fournisseur : ")
        + payment_parts::dinars(m_state.remainingToAllocate())
        + QStringLiteral("\n\nVoulez-vous valider ce règlement avec une avance fournisseur ?");
    question.confirmLabel = QStringLiteral("Confirmer");
    question.objectName = QStringLiteral("supplier_payment_advance_dialog");
    askConfirmation(this, question, std::move(onYes));
}

void SupplierPaymentDetailPage::saveDraft()
{
    if (m_saving || !m_state.supplierId() || !m_state.canSave())
        return;
    fireAndForget(runSave(false));
}

void SupplierPaymentDetailPage::saveAndValidate()
{
    if (m_saving || !m_state.supplierId() || !m_state.canSave())
        return;
    QPointer<SupplierPaymentDetailPage> self = this;
    askAdvance([self] {
        if (self && !self->m_saving)
            fireAndForget(self->runSave(true));
    });
}

namespace {

// The same creation body, whatever the members' order.
bool sameBody(const SupplierPaymentRequestModel& a, const SupplierPaymentRequestModel& b)
{
    return a.toJson() == b.toJson();
}

} // namespace

void SupplierPaymentDetailPage::stopSaving(const QString& words)
{
    SnackbarUtil::showError(this, words);
    m_saving = false;
    refreshFooter();
}

// A draft of this page whose validation is unknown is validated again as it was sent, before
// anything else: validated, a payment has no update, so what the form holds now would be a second
// payment, which the user is asked about. `finished` once the page closed on the stored payment.
QCoro::Task<bool> SupplierPaymentDetailPage::settleValidation(
    std::shared_ptr<SupplierPaymentRepository> repository, const SupplierPaymentRequestModel& request,
    bool* finished)
{
    QPointer<SupplierPaymentDetailPage> self = this;
    const SupplierPaymentSave::Created made = *m_save->created;
    QCoro::Task<WriteResult<void>> validating
        = supplier_payment_writes::validate(repository, m_save->validateIntent, made.id);
    const WriteResult<void> validated = co_await validating;
    if (!self)
        co_return false;
    m_container.invalidate(supplierBalanceProvider(made.request.supplierId));
    if (validated.status == WriteStatus::unknown) {
        stopSaving(writeFailureWords(validated, QStringLiteral("La validation n'est pas confirmée")));
        co_return false;
    }
    if (!validated.isSaved() && !validated.found)
        co_return true; // refused: still a draft
    bool again = false;
    if (!sameBody(made.request, request)) {
        QCoro::Task<bool> asking = askSecondWrite(this,
            QStringLiteral("Le règlement de %1 est validé. Enregistrer aussi %2 ?")
                .arg(payment_parts::dinars(made.request.amount), payment_parts::dinars(request.amount)));
        again = co_await asking;
        if (!self)
            co_return false;
    }
    if (again) {
        m_save->created.reset(); // the validated payment stays; the form makes another one
        // That payment took its share of the receipt orders: the new one is allocated to what
        // they still owe, never to the amounts read before it.
        if (QPointer<OpenReceiptOrdersController> orders
            = m_container.notifier(openReceiptOrdersControllerProvider)) {
            QCoro::Task<> reading = orders->loadOpenReceiptOrdersBySupplier(made.request.supplierId);
            co_await reading;
            if (!self)
                co_return false;
        }
        if (!m_state.autoAllocateEnabled()) {
            stopSaving(
                QStringLiteral("Le règlement de %1 est validé ; les BE ont changé depuis. Vérifiez les "
                               "affectations du nouveau règlement, puis enregistrez-le.")
                    .arg(payment_parts::dinars(made.request.amount)));
            co_return false;
        }
        runAutoAllocate();
        co_return true;
    }
    SnackbarUtil::showSuccess(this, QStringLiteral("Règlement fournisseur validé."));
    finish(true);
    m_saving = false;
    refreshFooter();
    *finished = true;
    co_return true;
}

QCoro::Task<bool> SupplierPaymentDetailPage::cancelReplaced(
    std::shared_ptr<SupplierPaymentRepository> repository)
{
    QPointer<SupplierPaymentDetailPage> self = this;
    QCoro::Task<WriteResult<void>> cancelling
        = supplier_payment_writes::cancel(repository, m_save->cancelReplacedIntent, *m_save->replaces);
    const WriteResult<void> cancelled = co_await cancelling;
    if (!self)
        co_return false;
    // Already cancelled is as good: the draft is gone either way.
    if (cancelled.isSaved() || cancelled.status == WriteStatus::alreadyDone) {
        m_save->replaces.reset();
        co_return true;
    }
    stopSaving(QStringLiteral("Le règlement n'est pas encore enregistré. ")
        + writeFailureWords(
            cancelled, QStringLiteral("L'annulation du brouillon qu'il remplace n'est pas confirmée")));
    co_return false;
}

// The draft the form holds, made once: the draft it replaces cancelled first; after a creation
// left unknown, the body first sent is settled before what was typed since, and found stored, its
// draft is the one the form's payment replaces.
QCoro::Task<bool> SupplierPaymentDetailPage::createDraft(
    std::shared_ptr<SupplierPaymentRepository> repository, const SupplierPaymentRequestModel& request)
{
    QPointer<SupplierPaymentDetailPage> self = this;
    QPointer<OpenReceiptOrdersController> orders = m_container.notifier(openReceiptOrdersControllerProvider);
    const auto noteMade = [this, orders](qint64 supplierId) {
        m_container.invalidate(supplierBalanceProvider(supplierId));
        if (orders)
            fireAndForget(orders->loadOpenReceiptOrdersBySupplier(supplierId));
    };
    for (;;) {
        if (m_save->replaces) {
            QCoro::Task<bool> cancelling = cancelReplaced(repository);
            if (!co_await cancelling)
                co_return false;
        }
        if (!m_save->createIntent.isPending())
            m_save->createSent = request;
        QCoro::Task<WriteResult<SupplierPayment>> creating
            = supplier_payment_writes::create(repository, m_save->createIntent, request);
        const WriteResult<SupplierPayment> created = co_await creating;
        if (!self)
            co_return false;
        const std::optional<qint64> id = created.record ? created.record->id : std::nullopt;
        if (created.earlierIsSaved() && id) {
            m_save->replaces = *id;
            m_save->createSent.reset();
            noteMade(created.record->supplierId);
            continue;
        }
        if (!created.isSaved() || !id) {
            // Unknown: the same key goes with the retry, which gives back the draft if there is one.
            stopSaving(writeFailureWords(created, QStringLiteral("Le règlement n'est pas confirmé")));
            co_return false;
        }
        m_save->created = SupplierPaymentSave::Created { *id, request };
        m_save->createSent.reset();
        noteMade(request.supplierId);
        co_return true;
    }
}

QCoro::Task<> SupplierPaymentDetailPage::runSave(bool validate)
{
    QPointer<SupplierPaymentDetailPage> self = this;
    m_saving = true;
    refreshFooter();
    const std::shared_ptr<SupplierPaymentRepository> repository
        = m_container.read(supplierPaymentRepositoryProvider);
    if (!repository) {
        m_saving = false;
        refreshFooter();
        co_return;
    }
    const qint64 supplierId = *m_state.supplierId();
    SupplierPaymentRequestModel request = m_state.buildRequest(m_note->text());
    m_save->started = true;
    m_save->supplierName = m_state.supplierName();
    if (m_save->created && m_save->validateIntent.isPending()) {
        bool finished = false;
        QCoro::Task<bool> settling = settleValidation(repository, request, &finished);
        if (!co_await settling || finished)
            co_return;
        // A second payment the user asked for, allocated again to what the orders still owe.
        if (!m_save->created)
            request = m_state.buildRequest(m_note->text());
    }
    // The form no longer holds the draft this page made: the payment typed since replaces it.
    if (m_save->created && !sameBody(m_save->created->request, request)) {
        m_save->replaces = m_save->created->id;
        m_save->created.reset();
    }
    if (!m_save->created) {
        QCoro::Task<bool> creating = createDraft(repository, request);
        if (!co_await creating)
            co_return;
    }
    if (validate) {
        QCoro::Task<WriteResult<void>> validating
            = supplier_payment_writes::validate(repository, m_save->validateIntent, m_save->created->id);
        const WriteResult<void> validated = co_await validating;
        if (!self)
            co_return;
        m_container.invalidate(supplierBalanceProvider(supplierId));
        if (!validated.isSaved() && !validated.found) {
            // The draft stays: the next press validates it, under the same key when unknown.
            stopSaving(writeFailureWords(validated, QStringLiteral("La validation n'est pas confirmée")));
            co_return;
        }
    }
    SnackbarUtil::showSuccess(this,
        validate ? QStringLiteral("Règlement fournisseur validé.")
                 : QStringLiteral("Brouillon de règlement créé."));
    finish(true);
    m_saving = false;
    refreshFooter();
}

} // namespace zantiro
