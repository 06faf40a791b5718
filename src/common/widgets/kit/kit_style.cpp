/*
 * Small drawing and widget helpers shared by the kit, holding no state of their own. The pill
 * painter builds on tint for both its fill and its edge; the widget helpers return new widgets
 * owned by the parent passed in, or by the caller when it is null.
 */
#include "common/widgets/kit/kit_style.h"

#include "core/theme/material_icons.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zantiro::kit {

// Replaces the colour's alpha rather than multiplying it, so a colour already translucent loses
// its own.
QColor tint(const QColor& color, double alpha)
{
    QColor out = color;
    out.setAlphaF(float(alpha));
    return out;
}

void paintTintedPill(
    QPainter& painter, const QRect& rect, const QColor& color, double fill, double edge, int radius)
{
    // At the 8 bits a style sheet's colour has.
    const QColor filled = QColor::fromRgba(tint(color, fill).rgba());
    const bool edged = edge > 0;
    // At a height of 20, a radius of 10 is still round (20 <= 20), while 11 needs 22 and gives
    // square corners.
    const bool round = radius > 0 && 2 * radius <= std::min(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The edge's pixel is centred on the outline, the fill reaching under half of it.
    const qreal inset = edged ? 0.5 : 0.0;
    const QRectF outline = QRectF(rect).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    if (round) {
        path.addRoundedRect(outline, radius - inset, radius - inset);
        painter.fillPath(path, filled);
    } else {
        path.addRect(outline);
        painter.fillRect(rect, filled);
    }
    if (edged)
        painter.strokePath(path, QPen(QColor::fromRgba(tint(color, edge).rgba()), 1));
    painter.restore();
}

QIcon icon(const QString& name, const QColor& color) { return MaterialIcons::icon(name, color); }

QFrame* divider(QWidget* parent, Qt::Orientation orientation)
{
    auto* line = new QFrame(parent);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(AppTheme::sizes().hairline);
    else
        line->setFixedWidth(AppTheme::sizes().hairline);
    setRole(line, Role::divider);
    return line;
}

QWidget* cellHolding(QWidget* badge, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(6, 2, 6, 2);
    badge->setParent(cell);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the badge at its own size at the cell's
    // start.
    row->addStretch(1);
    return cell;
}

} // namespace zantiro::kit
