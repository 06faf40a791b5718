#pragma once

#include "features/analytics/presentation/public/kpi_card.h"

#include <QList>
#include <QWidget>

namespace zantiro {

// Tiles of one width in rows that wrap: as many columns as minTileWidth allows in the width, never
// more than there are tiles, 12 pixels between tiles and rows.
class AnalyticsKpiGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGap = 12;

    struct Columns {
        int count = 1;
        double tileWidth = 0;
    };
    static Columns columnsFor(int width, qsizetype items, double minTileWidth);

    AnalyticsKpiGrid(QList<QWidget*> items, double minTileWidth = 200, QWidget* parent = nullptr);
    // A KpiCard per content, 200 pixels wide at least: the grid of every tab.
    static AnalyticsKpiGrid* ofTiles(const QList<KpiCard::Content>& tiles, QWidget* parent);

    const QList<QWidget*>& items() const { return m_items; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the tiles when apply; the height they take either way.
    int arrange(int width, bool apply) const;

    QList<QWidget*> m_items;
    double m_minTileWidth;
};

} // namespace zantiro
