#pragma once

#include "features/pos/public/pos_line.h"

#include <QList>

namespace zantiro::cart_lines {

// The first line of that product and kind; -1 when there is none.
qsizetype indexOfLine(const QList<PosLine>& cart, qint64 productId, PosLineType kind);
// The line of the cart standing for `line`: its server item, or its product and kind before it
// has one.
qsizetype indexOfSame(const QList<PosLine>& cart, const PosLine& line);
// The saved line with the return history and the kind of the local one.
PosLine withHistory(const PosLine& saved, const PosLine& local);

} // namespace zantiro::cart_lines
