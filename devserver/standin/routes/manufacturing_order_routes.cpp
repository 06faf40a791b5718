/*
 * Exposes manufacturing orders over HTTP: search, read, update, creation from a BOM, the steps of
 * their life, and a draft delivery note once they are done. ManufacturingOrderBook decides whether
 * a change is allowed, and answerOf turns its verdict into an HTTP answer, while the handlers
 * parse ids, filter and pick the success status. Orders travel as JSON objects throughout. The
 * delivery note brings together the order and the article, client and sales books of the same
 * tenant.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/bom_book.h"
#include "standin/books/client_book.h"
#include "standin/books/manufacturing_order_book.h"
#include "standin/books/sales_book.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/routes/warehouse_names.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

Answer manufacturingOrderNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"),
        QStringLiteral("Ordre de fabrication introuvable."), QStringLiteral("MANUFACTURING_ORDER_NOT_FOUND"),
        request.rawPath);
}

// The status argument is used only for a change that was done: 201 for a creation, 200 for an
// update or step. The refusals have fixed codes and pass on the reason given by the book.
Answer answerOf(const ManufacturingOrderBook::Result& result, const HttpRequest& request, int status)
{
    switch (result.outcome) {
    case ManufacturingOrderBook::Outcome::done:
        return Answer::json(status, result.order);
    case ManufacturingOrderBook::Outcome::refused:
        return Answer::problem(409, QStringLiteral("Conflict"), result.reason,
            QStringLiteral("MANUFACTURING_ORDER_STATE"), request.rawPath);
    case ManufacturingOrderBook::Outcome::invalid:
        return Answer::problem(400, QStringLiteral("Bad Request"), result.reason,
            QStringLiteral("VALIDATION_ERROR"), request.rawPath);
    // Leaves the switch for the shared return below, which also gives the function a result on
    // each path. There is no default case, so a compiler can warn when an outcome is added but not
    // handled.
    case ManufacturingOrderBook::Outcome::notFound:
        break;
    }
    return manufacturingOrderNotFound(request);
}

// The three filters must all hold, while the keyword needs to appear in just one of its three
// fields. A filter that is absent or of the wrong JSON type is not applied, so an empty body
// matches each order.
bool orderMatches(const QJsonObject& order, const QJsonObject& filter)
{
    const QJsonValue quotation = filter.value(QLatin1StringView("quotationId"));
    // An order without a quotation reads as -1, so asking for quotation 0 does not pick it up by
    // accident.
    if (quotation.isDouble()
        && order.value(QLatin1StringView("quotationId")).toInteger(-1) != quotation.toInteger())
        return false;
    const QJsonValue status = filter.value(QLatin1StringView("status"));
    if (status.isString() && order.value(QLatin1StringView("status")).toString() != status.toString())
        return false;
    // Trimmed first, so a keyword made of blanks counts as none.
    const QString keyword = filter.value(QLatin1StringView("keyword")).toString().trimmed();
    if (keyword.isEmpty())
        return true;
    for (const char* key : { "number", "productName", "warehouseName" })
        if (order.value(QLatin1StringView(key)).toString().contains(keyword, Qt::CaseInsensitive))
            return true;
    return false;
}

// The draft delivery note of a finished order: what it produced, at the product's selling price.
QJsonObject deliveryNoteOf(
    StandinServer& server, const QString& tenant, const QJsonObject& order, qint64 clientId)
{
    const qint64 productId = order.value(QLatin1StringView("productId")).toInteger();
    // May be null when the product is no longer in the catalogue. The note is still built, with
    // price 0, a "tvaRate" of 0.19 and a "fodecRate" of 0.
    const StandinProduct* product = server.book<ArticleBook>().catalogue(tenant).product(productId);
    // The note uses what was produced, and falls back to the planned quantity when nothing was
    // recorded: 8 produced of 10 planned gives 8, and 0 produced gives 10.
    const double produced = order.value(QLatin1StringView("quantityProduced")).toDouble();
    const QJsonObject detail {
        { QStringLiteral("productId"), productId },
        { QStringLiteral("productName"), order.value(QLatin1StringView("productName")) },
        { QStringLiteral("quantity"),
            produced > 0 ? produced : order.value(QLatin1StringView("quantityToProduce")).toDouble() },
        { QStringLiteral("unitPriceHt"), product ? product->sellingPriceHt : 0 },
        { QStringLiteral("tvaRate"), product ? product->tva : 0.19 },
        { QStringLiteral("fodecRate"), product ? product->fodec : 0 },
        { QStringLiteral("discountRate"), 0 },
        { QStringLiteral("discountAmount"), 0 },
    };
    const qint64 warehouseId = order.value(QLatin1StringView("warehouseId")).toInteger();
    // The warehouse is written twice, as a bare id and as an object whose name is looked up now,
    // so a reader of the note needs no second lookup. The order's id and number tie the note back
    // to it.
    return QJsonObject {
        { QStringLiteral("documentType"), QStringLiteral("DELIVERY_NOTE") },
        { QStringLiteral("quotationId"), order.value(QLatin1StringView("quotationId")) },
        { QStringLiteral("manufacturingOrderId"), order.value(QLatin1StringView("id")) },
        { QStringLiteral("manufacturingOrderNumber"), order.value(QLatin1StringView("number")) },
        { QStringLiteral("clientId"), clientId },
        { QStringLiteral("warehouseId"), warehouseId },
        { QStringLiteral("warehouse"),
            QJsonObject { { QStringLiteral("id"), warehouseId },
                { QStringLiteral("name"), warehouseName(tenant, warehouseId) },
                { QStringLiteral("active"), true } } },
        { QStringLiteral("saleDetails"), QJsonArray { detail } },
    };
}

} // namespace

void registerManufacturingOrderRoutes(StandinServer& server)
{
    StandinServer* s = &server;
    ManufacturingOrderBook& book = server.book<ManufacturingOrderBook>();
    // The sources are matched by position: catalogues, BOMs, warehouse names. The first two hand
    // out references, so the book works on the live lists of the other books and not on copies.
    book.setSources({
        [s](const QString& tenant) -> Catalogue& { return s->book<ArticleBook>().catalogue(tenant); },
        [s](const QString& tenant) -> QList<StandinBom>& { return s->book<BomBook>().boms(tenant); },
        [](const QString& tenant, qint64 id) { return warehouseName(tenant, id); },
    });
    const QString base = QStringLiteral("/api/manufacturing/orders");
    const QString one = base + QStringLiteral("/{id}");

    server.route("POST", base + QStringLiteral("/search"), [&book](const HttpRequest& request) {
        const std::optional<PageQuery> asked = pageQueryOf(request);
        if (!asked)
            return badPageQuery(request);
        const QJsonObject filter = request.jsonObject();
        QList<QJsonObject> found;
        // Copies the matching orders, so the page is built from its own list and does not depend
        // on the book's.
        for (const QJsonObject& order : book.orders(tenantOf(request)))
            if (orderMatches(order, filter))
                found.append(order);
        return pageAnswer(*asked, found.size(), [&found](qsizetype i) { return QJsonValue(found[i]); });
    });
    server.route("GET", one, [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // A malformed id and an unknown order end in the same 404; the book is asked only when the
        // id parsed.
        const std::optional<QJsonObject> order = id ? book.find(tenantOf(request), *id) : std::nullopt;
        return order ? Answer::json(200, *order) : manufacturingOrderNotFound(request);
    });
    server.route("PUT", one, [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        return id ? answerOf(book.update(tenantOf(request), *id, request.jsonObject()), request, 200)
                  : manufacturingOrderNotFound(request);
    });
    server.route("POST", base + QStringLiteral("/from-bom"), [&book](const HttpRequest& request) {
        return answerOf(book.createFromBom(tenantOf(request), request.jsonObject()), request, 201);
    });
    // Registers one route per action, and the word in the path is also the one handed to the book:
    // PUT on order 7 with /release calls step(tenant, 7, "release"). Adding an action here
    // therefore needs a step of the same name in the book.
    for (const char* action : { "release", "start", "complete", "cancel" }) {
        // Each handler captures its own copy of the name, since this variable ends with its turn
        // of the loop.
        const QString name = QString::fromLatin1(action);
        server.route("PUT", one + QLatin1Char('/') + name, [&book, name](const HttpRequest& request) {
            const std::optional<qint64> id = pathId(request);
            return id ? answerOf(book.step(tenantOf(request), *id, name), request, 200)
                      : manufacturingOrderNotFound(request);
        });
    }
    // Checks run in order: the order exists (404), it is DONE (409), the client exists (400). The
    // sales book is written only after all three pass.
    server.route("POST", one + QStringLiteral("/delivery-note"), [s, &book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        const std::optional<qint64> id = pathId(request);
        const std::optional<QJsonObject> order = id ? book.find(tenant, *id) : std::nullopt;
        if (!order)
            return manufacturingOrderNotFound(request);
        if (order->value(QLatin1StringView("status")).toString() != QLatin1StringView("DONE"))
            return Answer::problem(409, QStringLiteral("Conflict"),
                QStringLiteral("Le BL peut être créé uniquement après fabrication terminée."),
                QStringLiteral("MANUFACTURING_ORDER_STATE"), request.rawPath);
        // A missing or non-numeric client reads as 0, so the test for a positive id refuses it
        // without a lookup.
        const qint64 clientId = request.jsonObject().value(QLatin1StringView("clientId")).toInteger();
        if (clientId <= 0 || !s->book<ClientBook>().find(tenant, clientId))
            return Answer::problem(400, QStringLiteral("Bad Request"), QStringLiteral("Client introuvable."),
                QStringLiteral("VALIDATION_ERROR"), request.rawPath);
        // The answer carries the draft as addDraft returns it. The order held here is a copy, and
        // this handler writes nothing back to it.
        return Answer::json(
            201, s->book<SalesBook>().addDraft(tenant, deliveryNoteOf(*s, tenant, *order, clientId)));
    });
}

} // namespace zantiro::standin
