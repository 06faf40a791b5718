#pragma once

#include "core/network/write_once.h"
#include "features/stock/stock_exit/domain/stock_exit.h"

#include <QCoroTask>

namespace zantiro {

class StockExitController;

// The stored exit holds what was sent and nothing more, both as the model writes them: warehouse,
// number, date, status, texts and every line's product, quantity, pieces and cost, in any order
// (the server's ids, its total and a number or date left to it aside).
bool exitHoldsWhatWasSent(const StockExit& stored, const StockExit& sent);
// Two saves send the same body.
bool sameExitBody(const StockExit& a, const StockExit& b);

// An exit's writes in the user's unconfirmed writes, shared by the list and the editor (a new
// exit's editor opened again finds the creation).
inline QString stockExitCreateTarget() { return QStringLiteral("stock-exits/create"); }
inline QString stockExitUpdateTarget(qint64 id) { return QStringLiteral("stock-exits/%1/update").arg(id); }
inline QString stockExitValidateTarget(qint64 id)
{
    return QStringLiteral("stock-exits/%1/validate").arg(id);
}
inline QString stockExitCancelTarget(qint64 id) { return QStringLiteral("stock-exits/%1/cancel").arg(id); }

// Each write is one attempt of the caller's intent. A lost answer is settled by the server: a new
// exit found among the newest as sent, a validation or a cancellation by the exit's status. A
// refusal as done comes back with the exit read again, whatever its status, when it could be read.
QCoro::Task<WriteResult<StockExit>> createStockExit(
    StockExitController* controller, WriteIntent intent, StockExit exit);
// A lost answer is settled by the exit read again holding what was sent.
QCoro::Task<WriteResult<StockExit>> updateStockExit(
    StockExitController* controller, WriteIntent intent, qint64 id, StockExit exit);
QCoro::Task<WriteResult<StockExit>> validateStockExit(
    StockExitController* controller, WriteIntent intent, qint64 id);
QCoro::Task<WriteResult<StockExit>> cancelStockExit(
    StockExitController* controller, WriteIntent intent, qint64 id);

} // namespace zantiro
