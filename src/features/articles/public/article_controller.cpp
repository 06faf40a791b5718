#include "features/articles/public/article_controller.h"

#include "core/state/async_value.h"

#include <QLoggingCategory>

#include <utility>

namespace zantiro {

namespace {
Q_LOGGING_CATEGORY(lcArticles, "zantiro.articles")
}

ArticleController::ArticleController(std::shared_ptr<ArticleUseCase> articleUseCase,
    std::shared_ptr<GetArticlesUseCase> getArticlesUseCase,
    std::shared_ptr<DeleteArticleUseCase> deleteArticleUseCase)
    : m_article(std::move(articleUseCase))
    , m_getArticles(std::move(getArticlesUseCase))
    , m_delete(std::move(deleteArticleUseCase))
{
}

QCoro::Task<ArticleController::Page> ArticleController::fetchPage(int page, int size)
{
    return m_getArticles->searchArticles(std::nullopt, page, size);
}

QCoro::Task<ArticleController::Page> ArticleController::searchArticles(
    std::optional<ArticleFilterRequest> filter, int page, int size)
{
    const std::shared_ptr<GetArticlesUseCase> useCase = m_getArticles;
    try {
        QCoro::Task<Page> pending = useCase->searchArticles(std::move(filter), page, size);
        co_return co_await pending;
    } catch (const std::exception& error) {
        qCWarning(lcArticles).noquote()
            << QStringLiteral("Controller searchArticles error: ") + QString::fromUtf8(error.what());
        throw;
    }
}

QCoro::Task<ArticleController::Page> ArticleController::searchByReferenceOrName(QString value, int size)
{
    return m_getArticles->searchByReferenceOrName(0, size, std::move(value));
}

QCoro::Task<ProductDetails> ArticleController::findById(
    qint64 id, std::optional<QString> costBasis, std::optional<qint64> warehouseId)
{
    return m_article->findById(id, std::move(costBasis), warehouseId);
}

QCoro::Task<QList<Article>> ArticleController::getArticlesByCategoryId(qint64 id)
{
    return m_article->getArticlesByCategoryId(id);
}

QCoro::Task<QList<Article>> ArticleController::matchSuggestions(QString query)
{
    return m_getArticles->matchSuggestions(std::move(query));
}

QCoro::Task<> ArticleController::addArticleUpsert(ProductUpsertModel body)
{
    QPointer<ArticleController> self = this;
    const std::shared_ptr<ArticleUseCase> useCase = m_article;
    QCoro::Task<> pending = useCase->createUpsert(std::move(body));
    co_await pending;
    if (!self)
        co_return;
    QCoro::Task<> reload = self->loadPage();
    co_await reload;
}

QCoro::Task<> ArticleController::updateArticleUpsert(qint64 id, ProductUpsertModel body)
{
    QPointer<ArticleController> self = this;
    const std::shared_ptr<ArticleUseCase> useCase = m_article;
    QCoro::Task<> pending = useCase->updateUpsert(id, std::move(body));
    co_await pending;
    if (!self)
        co_return;
    QCoro::Task<> reload = self->loadPage();
    co_await reload;
}

QCoro::Task<> ArticleController::deleteItem(qint64 id)
{
    QPointer<ArticleController> self = this;
    const std::shared_ptr<DeleteArticleUseCase> useCase = m_delete;
    QCoro::Task<> pending = useCase->call(id);
    co_await pending;
    if (!self)
        co_return;
    QCoro::Task<> reload = self->loadPage();
    co_await reload;
}

} // namespace zantiro
