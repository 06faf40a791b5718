/*
 * Splits the article operations into three use cases by purpose, each holding the same repository
 * interface by shared pointer. They keep no other state, so their methods are const and several
 * instances can share one repository. A caller awaits the returned task and gets the repository's
 * answer unchanged.
 */
#pragma once

#include "features/articles/domain/article_repository.h"

#include <memory>

namespace zantiro {

// Reading one product and writing products.
class ArticleUseCase {
public:
    explicit ArticleUseCase(std::shared_ptr<ArticleRepository> repository);
    QCoro::Task<ProductDetails> findById(
        qint64 id, std::optional<QString> costBasis = {}, std::optional<qint64> warehouseId = {}) const;
    // No key is made or stored here: a caller that retries a write must keep the first key and
    // pass it again.
    QCoro::Task<Article> createUpsert(ProductUpsertModel body, IdempotencyKey key) const;
    QCoro::Task<> updateUpsert(qint64 id, ProductUpsertModel body, IdempotencyKey key) const;
    QCoro::Task<QList<Article>> getArticlesByCategoryId(qint64 id) const;

private:
    std::shared_ptr<ArticleRepository> m_repository;
};

// The product searches and lookups.
class GetArticlesUseCase {
public:
    explicit GetArticlesUseCase(std::shared_ptr<ArticleRepository> repository);
    QCoro::Task<PaginatedResponse<Article>> searchArticles(
        std::optional<ArticleFilterRequest> filter, int page, int size) const;
    QCoro::Task<PaginatedResponse<Article>> searchByReferenceOrName(int page, int size, QString value) const;
    // At most 30 suggestions.
    QCoro::Task<QList<Article>> matchSuggestions(QString query) const;

private:
    std::shared_ptr<ArticleRepository> m_repository;
};

class DeleteArticleUseCase {
public:
    explicit DeleteArticleUseCase(std::shared_ptr<ArticleRepository> repository);
    QCoro::Task<> call(qint64 id, IdempotencyKey key) const;

private:
    std::shared_ptr<ArticleRepository> m_repository;
};

} // namespace zantiro
