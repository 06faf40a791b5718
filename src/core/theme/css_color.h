#pragma once

#include <QColor>
#include <QString>

namespace zantiro {

// A colour as the application's style sheet writes it, its alpha kept.
inline QString cssColor(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// The colour at `alpha` of its own opacity (a tint of a tone over a light surface).
inline QString cssTint(const QColor& color, double alpha)
{
    QColor tinted = color;
    tinted.setAlphaF(float(alpha * color.alphaF()));
    return cssColor(tinted);
}

} // namespace zantiro
