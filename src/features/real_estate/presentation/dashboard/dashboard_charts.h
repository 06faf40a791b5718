#pragma once

#include "features/real_estate/domain/real_estate_dashboard.h"
#include "features/real_estate/domain/real_estate_evolution_points.h"
#include "features/real_estate/presentation/dashboard/dashboard_chart_math.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QBoxLayout;

namespace zantiro {

// A small square of the colour, then the label in grey.
class LegendDot : public QWidget {
    Q_OBJECT

public:
    LegendDot(const QColor& colour, const QString& label, QWidget* parent = nullptr);
};

// Cumulative turnover and collections month by month, two bars per month.
class CaEvolutionChart : public QWidget {
    Q_OBJECT

public:
    explicit CaEvolutionChart(QList<RealEstateCaEvolutionPoint> points, QWidget* parent = nullptr);

    DashboardScale scale() const { return m_scale; }
    // Bottom to top; left to right with their positions.
    QStringList leftLabels() const { return m_leftLabels; }
    QList<int> bottomPositions() const { return m_bottomPositions; }
    QStringList bottomLabels() const { return m_bottomLabels; }
    QStringList tooltipLines(int index) const;
    QWidget* chartView() const { return m_view; }

private:
    QList<RealEstateCaEvolutionPoint> m_points;
    DashboardScale m_scale;
    QStringList m_leftLabels;
    QList<int> m_bottomPositions;
    QStringList m_bottomLabels;
    QWidget* m_view = nullptr;
};

// Each project's share of the turnover, a donut with its legend beside it (wide) or below it.
class CaByProjectDonut : public QWidget {
    Q_OBJECT

public:
    explicit CaByProjectDonut(QList<RealEstateCaByProject> rows, QWidget* parent = nullptr);

    bool isLegendBeside() const { return m_beside; }
    QList<double> sectionValues() const;
    QList<QColor> sectionColours() const;
    // The shown titles; empty for a section without one.
    QStringList sectionTitles() const;
    QStringList legendLines() const { return m_legendLines; }
    QWidget* chartView() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int width);

    QList<RealEstateCaByProject> m_rows;
    QStringList m_legendLines;
    QBoxLayout* m_layout = nullptr;
    QWidget* m_view = nullptr;
    bool m_beside = false;
};

// Collections expected in each coming month, one bar per month.
class CashForecastChart : public QWidget {
    Q_OBJECT

public:
    explicit CashForecastChart(QList<RealEstateCashForecastPoint> points, QWidget* parent = nullptr);

    DashboardScale scale() const { return m_scale; }
    QStringList leftLabels() const { return m_leftLabels; }
    // The months named under the bars: every one when each has the room for its label, else one
    // in every two (or more), from the first.
    QStringList bottomLabels() const { return m_bottomLabels; }
    QStringList tooltipLines(int index) const;
    QWidget* chartView() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void labelMonths(int step);

    QList<RealEstateCashForecastPoint> m_points;
    DashboardScale m_scale;
    QStringList m_leftLabels;
    QStringList m_bottomLabels;
    QWidget* m_view = nullptr;
    int m_step = 0;
};

} // namespace zantiro
