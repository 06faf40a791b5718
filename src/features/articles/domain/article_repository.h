/*
 * The boundary between the article use cases and whatever holds the products, with each operation
 * returning a QCoro task to be awaited. Reads give a page, a plain list or one detail record. The
 * writes also take an idempotency key, which the caller must pass again when it repeats the same
 * write. Strings, bodies and keys are taken by value, so an implementing coroutine owns them
 * across its suspensions instead of pointing at a caller's temporaries.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/articles/public/article.h"
#include "features/articles/public/product_details.h"
#include "features/articles/public/product_upsert_model.h"
#include "features/articles/public/stock_status_filter.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

class ArticleRepository {
public:
    virtual ~ArticleRepository() = default;
    virtual QCoro::Task<PaginatedResponse<Article>> searchArticles(
        std::optional<ArticleFilterRequest> filter, int page, int size)
        = 0;
    virtual QCoro::Task<PaginatedResponse<Article>> searchByReferenceOrName(int page, int size, QString value)
        = 0;
    virtual QCoro::Task<ProductDetails> getArticleById(
        qint64 id, std::optional<QString> costBasis, std::optional<qint64> warehouseId)
        = 0;
    virtual QCoro::Task<QList<Article>> getArticlesByCategoryId(qint64 id) = 0;
    // The server is always asked for 30, whatever the limit.
    virtual QCoro::Task<QList<Article>> matchSuggestions(int limit, QString query) = 0;
    // The product made.
    virtual QCoro::Task<Article> createUpsert(ProductUpsertModel body, IdempotencyKey key) = 0;
    virtual QCoro::Task<> updateUpsert(qint64 id, ProductUpsertModel body, IdempotencyKey key) = 0;
    virtual QCoro::Task<> deleteArticle(qint64 id, IdempotencyKey key) = 0;
};

} // namespace zantiro
