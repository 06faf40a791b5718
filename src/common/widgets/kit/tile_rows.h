#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace zantiro {

// Tiles of one width in rows that wrap (key-figure grids): `columns` a row, `tileWidth` wide and
// `gap` apart, each row as high as the tallest of its tiles by `heightOf`, the rows `gap` apart,
// the first tile at the start of the direction. Places them only when `apply`; returns the height
// they take in `width`.
template <class Tile, class HeightOf>
int placeTileRows(const QList<Tile*>& tiles, int width, int columns, double tileWidth, int gap,
    bool rightToLeft, bool apply, HeightOf heightOf)
{
    columns = std::max(1, columns);
    int y = 0;
    for (qsizetype rowStart = 0; rowStart < tiles.size(); rowStart += columns) {
        const qsizetype rowEnd = std::min<qsizetype>(tiles.size(), rowStart + columns);
        // The tiles of a row share the tallest one's height, so their edges line up.
        int height = 0;
        for (qsizetype i = rowStart; i < rowEnd; ++i)
            height = std::max(height, heightOf(tiles.at(i)));
        for (qsizetype i = rowStart; apply && i < rowEnd; ++i) {
            const double start = double(i - rowStart) * (tileWidth + gap);
            const int left = int(std::round(start));
            QRect tile(left, y, int(std::round(start + tileWidth)) - left, height);
            if (rightToLeft)
                tile.moveLeft(width - tile.right() - 1);
            tiles.at(i)->setGeometry(tile);
        }
        y += height + gap;
    }
    return tiles.isEmpty() ? 0 : y - gap;
}

} // namespace zantiro
