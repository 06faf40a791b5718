/*
 * Passes product lookups to the use cases, reloads its own page after successful writes, and
 * checks after a lost answer whether a write reached the server. Such a check reads the stored
 * product, turns it into the body the editor would have sent, and compares the two as JSON. The
 * controller may be destroyed while a request is under way, so the coroutines copy the use case
 * pointers before waiting, and those that reload test a QPointer to the controller first.
 */
#include "features/articles/public/article_controller.h"

#include "core/state/async_value.h"
#include "core/util/json_holds.h"

#include <QLoggingCategory>
#include <QPointer>

#include <QStringList>

#include <utility>

namespace zantiro {

namespace {

Q_LOGGING_CATEGORY(lcArticles, "zantiro.articles")

constexpr int kArticleReadBackSize = 50;

// A product read by its id as the editor's body would write it: compared with what was sent
// member by member, a twin that differs in any field the body writes is not the save.
ProductUpsertModel asWritten(const ProductDetails& stored)
{
    const Article& a = stored.article;
    ProductUpsertModel body;
    body.id = a.id;
    body.code = a.code;
    body.reference = a.reference;
    body.name = a.name;
    body.description = a.description;
    body.active = true; // the read has no flag of its own, and the editor never writes another
    body.tva = a.tva;
    body.fodec = a.fodec;
    // A missing price is compared as 0, so a body that wrote 0 still matches a product read back
    // without that price.
    body.sellingPriceHt = a.sellingPriceHt.value_or(0);
    body.sellingPriceTtc = a.sellingPriceTtc.value_or(0);
    body.standardCostHt = a.standardCostHt.value_or(0);
    body.standardCostTtc = a.standardCostTtc.value_or(0);
    body.productUnit = a.productUnit;
    body.productType = a.productType;
    body.manufacturingPolicy = a.manufacturingPolicy;
    // A product without a family is compared as one with an empty family code.
    body.codeCategory = a.category ? a.category->code : QString();
    // Without stored tiers the member stays unset, which is not the same as an empty list.
    if (!stored.tierPrices.isEmpty()) {
        QList<TierPriceUpsertModel> tiers;
        for (const TierPrice& tier : stored.tierPrices)
            tiers.append({ tier.minQty, tier.maxQty, tier.priceHt, tier.priceTtc, tier.startDate,
                tier.endDate, tier.active, tier.priority });
        body.tierPrices = tiers;
    }
    // An empty image address counts as none, so the two do not make a product look different.
    body.imageUrl = a.imageUrl && !a.imageUrl->isEmpty() ? a.imageUrl : std::nullopt;
    body.sellable = a.sellable.value_or(true);
    return body;
}

// The server gives a new product its id and code, and keeps a description the body leaves out.
const QStringList kServerFilled { QStringLiteral("id"), QStringLiteral("code"),
    QStringLiteral("description") };

// Both sides pass through the same toJson, so a difference comes from the values and not from the
// way they are written.
bool holds(const ProductDetails& stored, const ProductUpsertModel& body)
{
    return jsonSame(asWritten(stored).toJson(), body.toJson(), kServerFilled);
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

// Hands back the use case's own task without a coroutine here, so this method does not touch the
// controller once it has returned.
QCoro::Task<ArticleController::Page> ArticleController::fetchPage(int page, int size)
{
    return m_getArticles->searchArticles(std::nullopt, page, size);
}

QCoro::Task<ArticleController::Page> ArticleController::searchArticles(
    std::optional<ArticleFilterRequest> filter, int page, int size)
{
    const std::shared_ptr<GetArticlesUseCase> useCase = m_getArticles;
    // The wait is inside the try block, so a failure that arrives with the answer is logged like
    // one raised by the call itself.
    try {
        QCoro::Task<Page> pending = useCase->searchArticles(std::move(filter), page, size);
        co_return co_await pending;
    } catch (const std::exception& error) {
        qCWarning(lcArticles).noquote()
            << QStringLiteral("Controller searchArticles error: ") + QString::fromUtf8(error.what());
        // Rethrows the same exception, so the caller still sees its real type.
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

// A failed creation throws at the wait, before the reload. If the controller is gone by then, only
// the reload is dropped: the product made is still returned.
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
    // The update has already succeeded at this point, so a destroyed controller ends the task
    // normally, without an error.
    if (!self)
        co_return;
    QCoro::Task<> reload = self->loadPage();
    co_await reload;
}

QCoro::Task<bool> ArticleController::holdsAsWritten(ProductUpsertModel body)
{
    // Without an id there is nothing to read directly, so the product is searched for. That search
    // does its own reload, which is why this branch returns at once.
    if (!body.id) {
        QCoro::Task<std::optional<Article>> finding = findAsWritten(std::move(body));
        co_return (co_await finding).has_value();
    }
    QPointer<ArticleController> self = this;
    const std::shared_ptr<ArticleUseCase> useCase = m_article;
    QCoro::Task<ProductDetails> reading = useCase->findById(*body.id, std::nullopt, std::nullopt);
    const ProductDetails stored = co_await reading;
    const bool held = holds(stored, body);
    // A product that differs gives false without a reload. A read that fails throws instead, so
    // false means that the product was read and does not match.
    if (held && self) {
        QCoro::Task<> reload = self->loadPage();
        co_await reload;
    }
    co_return held;
}

QCoro::Task<std::optional<Article>> ArticleController::findAsWritten(ProductUpsertModel body)
{
    QPointer<ArticleController> self = this;
    const std::shared_ptr<GetArticlesUseCase> search = m_getArticles;
    const std::shared_ptr<ArticleUseCase> useCase = m_article;
    // The barcode is the narrower search term, and the name is used only when the barcode is
    // blank. With reference "" and name " Lamp ", the search is for "Lamp".
    const QString value = body.reference.trimmed().isEmpty() ? body.name.trimmed() : body.reference.trimmed();
    // Only the first 50 hits are looked at; a match further down the list would not be found.
    QCoro::Task<Page> reading = search->searchByReferenceOrName(0, kArticleReadBackSize, value);
    const Page listed = co_await reading;
    // Each product of that barcode and name read whole (its tiers are not in a list).
    std::optional<Article> found;
    for (const Article& candidate : listed.content) {
        // The search can return near matches, so both texts must be equal to the body's before a
        // product is read whole, which costs a request each. These comparisons use the untrimmed
        // texts, and a product without an id cannot be read at all.
        if (!candidate.id || candidate.reference != body.reference || candidate.name != body.name)
            continue;
        QCoro::Task<ProductDetails> details = useCase->findById(*candidate.id, std::nullopt, std::nullopt);
        const ProductDetails stored = co_await details;
        if (holds(stored, body)) {
            // Takes the product as the server holds it, with the id and code that the body did not
            // have.
            found = stored.article;
            break;
        }
    }
    if (!found)
        co_return std::nullopt;
    if (self) {
        QCoro::Task<> reload = self->loadPage();
        co_await reload;
    }
    co_return found;
}

QCoro::Task<> ArticleController::deleteItem(qint64 id, IdempotencyKey key)
{
    QPointer<ArticleController> self = this;
    const std::shared_ptr<DeleteArticleUseCase> useCase = m_delete;
    QCoro::Task<> pending = useCase->call(id, std::move(key));
    co_await pending;
    // The deletion is done by now; without the controller there is no page left to reload.
    if (!self)
        co_return;
    QCoro::Task<> reload = self->loadPage();
    co_await reload;
}

} // namespace zantiro
