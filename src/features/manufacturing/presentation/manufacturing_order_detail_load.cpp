// The manufacturing-order sheet's reads: the finished products its picker offers, and the order
// it shows, put into its fields.
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/snackbar_util.h"
#include "core/state/provider_container.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/articles/public/stock_status_filter.h"
#include "features/depots/public/depot.h"
#include "features/manufacturing/controllers/manufacturing_order_controller.h"
#include "features/manufacturing/presentation/product_bom_lines.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace zantiro {

QCoro::Task<QList<BomProductPick>> ManufacturingOrderDetailPage::searchFinishedProducts(QString query)
{
    ArticleController* articles = m_container.notifier(articleControllerProvider);
    ArticleFilterRequest filter;
    if (!query.trimmed().isEmpty())
        filter.name = query.trimmed();
    filter.productType = QStringLiteral("FINISHED_PRODUCT");
    filter.stockStatus = StockStatusFilter::all;
    QCoro::Task<PaginatedResponse<Article>> pending = articles->searchArticles(filter, 0, kPickerPageSize);
    const PaginatedResponse<Article> page = co_await pending;
    QList<BomProductPick> picks;
    for (const Article& article : page.content) {
        if (!article.id)
            continue;
        BomProductPick pick;
        pick.id = *article.id;
        pick.code = article.reference.isEmpty() ? article.code : article.reference;
        pick.name = article.name;
        pick.label = ProductBomQuickAddPanel::articleLabel(article);
        pick.unit = article.productUnit;
        picks.append(pick);
    }
    co_return picks;
}

void ManufacturingOrderDetailPage::fillFields(const ManufacturingOrder& order)
{
    m_quantity->setText(shortestDecimal(order.quantityToProduce));
    m_labor->setText(shortestDecimal(order.laborCostHt));
    m_overhead->setText(shortestDecimal(order.overheadCostHt));
    m_note->setPlainText(order.note.value_or(QString()));
}

void ManufacturingOrderDetailPage::takeProduct(const ManufacturingOrder& order)
{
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
    depot.name = order.warehouseName.value_or(QStringLiteral("Dépôt #") + QString::number(order.warehouseId));
    m_depotPicker->setSelected(depot);
}

QCoro::Task<> ManufacturingOrderDetailPage::load(qint64 id)
{
    QPointer<ManufacturingOrderDetailPage> self = this;
    ManufacturingOrderController* controller = &m_controller;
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
    m_loading = false;
    refresh();
    rebuildLines();
}

} // namespace zantiro
