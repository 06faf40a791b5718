#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/purchase_order_book.h"
#include "standin/books/supplier_book.h"
#include "standin/demo_data.h"
#include "standin/page_query.h"
#include "standin/standin_server.h"

#include <QJsonObject>

namespace zantiro::standin {

namespace {

const QString kBase = QStringLiteral("/api/orders");

QString tenantOf(const HttpRequest& request) { return request.session ? request.session->tenant : QString(); }

std::optional<qint64> idOf(const HttpRequest& request)
{
    bool ok = false;
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

Answer notFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Bon de commande introuvable."),
        QStringLiteral("PURCHASE_ORDER_NOT_FOUND"), request.rawPath);
}

Answer badRequest(const HttpRequest& request, const QString& detail)
{
    return Answer::problem(
        400, QStringLiteral("Bad Request"), detail, QStringLiteral("VALIDATION_ERROR"), request.rawPath);
}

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
    return notFound(request);
}

std::optional<Answer> refusedBody(const PurchaseOrderBook& book, const HttpRequest& request)
{
    if (!request.json().isObject())
        return badRequest(request, QStringLiteral("Le corps doit être un objet JSON."));
    const QString refusal = book.refusalOf(tenantOf(request), request.jsonObject());
    if (!refusal.isEmpty())
        return badRequest(request, refusal);
    return std::nullopt;
}

PurchaseOrderBook::Readers readers(StandinServer& server)
{
    SupplierBook& suppliers = server.book<SupplierBook>();
    ArticleBook& articles = server.book<ArticleBook>();
    return PurchaseOrderBook::Readers {
        .supplier = [&suppliers](const QString& tenant, qint64 id) { return suppliers.find(tenant, id); },
        .product = [&articles](const QString& tenant, qint64 id) -> std::optional<QJsonObject> {
            Catalogue& catalogue = articles.catalogue(tenant);
            const StandinProduct* product = catalogue.product(id);
            if (!product)
                return std::nullopt;
            return articles.productJson(catalogue, *product);
        },
    };
}

} // namespace

void registerPurchaseOrderRoutes(StandinServer& server)
{
    PurchaseOrderBook& book = server.book<PurchaseOrderBook>();
    book.setReaders(readers(server));
    book.seedDemo(demo::companyCode.toString());

    // Always newest first, whatever "sort" asks.
    server.route("POST", kBase + QStringLiteral("/search"), [&book](const HttpRequest& request) {
        const std::optional<PageQuery> asked = pageQueryOf(request);
        if (!asked)
            return badPageQuery(request);
        const QList<QJsonObject> found = book.search(tenantOf(request), request.jsonObject());
        return pageAnswer(*asked, found.size(), [&found](qsizetype i) { return QJsonValue(found.at(i)); });
    });
    server.route("GET", kBase + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = idOf(request);
        const std::optional<QJsonObject> order = id ? book.find(tenantOf(request), *id) : std::nullopt;
        return order ? Answer::json(200, *order) : notFound(request);
    });
    server.route("POST", kBase, [&book](const HttpRequest& request) {
        if (std::optional<Answer> refused = refusedBody(book, request))
            return *refused;
        return Answer::json(201, book.create(tenantOf(request), request.jsonObject()));
    });
    server.route("PUT", kBase + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = idOf(request);
        if (!id || !book.find(tenantOf(request), *id))
            return notFound(request);
        if (std::optional<Answer> refused = refusedBody(book, request))
            return *refused;
        return answerOf(book.update(tenantOf(request), *id, request.jsonObject()), request);
    });
    server.route("POST", kBase + QStringLiteral("/{id}/confirm"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = idOf(request);
        return id ? answerOf(book.confirm(tenantOf(request), *id), request) : notFound(request);
    });
}

} // namespace zantiro::standin
