#pragma once

#include <QColor>
#include <QIcon>

namespace zantiro {

// The glyphs of the list and edit pages that the shared icon set does not have yet; same drawing
// rules (24 x 24 grid, 2-wide round lines).
enum class ListIcon { add, edit, remove, chevronLeft, chevronRight, filter, back };

// Cached per glyph and colour; the disabled mode is drawn in the theme's disabled colour.
QIcon listIcon(ListIcon glyph, const QColor& color);

} // namespace zantiro
