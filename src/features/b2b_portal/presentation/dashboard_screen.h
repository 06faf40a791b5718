#pragma once

#include "core/state/provider_base.h"
#include "features/b2b_portal/presentation/portal_views.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;
class QToolButton;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

struct Dashboard;

// One figure of the home: its icon, the value in large and the label under it; the warning
// colours when told.
class StatCard : public PortalCard {
    Q_OBJECT
public:
    StatCard(const QString& label, const QString& value, const QString& icon, std::function<void()> open,
        bool warning, QWidget* parent = nullptr);
    QString label() const;
    QString value() const;
    bool isWarning() const { return m_warning; }

private:
    QLabel* m_label;
    QLabel* m_value;
    bool m_warning;
};

// The "Accueil" tab: the figures over every linked supplier, the first active promotions and the
// latest orders. F5 or "Actualiser" loads it again.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPromotionsShown = 3;
    static constexpr int kOrdersShown = 5;

    DashboardScreen(
        ProviderContainer& container, std::function<void(const QString&)> push, QWidget* parent = nullptr);

    QWidget* shownState() const;
    QToolButton* refreshButton() const { return m_refresh; }
    QList<StatCard*> statCards() const;
    // The promotion and order cards shown, in order.
    QList<PortalCard*> promotionCards() const;
    QList<PortalCard*> orderCards() const;

private:
    void render();
    QWidget* body(const Dashboard& dashboard);

    ProviderContainer& m_container;
    std::function<void(const QString&)> m_push;
    ProviderSubscription m_value;
    QStackedLayout* m_area;
    QToolButton* m_refresh;
};

} // namespace zantiro::b2b
