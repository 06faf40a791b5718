#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/articles/data/product_details_model.h"
#include "features/articles/public/article_model.h"
#include "features/articles/public/product_upsert_model.h"
#include "features/articles/public/stock_status_filter.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

class DioClient;

// The product requests. Failures are the client's ApiError, or JsonTypeError for an answer of
// another shape.
class ArticleRemoteDatasource {
public:
    static constexpr int kMatchSuggestionLimit = 30;

    explicit ArticleRemoteDatasource(DioClient& client);

    // No filter: an empty JSON object as body.
    QCoro::Task<PaginatedResponse<ArticleModel>> searchArticles(
        std::optional<ArticleFilterRequest> filter, int page, int size);
    QCoro::Task<PaginatedResponse<ArticleModel>> searchByReferenceOrName(QString value, int page, int size);
    QCoro::Task<ProductDetailsModel> getArticleById(
        qint64 id, std::optional<QString> costBasis, std::optional<qint64> warehouseId);
    // Under the intent's key, sent as "Idempotency-Key". The product made, as the answer reads; an
    // answer that names no id fails as unreadable.
    QCoro::Task<ArticleModel> addArticleUpsert(ProductUpsertModel body, IdempotencyKey key);
    QCoro::Task<> updateArticleUpsert(qint64 id, ProductUpsertModel body, IdempotencyKey key);
    QCoro::Task<> deleteArticle(qint64 id, IdempotencyKey key);
    QCoro::Task<QList<ArticleModel>> getArticlesByCategoryId(qint64 categoryId);
    QCoro::Task<QList<ArticleModel>> matchSuggestions(QString query);

private:
    DioClient& m_client;
};

} // namespace zantiro
