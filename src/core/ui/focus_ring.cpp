#include "core/ui/focus_ring.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QPen>

namespace zantiro {

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppTheme::colors().primary, kFocusRingWidth));
    const qreal inset = kFocusRingWidth / 2.0;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

} // namespace zantiro
