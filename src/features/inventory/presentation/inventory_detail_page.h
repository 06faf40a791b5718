#pragma once

#include "features/inventory/public/inventory.h"

#include <QWidget>

class QStackedWidget;
class QTableWidget;

namespace zantiro {

class AppErrorState;
class PageAppBar;
class ProviderContainer;

// The count sheet of one stock-count session: its lines with the counted quantities.
class InventoryDetailPage : public QWidget {
    Q_OBJECT

public:
    InventoryDetailPage(ProviderContainer& container, qint64 inventoryId, QWidget* parent = nullptr);

    qint64 inventoryId() const { return m_inventoryId; }
    QTableWidget* lines() const { return m_lines; }
    AppErrorState* errorView() const { return m_error; }
    PageAppBar* bar() const { return m_bar; }

private:
    void load();
    void show(const Inventory& inventory);

    ProviderContainer& m_container;
    qint64 m_inventoryId;
    PageAppBar* m_bar = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    AppErrorState* m_error = nullptr;
    QTableWidget* m_lines = nullptr;
};

} // namespace zantiro
