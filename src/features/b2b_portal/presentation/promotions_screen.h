#pragma once

#include "core/state/provider_base.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

// A promotion: its title, description, dates when both are known, and one row per product that
// opens the product.
class PromotionCard : public QFrame {
    Q_OBJECT
public:
    PromotionCard(const Promotion& promotion, std::function<void(const QString& productId)> open,
        QWidget* parent = nullptr);
    // "Du … au …", null without both dates.
    QLabel* dates() const { return m_dates; }
    QList<PortalCard*> productRows() const { return m_rows; }

    // The line of the dates; none unless both are given.
    static std::optional<QString> datesLine(const Promotion& promotion);

private:
    QLabel* m_dates = nullptr;
    QList<PortalCard*> m_rows;
};

// The promotions of the selected supplier, under the selector.
class PromotionsView : public QWidget {
    Q_OBJECT
public:
    PromotionsView(ProviderContainer& container, Membership supplier,
        std::function<void(const QString&)> push, QWidget* parent = nullptr);
    QWidget* shownState() const;
    QList<PromotionCard*> cards() const;

private:
    void render();

    ProviderContainer& m_container;
    Membership m_supplier;
    std::function<void(const QString&)> m_push;
    ProviderSubscription m_value;
    QStackedLayout* m_area;
};

// "Promotions": the selected supplier's current offers.
class PromotionsScreen : public QWidget {
    Q_OBJECT
public:
    PromotionsScreen(ProviderContainer& container, std::function<void()> back,
        std::function<void(const QString&)> push, QWidget* parent = nullptr);
    // The view of the supplier shown, null while none is selected.
    PromotionsView* view() const;
};

} // namespace zantiro::b2b
