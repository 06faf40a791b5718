/*
 * Answers a product's stock history with three fixed events around live product data. The product
 * is looked up in the catalogue of the session's tenant, and its name, reference and quantity come
 * from there. The events are literals, the same for every product, and the quantity is not
 * computed from them.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

// Only the exact direction "IN" gives RECEIPT; any other text gives SALE. The description is
// decoded as UTF-8 because it holds accents, while the other texts go through Latin-1 and must
// stay plain ASCII: a UTF-8 "é" would come out as two characters. Without a document id, the key
// stays in the object with a JSON null.
QJsonObject event(const char* direction, double quantity, const char* description, const char* date,
    const char* status, const char* actionTarget, std::optional<qint64> documentId)
{
    return QJsonObject {
        { QStringLiteral("date"), QString::fromLatin1(date) },
        { QStringLiteral("direction"), QString::fromLatin1(direction) },
        { QStringLiteral("quantity"), quantity },
        { QStringLiteral("eventType"),
            QString::fromLatin1(direction) == u"IN" ? QStringLiteral("RECEIPT") : QStringLiteral("SALE") },
        { QStringLiteral("sourceDocumentId"), documentId ? QJsonValue(*documentId) : QJsonValue() },
        { QStringLiteral("status"), QString::fromLatin1(status) },
        { QStringLiteral("warehouseId"), 1 },
        { QStringLiteral("warehouseName"), QStringLiteral("Dépôt principal") },
        { QStringLiteral("description"), QString::fromUtf8(description) },
        { QStringLiteral("actionTarget"), QString::fromLatin1(actionTarget) },
    };
}

// Three movements of every product: a receipt, a sale and a cancelled receipt, in the main warehouse.
Answer history(StandinServer& server, const HttpRequest& request)
{
    Catalogue& catalogue
        = server.book<ArticleBook>().catalogue(request.session ? request.session->tenant : QString());
    // toLongLong gives 0 for text that is not a number, so such an id is looked up as product 0.
    const StandinProduct* p = catalogue.product(request.pathParams.value(QStringLiteral("id")).toLongLong());
    if (!p)
        return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Produit introuvable."),
            QStringLiteral("PRODUCT_NOT_FOUND"), request.rawPath);
    const QJsonArray events {
        event("IN", 10, "Réception bon d'entrée BE-2026-0001", "2026-11-02T09:15:00Z", "ACTIVE",
            "RECEIPT_ORDER_DETAIL", 1),
        event("OUT", 3, "Vente ticket T-2026-0001", "2026-11-20T16:40:00Z", "ACTIVE", "SALE_DETAIL", 1),
        event("IN", 2, "Réception annulée", "2026-11-05T10:00:00Z", "CANCELED", "NONE", std::nullopt),
    };
    // The two active counts are written by hand and must follow the events above: one receipt and
    // one sale are active, while totalCount is 3 because it includes the cancelled receipt.
    return Answer::json(200,
        QJsonObject { { QStringLiteral("productId"), p->id }, { QStringLiteral("productName"), p->name },
            { QStringLiteral("productReference"), p->reference },
            { QStringLiteral("currentStock"), p->quantity }, { QStringLiteral("activeEntriesCount"), 1 },
            { QStringLiteral("activeExitsCount"), 1 }, { QStringLiteral("totalCount"), events.size() },
            { QStringLiteral("hasMore"), false }, { QStringLiteral("events"), events },
            { QStringLiteral("warehouseId"), 1 },
            { QStringLiteral("warehouseName"), QStringLiteral("Dépôt principal") } });
}

} // namespace

void registerStockHistoryRoutes(StandinServer& server)
{
    StandinServer* s = &server;
    // The lambda keeps a pointer to the server, which must outlive the route.
    server.route("GET", QStringLiteral("/api/products/{id}/stock-history"),
        [s](const HttpRequest& r) { return history(*s, r); });
}

} // namespace zantiro::standin
