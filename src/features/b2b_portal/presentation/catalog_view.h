#pragma once

#include "core/state/provider_base.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;

namespace zantiro {
class ProviderContainer;
class ScheduledCall;
} // namespace zantiro

namespace zantiro::b2b {

class PagedRows;

class CatalogController;
struct CatalogState;
class ProductCard;

// The catalogue of one supplier: the selector, the search (sent 400 ms after the last keystroke,
// at once when cleared), the filters, the products paged while scrolling, and the way to the cart.
class CatalogView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchWaitMs = 400;
    static constexpr int kLoadMoreDistance = 300;

    CatalogView(ProviderContainer& container, Membership supplier, std::function<void(const QString&)> push,
        QWidget* parent = nullptr);
    ~CatalogView() override;

    QLineEdit* searchField() const { return m_search; }
    QPushButton* availableChip() const { return m_available; }
    QPushButton* promotionsChip() const { return m_promotions; }
    QPushButton* promotionsPage() const { return m_seePromotions; }
    QPushButton* cartButton() const { return m_cart; }
    QScrollArea* list() const { return m_list; }
    QList<ProductCard*> cards() const { return m_cards; }
    // The trailing progress row while more pages exist.
    QWidget* progressRow() const { return m_progress; }
    // What the list area shows now.
    QWidget* shownState() const;

private:
    CatalogController* controller() const;
    void render();
    void renderCart();
    void searchTyped(const QString& text);
    void clearSearch();
    void rebuildCards(const CatalogState& state);
    void addCards(const CatalogState& state, qsizetype from);

    ProviderContainer& m_container;
    Membership m_supplier;
    std::function<void(const QString&)> m_push;
    ProviderSubscription m_state;
    ProviderSubscription m_cartState;
    std::shared_ptr<ScheduledCall> m_pendingSearch;
    QLineEdit* m_search;
    QAction* m_clear = nullptr;
    QPushButton* m_available;
    QPushButton* m_promotions;
    QPushButton* m_seePromotions;
    QStackedLayout* m_area;
    QWidget* m_stateView = nullptr;
    QScrollArea* m_list;
    PagedRows* m_rows;
    QWidget* m_progress;
    QList<ProductCard*> m_cards;
    QStringList m_shownIds;
    QPushButton* m_cart;
};

} // namespace zantiro::b2b
