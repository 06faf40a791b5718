#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>

#include <functional>

namespace zantiro {

// An icon drawn from SVG text made for a colour, so it stays sharp at every size; the disabled
// mode is drawn in the theme's disabled colour. One icon per glyph key and colour is kept, so its
// rendered sizes serve every widget that shows it.
using TintedSvg = std::function<QByteArray(const QColor& color)>;
QIcon tintedSvgIcon(const QString& glyphKey, TintedSvg svg, const QColor& color);

} // namespace zantiro
