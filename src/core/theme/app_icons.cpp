/*
 * Turns a glyph and a colour into an SVG document, and that into a QIcon. The shapes carry no
 * colour of their own: svg() sets them in a frame that gives the line its colour and opacity, and
 * fills the parts marked as dots. icon() hands svg() on as a callback, so that the drawing can be
 * made again in another tint, while the theme calls svg() directly for the pictures its style
 * sheet reads from files.
 */
#include "core/theme/app_icons.h"

#include "core/theme/app_theme.h"
#include "core/theme/svg_icon_engine.h"

namespace zantiro {

namespace {

// Shapes only; stroke and fill colours come from the frame in svg().
const char* shapes(AppIcon glyph)
{
    // There is no default case, so a compiler that checks switches over enums can report a glyph
    // added without a shape. The marker class="dot" must be written exactly so, since svg() finds
    // it by its text.
    switch (glyph) {
    case AppIcon::error:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M12 7v6"/>)"
               R"(<circle cx="12" cy="16.5" r="1.2" class="dot"/>)";
    // The error drawing turned over about y = 12: the line from 7 to 13 becomes 11 to 17, and the
    // dot at 16.5 goes to 7.5.
    case AppIcon::info:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M12 11v6"/>)"
               R"(<circle cx="12" cy="7.5" r="1.2" class="dot"/>)";
    case AppIcon::warning:
        return R"(<path d="M12 3.5L21.5 20h-19z"/><path d="M12 9.5v5"/>)"
               R"(<circle cx="12" cy="17.2" r="1.1" class="dot"/>)";
    // The arc goes the long way round a circle of radius 8 about the centre, from (20, 12)
    // clockwise to (17.66, 6.34), and a short line then joins it to the arrow head's corner at
    // (20, 8.5).
    case AppIcon::refresh:
        return R"(<path d="M20 12a8 8 0 1 1-2.34-5.66L20 8.5"/><path d="M20 3.5v5h-5"/>)";
    case AppIcon::save:
        return R"(<path d="M5 3h11l5 5v11a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2z"/>)"
               R"(<path d="M7.5 3v5h7V3"/><path d="M7 21v-7h10v7"/>)";
    case AppIcon::language:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M3 12h18"/>)"
               R"(<path d="M12 3a13 13 0 0 1 0 18a13 13 0 0 1 0-18z"/>)";
    case AppIcon::inbox:
        return R"(<path d="M3 13l3-8h12l3 8v6a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1z"/>)"
               R"(<path d="M3 13h5l1.5 3h5l1.5-3h5"/>)";
    case AppIcon::search:
        return R"(<circle cx="10.5" cy="10.5" r="6.5"/><path d="M15.5 15.5L21 21"/>)";
    case AppIcon::searchOff:
        return R"(<circle cx="10.5" cy="10.5" r="6.5"/><path d="M15.5 15.5L21 21"/><path d="M3 3l18 18"/>)";
    case AppIcon::wallet:
        return R"(<path d="M4 7V6a2 2 0 0 1 2-2h11v3"/><rect x="3" y="7" width="18" height="13" rx="2"/>)"
               R"(<circle cx="16.5" cy="13.5" r="1.3" class="dot"/>)";
    // The lower edge is a zigzag: six steps of about 2.33 cross the 14 units from x = 19 back to x
    // = 5, with y going between 21 and 19.5.
    case AppIcon::receipt:
        return R"(<path d="M5 3h14v18l-2.33-1.5-2.33 1.5-2.34-1.5-2.33 1.5-2.34-1.5L5 21z"/>)"
               R"(<path d="M9 8h6M9 12h6M9 16h4"/>)";
    case AppIcon::close:
        return R"(<path d="M6 6l12 12M18 6L6 18"/>)";
    case AppIcon::check:
        return R"(<path d="M5 12.5l4.5 4.5L19 7"/>)";
    case AppIcon::inventory:
        return R"(<path d="M3 7l9-4 9 4v10l-9 4-9-4z"/><path d="M3 7l9 4 9-4M12 11v10"/>)";
    case AppIcon::chevronDown:
        return R"(<path d="M7 10l5 5 5-5"/>)";
    case AppIcon::chevronLeft:
        return R"(<path d="M15 6l-6 6 6 6"/>)";
    case AppIcon::chevronRight:
        return R"(<path d="M9 6l6 6-6 6"/>)";
    case AppIcon::add:
        return R"(<path d="M12 5v14M5 12h14"/>)";
    case AppIcon::edit:
        return R"(<path d="M4 20h4L19 9a2.83 2.83 0 0 0-4-4L4 16z"/><path d="M13.5 6.5l4 4"/>)";
    case AppIcon::remove:
        return R"(<path d="M4 7h16M10 11v6M14 11v6"/><path d="M6 7l1 13h10l1-13"/><path d="M9 7V4h6v3"/>)";
    case AppIcon::filter:
        return R"(<path d="M4 6h16M7 12h10M10 18h4"/>)";
    case AppIcon::back:
        return R"(<path d="M20 12H5M11 6l-6 6 6 6"/>)";
    // The line reaches one unit to each side of its path, so this outline from x = 2 to 22 paints
    // from 1 to 23, still inside the view box.
    case AppIcon::visibility:
        return R"(<path d="M2 12s3.5-7 10-7 10 7 10 7-3.5 7-10 7S2 12 2 12z"/><circle cx="12" cy="12" r="3"/>)";
    case AppIcon::store:
        return R"(<path d="M4 10v10h16V10"/><path d="M3 10l2-6h14l2 6z"/><path d="M10 20v-5h4v5"/>)";
    // The same paths as store, with the awning marked as a dot so that it is filled.
    case AppIcon::storeFilled:
        return R"(<path d="M4 10v10h16V10"/><path class="dot" d="M3 10l2-6h14l2 6z"/><path d="M10 20v-5h4v5"/>)";
    // The outline's path data runs on from the first literal into the second, so nothing may come
    // between the two.
    case AppIcon::print:
        return R"(<path d="M6 9V3h12v6"/><path d="M6 17H5a2 2 0 0 1-2-2v-4a2 2 0 0 1 2-2h14a2 2 0 0 1 2 2v4)"
               R"(a2 2 0 0 1-2 2h-1"/><path d="M6 14h12v7H6z"/>)";
    case AppIcon::download:
        return R"(<path d="M12 4v11M7 10l5 5 5-5"/><path d="M5 20h14"/>)";
    case AppIcon::share:
        return R"(<circle cx="18" cy="5" r="2.5"/><circle cx="6" cy="12" r="2.5"/><circle cx="18" cy="19" r="2.5"/>)"
               R"(<path d="M8.2 10.8l7.6-4.4M8.2 13.2l7.6 4.4"/>)";
    case AppIcon::image:
        return R"(<rect x="3" y="4" width="18" height="16" rx="2"/><circle cx="8.5" cy="9.5" r="1.5" class="dot"/>)"
               R"(<path d="M3 17l5-5 4 4 3-3 6 6"/>)";
    case AppIcon::upload:
        return R"(<path d="M12 16V5M7 10l5-5 5 5"/><path d="M5 20h14"/>)";
    case AppIcon::send:
        return R"(<path d="M21 3L3 10.5l7 3 3 7.5z"/><path d="M10 13.5L21 3"/>)";
    case AppIcon::thumbDown:
        return R"(<path d="M17 14V3"/><path d="M17 14l-4 7a2 2 0 0 1-2-2v-4H5.5a2 2 0 0 1-2-2.3l1.2-7A2 2 0 0 1 6.7 4H17"/>)"
               R"(<path d="M17 3h3v11h-3"/>)";
    case AppIcon::block:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M5.6 5.6l12.8 12.8"/>)";
    case AppIcon::delivery:
        return R"(<path d="M2 6h12v10H2z"/><path d="M14 9h4l3 3.5V16h-7"/>)"
               R"(<circle cx="6" cy="17.5" r="1.8"/><circle cx="17" cy="17.5" r="1.8"/>)";
    case AppIcon::factory:
        return R"(<path d="M3 21V10l6 3.5V10l6 3.5V4h5v17z"/><path d="M7 17h2M12 17h2M17 17h1"/>)";
    case AppIcon::list:
        return R"(<path d="M9 6h11M9 12h11M9 18h11"/>)"
               R"(<circle cx="4.5" cy="6" r="1.2" class="dot"/><circle cx="4.5" cy="12" r="1.2" class="dot"/>)"
               R"(<circle cx="4.5" cy="18" r="1.2" class="dot"/>)";
    }
    // Reached only by a value outside the enum; svg() then returns a frame with nothing in it.
    return "";
}

} // namespace

