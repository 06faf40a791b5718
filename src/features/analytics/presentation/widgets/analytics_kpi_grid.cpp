#include "features/analytics/presentation/widgets/analytics_kpi_grid.h"

#include <algorithm>
#include <cmath>

namespace zantiro {

AnalyticsKpiGrid::Columns AnalyticsKpiGrid::columnsFor(int width, qsizetype items, double minTileWidth)
{
    const int most = int(std::max<qsizetype>(1, items));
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
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    for (qsizetype rowStart = 0; rowStart < m_items.size(); rowStart += shape.count) {
        const qsizetype rowEnd = std::min<qsizetype>(m_items.size(), rowStart + shape.count);
        // The tiles of a row share the tallest one's height, so their edges line up.
        int height = 0;
        for (qsizetype i = rowStart; i < rowEnd; ++i)
            height = std::max(height, m_items.at(i)->sizeHint().height());
        for (qsizetype i = rowStart; apply && i < rowEnd; ++i) {
            const double start = double(i - rowStart) * (shape.tileWidth + kGap);
            const int left = int(std::round(start));
            QRect tile(left, y, int(std::round(start + shape.tileWidth)) - left, height);
            if (rightToLeft)
                tile.moveLeft(width - tile.right() - 1);
            m_items.at(i)->setGeometry(tile);
        }
        y += height + kGap;
    }
    return m_items.isEmpty() ? 0 : y - kGap;
}

int AnalyticsKpiGrid::heightForWidth(int width) const { return arrange(width, false); }

QSize AnalyticsKpiGrid::sizeHint() const
{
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
