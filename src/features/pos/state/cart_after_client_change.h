#pragma once

#include "features/pos/public/pos_line.h"

#include <QList>

namespace zantiro {

// The cart once the server has answered a change of client: the server's lines take the place of
// the stored local ones, but a line the server never had (a return line not given a quantity yet)
// keeps its place, and a stored line keeps what it knows of the sale it returns (sold and already
// returned quantities). Server lines the cart did not hold come last.
QList<PosLine> cartAfterClientChange(const QList<PosLine>& local, const QList<PosLine>& server);

} // namespace zantiro
