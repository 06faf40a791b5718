/*
 * Declares the ArticleRepository that works over the remote datasource, so callers deal with
 * entities while the JSON models stay in the data layer. The operations are coroutines that share
 * one datasource and keep no other state between calls.
 */
#pragma once

#include "features/articles/data/article_remote_datasource.h"
#include "features/articles/domain/article_repository.h"

#include <memory>

namespace zantiro {

// Turns the product models into records, keeping the server's order and page counts.
class ArticleRepositoryImpl : public ArticleRepository {
public:
    explicit ArticleRepositoryImpl(std::shared_ptr<ArticleRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<Article>> searchArticles(
        std::optional<ArticleFilterRequest> filter, int page, int size) override;
    // Takes the text last, where the datasource takes it first.
    QCoro::Task<PaginatedResponse<Article>> searchByReferenceOrName(
        int page, int size, QString value) override;
    QCoro::Task<ProductDetails> getArticleById(
        qint64 id, std::optional<QString> costBasis, std::optional<qint64> warehouseId) override;
    QCoro::Task<QList<Article>> getArticlesByCategoryId(qint64 id) override;
    // The datasource's own constant sets the size of the request, not this limit.
    QCoro::Task<QList<Article>> matchSuggestions(int limit, QString query) override;
    QCoro::Task<Article> createUpsert(ProductUpsertModel body, IdempotencyKey key) override;
    QCoro::Task<> updateUpsert(qint64 id, ProductUpsertModel body, IdempotencyKey key) override;
    QCoro::Task<> deleteArticle(qint64 id, IdempotencyKey key) override;

private:
    // Shared rather than owned alone, because each running operation holds a copy until it ends.
    std::shared_ptr<ArticleRemoteDatasource> m_datasource;
};

} // namespace zantiro
