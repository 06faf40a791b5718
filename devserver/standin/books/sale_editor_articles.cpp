/*
 * Rewrites the reference, prices and tax rates of product 298 in the demo company's catalogue, and
 * leaves the catalogue alone when it has no such product.
 */
#include "standin/books/sale_editor_articles.h"

#include "standin/books/article_book.h"
#include "standin/demo_data.h"

namespace zantiro::standin {

void seedSaleEditorArticles(ArticleBook& book)
{
    StandinProduct* product = book.catalogue(demo::companyCode.toString()).product(298);
    if (!product)
        return;
    product->reference = QStringLiteral("ABC-123456");
    product->sellingPriceHt = 10;
    product->sellingPriceTtc = 11.9;
    product->tva = 0.19;
    product->fodec = 0;
}

} // namespace zantiro::standin
