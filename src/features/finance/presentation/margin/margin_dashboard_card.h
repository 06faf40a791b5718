#pragma once

#include "features/finance/margin/margin_models.h"

#include <QFrame>
#include <QList>

#include <optional>

class QLabel;
class QScrollArea;

namespace zantiro {

// The heights of one day's bars for a bar area H high: the revenue in blue, over it from the same
// bottom line the margin in green, never below 0 nor above the revenue.
struct MarginBarHeights {
    double revenue = 0;
    double margin = 0;
    bool operator==(const MarginBarHeights&) const = default;
};
// None when no day sold anything (the largest revenue is 0 or less).
std::optional<QList<MarginBarHeights>> marginBarHeights(const QList<MarginByDay>& days, double barAreaHeight);

// The daily bars, drawn by hand: one 16-pixel column per day, 8 apart, its "dd/MM" under it.
// Each day takes a 24-pixel slot, the column in its middle.
// Only the columns in view are painted, so a year costs what a week does.
class MarginMiniBars final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 150;
    static constexpr int kBarWidth = 16;
    static constexpr int kGap = 8;
    static constexpr int kLabelGap = 6;
    static constexpr int kLabelHeight = 22;

    explicit MarginMiniBars(QList<MarginByDay> days, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    int paintedColumns() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<MarginByDay> m_days;
    // For the current height; none when no day sold anything.
    std::optional<QList<MarginBarHeights>> m_heights;
    int m_painted = 0;
};

// "Marge des ventes": the four totals of the period and its daily bars; "Aucune donnée." before
// a first successful load.
class MarginDashboardCard final : public QFrame {
    Q_OBJECT

public:
    MarginDashboardCard(std::optional<MarginSummary> summary, QList<MarginByDay> days, CostBasis costBasis,
        QWidget* parent = nullptr);

    // "1 234,500": the French figures with no currency.
    static QString money(double amount);
    // "25.0 %": the fraction as a percentage with one decimal and a point.
    static QString rate(double fraction);
};

} // namespace zantiro
