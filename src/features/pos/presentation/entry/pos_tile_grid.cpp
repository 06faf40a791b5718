/*
 * Places tiles row by row in equal columns whose number follows from the width. Column count, tile
 * size and total height are derived from one width by the same functions, so placing and the
 * height asked for agree. Adding, clearing, resizing and new rules end in arrange.
 */
#include "features/pos/presentation/entry/pos_tile_grid.h"

#include <cmath>

namespace zantiro {

PosTileGrid::PosTileGrid(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The ratio is width over height and must not be 0, nor may maxExtent and spacing add up to 0, as
// both are divisors.
void PosTileGrid::setGeometryRules(double maxExtent, int spacing, int margin, double aspectRatio)
{
    m_maxExtent = maxExtent;
    m_spacing = spacing;
    m_margin = margin;
    m_aspectRatio = aspectRatio;
    arrange();
}

void PosTileGrid::addTile(QWidget* tile)
{
    tile->setParent(this);
    m_tiles.append(tile);
    tile->show();
    arrange();
}

void PosTileGrid::clear()
{
    // The list is emptied before the tiles are deleted, so it holds no dead pointers meanwhile.
    qDeleteAll(std::exchange(m_tiles, {}));
    arrange();
}

int PosTileGrid::columnsFor(int width) const
{
    const double usable = std::max(0, width - 2 * m_margin);
    // With 600 usable, an extent of 200 and spacing 8, 600 / 208 rounds up to 3 columns, each (600
    // - 16) / 3 = 194 wide. At least one column, as others divide by it.
    return std::max(1, int(std::ceil(usable / (m_maxExtent + m_spacing))));
}

QSize PosTileGrid::tileSizeFor(int width) const
{
    const int columns = columnsFor(width);
    const double usable = std::max(0, width - 2 * m_margin);
    const double tileWidth = std::max(0.0, (usable - (columns - 1) * m_spacing) / columns);
    return { int(tileWidth), int(tileWidth / m_aspectRatio) };
}

int PosTileGrid::columnCount() const { return columnsFor(width()); }

QSize PosTileGrid::tileSize() const { return tileSizeFor(width()); }

int PosTileGrid::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Rounds up: 7 tiles in 3 columns need 3 rows, and no tiles need none, leaving just the
    // margins.
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    const int tileHeight = tileSizeFor(width).height();
    return 2 * m_margin + rows * tileHeight + std::max(0, rows - 1) * m_spacing;
}

QSize PosTileGrid::sizeHint() const
{
    const int w = std::max(width(), int(m_maxExtent) + 2 * m_margin);
    return { w, heightForWidth(w) };
}

void PosTileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void PosTileGrid::arrange()
{
    const int columns = columnCount();
    const QSize tile = tileSize();
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_tiles[i]->setGeometry(m_margin + column * (tile.width() + m_spacing),
            m_margin + row * (tile.height() + m_spacing), tile.width(), tile.height());
    }
    setMinimumHeight(heightForWidth(width()));
    updateGeometry();
}

} // namespace zantiro
