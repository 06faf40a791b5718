#pragma once

#include "features/analytics/public/analytics_models.h"
#include "features/analytics/public/analytics_sales_models.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QLabel;

namespace zantiro {

// Read-only pictures of figures the server computed: they load nothing and compute only their
// scales, ratios and labels (analytics_chart_math.h). Each shows "Aucune donnée sur la période"
// when it is given nothing to draw.

// What a series holds: money is written "1 234,50 TND", a quantity "12,500".
enum class SeriesUnit { money, quantity };

// Two series over time: the points' value first (its area tinted), their secondaryValue second.
class AnalyticsLineChart : public QWidget {
    Q_OBJECT

public:
    struct Series {
        QString label;
        QColor color;
        SeriesUnit unit = SeriesUnit::money;
    };

    AnalyticsLineChart(
        QList<TimeSeriesPoint> points, Series primary, Series secondary, QWidget* parent = nullptr);

    const QList<TimeSeriesPoint>& points() const { return m_points; }
    // The tooltip's lines for the spots at this position: the value in the first series' colour,
    // the secondary value in the second's, each in its series' unit.
    QStringList tooltipLines(int index) const;
    // The left labels, bottom to top; the bottom labels, left to right (empty without points).
    QStringList leftLabels() const { return m_leftLabels; }
    QStringList bottomLabels() const { return m_bottomLabels; }
    QWidget* chartView() const { return m_view; }

private:
    QList<TimeSeriesPoint> m_points;
    Series m_primary;
    Series m_secondary;
    QStringList m_leftLabels;
    QStringList m_bottomLabels;
    QWidget* m_view = nullptr;
};

struct BarGroup {
    struct Bar {
        QColor color;
        double value = 0;
    };
    QString label;
    QList<Bar> bars;
};

struct BarLegendEntry {
    QColor color;
    QString label;
};

// Groups of bars from 0, the legend above them when it has entries.
class AnalyticsBarChart : public QWidget {
    Q_OBJECT

public:
    AnalyticsBarChart(QList<BarGroup> groups, QList<BarLegendEntry> legend, QWidget* parent = nullptr);

    QStringList leftLabels() const { return m_leftLabels; }
    QWidget* legendRow() const { return m_legend; }
    QWidget* chartView() const { return m_view; }

private:
    QStringList m_leftLabels;
    QWidget* m_legend = nullptr;
    QWidget* m_view = nullptr;
};

struct DonutSlice {
    QString label;
    double value = 0; // sizes the slice
    double percent = 0; // its share of the whole, 0 to 100
};

// Shares of a whole as a ring, with the legend beside it, or below it when narrow.
class AnalyticsDonutChart : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsDonutChart(QList<DonutSlice> slices, QWidget* parent = nullptr);

    // The legend's label and amount texts, in slice order.
    QStringList legendLabels() const;
    QStringList legendAmounts() const;
    // The texts drawn on the ring ("" where none shows).
    QStringList ringLabels() const { return m_ringLabels; }
    bool legendBelow() const;
    QWidget* chartView() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<DonutSlice> m_slices;
    QStringList m_ringLabels;
    QBoxLayout* m_layout = nullptr;
    QWidget* m_view = nullptr;
    QWidget* m_legend = nullptr;
};

// The best-selling products as ranked bars, in the order given.
class TopProductsCard : public QWidget {
    Q_OBJECT

public:
    explicit TopProductsCard(QList<ProductSalesRow> rows, QWidget* parent = nullptr);

    // The filled part of each row's bar, 0 to 1.
    QList<double> ratios() const { return m_ratios; }

private:
    QList<double> m_ratios;
};

// One ranked entry: the label and amount, a bar filled to the ratio, then the subtitle and share.
class AnalyticsRankRow : public QWidget {
    Q_OBJECT

public:
    AnalyticsRankRow(const QString& label, double amount, double share, const QString& subtitle, double ratio,
        QWidget* parent = nullptr);
};

} // namespace zantiro
