#pragma once

#include <QRectF>
#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace zantiro {

// The ring a self-drawn control paints while it has the keyboard focus, in the theme's primary
// colour, just inside `rect`; the controls styled by sheets use a 2 px border of the same colour.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius);

// The width of that ring, for the sheets.
inline constexpr int kFocusRingWidth = 2;

} // namespace zantiro
