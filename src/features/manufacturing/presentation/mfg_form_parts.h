#pragma once

#include "common/money/parse_amount.h"

#include <QString>

#include <optional>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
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

// An editor's body: a turning bar while it loads (page 0), then its form in a scroll area (page 1),
// each named by the prefix ("…Progress", "…Scroll", "…Content").
struct MfgSheetBody {
    QStackedWidget* stack = nullptr;
    QProgressBar* progress = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* form = nullptr;
};
MfgSheetBody mfgSheetBody(const QString& namePrefix, QWidget* parent);

} // namespace zantiro
