/*
 * Draws the list glyphs from inline SVG paths and hands them out as icons. A request first looks
 * in a cache shared by all callers; on a miss, the glyph's paths are wrapped in an SVG document
 * carrying the colour, rasterised at several sizes for the normal and disabled modes, and stored.
 * The cache has no lock and pixmaps belong to the GUI thread, so icons must be asked for there.
 */
#include "common/widgets/generic_list/list_icons.h"

#include "core/theme/app_theme.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace zantiro {

namespace {

const char* shapes(ListIcon glyph)
{
    switch (glyph) {
    case ListIcon::add: return R"(<path d="M12 5v14M5 12h14"/>)";
    case ListIcon::edit:
        return R"(<path d="M4 20h4L19 9a2.83 2.83 0 0 0-4-4L4 16z"/><path d="M13.5 6.5l4 4"/>)";
    case ListIcon::remove:
        return R"(<path d="M4 7h16M10 11v6M14 11v6"/><path d="M6 7l1 13h10l1-13"/><path d="M9 7V4h6v3"/>)";
    case ListIcon::chevronLeft: return R"(<path d="M15 6l-6 6 6 6"/>)";
    case ListIcon::chevronRight: return R"(<path d="M9 6l6 6-6 6"/>)";
    case ListIcon::filter: return R"(<path d="M4 6h16M7 12h10M10 18h4"/>)";
    case ListIcon::back: return R"(<path d="M20 12H5M11 6l-6 6 6 6"/>)";
    }
    // Reached only by a value outside the enum, which then gives a blank icon.
    return "";
}

QByteArray svg(ListIcon glyph, const QColor& color)
{
    QByteArray out(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke=")");
    // HexRgb drops the alpha, so it travels as the stroke opacity: alpha 128 becomes 0.502.
    out.append(color.name(QColor::HexRgb).toLatin1())
        .append(R"(" stroke-opacity=")")
        .append(QByteArray::number(color.alphaF(), 'f', 3))
        .append(R"(" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)")
        .append(shapes(glyph))
        .append("</svg>");
    return out;
}

QPixmap render(ListIcon glyph, const QColor& color, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the glyph covers only part of them.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg(glyph, color));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, side, side));
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

QIcon listIcon(ListIcon glyph, const QColor& color)
{
    static QHash<QString, QIcon> cache;
    // The colour name keeps its alpha and starts with "#", so glyph number and colour cannot run
    // together.
    const QString key = QString::number(int(glyph)) + color.name(QColor::HexArgb);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QIcon icon;
    // Enough sizes for 16 to 24 pixel buttons on plain and doubled screens.
    for (const int side : { 16, 20, 24, 32, 40, 48 }) {
        icon.addPixmap(render(glyph, color, side), QIcon::Normal);
        icon.addPixmap(render(glyph, AppTheme::colors().disabled, side), QIcon::Disabled);
    }
    cache.insert(key, icon);
    return icon;
}

} // namespace zantiro
