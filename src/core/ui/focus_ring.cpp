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
    const int width = AppTheme::sizes().focusRingWidth;
    painter.setPen(QPen(AppTheme::colors().primary, width));
    const qreal inset = width / 2.0;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

} // namespace zantiro
