/*
 * Fetches one page of finished products from the article controller and turns each article into a
 * pick. It is a coroutine: the query is taken by value, and the controller is used through a plain
 * pointer that the caller must keep valid.
 */
#include "features/manufacturing/presentation/finished_product_picks.h"

#include "features/articles/public/article_controller.h"
#include "features/articles/public/stock_status_filter.h"
#include "features/manufacturing/presentation/product_bom_lines.h"

namespace zantiro {

namespace {

constexpr int kFinishedProductsPage = 50;

} // namespace

QCoro::Task<QList<BomProductPick>> finishedProductPicks(ArticleController* articles, QString query)
{
    ArticleFilterRequest filter;
    if (!query.trimmed().isEmpty())
        filter.name = query.trimmed();
    filter.productType = QStringLiteral("FINISHED_PRODUCT");
    filter.stockStatus = StockStatusFilter::all;
    QCoro::Task<PaginatedResponse<Article>> pending
        = articles->searchArticles(filter, 0, kFinishedProductsPage);
    const PaginatedResponse<Article> page = co_await pending;
    QList<BomProductPick> picks;
    for (const Article& article : page.content) {
        // The id is dereferenced below, so this test must come first. A page of 50 can therefore
        // give fewer than 50 picks.
        if (!article.id)
            continue;
        BomProductPick pick;
        pick.id = *article.id;
        // The reference wins over the code: "R-7" with code "C1" gives "R-7", and "C1" is used
        // when the reference is empty.
        pick.code = article.reference.isEmpty() ? article.code : article.reference;
        pick.name = article.name;
        pick.label = ProductBomQuickAddPanel::articleLabel(article);
        pick.unit = article.productUnit;
        picks.append(pick);
    }
    co_return picks;
}

} // namespace zantiro
