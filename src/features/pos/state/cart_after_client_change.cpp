/*
 * Merges two carts in three passes: the server's lines are indexed by id, the local list then sets
 * the order, and the server lines not placed yet are appended.
 */
#include "features/pos/state/cart_after_client_change.h"

#include <QHash>
#include <QSet>

namespace zantiro {

QList<PosLine> cartAfterClientChange(const QList<PosLine>& local, const QList<PosLine>& server)
{
    QHash<qint64, PosLine> answered;
    for (const PosLine& line : server)
        if (line.id)
            answered.insert(*line.id, line);
    QList<PosLine> merged;
    QSet<qint64> placed;
    for (const PosLine& line : local) {
        if (!line.id) {
            merged.append(line);
            continue;
        }
        const auto it = answered.constFind(*line.id);
        // A stored line that the server no longer lists is dropped.
        if (it == answered.constEnd())
            continue;
        PosLine kept = *it;
        kept.soldQuantity = line.soldQuantity;
        kept.alreadyReturnedQuantity = line.alreadyReturnedQuantity;
        merged.append(kept);
        placed.insert(*line.id);
    }
    // With local ids 5, none, 7 and server ids 7, 9, the result is the line without id, then 7,
    // then 9.
    for (const PosLine& line : server)
        if (!line.id || !placed.contains(*line.id))
            merged.append(line);
    return merged;
}

} // namespace zantiro
