/*
 * Serves the purchase order endpoints: search, read, create, change and confirm. The
 * PurchaseOrderBook keeps the orders and decides what is allowed, while the handlers check the id
 * and body and turn the book's result into an answer. The book reaches suppliers and products
 * through reader functions, which are set before the demo seeding is registered.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/purchase_order_book.h"
#include "standin/books/supplier_book.h"
#include "standin/demo_data.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonObject>

namespace zantiro::standin {

namespace {

Answer purchaseOrderNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Bon de commande introuvable."),
        QStringLiteral("PURCHASE_ORDER_NOT_FOUND"), request.rawPath);
}

// Shared by change and confirm. A conflict carries the book's own reason as its text, under one
// fixed code for the client to test.
Answer answerOf(const PurchaseOrderBook::Result& result, const HttpRequest& request)
{
    switch (result.outcome) {
    case PurchaseOrderBook::Outcome::done:
        return Answer::json(200, result.order);
    case PurchaseOrderBook::Outcome::conflict:
        return Answer::problem(409, QStringLiteral("Conflict"), result.reason,
            QStringLiteral("PURCHASE_ORDER_STATE"), request.rawPath);
    case PurchaseOrderBook::Outcome::notFound:
        break;
    }
    return purchaseOrderNotFound(request);
}

std::optional<Answer> refusedBody(const PurchaseOrderBook& book, const HttpRequest& request)
{
    if (!request.json().isObject())
        return badRequest(request, QStringLiteral("Le corps doit être un objet JSON."));
    // The book returns an empty text when it has nothing against the body; any other text is shown
    // to the client as the detail of the 400.
    const QString refusal = book.refusalOf(tenantOf(request), request.jsonObject());
    if (!refusal.isEmpty())
        return badRequest(request, refusal);
    return std::nullopt;
}

// The lambdas keep references to the two books, so those must live as long as the order book may
// call its readers.
PurchaseOrderBook::Readers purchaseOrderReaders(StandinServer& server)
{
    SupplierBook& suppliers = server.book<SupplierBook>();
    ArticleBook& articles = server.book<ArticleBook>();
    return PurchaseOrderBook::Readers {
        .supplier = [&suppliers](const QString& tenant, qint64 id) { return suppliers.find(tenant, id); },
        .product = [&articles](const QString& tenant, qint64 id) -> std::optional<QJsonObject> {
            // The catalogue belongs to one tenant, so it is fetched at each call and cannot be
            // captured once.
            Catalogue& catalogue = articles.catalogue(tenant);
            const StandinProduct* product = catalogue.product(id);
            // The lookup gives a null pointer for an unknown id, which has to be caught before the
            // dereference below.
            if (!product)
                return std::nullopt;
            return articles.productJson(catalogue, *product);
        },
    };
}

} // namespace

void registerPurchaseOrderRoutes(StandinServer& server)
{
    const QString kBase = QStringLiteral("/api/orders");
    PurchaseOrderBook& book = server.book<PurchaseOrderBook>();
    // Set ahead of the seeding, so that the readers are in place whenever the demo orders are
    // made.
    book.setReaders(purchaseOrderReaders(server));
    server.seed([&] { book.seedDemo(demo::companyCode.toString()); });

    // Always newest first, whatever "sort" asks.
    server.route("POST", kBase + QStringLiteral("/search"), [&book](const HttpRequest& request) {
        const std::optional<PageQuery> asked = pageQueryOf(request);
        if (!asked)
            return badPageQuery(request);
        const QList<QJsonObject> found = book.search(tenantOf(request), request.jsonObject());
        return pageAnswer(*asked, found.size(), [&found](qsizetype i) { return QJsonValue(found.at(i)); });
    });
    server.route("GET", kBase + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // An unreadable id and an unknown order give the same 404.
        const std::optional<QJsonObject> order = id ? book.find(tenantOf(request), *id) : std::nullopt;
        return order ? Answer::json(200, *order) : purchaseOrderNotFound(request);
    });
    server.route("POST", kBase, [&book](const HttpRequest& request) {
        if (std::optional<Answer> refused = refusedBody(book, request))
            return *refused;
        return Answer::json(201, book.create(tenantOf(request), request.jsonObject()));
    });
    server.route("PUT", kBase + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // The order of the checks decides the answer: an unknown order gives 404 even with a bad
        // body, and a bad body gives 400 before the book can report a conflict over the order's
        // state.
        if (!id || !book.find(tenantOf(request), *id))
            return purchaseOrderNotFound(request);
        if (std::optional<Answer> refused = refusedBody(book, request))
            return *refused;
        return answerOf(book.update(tenantOf(request), *id, request.jsonObject()), request);
    });
    server.route("POST", kBase + QStringLiteral("/{id}/confirm"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // Nothing is read from the body. The book alone says whether the order can be confirmed,
        // and its conflict becomes a 409.
        return id ? answerOf(book.confirm(tenantOf(request), *id), request) : purchaseOrderNotFound(request);
    });
    server.requirePermission(
        "POST", kBase + QStringLiteral("/{id}/confirm"), QStringLiteral("PURCHASE_VALIDATE"));
}

} // namespace zantiro::standin
