/*
 * Answers the HTTP endpoints under /api/return-orders from the server's ReturnOrderBook. A handler
 * takes the tenant from the session and the id from the path, passes them to the book, and turns
 * the outcome into JSON or a problem answer. Registration first gives the book readers onto the
 * supplier, article and receipt-order books, then hands the server its demo seed. The handlers
 * keep no state of their own; what changes lives in the books.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/return_order_book.h"
#include "standin/books/supplier_book.h"
#include "standin/demo_data.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/routes/warehouse_names.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

// Callers that miss a receipt order replace the detail text, but the code stays
// RETURN_ORDER_NOT_FOUND, so a client can tell the two cases apart by the detail alone.
Answer returnOrderNotFound(
    const HttpRequest& request, const QString& detail = QStringLiteral("Bon de retour introuvable."))
{
    return Answer::problem(
        404, QStringLiteral("Not Found"), detail, QStringLiteral("RETURN_ORDER_NOT_FOUND"), request.rawPath);
}

// `status` is used for the done outcome alone: creations pass 201, the others keep 200. A state
// conflict becomes 409 and refused input 400, both carrying the book's reason as the detail.
Answer answerOf(const ReturnOrderBook::Result& result, const HttpRequest& request, int status = 200)
{
    switch (result.outcome) {
    case ReturnOrderBook::Outcome::done:
        return Answer::json(status, result.order);
    case ReturnOrderBook::Outcome::conflict:
        return Answer::problem(409, QStringLiteral("Conflict"), result.reason,
            QStringLiteral("RETURN_ORDER_STATE"), request.rawPath);
    case ReturnOrderBook::Outcome::refused:
        return Answer::problem(400, QStringLiteral("Bad Request"), result.reason,
            QStringLiteral("VALIDATION_ERROR"), request.rawPath);
    // Leaves the switch for the shared 404 below. With no default case, a compiler can still warn
    // when a new outcome is left unhandled.
    case ReturnOrderBook::Outcome::notFound:
        break;
    }
    return returnOrderNotFound(request);
}

// Holds a 400 answer when the body is not a JSON object, and nothing when the handler may go on.
// An empty object passes; judging its fields is left to the book.
std::optional<Answer> notAnObject(const HttpRequest& request)
{
    if (request.json().isObject())
        return std::nullopt;
    return Answer::problem(400, QStringLiteral("Bad Request"),
        QStringLiteral("Le corps doit être un objet JSON."), QStringLiteral("VALIDATION_ERROR"),
        request.rawPath);
}

// The lambdas capture local references by reference, which binds them to the books themselves and
// not to this function's frame. They therefore stay usable after the return, for as long as the
// server's books exist.
ReturnOrderBook::Readers returnOrderReaders(StandinServer& server)
{
    SupplierBook& suppliers = server.book<SupplierBook>();
    ArticleBook& articles = server.book<ArticleBook>();
    ReceiptOrderBook& receipts = server.book<ReceiptOrderBook>();
    return ReturnOrderBook::Readers {
        .supplier = [&suppliers](const QString& tenant, qint64 id) { return suppliers.find(tenant, id); },
        .warehouse = [](const QString& tenant, qint64 id) { return warehouseName(tenant, id); },
        .product = [&articles](const QString& tenant, qint64 id) -> std::optional<QJsonObject> {
            Catalogue& catalogue = articles.catalogue(tenant);
            // The pointer is turned into JSON within this call and does not leave it; an unknown
            // product gives an empty optional.
            const StandinProduct* product = catalogue.product(id);
            if (!product)
                return std::nullopt;
            return articles.productJson(catalogue, *product);
        },
        .receiptOrder = [&receipts](const QString& tenant, qint64 id) { return receipts.find(tenant, id); },
        .validatedReceiptOrders =
            [&receipts](const QString& tenant) {
                return receipts.search(
                    tenant, QJsonObject { { QStringLiteral("status"), QStringLiteral("VALIDATED") } });
            },
    };
}

} // namespace

void registerReturnOrderRoutes(StandinServer& server)
{
    const QString kBase = QStringLiteral("/api/return-orders");
    ReturnOrderBook& book = server.book<ReturnOrderBook>();
    // The readers go in before the seed is handed over, because the demo returns are partly built
    // from receipt orders.
    book.setReaders(returnOrderReaders(server));
    server.seed([&] { book.seedDemo(demo::companyCode.toString()); });

    server.route("POST", kBase + QStringLiteral("/search"), [&book](const HttpRequest& request) {
        const std::optional<PageQuery> asked = pageQueryOf(request);
        if (!asked)
            return badPageQuery(request);
        const QList<QJsonObject> found = book.search(tenantOf(request), request.jsonObject());
        // The size given is that of the whole match, not of one page. The lambda refers to the
        // local list, so it must be used before this handler returns.
        return pageAnswer(*asked, found.size(), [&found](qsizetype i) { return QJsonValue(found.at(i)); });
    });
    server.route("GET", kBase + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // An id that is not a whole number, such as "abc", takes the same 404 path as an unknown
        // one.
        const std::optional<QJsonObject> order = id ? book.find(tenantOf(request), *id) : std::nullopt;
        return order ? Answer::json(200, *order) : returnOrderNotFound(request);
    });
    server.route("POST", kBase, [&book](const HttpRequest& request) {
        if (std::optional<Answer> refused = notAnObject(request))
            return *refused;
        return answerOf(book.create(tenantOf(request), request.jsonObject()), request, 201);
    });
    server.route("PUT", kBase + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // The id is checked before the body, so a bad id with a bad body answers 404 and not 400.
        if (!id)
            return returnOrderNotFound(request);
        if (std::optional<Answer> refused = notAnObject(request))
            return *refused;
        return answerOf(book.update(tenantOf(request), *id, request.jsonObject()), request);
    });
    server.route("POST", kBase + QStringLiteral("/{id}/validate"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        return id ? answerOf(book.validate(tenantOf(request), *id), request) : returnOrderNotFound(request);
    });
    server.route("POST", kBase + QStringLiteral("/{id}/cancel"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        if (!id)
            return returnOrderNotFound(request);
        // Only a JSON string counts as a reason: a missing, null or numeric value reaches the book
        // as no reason, while "" is passed on as an empty text.
        const QJsonValue reason = request.jsonObject().value(QStringLiteral("reason"));
        const std::optional<QString> text
            = reason.isString() ? std::optional<QString>(reason.toString()) : std::nullopt;
        return answerOf(book.cancel(tenantOf(request), *id, text), request);
    });
    // The method and path repeat those of the route above, so renaming the route means changing
    // both.
    server.requirePermission(
        "POST", kBase + QStringLiteral("/{id}/validate"), QStringLiteral("PURCHASE_VALIDATE"));
    server.requirePermission(
        "POST", kBase + QStringLiteral("/{id}/cancel"), QStringLiteral("PURCHASE_CANCEL"));
    server.route(
        "GET", kBase + QStringLiteral("/receipt/{id}/returnables"), [&book](const HttpRequest& request) {
            // This id names a receipt order, not a return order.
            const std::optional<qint64> id = pathId(request);
            const std::optional<QList<QJsonObject>> lines
                = id ? book.returnables(tenantOf(request), *id) : std::nullopt;
            // No value means the receipt order can't be used and answers 404; an empty list is a
            // valid result and answers 200 with [].
            if (!lines)
                return returnOrderNotFound(request, QStringLiteral("Bon d'entrée validé introuvable."));
            QJsonArray answer;
            for (const QJsonObject& line : *lines)
                answer.append(line);
            return Answer::json(200, answer);
        });
    server.route("POST", kBase + QStringLiteral("/from-receipt"), [&book](const HttpRequest& request) {
        if (std::optional<Answer> refused = notAnObject(request))
            return *refused;
        const ReturnOrderBook::Result made = book.createFromReceipt(tenantOf(request), request.jsonObject());
        // Caught before answerOf, whose own 404 would speak of a missing return order instead of
        // the receipt order.
        if (made.outcome == ReturnOrderBook::Outcome::notFound)
            return returnOrderNotFound(request, QStringLiteral("Bon d'entrée introuvable."));
        return answerOf(made, request, 201);
    });
}

} // namespace zantiro::standin
