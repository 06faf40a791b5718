// The sheet's workflow: the confirmed steps, each followed by a reading of the order, and the
// delivery note of a finished order.
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/validation_settled.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/clients/presentation/public/delivery_client_dialog.h"
#include "features/manufacturing/controllers/manufacturing_order_controller.h"
#include "features/selling/public/selling_providers.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariantMap>

namespace zantiro {

void ManufacturingOrderDetailPage::runWorkflowAction(
    MfgStep step, const QString& text, const QString& title, const QString& success)
{
    if (m_busy || !m_order || !m_order->id)
        return;
    const qint64 id = *m_order->id;
    QPointer<ManufacturingOrderDetailPage> self = this;
    askConfirmationAnswer(this,
        { .title = title,
            .text = text,
            .confirmLabel = QStringLiteral("Confirmer"),
            .objectName = QStringLiteral("mfgWorkflowDialog") },
        [self, step, id, success](bool confirmed) {
            if (!self || !confirmed || self->m_busy)
                return;
            self->m_busy = true;
            self->refresh();
            fireAndForget(self->workflowNow(step, id, success));
        });
}

namespace {

// The step named in the words of an unknown outcome.
QString stepUnconfirmed(MfgStep step)
{
    switch (step) {
    case MfgStep::release:
        return QStringLiteral("Le lancement n'est pas confirmé");
    case MfgStep::start:
        return QStringLiteral("Le démarrage n'est pas confirmé");
    case MfgStep::complete:
        return QStringLiteral("La fin de la fabrication n'est pas confirmée");
    case MfgStep::cancel:
        return QStringLiteral("L'annulation n'est pas confirmée");
    }
    return QStringLiteral("L'opération n'est pas confirmée");
}

} // namespace

bool ManufacturingOrderDetailPage::typedSince(const ManufacturingOrder& stored)
{
    ManufacturingOrder typed = stored;
    return !readForm(typed) || !sameOrderBody(typed, stored);
}

void ManufacturingOrderDetailPage::showStored(const ManufacturingOrder& stored)
{
    m_order = stored;
    fillFields(stored);
    const std::optional<BomProductPick>& product = m_productPicker->selected();
    if (!product || product->id != stored.productId)
        takeProduct(stored);
    const std::optional<Depot>& depot = m_depotPicker->selected();
    if (!depot || depot->id != stored.warehouseId)
        takeDepot(stored);
}

// The step's retry goes under its key while its outcome is unknown; a lost answer is settled by the
// order read again, and the buttons follow the status the server holds.
QCoro::Task<> ManufacturingOrderDetailPage::workflowNow(MfgStep step, qint64 id, QString success)
{
    QPointer<ManufacturingOrderDetailPage> self = this;
    const WriteIntent intent = m_steps.forStep(id, step);
    const bool wasUnknown = intent.isPending();
    QCoro::Task<WriteResult<ManufacturingOrder>> stepping = stepOrder(&m_controller, intent, id, step);
    const WriteResult<ManufacturingOrder> result = co_await stepping;
    if (!self)
        co_return;
    // Known done after it was unknown, over a sheet changed since: the order as stored, and the
    // words that what was typed since is not on it.
    if (wasUnknown && result.record && result.record->status == mfgStepStatus(step)
        && typedSince(*result.record)) {
        showStored(*result.record);
        SnackbarUtil::showError(this, validatedWithoutLaterEdits(mfgStepDone(step)));
        m_busy = false;
        refresh();
        rebuildLines();
        co_return;
    }
    if (result.record)
        m_order = result.record;
    if (result.isSaved())
        SnackbarUtil::showSuccess(this, success);
    else
        SnackbarUtil::showError(this, writeFailureWords(result, stepUnconfirmed(step)));
    m_busy = false;
    refresh();
    rebuildLines();
}

void ManufacturingOrderDetailPage::release()
{
    const QString number = m_order ? m_order->number.value_or(QString()) : QString();
    runWorkflowAction(MfgStep::release,
        QStringLiteral("Lancer l'ordre ") + number + QStringLiteral(" ? Il ne pourra plus être modifié."),
        QStringLiteral("Lancer la fabrication"), QStringLiteral("Ordre lancé."));
}

void ManufacturingOrderDetailPage::start()
{
    const QString number = m_order ? m_order->number.value_or(QString()) : QString();
    runWorkflowAction(MfgStep::start,
        QStringLiteral("Démarrer la production de l'ordre ") + number + QStringLiteral(" ?"),
        QStringLiteral("Démarrer la production"), QStringLiteral("Production démarrée."));
}

void ManufacturingOrderDetailPage::complete()
{
    const QString number = m_order ? m_order->number.value_or(QString()) : QString();
    runWorkflowAction(MfgStep::complete,
        QStringLiteral("Marquer l'ordre ") + number + QStringLiteral(" comme terminé ?"),
        QStringLiteral("Terminer la fabrication"), QStringLiteral("Fabrication terminée."));
}

void ManufacturingOrderDetailPage::createDeliveryNote()
{
    if (!m_order || !m_order->id) {
        SnackbarUtil::showError(this, QStringLiteral("Ordre de fabrication introuvable."));
        return;
    }
    if (m_order->status != QLatin1StringView("DONE")) {
        SnackbarUtil::showError(
            this, QStringLiteral("Le BL peut être créé uniquement après fabrication terminée."));
        return;
    }
    if (m_busy)
        return;
    const ManufacturingOrder order = *m_order;
    // A note left unconfirmed goes again as it was asked, for the client chosen then.
    if (const std::optional<MfgPendingNote> pending = m_controller.deliveryNotes().pending(*order.id)) {
        m_busy = true;
        refresh();
        fireAndForget(deliveryNoteNow(*pending, order));
        return;
    }
    DeliveryClientDialog::Options options;
    options.title = QStringLiteral("Créer bon de livraison");
    options.typingOpensList = true;
    auto* dialog = new DeliveryClientDialog(m_container, m_scheduler, std::move(options), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this, dialog, order] {
        const std::optional<Client> client = dialog->chosen();
        if (!client || !client->id || m_busy)
            return;
        // A second note for the same order would only come from a second click.
        m_busy = true;
        refresh();
        fireAndForget(deliveryNoteNow(
            MfgPendingNote { .intent = {}, .clientId = *client->id, .before = std::nullopt }, order));
    });
    dialog->open();
    dialog->picker()->display()->setFocus(Qt::OtherFocusReason);
}

