#pragma once

#include "features/pos/public/ticket_config.h"
#include "features/stock/stock_exit/domain/stock_exit.h"

#include <QDateTime>
#include <QStringList>

namespace zantiro {

// What the exit ticket prints with when the receipt configuration cannot be had.
TicketConfig defaultStockExitTicketConfig();
// Characters per line: the override when set, else 42 on 80 mm paper and 32 on 58 mm.
int stockExitTicketWidth(const TicketConfig& config);
// The exit ticket's lines, before the printer folds them to ASCII. A date that does not read
// prints `now`.
QStringList stockExitTicketLines(const StockExit& exit, const TicketConfig& config, const QDateTime& now);

} // namespace zantiro
