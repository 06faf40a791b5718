/*
 * Paints the quick-access tiles and lays them out in rows without a Qt layout. The grid owns the
 * tiles handed to setTiles and places them by hand in placeTiles, after a change of tiles and on
 * each resize. heightForWidth uses the same tiles per row and the same gap of 10 as placeTiles;
 * the two must change together, or the last row is cut off or space is left over.
 */
#include "features/dashboard/presentation/shortcut_grid.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QPainter>

namespace zantiro {

ShortcutTile::ShortcutTile(
    const QString& label, const QString& iconName, const QColor& accent, QWidget* parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
    , m_accent(accent)
{
    setText(label);
    setToolTip(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// Only a hint for use elsewhere: inside the grid, placeTiles sets the real size.
QSize ShortcutTile::sizeHint() const { return { 110, ShortcutGrid::kTileHeight }; }

void ShortcutTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the centre of a one-pixel border on pixel centres, which keeps it
    // sharp with antialiasing.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const AppColors& c = AppTheme::colors();
    painter.setPen(QPen(hasFocus() ? c.primary : c.rule, hasFocus() ? 2 : 1));
    painter.setBrush(underMouse() ? c.shellBackground : c.surface);
    painter.drawRoundedRect(frame, 12, 12);
    constexpr int square = 44;
    // The square is centred across: in a tile 110 wide it starts at (110 - 44) / 2 = 33. It covers
    // rows 12 to 55, which puts the label's top at 63.
    const QRect tint((width() - square) / 2, 12, square, square);
    QColor tinted = m_accent;
    tinted.setAlphaF(0.12f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tinted);
    painter.drawRoundedRect(tint, 10, 10);
    // An inset of 10 on each side leaves 24 of the 44 for the icon.
    MaterialIcons::icon(m_iconName, m_accent).paint(&painter, tint.adjusted(10, 10, -10, -10));
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(AppTheme::colors().textPrimary);
    const QRect textArea(6, tint.bottom() + 8, width() - 12, QFontMetrics(font).height());
    // The label never wraps: one too long for the tile is cut with an ellipsis, and the tooltip
    // set in the constructor still gives it whole.
    painter.drawText(textArea, Qt::AlignHCenter | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(text(), Qt::ElideRight, textArea.width()));
}

ShortcutGrid::ShortcutGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeShortcutGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth and would keep the height of
    // the size hint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ShortcutGrid::setTiles(const QList<ShortcutTile*>& tiles)
{
    // The old tiles are deleted at once, so the new list must not contain a tile the grid already
    // holds.
    qDeleteAll(m_tiles);
    m_tiles = tiles;
    for (ShortcutTile* tile : m_tiles) {
        tile->setParent(this);
        // Changing a widget's parent hides it, so each tile has to be shown again.
        tile->show();
    }
    updateGeometry();
    // Called directly, because new tiles in an unchanged size bring no resize event.
    placeTiles();
}

int ShortcutGrid::heightForWidth(int width) const
{
    // An empty grid takes no room; the formula below would give 0 rows and a height of -10.
    if (m_tiles.isEmpty())
        return 0;
    const int perRow = CockpitRules::shortcutsPerRow(width);
    // Rounds up: 8 tiles at 6 per row give (8 + 5) / 6 = 2 rows, and a height of 2 * 92 + 10 =
    // 194.
    const int rows = int((m_tiles.size() + perRow - 1) / perRow);
    return rows * kTileHeight + (rows - 1) * 10;
}

QSize ShortcutGrid::sizeHint() const { return { 600, heightForWidth(600) }; }

void ShortcutGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void ShortcutGrid::placeTiles()
{
    const int perRow = CockpitRules::shortcutsPerRow(width());
    const int tileWidth = CockpitRules::shortcutTileWidth(width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int column = int(i % perRow);
        const int row = int(i / perRow);
        int x = column * (tileWidth + 10);
        // Right to left, the columns are mirrored: with a width of 650 and tiles of 100, column 1
        // moves from 110 to 650 - 110 - 100 = 440.
        if (rtl)
            x = width() - x - tileWidth;
        m_tiles.at(i)->setGeometry(x, row * (kTileHeight + 10), tileWidth, kTileHeight);
    }
}

} // namespace zantiro
