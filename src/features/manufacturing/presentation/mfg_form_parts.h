#pragma once

#include "common/money/parse_amount.h"

#include <QString>

#include <optional>

class QHBoxLayout;
class QLabel;
class QWidget;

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

// A figure in a pill at the end of `bar`: its caption, then the value label it returns (named
// `valueName`), the components' glyph before them with `glyph`.
QLabel* mfgFigurePill(QHBoxLayout* bar, QWidget* parent, const QString& label, const char* valueName,
    bool glyph, const QString& pillName);

} // namespace zantiro
