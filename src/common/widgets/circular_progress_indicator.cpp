/*
 * Draws a turning arc whose length swells and shrinks, driven by one endlessly looping animation.
 * Each animation step stores a phase from 0 to 1 and asks for a repaint, and paintEvent derives
 * the arc's start and length from that phase alone. Showing the widget starts the animation and
 * hiding it stops it, so a hidden indicator causes no repaints.
 */
#include "common/widgets/circular_progress_indicator.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace zantiro {

CircularProgressIndicator::CircularProgressIndicator(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
    , m_color(AppTheme::colors().primary)
{
    setObjectName(QStringLiteral("circularProgress"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1400);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toReal();
        update();
    });
}

void CircularProgressIndicator::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void CircularProgressIndicator::setDiameter(int diameter)
{
    m_diameter = diameter;
    // The size policy is fixed, so a layout must read the new sizeHint for the diameter to take
    // effect.
    updateGeometry();
}

void CircularProgressIndicator::setStrokeWidth(int width)
{
    m_strokeWidth = width;
    update();
}

bool CircularProgressIndicator::isSpinning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize CircularProgressIndicator::sizeHint() const { return { m_diameter, m_diameter }; }

void CircularProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_strokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // The pen straddles the circle's line, so half a stroke is left on each side: 36 px with a
    // stroke of 4 gives a circle of 32 at offset 2.
    const qreal side = qMin(width(), height()) - m_strokeWidth;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // The arc grows and shrinks between a tenth and three quarters of a turn while it turns.
    const qreal grow = 0.5 + 0.5 * std::sin(m_phase * 2 * std::numbers::pi);
    const int span = qRound((36 + grow * 234) * 16);
    // Angles are in sixteenths of a degree, negative being clockwise. A loop makes two whole
    // turns, so phase 1 meets phase 0 without a jump; at phase 0.25 the start is -300 degrees and
    // the span 270.
    const int start = qRound(-m_phase * 720 * 16 - grow * 120 * 16);
    painter.drawArc(circle, start, span);
}

void CircularProgressIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void CircularProgressIndicator::hideEvent(QHideEvent* event)
{
    m_animation->stop();
    QWidget::hideEvent(event);
}

} // namespace zantiro
