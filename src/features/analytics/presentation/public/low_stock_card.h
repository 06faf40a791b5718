#pragma once

#include "features/analytics/public/analytics_stock_models.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace zantiro {

// The stock alerts: four counters ("Critique", "Rupture", "Bas", "Négatif"), then one tile per
// product below its minimum, in the order given. A count given here (the products' own figures)
// replaces the summary's count of the same name.
class LowStockCard : public QWidget {
    Q_OBJECT

public:
    LowStockCard(const StockSummary& summary, const QList<LowStockRow>& rows,
        std::optional<qint64> outOfStockCount = std::nullopt,
        std::optional<qint64> negativeStockCount = std::nullopt, QWidget* parent = nullptr);

    struct Counter {
        QString label;
        qint64 number = 0;
        QColor color;
        bool operator==(const Counter&) const = default;
    };
    static QList<Counter> countersOf(const StockSummary& summary, std::optional<qint64> outOfStockCount,
        std::optional<qint64> negativeStockCount);
    static QColor statusColor(StockStatus status);

    // The counters as shown ("3 Critique"), and each tile's name and the colour of its bar.
    QStringList counterTexts() const;
    QStringList tileNames() const;
    QList<QColor> tileColors() const;
    // The text shown without rows, or "".
    QString emptyText() const;
};

} // namespace zantiro
