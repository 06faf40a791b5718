/*
 * Declares the page that lists stock counts. It holds the filter itself, a warehouse id and the
 * selected statuses, while the counts come from a controller it watches through a subscription.
 * The read-only accessors expose that filter and the child widgets; the private methods draw the
 * page, read it again and set its pager.
 */
#pragma once

#include "core/network/write_intent.h"
#include "core/state/provider_base.h"
#include "features/inventory/public/inventory.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QScrollArea;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class AppEmptyState;
class InventoryListController;
class ProviderContainer;
class StatusChip;
class TapArea;

// "Stock → Inventaires": the counts of the current warehouse (the "currentWarehouseId"
// preference, 1 without it), newest first, 20 a page, filtered by the selected statuses; a row
// opens its count sheet, "Nouvel inventaire" creates a count of the whole warehouse and opens it.
class InventoryListPage : public QWidget {
    Q_OBJECT

public:
    // Spelled exactly as Inventory::status carries them: statuses are compared and sent as plain
    // text, so a changed letter would match nothing.
    static inline const QStringList kStatuses { QStringLiteral("DRAFT"), QStringLiteral("IN_PROGRESS"),
        QStringLiteral("VALIDATED"), QStringLiteral("CANCELLED") };

    explicit InventoryListPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~InventoryListPage() override;

    qint64 warehouseId() const { return m_warehouseId; }
    // In the order they were selected.
    const QStringList& selectedStatuses() const { return m_selected; }
    // The list is a copy, so it does not follow later changes to m_chips, but its pointers are the
    // page's own chips.
    QList<StatusChip*> chips() const { return m_chips; }
    QToolButton* refreshButton() const { return m_refresh; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* errorLabel() const { return m_error; }
    // The rows shown, in order.
    QList<TapArea*> rows() const { return m_rows; }
    QWidget* pager() const { return m_pager; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QPushButton* newButton() const { return m_new; }

    static QString rowTitle(const Inventory& inventory);
    static QString rowSubtitle(const Inventory& inventory);

    void toggle(const QString& status, bool selected);
    void createInventory();
    // Can be awaited to its end, which the void createInventory() does not offer.
    QCoro::Task<> createNow();
    void openInventory(qint64 id);

private:
    void render();
    void showPage();
    // Page 0 is a page asked for by number; nullopt names none.
    void reload(std::optional<int> page = std::nullopt);
    void pointPager();

    // A reference, so the container must outlive the page.
    ProviderContainer& m_container;
    // Reads null once the controller is destroyed, so test it before each use.
    QPointer<InventoryListController> m_controller;
    ProviderSubscription m_subscription;
    qint64 m_warehouseId = 1;
    // A list and not a set, because selectedStatuses() promises the order of selection.
    QStringList m_selected;
    bool m_creating = false;

    // The widget pointers start null, and so do the accessors that return them until they are
    // assigned.
    QToolButton* m_refresh = nullptr;
    QList<StatusChip*> m_chips;
    QProgressBar* m_progress = nullptr;
    QLabel* m_error = nullptr;
    QStackedWidget* m_listArea = nullptr;
    AppEmptyState* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<TapArea*> m_rows;
    QWidget* m_pager = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_new = nullptr;
};

} // namespace zantiro
