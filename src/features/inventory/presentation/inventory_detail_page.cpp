#include "features/inventory/presentation/inventory_detail_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/state/provider_container.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QStackedWidget>
#include <QTableWidget>

namespace zantiro {

namespace {

QString quantityText(const std::optional<double>& qty)
{
    return qty ? QString::number(*qty, 'g', QLocale::FloatingPointShortest) : QStringLiteral("—");
}

} // namespace

InventoryDetailPage::InventoryDetailPage(ProviderContainer& container, qint64 inventoryId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_inventoryId(inventoryId)
{
    setObjectName(QStringLiteral("inventoryDetailPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    m_bar = new PageAppBar(QStringLiteral("Inventaire"), {}, true, this);
    column->addWidget(m_bar);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack, 1);

    m_loading = new QWidget(m_stack);
    auto* centre = new QVBoxLayout(m_loading);
    centre->addWidget(new CircularProgressIndicator(m_loading), 0, Qt::AlignCenter);
    m_stack->addWidget(m_loading);
    m_error = new AppErrorState(
        QStringLiteral("Impossible de charger l'inventaire"), QString(), [this] { load(); }, m_stack);
    m_error->setObjectName(QStringLiteral("inventory_load_error"));
    m_stack->addWidget(m_error);
    m_lines = new QTableWidget(0, 3, m_stack);
    m_lines->setObjectName(QStringLiteral("inventory_lines"));
    m_lines->setHorizontalHeaderLabels(
        { QStringLiteral("Article"), QStringLiteral("Stock théorique"), QStringLiteral("Quantité comptée") });
    m_lines->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stack->addWidget(m_lines);
    load();
}

void InventoryDetailPage::load()
{
    m_stack->setCurrentWidget(m_loading);
    const std::shared_ptr<GetInventory> get = m_container.read(getInventoryUC);
    startTask(
        this, get->call(m_inventoryId), [this](const Inventory& inventory) { show(inventory); },
        [this](const std::exception_ptr& error) {
            m_error->setMessage(SnackbarUtil::extractMessage(error));
            m_stack->setCurrentWidget(m_error);
        });
}

void InventoryDetailPage::show(const Inventory& inventory)
{
    m_bar->setTitle(QStringLiteral("Inventaire ") + inventory.code.value_or(QString::number(inventory.id)));
    m_lines->setRowCount(int(inventory.lines.size()));
    for (int row = 0; row < inventory.lines.size(); ++row) {
        const InventoryLine& line = inventory.lines[row];
        m_lines->setItem(row, 0,
            new QTableWidgetItem(line.productName.value_or(QStringLiteral("#%1").arg(line.productId))));
        m_lines->setItem(row, 1, new QTableWidgetItem(quantityText(line.theoreticalQty)));
        m_lines->setItem(row, 2, new QTableWidgetItem(quantityText(line.realQty)));
    }
    m_stack->setCurrentWidget(m_lines);
}

} // namespace zantiro
