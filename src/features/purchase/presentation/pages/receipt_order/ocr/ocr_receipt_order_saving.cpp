// What the scanned invoice's review sends: the receipt order made or replaced, the invoice file
// attached once, and the receipt-order editor the user continues in.
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_receipt_order_edit_page.h"

#include "common/attachments/attachment_providers.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/receipt_order_writes.h"
#include "features/purchase/controllers/supplier_invoice_upload.h"
#include "features/purchase/data/receipt_order/achat_model.h"
#include "features/purchase/domain/receipt_order/get_achats_use_case.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"
#include "features/purchase/public/receipt_order_providers.h"

#include <QJsonDocument>
#include <QLineEdit>

#include <stdexcept>
#include <utility>

namespace zantiro {

Achat OcrReceiptOrderEditPage::buildAchat() const
{
    Achat achat;
    achat.id = m_achat.id;
    achat.numberBE = m_achat.numberBE;
    achat.invoiceNumber = m_achat.invoiceNumber;
    achat.orderDate = m_achat.orderDate;
    achat.stampAmount = m_achat.stampAmount;
    achat.needsReview = m_achat.needsReview;
    achat.applyStamp = m_achat.applyStamp.value_or(true);
    // The user's choices, not the reading's.
    achat.supplierId = m_params.supplierId;
    achat.warehouseId = m_params.warehouseId;
    achat.status = QStringLiteral("DRAFT");
    achat.totalAmount = 0;
    for (int i = 0; i < m_cards.size(); ++i) {
        const OcrLineDraft& d = m_cards.at(i)->draft();
        ReceiptOrderLine line;
        line.lineIndex = i + 1;
        line.productId = d.article ? d.article->id.value_or(0) : 0;
        line.product = d.article;
        line.quantity = OcrLineDraft::parse(d.quantity);
        line.numberPiece = 0;
        line.grossPurchasePriceHt = OcrLineDraft::parse(d.unitCost);
        line.unitCostHt = line.grossPurchasePriceHt;
        line.discountRate = OcrLineDraft::parse(d.discount) / 100;
        line.discountAmountHt = 0; // the server works it out from the rate
        line.tvaRate = OcrLineDraft::parse(d.vat) / 100;
        line.fodecRate = OcrLineDraft::parse(d.fodec) / 100;
        achat.orderDetails.append(line);
    }
    return achat;
}

QCoro::Task<bool> OcrReceiptOrderEditPage::persist()
{
    QPointer<OcrReceiptOrderEditPage> self = this;
    QPointer<AchatController> controller = m_container.notifier(achatControllerProvider);
    const Achat body = buildAchat();
    Achat saved;
    if (!m_achat.id) {
        // A creation left unconfirmed is settled under its key before the lines edited since: the
        // kit sends it again as it was first sent, so the server makes one order, and the lines
        // edited since follow as that order's replacement under a key of their own.
        // Its intent waits in the user's unconfirmed writes under the draft the scan gave (a scan
        // sent again under its key gives the same), so that a review opened again goes on with it.
        const std::shared_ptr<GetAchatsUseCase> useCase = controller->useCase();
        UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
        const QString target = QStringLiteral("purchase/ocr-receipt-orders/%1/%2/")
                                   .arg(m_params.supplierId)
                                   .arg(m_params.warehouseId)
            + QString::fromUtf8(QJsonDocument(AchatModel::fromEntity(m_params.result.receiptOrder).toJson())
                                    .toJson(QJsonDocument::Compact));
        const WriteIntent intent = writes.take(target);
        QCoro::Task<WriteResult<Achat>> creating = writeOnce(
            intent, [useCase, body](IdempotencyKey key) { return useCase->add(body, key); },
            [useCase, body]() { return receipt_order_writes::findDraft(useCase, body); });
        const WriteResult<Achat> created = co_await creating;
        if (!intent.isPending())
            writes.forget(target);
        const bool done = created.isSaved() || created.earlierIsSaved()
            || (created.status == WriteStatus::alreadyDone && created.found);
        if (!done || !created.record) {
            if (created.failure)
                std::rethrow_exception(created.failure);
            throw std::runtime_error("Le BE n'a pas pu être enregistré.");
        }
        saved = *created.record;
        if (created.earlier) {
            if (!self)
                co_return false;
            // From here the page holds the order the server made: the lines go as its replacement.
            m_achat = saved;
            m_persisted = true;
            refreshHeader();
            QCoro::Task<Achat> replacing = replace(buildAchat());
            saved = co_await replacing;
        }
    } else {
        QCoro::Task<Achat> replacing = replace(body);
        saved = co_await replacing;
    }
    if (!self)
        co_return false;
    m_achat = saved;
    m_persisted = true;
    m_attachmentFailed = false;
    refreshHeader();
    QCoro::Task<> attaching = attachSourceFileIfNeeded();
    co_await attaching;
    co_return static_cast<bool>(self);
}

// The same body again goes under its key while its outcome is unknown; a lost answer is settled
// by the order read again by its id, holding what was sent and nothing more.
QCoro::Task<Achat> OcrReceiptOrderEditPage::replace(Achat body)
{
    QPointer<OcrReceiptOrderEditPage> self = this;
    const std::shared_ptr<GetAchatsUseCase> useCase
        = m_container.notifier(achatControllerProvider)->useCase();
    const qint64 id = *m_achat.id;
    // One intent per body, in the user's unconfirmed writes.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = QStringLiteral("purchase/ocr-receipt-orders/%1/replace").arg(id);
    if (const std::optional<Achat> earlier = writes.first<Achat>(target);
        earlier && AchatModel::fromEntity(*earlier).toJson() != AchatModel::fromEntity(body).toJson())
        writes.forget(target);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<Achat>> replacing = writeOnce(
        intent, [useCase, id, body](IdempotencyKey key) { return useCase->update(id, body, key); },
        [useCase, id, body]() { return receipt_order_writes::findUpdated(useCase, id, body); });
    WriteResult<Achat> result = co_await replacing;
    if (intent.isPending())
        writes.keep(target, body);
    else
        writes.forget(target);
    if (result.isSaved() && result.record)
        co_return std::move(*result.record);
    if (result.failure)
        std::rethrow_exception(result.failure);
    throw std::runtime_error("Le BE n'a pas pu être enregistré.");
}

QCoro::Task<> OcrReceiptOrderEditPage::attachSourceFileIfNeeded()
{
    if (!m_params.sourceFile || !m_achat.id || m_attachmentId)
        co_return;
    QPointer<OcrReceiptOrderEditPage> self = this;
    QCoro::Task<WriteResult<Attachment>> uploading
        = supplier_invoice_upload::attach(m_container.read(attachmentRemoteDatasourceProvider),
            m_container.notifier(achatControllerProvider)->invoiceUpload(*m_achat.id), *m_achat.id,
            *m_params.sourceFile);
    const WriteResult<Attachment> attached = co_await uploading;
    if (!self)
        co_return;
    if (attached.isSaved() && attached.record) {
        m_attachmentId = attached.record->id;
        co_return;
    }
    // The receipt order is saved; the next save tries the file again (under the same key while
    // the upload's outcome is unknown).
    m_attachmentFailed = true;
    SnackbarUtil::showError(
        this, QStringLiteral("Le BE a été enregistré, mais le document n'a pas pu être sauvegardé."));
}

void OcrReceiptOrderEditPage::onSave()
{
    if (isBusy() || m_editorOpened)
        return;
    if (!allLinesMapped()) {
        SnackbarUtil::showError(
            this, QStringLiteral("Mappez chaque ligne à un produit avant d'enregistrer."));
        return;
    }
    startTask(this, saveNow(), [] {});
}

QCoro::Task<> OcrReceiptOrderEditPage::saveNow()
{
    QPointer<OcrReceiptOrderEditPage> self = this;
    m_saving = true;
    refresh();
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> saving = persist();
        const bool done = co_await saving;
        if (done && self) {
            if (m_params.onSaved)
                m_params.onSaved();
            if (!m_attachmentFailed)
                SnackbarUtil::showSuccess(this, QStringLiteral("Bon d'entrée enregistré."));
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure && self) {
        QCoro::Task<> settling = settleFailure(failure);
        co_await settling;
    }
    if (!self)
        co_return;
    m_saving = false;
    refresh();
}

void OcrReceiptOrderEditPage::onContinueToDetail()
{
    if (isBusy())
        return;
    if (!allLinesMapped()) {
        SnackbarUtil::showError(this, QStringLiteral("Mappez chaque ligne à un produit avant de continuer."));
        return;
    }
    startTask(this, continueNow(), [] {});
}

QCoro::Task<> OcrReceiptOrderEditPage::continueNow()
{
    QPointer<OcrReceiptOrderEditPage> self = this;
    m_continuing = true;
    refresh();
    std::exception_ptr failure;
    try {
        // Back from the editor, the editor's lines are the truth: this page does not send its own.
        bool saved = m_editorOpened;
        if (!saved) {
            QCoro::Task<bool> saving = persist();
            saved = co_await saving;
        }
        if (saved && self) {
            if (!m_achat.id) {
                SnackbarUtil::showError(
                    this, QStringLiteral("Identifiant du BE introuvable après enregistrement."));
            } else if (Navigator* navigator = Navigator::of(this)) {
                ReceiptOrderDetailPageParams params;
                params.id = m_achat.id;
                params.onSaved = m_params.onSaved;
                params.correctionFromValidated = false;
                params.popToFirstAfterValidation = true;
                auto editor = std::make_unique<ReceiptOrderDetailPage>(m_container, std::move(params));
                QWidget* shown = editor.get();
                m_editorOpened = true;
                navigator->push(std::move(editor));
                QCoro::Task<> closing = untilPopped(navigator, shown);
                co_await closing;
                if (self) {
                    QCoro::Task<> reading = reloadAfterEditor();
                    co_await reading;
                }
            }
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure && self) {
        QCoro::Task<> settling = settleFailure(failure);
        co_await settling;
    }
    if (!self)
        co_return;
    m_continuing = false;
    refresh();
}

QCoro::Task<> OcrReceiptOrderEditPage::reloadAfterEditor()
{
    if (!m_achat.id)
        co_return;
    QPointer<OcrReceiptOrderEditPage> self = this;
    QPointer<AchatController> controller = m_container.notifier(achatControllerProvider);
    QCoro::Task<Achat> reading = controller->findById(*m_achat.id);
    Achat fresh = co_await reading;
    if (!self)
        co_return;
    m_achat = std::move(fresh);
    refreshHeader();
}

QCoro::Task<> OcrReceiptOrderEditPage::settleFailure(std::exception_ptr error)
{
    // A write whose outcome is unknown waits under its key: saving again gives back what the
    // server did, never a second BE.
    SnackbarUtil::showError(this, writeFailureWords(error, QStringLiteral("Le BE n'est pas confirmé")));
    if (!m_achat.id || classifyWriteFailure(error) == WriteFailure::refused || isCancellation(error))
        co_return;
    // What the server holds now is shown; the typed lines stay.
    try {
        QCoro::Task<> reading = reloadAfterEditor();
        co_await reading;
    } catch (const std::exception&) {
        // Still no answer: the next save sends the same lines under the same key.
    }
}
} // namespace zantiro
