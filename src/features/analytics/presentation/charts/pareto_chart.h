#pragma once

#include "features/analytics/public/analytics_stock_models.h"

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>

namespace zantiro {

// The products' cumulative share of the revenue, one straight point per row in the order given
// (each share held within 0..100), its area tinted; "Aucune donnée" without rows.
class ParetoChart : public QWidget {
    Q_OBJECT

public:
    explicit ParetoChart(const QList<AbcRow>& rows, QWidget* parent = nullptr);

    const QList<QPointF>& points() const { return m_points; }
    // Bottom to top: "0%" to "100%" every 25.
    QStringList leftLabels() const { return m_leftLabels; }

private:
    QList<QPointF> m_points;
    QStringList m_leftLabels;
};

} // namespace zantiro
