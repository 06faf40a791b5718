#pragma once

#include "common/money/parse_amount.h"

#include <QString>

#include <optional>

namespace zantiro {

// What the bill and order editors share.

// A component's or an order's quantity: three decimals, never negative.
inline const AmountRule kMfgQuantityRule {
    .decimals = 3, .allowNegative = false, .kind = AmountKind::quantity
};

// The text trimmed; none when that leaves it empty.
inline std::optional<QString> mfgBlankAsNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace zantiro
