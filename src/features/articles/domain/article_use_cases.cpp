/*
 * Forwards the article use cases to the shared ArticleRepository. Each method moves its by-value
 * arguments on and returns the repository's own task without awaiting it. None of them is a
 * coroutine, so no second frame is made, and an exception raised inside the repository's coroutine
 * surfaces where the caller awaits the task.
 */
#include "features/articles/domain/article_use_cases.h"

#include <utility>

namespace zantiro {

// The pointer is used unchecked by every method of this class, so it must not be null.
ArticleUseCase::ArticleUseCase(std::shared_ptr<ArticleRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<ProductDetails> ArticleUseCase::findById(
    qint64 id, std::optional<QString> costBasis, std::optional<qint64> warehouseId) const
{
    return m_repository->getArticleById(id, std::move(costBasis), warehouseId);
}

QCoro::Task<Article> ArticleUseCase::createUpsert(ProductUpsertModel body, IdempotencyKey key) const
{
    return m_repository->createUpsert(std::move(body), std::move(key));
}

QCoro::Task<> ArticleUseCase::updateUpsert(qint64 id, ProductUpsertModel body, IdempotencyKey key) const
{
    return m_repository->updateUpsert(id, std::move(body), std::move(key));
}

QCoro::Task<QList<Article>> ArticleUseCase::getArticlesByCategoryId(qint64 id) const
{
    return m_repository->getArticlesByCategoryId(id);
}

GetArticlesUseCase::GetArticlesUseCase(std::shared_ptr<ArticleRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<Article>> GetArticlesUseCase::searchArticles(
    std::optional<ArticleFilterRequest> filter, int page, int size) const
{
    return m_repository->searchArticles(std::move(filter), page, size);
}

QCoro::Task<PaginatedResponse<Article>> GetArticlesUseCase::searchByReferenceOrName(
    int page, int size, QString value) const
{
    return m_repository->searchByReferenceOrName(page, size, std::move(value));
}

QCoro::Task<QList<Article>> GetArticlesUseCase::matchSuggestions(QString query) const
{
    // The limit is set here and not by the caller, so a view that needs another count needs a
    // change to this signature.
    return m_repository->matchSuggestions(30, std::move(query));
}

DeleteArticleUseCase::DeleteArticleUseCase(std::shared_ptr<ArticleRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<> DeleteArticleUseCase::call(qint64 id, IdempotencyKey key) const
{
    return m_repository->deleteArticle(id, std::move(key));
}

} // namespace zantiro
