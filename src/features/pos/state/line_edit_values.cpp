/*
 * Picks the unit price for a quantity in one pass over the tiers, keeping the best match so far.
 */
#include "features/pos/state/line_edit_values.h"

#include <algorithm>

namespace zantiro::line_edit {

double resolveTierUnitPrice(const QList<TierPrice>& tiers, double q, double fallback)
{
    // Both bounds are inclusive; the margin lets 0.1 + 0.2, slightly above 0.3 as a double, still
    // match a maxQty of 0.3.
    constexpr double epsilon = 0.000000000001;
    const TierPrice* best = nullptr;
    for (const TierPrice& tier : tiers) {
        if (tier.minQty > q + epsilon || (tier.maxQty && q > *tier.maxQty + epsilon))
            continue;
        if (!best || tier.priority > best->priority
            || (tier.priority == best->priority && tier.minQty > best->minQty))
            best = &tier;
    }
    return best ? best->price : fallback;
}

} // namespace zantiro::line_edit