// One intent per note, kept by the controller with its client while its outcome is unknown: the
// retry goes under the same key and the server gives back the note the first attempt made; a lost
// answer is settled by the order's notes made since the first attempt.
QCoro::Task<> ManufacturingOrderDetailPage::deliveryNoteNow(MfgPendingNote note, ManufacturingOrder order)
{
    QPointer<ManufacturingOrderDetailPage> self = this;
    ManufacturingOrderController* controller = &m_controller;
    const std::shared_ptr<GetVentesUseCase> sales = m_container.read(getVentesUseCaseProvider);
    const qint64 id = *order.id;
    if (!note.intent.isPending() || !note.before) {
        try {
            QCoro::Task<QSet<qint64>> reading = orderDeliveryNotes(sales, id);
            note.before = co_await reading;
        } catch (const std::exception&) {
            // Without them a lost answer waits for the retry under the same key.
        }
        if (!self)
            co_return;
    }
    QCoro::Task<WriteResult<SalePtr>> creating = createOrderDeliveryNote(controller, sales, id, note);
    const WriteResult<SalePtr> result = co_await creating;
    controller->deliveryNotes().settle(id, note);
    if (!self)
        co_return;
    m_busy = false;
    if (!result.isSaved()) {
        refresh();
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("Le bon de livraison n'est pas confirmé")));
        co_return;
    }
    const SalePtr sale = result.record ? *result.record : nullptr;
    m_deliveryNote = sale;
    refresh();
    if (sale)
        openDeliveryNote(*sale, order);
}

void ManufacturingOrderDetailPage::openDeliveryNote(const Sale& sale, const ManufacturingOrder& order)
{
    if (!sale.id)
        return;
    QVariantMap arguments { { QStringLiteral("saleId"), *sale.id } };
    if (order.quotationId)
        arguments.insert(QStringLiteral("quotationId"), *order.quotationId);
    if (order.id)
        arguments.insert(QStringLiteral("manufacturingOrderId"), *order.id);
    if (order.number)
        arguments.insert(QStringLiteral("manufacturingOrderNumber"), *order.number);
    m_container.read(navServiceProvider)->pushRoute(QStringLiteral("sellingDetail"), arguments);
}

} // namespace zantiro
