#include "features/articles/public/article_controller.h"

#include "core/state/async_value.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

#include <utility>

namespace zantiro {

namespace {

Q_LOGGING_CATEGORY(lcArticles, "zantiro.articles")

constexpr int kArticleReadBackSize = 50;

// The product as stored carries everything the user typed: a product found so is theirs, even
// an older twin, which holds exactly what they wanted stored.
bool writtenAs(const Article& stored, const ProductUpsertModel& body)
{
    const auto same = [](std::optional<double> a, double b) { return qAbs(a.value_or(0) - b) < 0.0005; };
    return stored.name.trimmed() == body.name.trimmed() && stored.reference == body.reference
        && (stored.category ? stored.category->code : QString()) == body.codeCategory
        && same(stored.sellingPriceHt, body.sellingPriceHt)
        && same(stored.sellingPriceTtc, body.sellingPriceTtc)
        && (!body.productType || stored.productType == body.productType);
}

} // namespace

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

QCoro::Task<Article> ArticleController::addArticleUpsert(ProductUpsertModel body, IdempotencyKey key)
{
    QPointer<ArticleController> self = this;
    const std::shared_ptr<ArticleUseCase> useCase = m_article;
    QCoro::Task<Article> pending = useCase->createUpsert(std::move(body), std::move(key));
    const Article made = co_await pending;
    if (self) {
        QCoro::Task<> reload = self->loadPage();
        co_await reload;
    }
    co_return made;
}

QCoro::Task<> ArticleController::updateArticleUpsert(qint64 id, ProductUpsertModel body, IdempotencyKey key)
{
    QPointer<ArticleController> self = this;
    const std::shared_ptr<ArticleUseCase> useCase = m_article;
    QCoro::Task<> pending = useCase->updateUpsert(id, std::move(body), std::move(key));
    co_await pending;
    if (!self)
        co_return;
    QCoro::Task<> reload = self->loadPage();
    co_await reload;
}

QCoro::Task<bool> ArticleController::holdsAsWritten(ProductUpsertModel body)
{
    if (!body.id) {
        QCoro::Task<std::optional<Article>> finding = findAsWritten(std::move(body));
        co_return (co_await finding).has_value();
    }
    QPointer<ArticleController> self = this;
    const std::shared_ptr<ArticleUseCase> useCase = m_article;
    QCoro::Task<ProductDetails> reading = useCase->findById(*body.id, std::nullopt, std::nullopt);
    const ProductDetails stored = co_await reading;
    const bool held = writtenAs(stored.article, body);
    if (held && self) {
        QCoro::Task<> reload = self->loadPage();
        co_await reload;
    }
    co_return held;
}

QCoro::Task<std::optional<Article>> ArticleController::findAsWritten(ProductUpsertModel body)
{
    QPointer<ArticleController> self = this;
    const std::shared_ptr<GetArticlesUseCase> useCase = m_getArticles;
    const QString value = body.reference.trimmed().isEmpty() ? body.name.trimmed() : body.reference.trimmed();
    QCoro::Task<Page> reading = useCase->searchByReferenceOrName(0, kArticleReadBackSize, value);
    const Page listed = co_await reading;
    const auto held = std::find_if(listed.content.cbegin(), listed.content.cend(),
        [&body](const Article& stored) { return writtenAs(stored, body); });
    if (held == listed.content.cend() || !held->id)
        co_return std::nullopt;
    const Article found = *held;
    if (self) {
        QCoro::Task<> reload = self->loadPage();
        co_await reload;
    }
    co_return found;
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
