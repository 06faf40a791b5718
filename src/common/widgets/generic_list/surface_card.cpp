/*
 * Paints the card's rounded background and border in the theme's colours, read at each paint; with
 * the border off it paints nothing, background included.
 */
#include "common/widgets/generic_list/surface_card.h"

#include "core/theme/app_theme.h"

#include <QPainter>

namespace zantiro {

namespace {
constexpr qreal kRadius = 12;
}

SurfaceCard::SurfaceCard(QWidget* parent)
    : QFrame(parent)
{
}

void SurfaceCard::setBordered(bool bordered)
{
    m_bordered = bordered;
    update();
}

void SurfaceCard::paintEvent(QPaintEvent*)
{
    if (!m_bordered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColors& c = AppTheme::colors();
    painter.setPen(c.divider);
    painter.setBrush(c.surface);
    // The half-pixel inset centres the one-wide pen on whole pixels, keeping the border sharp and
    // unclipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

} // namespace zantiro
