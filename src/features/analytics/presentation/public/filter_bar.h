#pragma once

#include "core/state/providers.h"
#include "features/analytics/public/analytics_filter.h"

#include <QFrame>
#include <QList>
#include <QString>

class QMenu;
class QPushButton;
class QToolButton;

namespace zantiro {

class DimensionChip;
class ProviderContainer;

// The one place the analytics filter changes: the period, five dimensions and, off the default,
// "Réinitialiser". It holds nothing itself: every tab's bar shows the same filter.
class FilterBar : public QFrame {
    Q_OBJECT

public:
    explicit FilterBar(ProviderContainer& container, QWidget* parent = nullptr);
    ~FilterBar() override;

    // "01/03/25 → 15/03/25", or "Période personnalisée" without both dates.
    static QString customLabel(const AnalyticsFilter& filter);

    QToolButton* periodButton() const { return m_period; }
    QMenu* periodMenu() const { return m_periodMenu; }
    QPushButton* resetButton() const { return m_reset; }
    DimensionChip* chip(AnalyticsDimension dimension) const;
    // Opens the range picker as choosing "Période personnalisée" does.
    void chooseCustomRange();

private:
    void showFilter(const AnalyticsFilter& filter);
    void choosePeriod(AnalyticsPeriod period);

    ProviderContainer& m_container;
    QToolButton* m_period;
    QMenu* m_periodMenu;
    QList<DimensionChip*> m_chips;
    QPushButton* m_reset;
    ProviderSubscription m_subscription;
};

} // namespace zantiro
