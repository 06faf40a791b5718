// The sheet's workflow: the confirmed steps, each followed by a reading of the order, and the
// delivery note of a finished order.
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/manufacturing/controllers/manufacturing_order_controller.h"
#include "features/manufacturing/presentation/manufacturing_delivery_client_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariantMap>

namespace zantiro {

void ManufacturingOrderDetailPage::runWorkflowAction(Operation operation, const QString& text,
    const QString& title, const QString& success, const QString& target)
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
        [self, operation, id, success, target](bool confirmed) {
            if (!self || !confirmed || self->m_busy)
                return;
            self->m_busy = true;
            self->refresh();
            fireAndForget(self->workflowNow(operation, id, success, target));
        });
}

// A step whose answer is lost is settled by the order read again: at the step's status, it is done.
QCoro::Task<> ManufacturingOrderDetailPage::workflowNow(
    Operation operation, qint64 id, QString success, QString target)
{
    QPointer<ManufacturingOrderDetailPage> self = this;
    ManufacturingOrderController* controller = &m_controller;
    std::exception_ptr failure;
    try {
        QCoro::Task<> stepping = operation(*controller, id);
        co_await stepping;
        if (!self)
            co_return;
        QCoro::Task<ManufacturingOrder> reading = controller->findById(id);
        const ManufacturingOrder fresh = co_await reading;
        if (!self)
            co_return;
        m_order = fresh;
        SnackbarUtil::showSuccess(this, success);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // The buttons follow the status the server holds, whenever the step may have been done.
        std::optional<ManufacturingOrder> fresh;
        const WriteFailure kind = classifyWriteFailure(failure);
        if (kind != WriteFailure::refused) {
            try {
                QCoro::Task<ManufacturingOrder> reading = controller->findById(id);
                fresh = co_await reading;
            } catch (const std::exception&) {
            }
            if (!self)
                co_return;
            if (fresh)
                m_order = fresh;
        }
        if (kind == WriteFailure::unknown && fresh && fresh->status == target)
            SnackbarUtil::showSuccess(this, success);
        else
            SnackbarUtil::showError(this, writeFailureWords(failure));
    }
    m_busy = false;
    refresh();
    rebuildLines();
}

void ManufacturingOrderDetailPage::release()
{
    const QString number = m_order ? m_order->number.value_or(QString()) : QString();
    runWorkflowAction([](ManufacturingOrderController& c, qint64 id) { return c.release(id); },
        QStringLiteral("Lancer l'ordre ") + number + QStringLiteral(" ? Il ne pourra plus être modifié."),
        QStringLiteral("Lancer la fabrication"), QStringLiteral("Ordre lancé."), QStringLiteral("RELEASED"));
}

void ManufacturingOrderDetailPage::start()
{
    const QString number = m_order ? m_order->number.value_or(QString()) : QString();
    runWorkflowAction([](ManufacturingOrderController& c, qint64 id) { return c.start(id); },
        QStringLiteral("Démarrer la production de l'ordre ") + number + QStringLiteral(" ?"),
        QStringLiteral("Démarrer la production"), QStringLiteral("Production démarrée."),
        QStringLiteral("IN_PROGRESS"));
}

void ManufacturingOrderDetailPage::complete()
{
    const QString number = m_order ? m_order->number.value_or(QString()) : QString();
    runWorkflowAction([](ManufacturingOrderController& c, qint64 id) { return c.complete(id); },
        QStringLiteral("Marquer l'ordre ") + number + QStringLiteral(" comme terminé ?"),
        QStringLiteral("Terminer la fabrication"), QStringLiteral("Fabrication terminée."),
        QStringLiteral("DONE"));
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
    auto* dialog = new ManufacturingDeliveryClientDialog(m_container, m_scheduler, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    const ManufacturingOrder order = *m_order;
    connect(dialog, &QDialog::finished, this, [this, dialog, order] {
        const std::optional<Client> client = dialog->chosen();
        if (!client || !client->id || m_busy)
            return;
        // A second note for the same order would only come from a second click.
        m_busy = true;
        refresh();
        fireAndForget(deliveryNoteNow(*client->id, order));
    });
    dialog->open();
    dialog->picker()->display()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> ManufacturingOrderDetailPage::deliveryNoteNow(qint64 clientId, ManufacturingOrder order)
{
    QPointer<ManufacturingOrderDetailPage> self = this;
    ManufacturingOrderController* controller = &m_controller;
    // One intent per note: after a lost answer the retry goes under the same key, and the server
    // gives back the note the first attempt made.
    const qint64 id = *order.id;
    QCoro::Task<WriteResult<SalePtr>> creating
        = writeOnce(m_delivery, [controller, clientId, id](IdempotencyKey key) {
              return controller->createDeliveryNote(clientId, id, key);
          });
    const WriteResult<SalePtr> result = co_await creating;
    if (!self)
        co_return;
    m_busy = false;
    if (!result.isSaved()) {
        refresh();
        SnackbarUtil::showError(this, writeFailureWords(result));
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
