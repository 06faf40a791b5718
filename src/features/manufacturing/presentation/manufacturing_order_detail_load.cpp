// The manufacturing-order sheet's reads: the finished products its picker offers, and the order
// it shows, put into its fields.
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/snackbar_util.h"
#include "core/state/provider_container.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/depots/public/depot.h"
#include "features/manufacturing/controllers/manufacturing_order_controller.h"
#include "features/manufacturing/presentation/finished_product_picks.h"
#include "features/manufacturing/presentation/product_bom_lines.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace zantiro {

QCoro::Task<QList<BomProductPick>> ManufacturingOrderDetailPage::searchFinishedProducts(QString query)
{
    return finishedProductPicks(m_container.notifier(articleControllerProvider), std::move(query));
}

void ManufacturingOrderDetailPage::fillFields(const ManufacturingOrder& order)
{
    // These texts are not only shown: a save reads them back from the fields with parseNumber, so
    // they must stay in a form it can read.
    m_quantity->setText(shortestDecimal(order.quantityToProduce));
    m_labor->setText(shortestDecimal(order.laborCostHt));
    m_overhead->setText(shortestDecimal(order.overheadCostHt));
    m_note->setPlainText(order.note.value_or(QString()));
}

void ManufacturingOrderDetailPage::takeProduct(const ManufacturingOrder& order)
{
    // The pick is built from the order alone, so the picker shows a product without any search.
    // Its label comes from productLabel and can carry the order's number, while name stays the
    // bare product name that a save copies back.
    BomProductPick pick;
    pick.id = order.productId;
    pick.name = order.productName;
    pick.label = productLabel(order);
    m_productPicker->setSelected(pick);
}

void ManufacturingOrderDetailPage::takeDepot(const ManufacturingOrder& order)
{
    Depot depot;
    depot.id = order.warehouseId;
    // A missing warehouse name falls back to the id, so warehouse 7 shows as "Dépôt #7".
    depot.name = order.warehouseName.value_or(QStringLiteral("Dépôt #") + QString::number(order.warehouseId));
    m_depotPicker->setSelected(depot);
}

QCoro::Task<> ManufacturingOrderDetailPage::load(qint64 id)
{
    // The page can be destroyed while the read is pending. The pointer then turns null, and no
    // member may be touched after the co_await before it is checked.
    QPointer<ManufacturingOrderDetailPage> self = this;
    ManufacturingOrderController* controller = &m_controller;
    // Kept rather than handled in the catch, so success and failure share the ending below. After
    // a failed read m_order stays empty, which leaves the sheet read-only and without workflow
    // buttons.
    std::exception_ptr failure;
    try {
        QCoro::Task<ManufacturingOrder> pending = controller->findById(id);
        const ManufacturingOrder order = co_await pending;
        if (!self)
            co_return;
        m_order = order;
        fillFields(order);
        takeProduct(order);
        takeDepot(order);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        SnackbarUtil::showException(this, failure);
    // Cleared before refresh, which picks the visible body page and enables the buttons from this
    // flag.
    m_loading = false;
    refresh();
    rebuildLines();
}

} // namespace zantiro
