/*
 * Paints a glyph centred on a tinted rounded square. setIcon renders the glyph into a pixmap once,
 * and paintEvent only draws the background and that pixmap, so a repaint does not render the icon
 * again.
 */
#include "common/widgets/kit/icon_tile.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"

#include <QPainter>

namespace zantiro {

IconTile::IconTile(
    const QString& icon, const QColor& accent, int side, int glyph, double fill, QWidget* parent)
    : QWidget(parent)
    , m_side(side)
    , m_glyph(glyph)
    , m_fill(fill)
{
    setFixedSize(side, side);
    setIcon(icon, accent);
}

// The tone becomes a colour here, once; the tile keeps the colour and not the tone.
IconTile::IconTile(const QString& icon, Tone tone, int side, int glyph, double fill, QWidget* parent)
    : IconTile(icon, AppTheme::toneColor(tone), side, glyph, fill, parent)
{
}

void IconTile::setIcon(const QString& icon, const QColor& accent)
{
    m_icon = icon;
    m_accent = accent;
    m_pixmap = kit::icon(icon, accent).pixmap(QSize(m_glyph, m_glyph), devicePixelRatioF());
    update();
}

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::tint(m_accent, m_fill));
    const int radius = AppTheme::sizes().iconTileRadius;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    // The pixmap's size is in device pixels: 36 at a ratio of 2 is shown as 18, which in a tile of
    // 32 starts at (32 - 18) / 2 = 7.
    const QSizeF shown = QSizeF(m_pixmap.size()) / m_pixmap.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), m_pixmap);
}

} // namespace zantiro
