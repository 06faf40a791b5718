/*
 * Draws a rounded fill sized to the widget, then lets the label draw its text over it; the ink and
 * the fill's opacity are both settled at construction.
 */
#include "features/real_estate/presentation/widgets/filled_chip.h"

#include "core/theme/app_theme.h"

#include <QPainter>

#include <algorithm>

namespace zantiro::real_estate_ui {

FilledChip::FilledChip(const QString& text, const QColor& color, QWidget* parent)
    : QLabel(text, parent)
    , m_color(color)
{
    setAlignment(Qt::AlignCenter);
    setContentsMargins(10, 2, 10, 2);
    setInk(this, AppTheme::colors().onPrimary);
}

FilledChip::FilledChip(const QString& text, const QColor& color, double tint, QWidget* parent)
    : FilledChip(text, color, parent)
{
    // The delegated constructor has set the ink for a full fill, so both are replaced here.
    m_fill = tint;
    setInk(this, color);
}

void FilledChip::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void FilledChip::paintEvent(QPaintEvent* event)
{
    {
        // This painter must end before the label opens its own on the same widget, hence the inner
        // block.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor fill = m_color;
        // A colour at 0.5 alpha with a 0.12 tint paints at 0.06.
        fill.setAlphaF(float(m_color.alphaF() * m_fill));
        painter.setBrush(fill);
        const qreal radius = std::min(m_radius, height() / 2.0);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    QLabel::paintEvent(event);
}

} // namespace zantiro::real_estate_ui
