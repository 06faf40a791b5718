// The supplier payment editor's saves: as a draft or validated, an advance asked first.
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/supplier_payment/controllers/open_receipt_orders_controller.h"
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

QCoro::Task<> SupplierPaymentDetailPage::runSave(bool validate)
{
    QPointer<SupplierPaymentDetailPage> self = this;
    m_saving = true;
    refreshFooter();
    QPointer<OpenReceiptOrdersController> orders = m_container.notifier(openReceiptOrdersControllerProvider);
    const std::shared_ptr<SupplierPaymentRepository> repository
        = m_container.read(supplierPaymentRepositoryProvider);
    if (!orders || !repository) {
        m_saving = false;
        refreshFooter();
        co_return;
    }
    const qint64 supplierId = *m_state.supplierId();
    // An edited draft is replaced by the payment saved from it.
    const std::optional<qint64> origin = m_payment && m_payment->id
            && m_payment->statusCode() == SupplierPaymentCodes::kDraft && !m_params.readOnly
            && !m_originCancelled
        ? m_payment->id
        : std::nullopt;
    const auto stop = [this](const QString& words) {
        SnackbarUtil::showError(this, words);
        m_saving = false;
        refreshFooter();
    };
    if (!m_createdId) {
        const SupplierPaymentRequestModel request = m_state.buildRequest(m_note->text());
        QCoro::Task<WriteResult<SupplierPayment>> creating
            = supplier_payment_writes::create(repository, m_createIntent, request);
        const WriteResult<SupplierPayment> created = co_await creating;
        if (!self)
            co_return;
        if (!created.isSaved() || !created.record || !created.record->id) {
            // Unknown: the same key goes with the retry, which gives back the draft if there is one.
            stop(writeFailureWords(created, QStringLiteral("Le règlement n'est pas confirmé")));
            co_return;
        }
        m_createdId = created.record->id;
        m_container.invalidate(supplierBalanceProvider(supplierId));
        fireAndForget(orders->loadOpenReceiptOrdersBySupplier(supplierId));
    }
    QString originFailure;
    if (origin) {
        QCoro::Task<WriteResult<void>> cancelling
            = supplier_payment_writes::cancel(repository, m_cancelOriginIntent, *origin);
        const WriteResult<void> cancelled = co_await cancelling;
        if (!self)
            co_return;
        // Already cancelled is as good: the draft is gone either way.
        if (cancelled.isSaved() || cancelled.status == WriteStatus::alreadyDone)
            m_originCancelled = true;
        else
            originFailure = QStringLiteral("Le brouillon d'origine n'a pas été annulé : ")
                + writeFailureWords(cancelled, QStringLiteral("Son annulation n'est pas confirmée"));
    }
    if (validate) {
        QCoro::Task<WriteResult<void>> validating
            = supplier_payment_writes::validate(repository, m_validateIntent, *m_createdId);
        const WriteResult<void> validated = co_await validating;
        if (!self)
            co_return;
        m_container.invalidate(supplierBalanceProvider(supplierId));
        if (!validated.isSaved() && !validated.found) {
            // The draft stays: the next press validates it, under the same key when unknown.
            stop(writeFailureWords(validated, QStringLiteral("La validation n'est pas confirmée")));
            if (!originFailure.isEmpty())
                SnackbarUtil::showError(this, originFailure);
            co_return;
        }
    }
    if (originFailure.isEmpty())
        SnackbarUtil::showSuccess(this,
            validate ? QStringLiteral("Règlement fournisseur validé.")
                     : QStringLiteral("Brouillon de règlement créé."));
    else
        SnackbarUtil::showError(this, originFailure);
    finish(true);
    m_saving = false;
    refreshFooter();
}

} // namespace zantiro
