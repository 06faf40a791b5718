#pragma once

#include <QList>
#include <QWidget>

namespace zantiro {

// Tiles in rows, as many columns as fit with tiles no wider than the greatest extent, all of one
// width-to-height ratio; the grid is as high as its rows.
class PosTileGrid : public QWidget {
    Q_OBJECT

public:
    explicit PosTileGrid(QWidget* parent = nullptr);

    void setGeometryRules(double maxExtent, int spacing, int margin, double aspectRatio);
    // The grid takes the tile; removed tiles are deleted.
    void addTile(QWidget* tile);
    void clear();
    const QList<QWidget*>& tiles() const { return m_tiles; }

    int columnCount() const;
    QSize tileSize() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnsFor(int width) const;
    QSize tileSizeFor(int width) const;
    void arrange();

    QList<QWidget*> m_tiles;
    double m_maxExtent = 150;
    int m_spacing = 4;
    int m_margin = 6;
    double m_aspectRatio = 1;
};

} // namespace zantiro
