#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>

#include <functional>
#include <optional>

namespace zantiro {

// An icon drawn from SVG text made for a colour, so it stays sharp at every size; the disabled
// mode is drawn in the theme's disabled colour. One icon per glyph key and colour is kept, so its
// rendered sizes serve every widget that shows it.
using TintedSvg = std::function<QByteArray(const QColor& color)>;
// A glyph that points along the reading direction (a back arrow) is drawn mirrored while the
// application reads right to left: Qt mirrors layouts, never icons.
enum class IconDirection { fixed, followsReading };
QIcon tintedSvgIcon(const QString& glyphKey, TintedSvg svg, const QColor& color,
    IconDirection direction = IconDirection::fixed);

// An engine that draws the SVG text as it stands, for an icon Qt makes from a file of the theme's
// (the style sheet's images, `icon_file_plugin.h`).
QIconEngine* newFixedSvgIconEngine(QByteArray svg);

// The colour an icon of tintedSvgIcon() is drawn in; none for any other icon.
std::optional<QColor> tintOfSvgIcon(const QIcon& icon);
// The same glyph in another colour; the icon itself when it is not one of tintedSvgIcon().
QIcon retintedSvgIcon(const QIcon& icon, const QColor& color);

} // namespace zantiro
