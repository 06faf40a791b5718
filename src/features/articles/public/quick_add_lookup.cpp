/*
 * Decides what a pause in typing leads to and finds the article a text names by searching through
 * the article controller. The searches let their errors through, while reading the details turns a
 * failure into no article.
 */
#include "features/articles/public/quick_add_lookup.h"

#include "features/articles/public/article_controller.h"
#include "features/articles/public/product_details.h"
#include "features/articles/public/quick_add_rules.h"

#include <exception>

namespace zantiro::QuickAddLookup {

Pause afterPause(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return Pause::nothing;
    // "123456" is looked up as a code; "chaise" has no digit and opens the pick sheet.
    return QuickAddRules::looksLikeBarcode(trimmed) ? Pause::lookUpCode : Pause::openPick;
}

QCoro::Task<std::optional<Article>> articleOfCode(ArticleController* articles, QString code)
{
    code = code.trimmed();
    QCoro::Task<PaginatedResponse<Article>> pending
        = articles->searchByReferenceOrName(code, kCodeSearchSize);
    const PaginatedResponse<Article> page = co_await pending;
    if (page.content.isEmpty())
        co_return std::nullopt;
    // The exact match is sought only among the articles this one page returned; without one, the
    // server's first result stands in.
    co_return QuickAddRules::exactMatch(page.content, code).value_or(page.content.first());
}

QCoro::Task<std::optional<Article>> firstFound(ArticleController* articles, QString query)
{
    QCoro::Task<PaginatedResponse<Article>> pending
        = articles->searchByReferenceOrName(query, kCodeSearchSize);
    const PaginatedResponse<Article> page = co_await pending;
    if (page.content.isEmpty())
        co_return std::nullopt;
    co_return page.content.first();
}

QCoro::Task<std::optional<Article>> detailsOf(ArticleController* articles, Article article)
{
    if (!article.id)
        co_return std::nullopt;
    // A failed read gives the same empty result as an article without an id, so the caller cannot
    // tell the two apart.
    try {
        QCoro::Task<ProductDetails> pending = articles->findById(*article.id);
        co_return (co_await pending).article;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

} // namespace zantiro::QuickAddLookup
