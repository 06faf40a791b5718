/*
 * Answers the inventory-count API: listing a warehouse's counts, creating and reading them,
 * editing their lines and moving them between statuses. Handlers work directly on the tenant's
 * counts in InventoryBook and check product ids against the ArticleBook catalogue of the same
 * tenant. The line handlers look up the count, then require it to be open, and only then read
 * which product is meant, so a missing or closed count is reported before a bad line. Refusals
 * share two codes, one for things not found and one for a status that forbids the change.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/book_helpers.h"
#include "standin/books/inventory_book.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace zantiro::standin {

namespace {

// The default text is for a missing count; callers pass their own detail for a missing product or
// line, which keeps the same error code.
Answer inventoryNotFound(
    const HttpRequest& request, const QString& detail = QStringLiteral("Inventaire introuvable."))
{
    return Answer::problem(
        404, QStringLiteral("Not Found"), detail, QStringLiteral("INVENTORY_NOT_FOUND"), request.rawPath);
}

Answer inventoryConflict(const HttpRequest& request, const QString& detail)
{
    return Answer::problem(
        409, QStringLiteral("Conflict"), detail, QStringLiteral("INVENTORY_STATUS"), request.rawPath);
}

Answer closed(const HttpRequest& request, const StandinInventory& inventory)
{
    return inventoryConflict(
        request, QStringLiteral("Inventaire clôturé (%1) : il n'est plus modifiable.").arg(inventory.status));
}

// A warehouse's counts, newest count date first; "statuses" may come once per code.
Answer searchInventories(StandinServer& server, const HttpRequest& request)
{
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    bool ok = true;
    // A missing parameter reads as empty text, which does not parse, so it gets the same refusal
    // as a malformed one.
    const qint64 warehouseId = request.queryValue(QStringLiteral("warehouseId")).toLongLong(&ok);
    if (!ok)
        return badRequest(request, QStringLiteral("Le dépôt est obligatoire."));
    // Each value may also hold several codes split by commas: "DRAFT,VALIDATED" in one item equals
    // two items with one code each. Empty pieces are dropped, and a list that ends up empty means
    // no filter on status.
    QStringList statuses;
    for (const auto& [key, value] : request.queryItems)
        if (key == QLatin1StringView("statuses"))
            statuses << value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Holds pointers into the book's own list, so nothing may add or remove counts until the page
    // has been built.
    QList<const StandinInventory*> found;
    for (const StandinInventory& inventory : server.book<InventoryBook>().inventories(tenantOf(request)))
        if (inventory.warehouseId == warehouseId
            && (statuses.isEmpty() || statuses.contains(inventory.status)))
            found.append(&inventory);
    std::stable_sort(found.begin(), found.end(), [](const StandinInventory* a, const StandinInventory* b) {
        // createInventory writes dates as ISO text, where comparing the text follows time. Counts
        // with the same date are ordered by id, highest first, so paging stays stable between
        // requests.
        return a->inventoryDate != b->inventoryDate ? a->inventoryDate > b->inventoryDate : a->id > b->id;
    });
    // The total is the size of the whole filtered list, not of the page; the callback turns one
    // index of it into JSON.
    return pageAnswer(*query, found.size(), [&found](qsizetype i) { return QJsonValue(found[i]->toJson()); });
}

// A new count of a warehouse: a line per product asked for, or, without any, one per active
// product of the company.
Answer createInventory(StandinServer& server, const HttpRequest& request)
{
    const QJsonObject body = request.jsonObject();
    const std::optional<qint64> warehouseId = wholeNumber(body.value(QStringLiteral("warehouseId")));
    if (!warehouseId)
        return badRequest(request, QStringLiteral("Le dépôt est obligatoire."));
    const QString tenant = tenantOf(request);
    Catalogue& catalogue = server.book<ArticleBook>().catalogue(tenant);
    QList<qint64> productIds;
    // A missing "productIds" reads as an empty array and skips this loop. One unknown or malformed
    // id refuses the whole request, before a count id is taken or anything is stored.
    for (const QJsonValue& id : body.value(QStringLiteral("productIds")).toArray()) {
        const std::optional<qint64> productId = wholeNumber(id);
        if (!productId || !catalogue.product(*productId))
            return badRequest(
                request, QStringLiteral("Article introuvable : %1.").arg(id.toVariant().toString()));
        productIds.append(*productId);
    }
    // The active check applies only to this default selection: a product named in "productIds" is
    // accepted even when inactive.
    if (productIds.isEmpty())
        for (const StandinProduct& p : catalogue.products)
            if (p.active)
                productIds.append(p.id);
    InventoryBook& book = server.book<InventoryBook>();
    StandinInventory inventory;
    inventory.id = book.nextId();
    // Pads the id with zeros to at least five digits: 42 gives INV-00042, while 123456 gives
    // INV-123456 uncut.
    inventory.code = QStringLiteral("INV-%1").arg(inventory.id, 5, 10, QLatin1Char('0'));
    inventory.inventoryDate = QDateTime::currentDateTime().toString(Qt::ISODate);
    inventory.warehouseId = *warehouseId;
    for (const qint64 productId : productIds)
        inventory.lines.append(book.lineFor(tenant, productId));
    // The count joins the book only once all its lines are built, so a half-filled one is never
    // listed.
    book.inventories(tenant).append(inventory);
    return Answer::json(201, inventory.toJson());
}

// Finds the count named by the path, or null. The pointer leads into the book, so writing through
// it changes the stored count; it must not be kept across a change to the list of counts. Path
// text that is not a number becomes id 0 and is looked up as such.
StandinInventory* countOf(StandinServer& server, const HttpRequest& request)
{
    return server.book<InventoryBook>().inventory(
        tenantOf(request), request.pathParams.value(QStringLiteral("id")).toLongLong());
}

// Sets ("realQty") or adds to ("incrementBy") a product's counted quantity, on an open count.
Answer upsertLine(StandinServer& server, const HttpRequest& request)
{
    StandinInventory* inventory = countOf(server, request);
    if (!inventory)
        return inventoryNotFound(request);
    if (!inventory->isOpen())
        return closed(request, *inventory);
    const QJsonObject body = request.jsonObject();
    const std::optional<qint64> productId = wholeNumber(body.value(QStringLiteral("productId")));
    if (!productId)
        return badRequest(request, QStringLiteral("L'article est obligatoire."));
    Catalogue& catalogue = server.book<ArticleBook>().catalogue(tenantOf(request));
    if (!catalogue.product(*productId))
        return inventoryNotFound(request, QStringLiteral("Article introuvable : %1.").arg(*productId));
    // Looks for an existing line first, so that counting the same product again updates its line
    // and adds no second one.
    const auto found = std::find_if(inventory->lines.begin(), inventory->lines.end(),
        [&](const StandinInventoryLine& l) { return l.productId == *productId; });
    StandinInventoryLine* line = found != inventory->lines.end() ? &*found : nullptr;
    if (!line) {
        // The address is taken after the append, because growing the list may move its lines and
        // would leave an earlier pointer dangling.
        inventory->lines.append(server.book<InventoryBook>().lineFor(tenantOf(request), *productId));
        line = &inventory->lines.last();
    }
    // The two fields are applied in this order, so a body with "realQty" 10 and "incrementBy" 2
    // ends at 12, whatever was stored before. With "incrementBy" alone the stored quantity grows
    // by 2. A value that is not a JSON number is ignored, and a body with neither still returns
    // the line, newly added if need be.
    if (body.value(QStringLiteral("realQty")).isDouble())
        line->realQty = body.value(QStringLiteral("realQty")).toDouble();
    if (body.value(QStringLiteral("incrementBy")).isDouble())
        line->realQty += body.value(QStringLiteral("incrementBy")).toDouble();
    return Answer::json(200, line->toJson());
}

Answer deleteLine(StandinServer& server, const HttpRequest& request)
{
    StandinInventory* inventory = countOf(server, request);
    if (!inventory)
        return inventoryNotFound(request);
    if (!inventory->isOpen())
        return closed(request, *inventory);
    const qint64 productId = request.pathParams.value(QStringLiteral("productId")).toLongLong();
    // Removes every line of the product in one pass; a count of zero is what tells an unknown line
    // (404) from a deletion (204).
    const qsizetype removed = inventory->lines.removeIf(
        [productId](const StandinInventoryLine& line) { return line.productId == productId; });
    return removed > 0
        ? Answer::empty(204)
        : inventoryNotFound(request, QStringLiteral("Aucune ligne pour l'article %1.").arg(productId));
}

// One step of "DRAFT" -> "IN_PROGRESS" -> "VALIDATED" (or "CANCELLED"); any other is refused.
Answer changeStatus(StandinServer& server, const HttpRequest& request, QStringList from, const QString& to)
{
    StandinInventory* inventory = countOf(server, request);
    if (!inventory)
        return inventoryNotFound(request);
    // The target status is not in its own "from" list for any route below, so repeating a step is
    // refused: starting a count that is already IN_PROGRESS gives a 409.
    if (!from.contains(inventory->status))
        return inventoryConflict(request,
            QStringLiteral("Changement de statut impossible : l'inventaire est %1.").arg(inventory->status));
    inventory->status = to;
    return Answer::json(200, inventory->toJson());
}

} // namespace

void registerInventoryRoutes(StandinServer& server)
{
    StandinServer* s = &server;
    // Gives the book a way to reach a tenant's catalogue. The lookup runs when the book calls it,
    // not here, and returns a reference, so the book sees the catalogue as it then stands.
    server.book<InventoryBook>().setCatalogues(
        [s](const QString& tenant) -> Catalogue& { return s->book<ArticleBook>().catalogue(tenant); });
    const QString inventory = QStringLiteral("/api/inventory");
    const QString one = inventory + QStringLiteral("/{id}");
    // The statuses that validation and cancellation accept. No route here leads out of VALIDATED
    // or CANCELLED, so both are final.
    const QStringList open { QStringLiteral("DRAFT"), QStringLiteral("IN_PROGRESS") };
    server.route("GET", inventory, [s](const HttpRequest& r) { return searchInventories(*s, r); });
    server.route("POST", inventory, [s](const HttpRequest& r) { return createInventory(*s, r); });
    server.route("GET", one, [s](const HttpRequest& r) {
        const StandinInventory* found = countOf(*s, r);
        return found ? Answer::json(200, found->toJson()) : inventoryNotFound(r);
    });
    server.route(
        "POST", one + QStringLiteral("/lines"), [s](const HttpRequest& r) { return upsertLine(*s, r); });
    server.route("DELETE", one + QStringLiteral("/lines/{productId}"),
        [s](const HttpRequest& r) { return deleteLine(*s, r); });
    server.route("POST", one + QStringLiteral("/start"), [s](const HttpRequest& r) {
        return changeStatus(*s, r, { QStringLiteral("DRAFT") }, QStringLiteral("IN_PROGRESS"));
    });
    // The only step backwards: a started count returns to DRAFT with its lines untouched.
    server.route("POST", one + QStringLiteral("/draft"), [s](const HttpRequest& r) {
        return changeStatus(*s, r, { QStringLiteral("IN_PROGRESS") }, QStringLiteral("DRAFT"));
    });
    server.route("POST", one + QStringLiteral("/validate"),
        [s, open](const HttpRequest& r) { return changeStatus(*s, r, open, QStringLiteral("VALIDATED")); });
    server.route("POST", one + QStringLiteral("/cancel"),
        [s, open](const HttpRequest& r) { return changeStatus(*s, r, open, QStringLiteral("CANCELLED")); });
    // The method and path must repeat those of the routes above. Of the routes registered here,
    // only these two final steps ask for this permission.
    server.requirePermission("POST", one + QStringLiteral("/validate"), QStringLiteral("INVENTORY_MANAGE"));
    server.requirePermission("POST", one + QStringLiteral("/cancel"), QStringLiteral("INVENTORY_MANAGE"));
}

} // namespace zantiro::standin
