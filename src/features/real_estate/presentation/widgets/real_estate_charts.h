#pragma once

#include "features/real_estate/domain/real_estate_evolution_points.h"
#include "features/real_estate/presentation/widgets/real_estate_chart_math.h"

#include <QList>
#include <QStringList>
#include <QWidget>

namespace zantiro {

// Month by month, a project's cumulative real cost as a filled line, and its estimated budget as a
// dashed reference line when the server gives one. Loads nothing; its axis labels are written by
// the chart functions (real_estate_chart_math.h).
class FinancialEvolutionChart : public QWidget {
    Q_OBJECT

public:
    FinancialEvolutionChart(
        QList<RealEstateFinancialEvolutionPoint> points, CostChartVariant variant, QWidget* parent = nullptr);

    bool hasReferenceLine() const { return m_reference; }
    ChartScale scale() const { return m_scale; }
    // Bottom to top; left to right. Empty without points.
    QStringList leftLabels() const { return m_leftLabels; }
    QStringList bottomLabels() const { return m_bottomLabels; }
    QStringList legendLabels() const { return m_legend; }
    // The sheet's tooltip at that position: the real cost, then the budget when there is one.
    QStringList tooltipLines(int index) const;
    QWidget* chartView() const { return m_view; }

private:
    QList<RealEstateFinancialEvolutionPoint> m_points;
    CostChartVariant m_variant;
    bool m_reference = false;
    ChartScale m_scale;
    QStringList m_leftLabels;
    QStringList m_bottomLabels;
    QStringList m_legend;
    QWidget* m_view = nullptr;
};

// A project's units by sales state, one stacked bar per month: sold, reserved, available.
class SalesEvolutionChart : public QWidget {
    Q_OBJECT

public:
    explicit SalesEvolutionChart(QList<RealEstateSalesEvolutionPoint> points, QWidget* parent = nullptr);

    ChartScale scale() const { return m_scale; }
    QStringList leftLabels() const { return m_leftLabels; }
    QStringList bottomLabels() const { return m_bottomLabels; }
    // The point's label, then "Vendues : ", "Réservées : " and "Disponibles : " with their counts.
    QStringList tooltipLines(int index) const;
    QWidget* chartView() const { return m_view; }

private:
    QList<RealEstateSalesEvolutionPoint> m_points;
    ChartScale m_scale;
    QStringList m_leftLabels;
    QStringList m_bottomLabels;
    QWidget* m_view = nullptr;
};

} // namespace zantiro
