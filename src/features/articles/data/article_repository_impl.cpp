/*
 * Carries each product operation to the remote datasource and converts the models that come back
 * into the domain's entities. Every method follows the same path: copy the shared datasource
 * pointer, start the request, await it, convert. Nothing is cached or retried here, and exceptions
 * from the datasource reach the caller unchanged. After the await only local variables are used,
 * so a repository destroyed in the meantime does no harm to a request under way.
 */
#include "features/articles/data/article_repository_impl.h"

#include <utility>

namespace zantiro {

namespace {

// A plain function, so that its address can be given to PaginatedResponse::map, which converts the
// items of a page.
Article toArticle(const ArticleModel& model) { return model.toEntity(); }

// Converts one for one in the same order; an empty list stays empty.
QList<Article> entitiesOf(const QList<ArticleModel>& models)
{
    QList<Article> articles;
    articles.reserve(models.size());
    for (const ArticleModel& model : models)
        articles.append(model.toEntity());
    return articles;
}

} // namespace

ArticleRepositoryImpl::ArticleRepositoryImpl(std::shared_ptr<ArticleRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

// Each operation keeps its own hold on the datasource: it outlives a rebuilt repository.

QCoro::Task<PaginatedResponse<Article>> ArticleRepositoryImpl::searchArticles(
    std::optional<ArticleFilterRequest> filter, int page, int size)
{
    // Copied before the first suspension: the copy lives in the coroutine frame, while
    // m_datasource goes away with the repository.
    const std::shared_ptr<ArticleRemoteDatasource> datasource = m_datasource;
    QCoro::Task<PaginatedResponse<ArticleModel>> pending
        = datasource->searchArticles(std::move(filter), page, size);
    const PaginatedResponse<ArticleModel> models = co_await pending;
    // Only the items change type; the paging details come from the server's answer.
    co_return models.map(&toArticle);
}

QCoro::Task<PaginatedResponse<Article>> ArticleRepositoryImpl::searchByReferenceOrName(
    int page, int size, QString value)
{
    const std::shared_ptr<ArticleRemoteDatasource> datasource = m_datasource;
    // The argument order differs between the two layers: page, size, value here, but value, page,
    // size in the datasource.
    QCoro::Task<PaginatedResponse<ArticleModel>> pending
        = datasource->searchByReferenceOrName(std::move(value), page, size);
    const PaginatedResponse<ArticleModel> models = co_await pending;
    co_return models.map(&toArticle);
}

QCoro::Task<ProductDetails> ArticleRepositoryImpl::getArticleById(
    qint64 id, std::optional<QString> costBasis, std::optional<qint64> warehouseId)
{
    const std::shared_ptr<ArticleRemoteDatasource> datasource = m_datasource;
    // Cost basis and warehouse are passed on as optionals, so an absent one stays absent down to
    // the query.
    QCoro::Task<ProductDetailsModel> pending
        = datasource->getArticleById(id, std::move(costBasis), warehouseId);
    const ProductDetailsModel model = co_await pending;
    co_return model.toEntity();
}

QCoro::Task<QList<Article>> ArticleRepositoryImpl::getArticlesByCategoryId(qint64 id)
{
    const std::shared_ptr<ArticleRemoteDatasource> datasource = m_datasource;
    QCoro::Task<QList<ArticleModel>> pending = datasource->getArticlesByCategoryId(id);
    const QList<ArticleModel> models = co_await pending;
    co_return entitiesOf(models);
}

// The number of suggestions asked for is the datasource's kMatchSuggestionLimit, 30, whatever the
// first argument holds.
QCoro::Task<QList<Article>> ArticleRepositoryImpl::matchSuggestions(int, QString query)
{
    const std::shared_ptr<ArticleRemoteDatasource> datasource = m_datasource;
    QCoro::Task<QList<ArticleModel>> pending = datasource->matchSuggestions(std::move(query));
    const QList<ArticleModel> models = co_await pending;
    co_return entitiesOf(models);
}

// The key is the caller's and is handed on as it came; none is made here, so repeating a write
// under the same key is up to the caller.
QCoro::Task<Article> ArticleRepositoryImpl::createUpsert(ProductUpsertModel body, IdempotencyKey key)
{
    const std::shared_ptr<ArticleRemoteDatasource> datasource = m_datasource;
    QCoro::Task<ArticleModel> pending = datasource->addArticleUpsert(std::move(body), std::move(key));
    // Converted directly from the awaited result. An answer without an id has already thrown in
    // the datasource, so no entity is made from it.
    co_return (co_await pending).toEntity();
}

// Yields no entity, as the datasource drops the answer's content; a normal return means the update
// was accepted.
QCoro::Task<> ArticleRepositoryImpl::updateUpsert(qint64 id, ProductUpsertModel body, IdempotencyKey key)
{
    const std::shared_ptr<ArticleRemoteDatasource> datasource = m_datasource;
    QCoro::Task<> pending = datasource->updateArticleUpsert(id, std::move(body), std::move(key));
    co_await pending;
}

QCoro::Task<> ArticleRepositoryImpl::deleteArticle(qint64 id, IdempotencyKey key)
{
    const std::shared_ptr<ArticleRemoteDatasource> datasource = m_datasource;
    // The id is passed by value and the key moved, so the request does not refer to this method's
    // arguments.
    QCoro::Task<> pending = datasource->deleteArticle(id, std::move(key));
    co_await pending;
}

} // namespace zantiro
