#pragma once

#include "core/async/widget_task.h"
#include "features/articles/domain/stock_history.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class ChoiceChip;
class ProviderContainer;

// The "Mouvements" tab of an existing article: its current stock, the known entries and exits, its
// movements with a local filter and the documents behind them, and the way into the investigation.
class StockHistoryTab : public QWidget {
    Q_OBJECT

public:
    StockHistoryTab(
        ProviderContainer& container, qint64 productId, QString productName, QWidget* parent = nullptr);

    // A new request, shown at once; the view follows the request started last.
    void reload();

    bool isLoading() const;
    bool hasFailed() const;
    QLabel* header() const { return m_header; }
    QLabel* entriesChip() const { return m_entries; }
    QLabel* exitsChip() const { return m_exits; }
    QPushButton* investigateButton() const { return m_investigate; }
    QPushButton* retryButton() const { return m_retry; }
    ChoiceChip* filterChip(StockDirectionFilter filter) const;
    // The movement cards shown, in order; the empty text when none is kept.
    QList<QWidget*> eventTiles() const;
    QLabel* emptyText() const { return m_empty; }

private:
    void show(ProductStockHistory history);
    void setFilter(StockDirectionFilter filter);
    void showEvents();
    QWidget* eventTile(const StockHistoryEvent& event, QWidget* parent);
    void openInvestigation();

    ProviderContainer& m_container;
    qint64 m_productId;
    QString m_productName;
    StockDirectionFilter m_filter = StockDirectionFilter::all;
    std::optional<ProductStockHistory> m_history;
    LatestAnswer m_request;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_failure = nullptr;
    QWidget* m_content = nullptr;
    QPushButton* m_retry = nullptr;
    QLabel* m_header = nullptr;
    QLabel* m_entries = nullptr;
    QLabel* m_exits = nullptr;
    QPushButton* m_investigate = nullptr;
    QList<ChoiceChip*> m_chips;
    QVBoxLayout* m_events = nullptr;
    QList<QWidget*> m_tiles;
    QLabel* m_empty = nullptr;
};

} // namespace zantiro
