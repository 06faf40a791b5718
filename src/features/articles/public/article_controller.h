#pragma once

#include "common/paging/generic_controller.h"
#include "core/network/write_intent.h"
#include "features/articles/domain/article_use_cases.h"
#include "features/articles/public/article.h"

#include <memory>

namespace zantiro {

// The one object every screen reads to reach products. Its own page state is loaded at creation
// and after each write; no view reads it: each keeps the answers of its own calls.
class ArticleController final : public GenericController<Article> {
public:
    ArticleController(std::shared_ptr<ArticleUseCase> articleUseCase,
        std::shared_ptr<GetArticlesUseCase> getArticlesUseCase,
        std::shared_ptr<DeleteArticleUseCase> deleteArticleUseCase);

    // For lookups with a page number of the caller's own.
    const std::shared_ptr<GetArticlesUseCase>& getArticlesUseCase() const { return m_getArticles; }

    // An unfiltered search.
    QCoro::Task<Page> fetchPage(int page, int size) override;

    // Logs a failure on the console before passing it on.
    QCoro::Task<Page> searchArticles(std::optional<ArticleFilterRequest> filter, int page, int size);
    // Page 0 of the lookup.
    QCoro::Task<Page> searchByReferenceOrName(QString value, int size);
    QCoro::Task<ProductDetails> findById(
        qint64 id, std::optional<QString> costBasis = {}, std::optional<qint64> warehouseId = {});
    QCoro::Task<QList<Article>> getArticlesByCategoryId(qint64 id);
    QCoro::Task<QList<Article>> matchSuggestions(QString query);
    // Each write reloads the controller's page once it has succeeded; a failed one reloads nothing.
    // Each goes under the key of the user's intent.
    // The creation gives the product made.
    QCoro::Task<Article> addArticleUpsert(ProductUpsertModel body, IdempotencyKey key);
    QCoro::Task<> updateArticleUpsert(qint64 id, ProductUpsertModel body, IdempotencyKey key);
    // After a lost answer: whether the server holds the product as the body wrote it (the edited
    // one by its id; a new one among those of its barcode, or else of its name). Reloads the
    // controller's page when it does.
    QCoro::Task<bool> holdsAsWritten(ProductUpsertModel body);
    // After a new product's lost answer: the product holding what the body wrote, among those of
    // its barcode or else of its name; none when there is none. Reloads the page when found.
    QCoro::Task<std::optional<Article>> findAsWritten(ProductUpsertModel body);
    QCoro::Task<> deleteItem(qint64 id, IdempotencyKey key);

private:
    std::shared_ptr<ArticleUseCase> m_article;
    std::shared_ptr<GetArticlesUseCase> m_getArticles;
    std::shared_ptr<DeleteArticleUseCase> m_delete;
};

} // namespace zantiro
