/*
 * Serves a tenant's stock exit orders over HTTP: search, read, create, update, post and cancel.
 * Each handler turns the request into a call on the one StockExitBook and maps what comes back to
 * a JSON answer or a problem. The book reaches products and warehouse names through callbacks
 * built here from the ArticleBook, so stock changes land in the same catalogue that the article
 * book holds. Registration installs those callbacks before it hands over the demo seeding.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/stock_exit_book.h"
#include "standin/demo_data.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/routes/warehouse_names.h"
#include "standin/standin_server.h"

#include <QJsonObject>

namespace zantiro::standin {

namespace {

Answer stockExitNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Bon de sortie introuvable."),
        QStringLiteral("STOCK_EXIT_NOT_FOUND"), request.rawPath);
}

// Turns a book result into 200 with the exit, or 409 with the book's own reason. The switch has no
// default, so compilers can warn when an outcome is added, and notFound breaks out to the shared
// 404 so that every path returns an answer.
Answer answerOf(const StockExitBook::Result& result, const HttpRequest& request)
{
    switch (result.outcome) {
    case StockExitBook::Outcome::done:
        return Answer::json(200, result.exit);
    case StockExitBook::Outcome::refused:
        return Answer::problem(409, QStringLiteral("Conflict"), result.reason,
            QStringLiteral("STOCK_EXIT_STATE"), request.rawPath);
    case StockExitBook::Outcome::notFound:
        break;
    }
    return stockExitNotFound(request);
}

// An empty optional means the body is acceptable. Create and update both call this before they
// touch the book, so they refuse the same bodies with the same 400.
std::optional<Answer> exitRefusal(const HttpRequest& request)
{
    const std::optional<QString> reason = StockExitBook::refusal(request.jsonObject());
    if (!reason)
        return std::nullopt;
    return Answer::problem(
        400, QStringLiteral("Bad Request"), *reason, QStringLiteral("VALIDATION_ERROR"), request.rawPath);
}

// The callbacks hold a reference to the ArticleBook, which must therefore outlive their use by the
// exit book. They fetch the catalogue by tenant on each call instead of keeping one.
StockExitBook::Readers stockExitReaders(StandinServer& server)
{
    ArticleBook& articles = server.book<ArticleBook>();
    return {
        [&articles](const QString& tenant, qint64 id) -> std::optional<ExitProduct> {
            Catalogue& catalogue = articles.catalogue(tenant);
            const StandinProduct* product = catalogue.product(id);
            if (!product)
                return std::nullopt;
            return ExitProduct { articles.productJson(catalogue, *product), product->name, product->tva,
                product->fodec, product->quantity };
        },
        [](const QString& tenant, qint64 id) { return warehouseName(tenant, id); },
        [&articles](const QString& tenant, qint64 id, double quantity) {
            // The quantity is signed and subtracted: a stock of 10 with quantity 3 becomes 7, and
            // a later call with -3 brings it back to 10. An unknown product is passed over without
            // any report to the caller.
            if (StandinProduct* product = articles.catalogue(tenant).product(id))
                product->quantity -= quantity;
        },
    };
}

} // namespace

void registerStockExitRoutes(StandinServer& server)
{
    StockExitBook& book = server.book<StockExitBook>();
    book.setReaders(stockExitReaders(server));
    // Comes after setReaders, so the callbacks are in place whenever the seeding runs.
    server.seed([&] { book.seedDemo(demo::companyCode.toString()); });
    const QString base = QStringLiteral("/api/stock-exit-orders");

    server.route("POST", base + QStringLiteral("/search"), [&book](const HttpRequest& request) {
        const std::optional<PageQuery> asked = pageQueryOf(request);
        if (!asked)
            return badPageQuery(request);
        const QList<QJsonObject> exits = book.exits(tenantOf(request));
        // The row callback borrows the local list, so it must not be kept beyond this call. The
        // total is the size of the whole list, not of the page.
        return pageAnswer(*asked, exits.size(), [&exits](qsizetype i) { return QJsonValue(exits[i]); });
    });
    server.route("GET", base + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        const std::optional<QJsonObject> exit = id ? book.find(tenantOf(request), *id) : std::nullopt;
        return exit ? Answer::json(200, *exit) : stockExitNotFound(request);
    });
    server.route("POST", base, [&book](const HttpRequest& request) {
        if (std::optional<Answer> refused = exitRefusal(request))
            return *refused;
        return Answer::json(201, book.create(tenantOf(request), request.jsonObject(), QDate::currentDate()));
    });
    server.route("PUT", base + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // Existence is checked before the body, so an unknown exit answers 404 even when the body
        // is invalid too.
        if (!id || !book.find(tenantOf(request), *id))
            return stockExitNotFound(request);
        if (std::optional<Answer> refused = exitRefusal(request))
            return *refused;
        return answerOf(book.update(tenantOf(request), *id, request.jsonObject()), request);
    });
    server.route("POST", base + QStringLiteral("/{id}/post"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        return id ? answerOf(book.post(tenantOf(request), *id), request) : stockExitNotFound(request);
    });
    server.route("POST", base + QStringLiteral("/{id}/cancel"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        return id ? answerOf(book.cancel(tenantOf(request), *id), request) : stockExitNotFound(request);
    });
    // An exit moves stock out, and its cancellation back in: both adjust the stock.
    server.requirePermission("POST", base + QStringLiteral("/{id}/post"), QStringLiteral("STOCK_ADJUST"));
    server.requirePermission("POST", base + QStringLiteral("/{id}/cancel"), QStringLiteral("STOCK_ADJUST"));
}

} // namespace zantiro::standin