QByteArray AppIcons::svg(AppIcon glyph, const QColor& color)
{
    // HexRgb leaves the alpha out, so it goes into the opacity attributes instead: an alpha of 150
    // gives 150 / 255, written 0.588.
    const QByteArray rgb = color.name(QColor::HexRgb).toLatin1();
    const QByteArray opacity = QByteArray::number(color.alphaF(), 'f', 3);
    QByteArray body(shapes(glyph));
    // The dots of "!" and "i" are filled; everything else is a 2-wide round line.
    const QByteArray dot = QByteArray("fill=\"")
                               .append(rgb)
                               .append("\" fill-opacity=\"")
                               .append(opacity)
                               .append("\" stroke=\"none\"");
    // Every marker in the body is replaced, as list has three. The stroke="none" put in keeps the
    // dot from taking the frame's line, which would add one unit to its radius.
    body.replace(QByteArrayView(R"(class="dot")"), QByteArrayView(dot));
    QByteArray out(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke=")");
    out.append(rgb).append(
        R"(" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" stroke-opacity=")");
    out.append(opacity).append(R"(">)").append(body).append("</svg>");
    return out;
}

// Only back is mirrored with the reading direction; the left and right chevrons stay as drawn.
QIcon AppIcons::icon(AppIcon glyph, const QColor& color)
{
    // The back arrow points to where reading starts: right, in Arabic.
    const IconDirection direction
        = glyph == AppIcon::back ? IconDirection::followsReading : IconDirection::fixed;
    // The name holds the glyph's place in the enum, "app/0" for error and "app/21" for back, so it
    // changes when an enumerator is put in before it. It does not hold the colour, which is passed
    // beside it. The callback captures the glyph by value and so does not depend on this call's
    // variables.
    return tintedSvgIcon(
        QStringLiteral("app/%1").arg(int(glyph)),
        [glyph](const QColor& tint) { return AppIcons::svg(glyph, tint); }, color, direction);
}

QIcon AppIcons::icon(AppIcon glyph)
{
    return icon(glyph, glyph == AppIcon::remove ? AppTheme::colors().error : AppTheme::colors().primary);
}

} // namespace zantiro
