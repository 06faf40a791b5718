/*
 * Lays tiles of one width out in rows that wrap, with a height that follows the width. Measuring
 * and placing go through the same routine, so the height promised to the layout above is reckoned
 * just as the rows are placed. A resize places the tiles, then claims their height as the minimum.
 */
#include "features/analytics/presentation/widgets/analytics_kpi_grid.h"

#include "common/widgets/kit/tile_rows.h"

#include <algorithm>
#include <cmath>

namespace zantiro {

AnalyticsKpiGrid::Columns AnalyticsKpiGrid::columnsFor(int width, qsizetype items, double minTileWidth)
{
    // An empty grid counts as one item, which keeps the clamp's upper bound at 1 or more and the
    // division below off zero.
    const int most = int(std::max<qsizetype>(1, items));
    // The gaps come off after the count is chosen: 700 pixels, a minimum of 200 and 5 items give 3
    // columns of (700 - 24) / 3, about 225.3 pixels.
    const int count = std::clamp(int(std::floor(width / minTileWidth)), 1, most);
    return { count, (width - (count - 1) * double(kGap)) / count };
}

AnalyticsKpiGrid::AnalyticsKpiGrid(QList<QWidget*> items, double minTileWidth, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_minTileWidth(minTileWidth)
{
    setObjectName(QStringLiteral("analytics_kpi_grid"));
    for (QWidget* item : m_items)
        item->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

AnalyticsKpiGrid* AnalyticsKpiGrid::ofTiles(const QList<KpiCard::Content>& tiles, QWidget* parent)
{
    QList<QWidget*> cards;
    for (const KpiCard::Content& tile : tiles)
        cards.append(new KpiCard(tile));
    return new AnalyticsKpiGrid(cards, 200, parent);
}

int AnalyticsKpiGrid::arrange(int width, bool apply) const
{
    const Columns shape = columnsFor(width, m_items.size(), m_minTileWidth);
    return placeTileRows(m_items, width, shape.count, shape.tileWidth, kGap, isRightToLeft(), apply,
        [](const QWidget* tile) { return tile->sizeHint().height(); });
}

int AnalyticsKpiGrid::heightForWidth(int width) const { return arrange(width, false); }

QSize AnalyticsKpiGrid::sizeHint() const
{
    // The width of a single row holding all the tiles: 4 tiles of 200 ask for 4 * 212 - 12 = 836
    // pixels.
    const int width = int(std::max<qsizetype>(1, m_items.size()) * (m_minTileWidth + kGap) - kGap);
    return { width, arrange(width, false) };
}

QSize AnalyticsKpiGrid::minimumSizeHint() const { return { 0, minimumHeight() }; }

void AnalyticsKpiGrid::resizeEvent(QResizeEvent*)
{
    // The rows' height follows the width: the layout above gives it at the next pass.
    const int rows = arrange(width(), true);
    if (minimumHeight() != rows)
        setMinimumHeight(rows);
}

} // namespace zantiro
