/*
 * Fills its rectangle with one colour, squared or rounded, and tells Qt when that fill leaves
 * nothing behind it visible.
 */
#include "common/widgets/kit/color_bar.h"

#include <QPainter>

namespace zantiro {

ColorBar::ColorBar(const QColor& color, int radius, QWidget* parent)
    : QFrame(parent)
    , m_color(color)
    , m_radius(radius)
{
    // Lets Qt skip painting what lies behind. That holds only while every pixel is covered:
    // rounded corners or a translucent colour would leave stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent, m_radius == 0 && m_color.alpha() == 255);
}

void ColorBar::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    // Worked out again, since the new colour may differ in alpha.
    setAttribute(Qt::WA_OpaquePaintEvent, m_radius == 0 && m_color.alpha() == 255);
    update();
}

void ColorBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_radius == 0) {
        painter.fillRect(rect(), m_color);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

} // namespace zantiro
