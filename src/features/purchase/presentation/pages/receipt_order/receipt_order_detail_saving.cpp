// The receipt-order editor's saves: the draft through its one chain (autosave, Ctrl+S, before a
// validation), the validation and the correction.
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"

#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/platform/clock.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/receipt_order_save_chain.h"
#include "features/purchase/domain/receipt_order/get_achats_use_case.h"

#include <chrono>
#include <stdexcept>

namespace zantiro {

bool ReceiptOrderDetailPage::validateFormForSave()
{
    if (const std::optional<QString> failure = m_state.formFailure()) {
        SnackbarUtil::showError(this, *failure);
        return false;
    }
    return true;
}

Achat ReceiptOrderDetailPage::documentToSend(std::optional<qint64> id) const
{
    return m_state.documentToSend(id);
}

QCoro::Task<bool> ReceiptOrderDetailPage::saveDraftSilent()
{
    if (!m_state.maySaveDraft())
        co_return false;
    QPointer<ReceiptOrderDetailPage> self = this;
    // Built when its turn comes, so a save that waited sends the page as it is then.
    QCoro::Task<std::optional<Achat>> saving
        = m_chain->save([self](std::optional<qint64> id) -> std::optional<Achat> {
              if (!self || !self->m_state.maySaveDraft())
                  return std::nullopt;
              return self->documentToSend(id);
          });
    const std::optional<Achat> saved = co_await saving;
    if (!self || !saved)
        co_return false;
    self->m_state.setReceiptOrder(*saved);
    co_return true;
}

void ReceiptOrderDetailPage::scheduleAutosave()
{
    if (isReadonly() || m_saving || m_params.correctionFromValidated || m_closing)
        return;
    cancelAutosave();
    m_autosaveTimer
        = m_scheduler.schedule(std::chrono::milliseconds(kAutosaveMs), this, [this] { autosaveNow(); });
}

void ReceiptOrderDetailPage::cancelAutosave()
{
    if (m_autosaveTimer)
        m_autosaveTimer->cancel();
    m_autosaveTimer.reset();
}

void ReceiptOrderDetailPage::autosaveNow()
{
    m_autosaveTimer.reset();
    if (isReadonly() || m_saving || m_params.correctionFromValidated || m_closing)
        return;
    startTask(
        this, saveDraftSilent(),
        [this](bool saved) {
            if (!saved || m_closing)
                return;
            m_draftSavedAt = m_clock.now();
            refresh();
        },
        [](const std::exception_ptr&) {}); // the next change tries again
}

void ReceiptOrderDetailPage::saveDraft()
{
    if (isReadonly() || m_params.correctionFromValidated || m_saving || m_loading || m_closing)
        return;
    if (!validateFormForSave())
        return;
    cancelAutosave();
    startTask(
        this, saveDraftSilent(),
        [this](bool) {
            if (m_closing)
                return;
            SnackbarUtil::showSuccess(this, QStringLiteral("Brouillon enregistré."));
            if (m_params.onSaved)
                m_params.onSaved();
            closePage(false);
        },
        [this](const std::exception_ptr& error) {
            // The page keeps everything, the id of a document created earlier too.
            refresh();
            SnackbarUtil::showError(
                this, QStringLiteral("Erreur enregistrement : ") + SnackbarUtil::extractMessage(error));
        });
}

void ReceiptOrderDetailPage::validate()
{
    if (m_saving || m_loading || m_closing)
        return;
    if (isReadonly())
        return;
    if (!validateFormForSave())
        return;
    m_saving = true;
    cancelAutosave();
    refreshTotals();
    startTask(
        this, validateNow(), [] {},
        [this](const std::exception_ptr& error) {
            m_saving = false;
            refresh();
            SnackbarUtil::showException(this, error);
        });
}

QCoro::Task<> ReceiptOrderDetailPage::validateNow()
{
    QPointer<ReceiptOrderDetailPage> self = this;
    QPointer<AchatController> controller = m_controller;
    if (!controller)
        throw std::runtime_error("Le service des bons d'entrée n'est plus disponible.");
    const bool correction = m_params.correctionFromValidated && m_params.id;
    if (correction) {
        // One request: the server makes a new BE of it.
        QCoro::Task<Achat> correcting = controller->correct(*m_params.id, documentToSend(m_params.id));
        co_await correcting;
    } else {
        QCoro::Task<std::optional<Achat>> saving
            = m_chain->save([self](std::optional<qint64> id) -> std::optional<Achat> {
                  if (!self)
                      return std::nullopt;
                  return self->documentToSend(id);
              });
        const std::optional<Achat> saved = co_await saving;
        if (!self || !controller)
            co_return;
        if (saved)
            m_state.setReceiptOrder(*saved);
        const std::optional<qint64> id = m_chain->id();
        if (!id)
            throw std::runtime_error("Le BE n'a pas pu être enregistré avant sa validation.");
        QCoro::Task<> posting = controller->validate(*id);
        co_await posting;
    }
    if (!self)
        co_return;
    m_saving = false;
    if (m_closing)
        co_return;
    QString message = QStringLiteral("Bon validé. Stock mis à jour.");
    if (correction)
        message = QStringLiteral("Bon corrigé. Un nouveau BE a été créé.");
    else if (m_params.fromOrder)
        message = QStringLiteral("BE créé depuis BC. Stock mis à jour.");
    SnackbarUtil::showSuccess(this, message);
    if (m_params.onSaved)
        m_params.onSaved();
    closePage(m_params.popToFirstAfterValidation);
}

QCoro::Task<bool> ReceiptOrderDetailPage::validateInPlace()
{
    if (!validateFormForSave())
        co_return false;
    QPointer<ReceiptOrderDetailPage> self = this;
    QPointer<AchatController> controller = m_controller;
    m_saving = true;
    cancelAutosave();
    refreshTotals();
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<Achat>> saving
            = m_chain->save([self](std::optional<qint64> id) -> std::optional<Achat> {
                  if (!self)
                      return std::nullopt;
                  return self->documentToSend(id);
              });
        co_await saving;
        if (!self || !controller)
            co_return false;
        const std::optional<qint64> id = m_chain->id();
        if (!id)
            throw std::runtime_error("Le BE n'a pas pu être enregistré avant sa validation.");
        QCoro::Task<Achat> posting = controller->useCase()->validate(*id);
        co_await posting;
        if (!self)
            co_return false;
        QCoro::Task<> reloading = loadReceiptOrder();
        co_await reloading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_closing)
        co_return false;
    m_saving = false;
    if (failure) {
        refresh();
        SnackbarUtil::showError(
            this, QStringLiteral("Erreur validation du BE : ") + SnackbarUtil::extractMessage(failure));
        co_return false;
    }
    SnackbarUtil::showSuccess(this, QStringLiteral("BE validé."));
    refresh();
    co_return true;
}

} // namespace zantiro
