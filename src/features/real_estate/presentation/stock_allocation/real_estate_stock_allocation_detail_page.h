#pragma once

#include "features/real_estate/domain/real_estate_site_costs.h"

#include <QList>
#include <QWidget>

class QFrame;
class QLabel;

namespace zantiro {

class EntityHeader;

// One stock allocation as the server answered it, read only: where it came from, when, who took
// it and what it cost, then its lines. It asks the server nothing.
class RealEstateStockAllocationDetailPage final : public QWidget {
    Q_OBJECT

public:
    explicit RealEstateStockAllocationDetailPage(
        RealEstateStockAllocation allocation, QWidget* parent = nullptr);

    EntityHeader* header() const { return m_header; }
    // The summary card's lines, in order.
    QStringList summaryLines() const;
    QLabel* linesTitle() const { return m_linesTitle; }
    QList<QFrame*> lineCards() const { return m_lineCards; }

    // "400 sac  ·  réf. CIM-45".
    static QString lineSubtitle(const RealEstateStockAllocationLine& line);

private:
    QWidget* summaryCard();
    QFrame* lineCard(const RealEstateStockAllocationLine& line);

    RealEstateStockAllocation m_allocation;
    EntityHeader* m_header = nullptr;
    QList<QLabel*> m_summary;
    QLabel* m_linesTitle = nullptr;
    QList<QFrame*> m_lineCards;
};

} // namespace zantiro
