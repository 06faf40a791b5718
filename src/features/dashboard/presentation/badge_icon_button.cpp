/*
 * Draws a tool button and, when its count is above zero, a rounded badge over its top right
 * corner. setCount() stores the number and asks for a repaint, and paintEvent() derives the badge
 * from it each time.
 */
#include "features/dashboard/presentation/badge_icon_button.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QPainter>

namespace zantiro {

BadgeIconButton::BadgeIconButton(const QString& iconName, const QString& tooltip, QWidget* parent)
    : QToolButton(parent)
{
    setIcon(MaterialIcons::icon(iconName, AppTheme::colors().topBarText));
    setIconSize(QSize(22, 22));
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(40, 40);
}

void BadgeIconButton::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    update();
}

void BadgeIconButton::paintEvent(QPaintEvent* event)
{
    // The base class paints first so that the badge lies on top of the icon.
    QToolButton::paintEvent(event);
    if (m_count <= 0)
        return;
    const QString text = m_count > 99 ? QStringLiteral("99+") : QString::number(m_count);
    QFont font = this->font();
    font.setPixelSize(10);
    font.setBold(true);
    // The badge grows with its text but never gets narrower than its height of 16: text 6 wide
    // gives 16, a circle with the radius of 8, and text 20 wide gives 28.
    const int w = qMax(16, QFontMetrics(font).horizontalAdvance(text) + 8);
    const QRect badge(width() - w - 2, 2, w, 16);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::colors().error);
    painter.drawRoundedRect(badge, 8, 8);
    painter.setPen(AppTheme::colors().onPrimary);
    painter.setFont(font);
    painter.drawText(badge, Qt::AlignCenter, text);
}

} // namespace zantiro
