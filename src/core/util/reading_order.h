#pragma once

#include <QString>
#include <Qt>

namespace zantiro {

// In a right-to-left paragraph the bidi rules split a run of digits at its spaces and punctuation
// and lay the parts out right to left: "2026-12-16 12:30" reads "12:30 2026-12-16", an amount
// puts its currency first, and the end of a cut French name ("Ines Chaab…") goes to the front.
// Such a text (letters written left to right or digits, and no right-to-left letter: a date-time,
// an amount, a reference, a name) comes back set off as a left-to-right isolate, so it keeps its
// reading order; any other text, or any text in a left-to-right paragraph, comes back unchanged.
QString keepReadingOrder(const QString& text, Qt::LayoutDirection direction);

} // namespace zantiro
