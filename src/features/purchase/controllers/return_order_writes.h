#pragma once

#include "features/purchase/public/return_order.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class ReturnOrdersUseCase;

// What reading back a supplier return's write needs, once its answer is lost.
namespace return_order_writes {

// A return's writes in the user's unconfirmed writes (a new return's page opened again finds
// the creation).
inline QString createTarget() { return QStringLiteral("purchase/returns/create"); }
inline QString updateTarget(qint64 id) { return QStringLiteral("purchase/returns/%1/update").arg(id); }
inline QString validateTarget(qint64 id) { return QStringLiteral("purchase/returns/%1/validate").arg(id); }
inline QString cancelTarget(qint64 id) { return QStringLiteral("purchase/returns/%1/cancel").arg(id); }

// The stored return is a draft holding what was sent and nothing more, both written by the model
// (its number, its date when none was sent and a new line's id are the server's).
bool holdsDraft(const ReturnOrder& stored, const ReturnOrder& sent);
// The return as the server holds it (validated, say) holds what the page typed, its status aside:
// nothing typed since the last save is missing from it.
bool holdsTyped(const ReturnOrder& stored, ReturnOrder typed);
// The newest draft holding what was sent; none when the server has none.
QCoro::Task<std::optional<ReturnOrder>> findDraft(
    std::shared_ptr<ReturnOrdersUseCase> useCase, ReturnOrder sent);
// The newest draft made from this receipt order with this reason and these lines (article,
// quantity, batch and expiry, in order; the prices and rates are the receipt order's); none when
// the server has none.
QCoro::Task<std::optional<ReturnOrder>> findFromReceipt(std::shared_ptr<ReturnOrdersUseCase> useCase,
    qint64 receiptOrderId, QList<ReturnOrderLine> lines, std::optional<QString> reason);
// The draft read again by its id when it holds what was sent and nothing more; else none.
QCoro::Task<std::optional<ReturnOrder>> findUpdated(
    std::shared_ptr<ReturnOrdersUseCase> useCase, qint64 id, ReturnOrder sent);
// The return as the server holds it, when it has the status; else none.
QCoro::Task<std::optional<ReturnOrder>> findInStatus(
    std::shared_ptr<ReturnOrdersUseCase> useCase, qint64 id, QString status);

} // namespace return_order_writes

} // namespace zantiro
