#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"
#include "features/manufacturing/public/manufacturing_order.h"
#include "features/manufacturing/public/product_bom.h"
#include "features/selling/public/sale.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace zantiro {

class GetVentesUseCase;
class ManufacturingOrderController;
class ProductBomController;

// The stored bill holds what was sent and nothing more, both as the model writes them: product,
// version, status, description and every line's component, quantity, unit, waste, place and note,
// in order.
bool bomHoldsWhatWasSent(const ProductBom& stored, const ProductBom& sent);
// The stored order holds the header sent and nothing more, both as the model writes them:
// product, warehouse, quantity, costs and note (the lines are the server's, from the bill).
bool orderHoldsWhatWasSent(const ManufacturingOrder& stored, const ManufacturingOrder& sent);

// Each creation is one attempt of the caller's intent; a lost answer is settled by the list the
// record belongs to (every bill; the newest draft orders), matched on what was sent.
QCoro::Task<WriteResult<ProductBom>> createBom(
    ProductBomController* controller, WriteIntent intent, ProductBom bom);
// Whether two saves of a bill send the same body.
bool sameBomBody(const ProductBom& a, const ProductBom& b);
// A bill's save. Read back: the bill by its id holding what was sent and nothing more.
QCoro::Task<WriteResult<void>> updateBom(
    ProductBomController* controller, WriteIntent intent, qint64 id, ProductBom bom);
// A bill made the product's active one, under the bill's key in the user's unconfirmed writes; a
// lost answer is settled by the bill read again active. Fails as the write did when that is not
// known.
QCoro::Task<> activateBom(ProductBomController* controller, UnconfirmedWrites writes, qint64 id);
// A lost answer is settled by the bill gone (404 on its read); the retry finding it gone ends
// saved.
QCoro::Task<WriteResult<void>> removeBom(ProductBomController* controller, WriteIntent intent, qint64 id);
QCoro::Task<WriteResult<ManufacturingOrder>> createOrder(
    ManufacturingOrderController* controller, WriteIntent intent, ManufacturingOrder order);

// Whether two saves of a draft send the same header (its lines are the server's, from the bill).
bool sameOrderBody(const ManufacturingOrder& a, const ManufacturingOrder& b);
// A draft's save. Read back: the order by its id holding the header sent and nothing more; after
// a refusal as done the record is the order as read, whatever it holds.
QCoro::Task<WriteResult<ManufacturingOrder>> updateOrder(
    ManufacturingOrderController* controller, WriteIntent intent, qint64 id, ManufacturingOrder order);

// An order's creation and its header save in the user's unconfirmed writes (a new order's page
// opened again finds the creation).
inline QString mfgCreateTarget() { return QStringLiteral("manufacturing/orders/create"); }
inline QString mfgUpdateTarget(qint64 id) { return QStringLiteral("manufacturing/orders/%1/update").arg(id); }
// A bill's creation, save and delete in the user's unconfirmed writes.
inline QString mfgBomNewTarget() { return QStringLiteral("manufacturing/boms/new"); }
inline QString mfgBomUpdateTarget(qint64 id)
{
    return QStringLiteral("manufacturing/boms/%1/update").arg(id);
}
inline QString mfgBomDeleteTarget(qint64 id)
{
    return QStringLiteral("manufacturing/boms/%1/delete").arg(id);
}

enum class MfgStep { release, start, complete, cancel };
// The status an order holds once the step is done.
QString mfgStepStatus(MfgStep step);
// The order once the step is done, in the sheet's words ("Ordre lancé").
QString mfgStepDone(MfgStep step);

// One intent per order and step, in the user's unconfirmed writes ("manufacturing/orders/7/step"),
// shared by the list and the sheet: kept while its outcome is unknown, so the retry of that step,
// the page left and opened again too, goes under the same key; another step or a settled one is a
// new intent.
class MfgStepIntents {
public:
    explicit MfgStepIntents(UnconfirmedWrites writes)
        : m_writes(std::move(writes))
    {
    }
    WriteIntent forStep(qint64 id, MfgStep step);
    // The order's step whose outcome is unknown, if one is.
    std::optional<MfgStep> unknown(qint64 id) const;
    // The order's step is known done.
    void settled(qint64 id);

private:
    UnconfirmedWrites m_writes;
};

// A step of an order under its intent's key, the order read after it. A lost answer is settled by
// the order read again: at the step's status, the step is done. The record is the order as last
// read, whenever it could be read (after a refusal as done too).
QCoro::Task<WriteResult<ManufacturingOrder>> stepOrder(
    ManufacturingOrderController* controller, WriteIntent intent, qint64 id, MfgStep step);

// The delivery note asked of a finished order for a client, whose outcome is unknown: its intent,
// the client it went for, and the order's notes before its first attempt (none when they could not
// be read). Kept for the user's session by order, so that its retry, from the sheet opened again
// too, sends that request again instead of asking for a client.
struct MfgPendingNote {
    WriteIntent intent;
    qint64 clientId = 0;
    std::optional<QSet<qint64>> before;
};

class MfgDeliveryNotes {
public:
    std::optional<MfgPendingNote> pending(qint64 orderId) const;
    // What the note's attempt left: kept while its outcome is unknown, else forgotten.
    void settle(qint64 orderId, const MfgPendingNote& note);

private:
    QHash<qint64, MfgPendingNote> m_pending;
};

// The order's delivery notes among the newest sales documents, by id.
QCoro::Task<QSet<qint64>> orderDeliveryNotes(std::shared_ptr<GetVentesUseCase> sales, qint64 orderId);
// The delivery note of a finished order for a client, under the note's intent. A lost answer is
// settled by the newest sales documents: the order's delivery note for that client that was not
// among `note.before`.
QCoro::Task<WriteResult<SalePtr>> createOrderDeliveryNote(ManufacturingOrderController* controller,
    std::shared_ptr<GetVentesUseCase> sales, qint64 orderId, MfgPendingNote note);

} // namespace zantiro
