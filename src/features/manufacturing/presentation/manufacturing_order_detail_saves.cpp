// The manufacturing-order sheet's checks and saves: what the form holds, the new order made
// once under its key, and a draft's update.
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"

#include "common/widgets/snackbar_util.h"
#include "common/writes/validation_settled.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "features/depots/public/depot.h"
#include "features/manufacturing/controllers/manufacturing_order_controller.h"
#include "features/manufacturing/presentation/mfg_form_parts.h"
#include "features/manufacturing/public/manufacturing_routes.h"
#include "features/manufacturing/public/manufacturing_writes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <memory>

namespace zantiro {

bool ManufacturingOrderDetailPage::validate()
{
    m_validated = true;
    const auto mark = [](QLabel* line, bool ok, const QString& text) {
        line->setText(text);
        line->setVisible(!ok);
    };
    const bool product = m_productPicker->selected().has_value();
    const bool depot = m_depotPicker->selected().has_value();
    const bool quantity = parseNumber(m_quantity->text()) > 0;
    mark(m_productError, product, QStringLiteral("Produit obligatoire"));
    mark(m_depotError, depot, QStringLiteral("Dépôt obligatoire"));
    mark(m_quantityError, quantity, QStringLiteral("Quantité > 0"));
    return product && depot && quantity;
}

bool ManufacturingOrderDetailPage::readForm(ManufacturingOrder& order)
{
    const bool valid = validate();
    // The two pickers say it in words too: nothing is sent without them.
    if (!m_productPicker->selected()) {
        SnackbarUtil::showError(this, QStringLiteral("Produit fini obligatoire."));
        return false;
    }
    if (!m_depotPicker->selected()) {
        SnackbarUtil::showError(this, QStringLiteral("Dépôt obligatoire."));
        return false;
    }
    if (!valid)
        return false;
    const BomProductPick& product = *m_productPicker->selected();
    const Depot& depot = *m_depotPicker->selected();
    order.productId = product.id;
    order.productName = product.name;
    order.warehouseId = depot.id;
    order.warehouseName = depot.name;
    order.quantityToProduce = parseNumber(m_quantity->text());
    order.laborCostHt = parseNumber(m_labor->text());
    order.overheadCostHt = parseNumber(m_overhead->text());
    order.note = mfgBlankAsNone(m_note->toPlainText());
    return true;
}

void ManufacturingOrderDetailPage::save()
{
    if (m_saving || m_orderId)
        return;
    ManufacturingOrder order;
    if (!readForm(order))
        return;
    order.status = QStringLiteral("DRAFT");
    m_saving = true;
    refresh();
    startTask(
        this, createNow(std::move(order)), [] {},
        [this](const std::exception_ptr& error) {
            m_saving = false;
            refresh();
            SnackbarUtil::showException(this, error);
        });
}

// A creation left unconfirmed goes again as it was first sent, under its key, so the server makes
// one order; the header typed since follows as that order's update. Sent again as typed, the
// server would hand back the first order over the edit.
QCoro::Task<> ManufacturingOrderDetailPage::createNow(ManufacturingOrder order)
{
    QPointer<ManufacturingOrderDetailPage> self = this;
    ManufacturingOrderController* controller = &m_controller;
    // In the user's unconfirmed writes with what it sent: a new order's page left and opened again
    // makes it once.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString creating = mfgCreateTarget();
    const std::optional<ManufacturingOrder> unconfirmed = writes.first<ManufacturingOrder>(creating);
    const bool typedSince = unconfirmed && !sameOrderBody(*unconfirmed, order);
    const ManufacturingOrder first = typedSince ? *unconfirmed : order;
    const WriteIntent creation = writes.take(creating);
    QCoro::Task<WriteResult<ManufacturingOrder>> sending = createOrder(controller, creation, first);
    const WriteResult<ManufacturingOrder> result = co_await sending;
    if (creation.isPending())
        writes.keep(creating, first);
    else
        writes.forget(creating);
    if (!self)
        co_return;
    if (!result.isSaved() || !result.record) {
        m_saving = false;
        refresh();
        SnackbarUtil::showError(this, writeFailureWords(result));
        co_return;
    }
    ManufacturingOrder created = *result.record;
    std::optional<WriteResult<ManufacturingOrder>> edit;
    if (typedSince && created.id) {
        order.id = created.id;
        const QString target = mfgUpdateTarget(*created.id);
        writes.forget(target);
        const WriteIntent update = writes.take(target);
        QCoro::Task<WriteResult<ManufacturingOrder>> updating
            = updateOrder(controller, update, *created.id, order);
        edit = co_await updating;
        if (update.isPending())
            writes.keep(target, order);
        else
            writes.forget(target);
        if (!self)
            co_return;
        if (edit->isSaved() && edit->record)
            created = *edit->record;
    }
    m_saving = false;
    refresh();
    // The order is made: its sheet shows what the server holds, and says when the edit since is not.
    if (edit && !edit->isSaved())
        SnackbarUtil::showError(
            this, writeFailureWords(*edit, QStringLiteral("L'ordre de fabrication n'est pas confirmé")));
    else
        SnackbarUtil::showSuccess(this, QStringLiteral("Ordre de fabrication créé."));
    const std::function<void(bool)> onClosed = m_onClosed;
    // Only this page gives way: an answer arriving after another page was opened leaves that one.
    Navigator* navigator = Navigator::of(this);
    if (navigator && navigator->currentPage() == this && created.id)
        navigator->replaceTop(std::make_unique<ManufacturingOrderDetailPage>(m_container, created.id),
            QString::fromLatin1(kManufacturingOrderDetailRoute));
    if (onClosed)
        onClosed(true);
}

void ManufacturingOrderDetailPage::update()
{
    if (!m_order || !m_order->id || m_order->status != QLatin1StringView("DRAFT") || m_saving)
        return;
    ManufacturingOrder order = *m_order;
    if (!readForm(order))
        return;
    m_saving = true;
    refresh();
    startTask(
        this, updateNow(*m_order->id, std::move(order)), [] {},
        [this](const std::exception_ptr& error) {
            m_saving = false;
            refresh();
            SnackbarUtil::showException(this, error);
        });
}

// The same header again goes under its key while its outcome is unknown; a lost answer is settled
// by the order read again holding what was sent.
QCoro::Task<> ManufacturingOrderDetailPage::updateNow(qint64 id, ManufacturingOrder order)
{
    QPointer<ManufacturingOrderDetailPage> self = this;
    // One intent per header, in the user's unconfirmed writes: the sheet left and opened again
    // sends the same header under its key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = mfgUpdateTarget(id);
    if (const std::optional<ManufacturingOrder> earlier = writes.first<ManufacturingOrder>(target);
        earlier && !sameOrderBody(*earlier, order))
        writes.forget(target);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<ManufacturingOrder>> updating = updateOrder(&m_controller, intent, id, order);
    const WriteResult<ManufacturingOrder> result = co_await updating;
    if (intent.isPending())
        writes.keep(target, order);
    else
        writes.forget(target);
    if (!self)
        co_return;
    m_saving = false;
    const std::optional<MfgStep> unknownStep = m_steps.unknown(id);
    if (unknownStep && result.status == WriteStatus::alreadyDone && result.record
        && result.record->status == mfgStepStatus(*unknownStep)) {
        // Refused as done while a step is unknown: the step went, as the order was stored, and the
        // sheet shows that order; what was typed since is not on it.
        m_steps.settled(id);
        SnackbarUtil::showError(this, validatedWithoutLaterEdits(mfgStepDone(*unknownStep)));
    } else if (!result.isSaved() || !result.record) {
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("L'ordre de fabrication n'est pas confirmé")));
        // Refused as done: the sheet turns into the order the server holds.
        if (result.status != WriteStatus::alreadyDone || !result.record) {
            refresh();
            co_return;
        }
    } else {
        SnackbarUtil::showSuccess(this, QStringLiteral("Ordre de fabrication mis à jour."));
    }
    showStored(*result.record);
    refresh();
    rebuildLines();
}

} // namespace zantiro
