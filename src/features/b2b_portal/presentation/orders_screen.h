#pragma once

#include "core/state/provider_base.h"
#include "features/b2b_portal/public/b2b_status.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QPushButton;
class QScrollArea;
class QStackedLayout;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

class PagedRows;

struct OrderSummary;

// The orders placed with the selected supplier: six status chips, then the orders paged while
// scrolling; a card opens its order.
class OrdersScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadMoreDistance = 300;
    // "Toutes" then the statuses that have a chip.
    static const QList<std::optional<OrderStatus>>& chipStatuses();

    // "Commande " and the id's first 8 characters, then "…".
    static QString cardTitle(const QString& orderId);

    OrdersScreen(
        ProviderContainer& container, std::function<void(const QString&)> push, QWidget* parent = nullptr);

    QList<QPushButton*> chips() const;
    QList<QWidget*> cards() const { return m_cards; }
    QWidget* progressRow() const { return m_progress; }
    QScrollArea* list() const { return m_list; }
    QWidget* shownState() const;

private:
    void render();
    QWidget* card(const OrderSummary& order);

    ProviderContainer& m_container;
    std::function<void(const QString&)> m_push;
    ProviderSubscription m_state;
    QButtonGroup* m_chips;
    QStackedLayout* m_area;
    QWidget* m_stateView = nullptr;
    QScrollArea* m_list;
    PagedRows* m_rows;
    QWidget* m_progress;
    QList<QWidget*> m_cards;
};

} // namespace zantiro::b2b
