#pragma once

#include "common/money/decimal_money.h"

#include <QList>

namespace zantiro {

// An amount paid in `count` instalments, as the contract's schedule holds them: each the amount over
// the count rounded once to the millime (half away from zero), the last what the others leave, so
// they add up to the amount exactly (275 000 in 12: 11 of 22 916.667 and 22 916.663). Empty for a
// count below 1.
QList<Money> evenInstalments(Money total, int count);

} // namespace zantiro
