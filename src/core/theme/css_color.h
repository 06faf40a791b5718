#pragma once

#include <QColor>
#include <QString>

namespace zantiro {

// A colour as the application's style sheet writes it, its alpha kept: "#rrggbb", or "#aarrggbb"
// when not opaque, one token for the sheet's parser where "rgba(r, g, b, a)" is twelve.
inline QString cssColor(const QColor& color)
{
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// The colour at `alpha` of its own opacity (a tint of a tone over a light surface).
inline QString cssTint(const QColor& color, double alpha)
{
    QColor tinted = color;
    tinted.setAlphaF(float(alpha * color.alphaF()));
    return cssColor(tinted);
}

} // namespace zantiro
