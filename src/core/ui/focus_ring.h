#pragma once

#include <QRectF>
#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace zantiro {

// The ring a self-drawn control paints while it has the keyboard focus, in the theme's primary
// colour, just inside `rect`, as wide as the border the theme's rules give a focused control
// (AppSizes::focusRingWidth).
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius);

} // namespace zantiro
