#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/inventory_book.h"
#include "standin/standin_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

QString tenantOf(const HttpRequest& request) { return request.session ? request.session->tenant : QString(); }

Answer badRequest(const HttpRequest& request, const QString& detail)
{
    return Answer::problem(
        400, QStringLiteral("Bad Request"), detail, QStringLiteral("VALIDATION_ERROR"), request.rawPath);
}

Answer notFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Inventaire introuvable."),
        QStringLiteral("INVENTORY_NOT_FOUND"), request.rawPath);
}

StandinInventoryLine lineFor(StandinServer& server, const QString& tenant, qint64 productId)
{
    StandinInventoryLine line;
    line.id = server.book<InventoryBook>().nextLineId();
    line.productId = productId;
    if (StandinProduct* p = server.book<ArticleBook>().catalogue(tenant).product(productId)) {
        line.productName = p->name;
        line.theoreticalQty = p->quantity;
    }
    return line;
}

// A new count of a warehouse, with a line per product asked for.
Answer create(StandinServer& server, const HttpRequest& request)
{
    const QJsonObject body = request.jsonObject();
    if (!body.value(QStringLiteral("warehouseId")).isDouble())
        return badRequest(request, QStringLiteral("Le dépôt est obligatoire."));
    InventoryBook& book = server.book<InventoryBook>();
    const QString tenant = tenantOf(request);
    StandinInventory inventory;
    inventory.id = book.nextId();
    inventory.code = QStringLiteral("INV-%1").arg(inventory.id, 5, 10, QLatin1Char('0'));
    inventory.inventoryDate = QDate::currentDate().toString(Qt::ISODate);
    inventory.warehouseId = qint64(body.value(QStringLiteral("warehouseId")).toDouble());
    for (const QJsonValue& id : body.value(QStringLiteral("productIds")).toArray())
        inventory.lines.append(lineFor(server, tenant, qint64(id.toDouble())));
    book.inventories(tenant).append(inventory);
    return Answer::json(201, inventory.toJson());
}

// Sets ("realQty") or adds to ("incrementBy") a product's counted quantity.
Answer upsertLine(StandinServer& server, const HttpRequest& request)
{
    const QString tenant = tenantOf(request);
    StandinInventory* inventory = server.book<InventoryBook>().inventory(
        tenant, request.pathParams.value(QStringLiteral("id")).toLongLong());
    if (!inventory)
        return notFound(request);
    const QJsonObject body = request.jsonObject();
    if (!body.value(QStringLiteral("productId")).isDouble())
        return badRequest(request, QStringLiteral("L'article est obligatoire."));
    const qint64 productId = qint64(body.value(QStringLiteral("productId")).toDouble());
    StandinInventoryLine* line = nullptr;
    for (StandinInventoryLine& l : inventory->lines)
        if (l.productId == productId)
            line = &l;
    if (!line) {
        inventory->lines.append(lineFor(server, tenant, productId));
        line = &inventory->lines.last();
    }
    if (body.value(QStringLiteral("realQty")).isDouble())
        line->realQty = body.value(QStringLiteral("realQty")).toDouble();
    if (body.value(QStringLiteral("incrementBy")).isDouble())
        line->realQty = line->realQty.value_or(0) + body.value(QStringLiteral("incrementBy")).toDouble();
    return Answer::json(200, line->toJson());
}

Answer details(StandinServer& server, const HttpRequest& request)
{
    const StandinInventory* inventory = server.book<InventoryBook>().inventory(
        tenantOf(request), request.pathParams.value(QStringLiteral("id")).toLongLong());
    return inventory ? Answer::json(200, inventory->toJson()) : notFound(request);
}

} // namespace

void registerInventoryRoutes(StandinServer& server)
{
    StandinServer* s = &server;
    const QString inventory = QStringLiteral("/api/inventory");
    server.route("POST", inventory, [s](const HttpRequest& r) { return create(*s, r); });
    server.route("POST", inventory + QStringLiteral("/{id}/lines"),
        [s](const HttpRequest& r) { return upsertLine(*s, r); });
    server.route(
        "GET", inventory + QStringLiteral("/{id}"), [s](const HttpRequest& r) { return details(*s, r); });
}

} // namespace zantiro::standin
