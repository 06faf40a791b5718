/*
 * Serves the company's own side of the portal trade, with the company taken from the main session.
 * As a supplier it enables itself, handles customers' link requests and terms, and moves incoming
 * orders from status to status; delivering one creates a delivery note in its sales. As a customer
 * it turns a delivered portal order into a receipt order, once each portal product is mapped to
 * one of its own. Links and incoming orders are changed in place in the supplier book, which also
 * remembers the mappings and the purchases already made.
 */
#include "standin/books/article_book.h"
#include "standin/books/b2b_portal_book.h"
#include "standin/books/b2b_shop_book.h"
#include "standin/books/b2b_supplier_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/sales_book.h"
#include "standin/books/supplier_book.h"
#include "standin/routes/routes.h"
#include "standin/routes/warehouse_names.h"

#include "standin/demo_data.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace zantiro::standin {

namespace {

const QString kErp = QStringLiteral("/api/v1/erp/b2b");

// The title follows from the status, and anything other than 404, 409 or 403 is called "Bad
// Request", so a new status needs its own branch here.
Answer b2bProblem(const HttpRequest& request, int status, const QString& detail, const QString& code)
{
    const QString title = status == 404 ? QStringLiteral("Not Found")
        : status == 409                 ? QStringLiteral("Conflict")
        : status == 403                 ? QStringLiteral("Forbidden")
                                        : QStringLiteral("Bad Request");
    return Answer::problem(status, title, detail, code, request.rawPath);
}

// The tenant of the path must be the session's own.
std::optional<Answer> foreignTenant(const HttpRequest& request)
{
    // An empty result means the request may go on; a value is the refusal, which the caller
    // returns as it is.
    if (request.pathParams.value(QStringLiteral("tenant")) == tenantOf(request))
        return std::nullopt;
    return b2bProblem(
        request, 403, QStringLiteral("Ce tenant n'est pas le vôtre."), QStringLiteral("FORBIDDEN"));
}

Answer enable(B2BSupplierBook& book, const HttpRequest& request)
{
    if (std::optional<Answer> refused = foreignTenant(request))
        return *refused;
    const QString tenant = tenantOf(request);
    const QString supplier = book.enable(tenant);
    // The name is optional: when it is absent or not a string the current one stays. A string has
    // to contain more than spaces and is stored trimmed.
    const QJsonValue name = request.jsonObject().value(QStringLiteral("displayName"));
    if (name.isString()) {
        if (name.toString().trimmed().isEmpty())
            return b2bProblem(request, 400, QStringLiteral("Le nom commercial est obligatoire."),
                QStringLiteral("VALIDATION_ERROR"));
        book.setDisplayName(tenant, name.toString().trimmed());
    }
    // The name is read back from the book, so the answer shows the one in force even when the
    // request sent none.
    return Answer::json(200,
        QJsonObject { { QStringLiteral("supplierTenantId"), supplier },
            { QStringLiteral("displayName"), book.displayName(tenant) },
            { QStringLiteral("enabled"), true } });
}

// The link of the session's supplier named by the path, or the refusal.
B2BLinkRecord* linkOf(B2BSupplierBook& book, const HttpRequest& request)
{
    // Null covers both a company that is no supplier and a link the book does not find for it, and
    // the callers answer 404 to either. The pointer leads to the book's own record: callers change
    // it directly, with no step to save it.
    const std::optional<QString> supplier = book.supplierTenantId(tenantOf(request));
    return supplier ? book.link(*supplier, request.pathParams.value(QStringLiteral("link"))) : nullptr;
}

Answer linkNotFound(const HttpRequest& request)
{
    return b2bProblem(request, 404, QStringLiteral("Demande de rattachement introuvable."),
        QStringLiteral("LINK_NOT_FOUND"));
}

Answer activate(B2BSupplierBook& book, const HttpRequest& request)
{
    B2BLinkRecord* link = linkOf(book, request);
    if (!link)
        return linkNotFound(request);
    const QJsonValue ref = request.jsonObject().value(QStringLiteral("supplierCustomerRef"));
    // toInteger gives 0 for a number that is not whole, so 2.5 is refused here along with 0 and
    // negatives.
    if (!ref.isDouble() || ref.toInteger() < 1)
        return b2bProblem(request, 400, QStringLiteral("Le client rattaché est obligatoire."),
            QStringLiteral("VALIDATION_ERROR"));
    // Only a pending request can be activated, so this route does not bring a suspended or revoked
    // link back. The body is checked first: a bad reference on a handled request gets the 400, not
    // the 409.
    if (link->status != QLatin1String("PENDING"))
        return b2bProblem(
            request, 409, QStringLiteral("Cette demande a déjà été traitée."), QStringLiteral("LINK_STATE"));
    link->status = QStringLiteral("ACTIVE");
    link->supplierCustomerRef = ref;
    return Answer::json(200, link->toJson());
}

Answer terms(B2BSupplierBook& book, const HttpRequest& request)
{
    B2BLinkRecord* link = linkOf(book, request);
    if (!link)
        return linkNotFound(request);
    const QJsonObject body = request.jsonObject();
    const QJsonValue limit = body.value(QStringLiteral("creditLimit"));
    // Leaving the limit out is fine, but an explicit null is not a number and is refused. A limit
    // of 0 is allowed.
    if (!limit.isUndefined() && (!limit.isDouble() || limit.toDouble() < 0))
        return b2bProblem(
            request, 400, QStringLiteral("Plafond de crédit invalide."), QStringLiteral("VALIDATION_ERROR"));
    // The body is merged into the stored terms: a key that is sent replaces the old value, and the
    // others stay. Sending only a new credit limit therefore keeps the rest of the terms, and a
    // null sent under another key is stored as null and does not remove it.
    for (auto it = body.begin(); it != body.end(); ++it)
        link->terms.insert(it.key(), it.value());
    QJsonObject answer = link->toJson();
    answer.insert(QStringLiteral("terms"), link->terms);
    return Answer::json(200, answer);
}

// Suspending and revoking differ only in the states they start from and the one they set, so a
// flag picks between them.
Answer changeLink(B2BSupplierBook& book, const HttpRequest& request, bool revoke)
{
    B2BLinkRecord* link = linkOf(book, request);
    if (!link)
        return linkNotFound(request);
    // Revoking works from any state but REVOKED, so a pending request can be turned down this way;
    // suspending works from ACTIVE alone. A pending link thus gets a 409 on suspend and becomes
    // REVOKED on revoke.
    if (link->status == QLatin1String("REVOKED") || (!revoke && link->status != QLatin1String("ACTIVE")))
        return b2bProblem(request, 409,
            revoke ? QStringLiteral("Ce lien est déjà révoqué.")
                   : QStringLiteral("Seul un lien actif peut être suspendu."),
            QStringLiteral("LINK_STATE"));
    link->status = revoke ? QStringLiteral("REVOKED") : QStringLiteral("SUSPENDED");
    return Answer::json(200, link->toJson());
}

Answer incomingOrders(B2BSupplierBook& book, const HttpRequest& request)
{
    const std::optional<QString> own = book.supplierTenantId(tenantOf(request));
    const QString asked = request.queryValue(QStringLiteral("supplierId"));
    // The query has to name the session's own supplier id. Leaving it out is refused too, since
    // the empty text does not match. The first test protects the dereference in the second.
    if (!own || asked != *own)
        return b2bProblem(
            request, 403, QStringLiteral("Ce fournisseur n'est pas le vôtre."), QStringLiteral("FORBIDDEN"));
    const QList<B2BIncomingOrderRecord> all = book.orders(*own);
    // Paging counts from 0 as in the portal's lists, but the envelope differs: "items" and
    // "total", with no page count. For 25 orders at size 10, page 2 holds indexes 20 to 24.
    const int size = std::max(1, intQuery(request, QStringLiteral("size"), 20));
    const int page = intQuery(request, QStringLiteral("page"), 0);
    QJsonArray items;
    for (qsizetype i = qsizetype(page) * size; i < all.size() && i < qsizetype(page + 1) * size; ++i)
        items.append(all[i].toJson());
    return Answer::json(200,
        QJsonObject { { QStringLiteral("items"), items }, { QStringLiteral("page"), page },
            { QStringLiteral("size"), size }, { QStringLiteral("total"), int(all.size()) } });
}

// The delivery note the company's sales get for a delivered portal order.
qint64 deliveryNote(SalesBook& sales, const QString& tenant, const B2BIncomingOrderRecord& order)
{
    // The lines carry the product's name and no product id. Quantity and price before taxes are
    // copied from the order, and the same tax rate of 0.19 is set on each line.
    QJsonArray details;
    for (const QJsonValue& value : order.lines) {
        const QJsonObject line = value.toObject();
        details.append(
            QJsonObject { { QStringLiteral("productName"), line.value(QStringLiteral("productName")) },
                { QStringLiteral("quantity"), line.value(QStringLiteral("quantity")) },
                { QStringLiteral("unitPriceHt"), line.value(QStringLiteral("unitPriceHt")) },
                { QStringLiteral("tvaRate"), 0.19 } });
    }
    const QJsonObject sale = sales.addValidatedSale(tenant,
        QJsonObject { { QStringLiteral("documentType"), QStringLiteral("DELIVERY_NOTE") },
            { QStringLiteral("saleDate"), QDateTime::currentDateTime().toString(Qt::ISODate) },
            { QStringLiteral("saleDetails"), details }, { QStringLiteral("paidAmount"), 0 } });
    // The sales book gives the new sale its id, which the caller keeps on the order to tie the two
    // together.
    return sale.value(QStringLiteral("id")).toInteger();
}

// Moves an incoming order one step along a fixed table. The full path is PENDING, CONFIRMED,
// PREPARING, READY, DELIVERED; rejecting is possible only from PENDING and cancelling only from
// CONFIRMED. An order being prepared can therefore only become ready.
Answer orderAction(StandinServer& server, const HttpRequest& request)
{
    B2BSupplierBook& book = server.book<B2BSupplierBook>();
    const std::optional<QString> own = book.supplierTenantId(tenantOf(request));
    // The lookup is skipped when the company is no supplier, and that case gets the same 404 as an
    // unknown order.
    B2BIncomingOrderRecord* order
        = own ? book.order(*own, request.pathParams.value(QStringLiteral("order"))) : nullptr;
    if (!order)
        return b2bProblem(
            request, 404, QStringLiteral("Commande introuvable."), QStringLiteral("ORDER_NOT_FOUND"));
    // The action word and the status it needs, then the status it gives.
    static const struct {
        const char* action;
        const char* from;
        const char* to;
    } moves[] = { { "confirm", "PENDING", "CONFIRMED" }, { "reject", "PENDING", "REJECTED" },
        { "prepare", "CONFIRMED", "PREPARING" }, { "cancel", "CONFIRMED", "CANCELLED" },
        { "ready", "PREPARING", "READY" }, { "deliver", "READY", "DELIVERED" } };
    const QString action = request.pathParams.value(QStringLiteral("action"));
    for (const auto& move : moves) {
        if (action != QLatin1String(move.action))
            continue;
        // The stored status is compared in upper case, so a record holding "pending" can still be
        // confirmed; what is written back is always upper case.
        if (order->status.toUpper() != QLatin1String(move.from))
            return b2bProblem(request, 409,
                QStringLiteral("Action « %1 » impossible pour une commande %2.").arg(action, order->status),
                QStringLiteral("ORDER_STATE"));
        order->status = QString::fromLatin1(move.to);
        // Only delivery creates a sale. A second "deliver" finds the order DELIVERED instead of
        // READY and stops at the 409 above, so an order gets one note through this route.
        if (action == QLatin1String("deliver"))
            order->deliveryNoteSaleId = deliveryNote(server.book<SalesBook>(), tenantOf(request), *order);
        return Answer::json(200, order->toJson());
    }
    // Reached when the word is not in the table. The order was looked up earlier, so an unknown
    // order is reported before an unknown action.
    return b2bProblem(request, 404, QStringLiteral("Action inconnue."), QStringLiteral("NOT_FOUND"));
}

// The customer side: the company's own portal order of the session's tenant.
std::optional<B2BOrderRecord> customerOrder(StandinServer& server, const HttpRequest& request)
{
    const std::optional<B2BAccountRecord> account
        = server.book<B2BPortalBook>().accountForCompany(tenantOf(request));
    // No portal account and no such order both end as an empty result, which the callers answer
    // with one 404.
    if (!account)
        return std::nullopt;
    return server.book<B2BShopBook>().order(
        account->accountId, request.pathParams.value(QStringLiteral("order")));
}

// Tells what is already known for turning the order into a purchase, so that only the gaps have to
// be filled in before generate-purchase is called.
Answer purchaseMapping(StandinServer& server, const HttpRequest& request)
{
    const std::optional<B2BOrderRecord> order = customerOrder(server, request);
    if (!order)
        return b2bProblem(
            request, 404, QStringLiteral("Commande introuvable."), QStringLiteral("ORDER_NOT_FOUND"));
    const B2BSupplierBook& book = server.book<B2BSupplierBook>();
    const QString tenant = tenantOf(request);
    QJsonArray mappings;
    QStringList seen;
    for (const B2BOrderLineRecord& line : order->lines) {
        // A product on several lines is listed once, at its first place: lines A, B, A give
        // mappings for A and B.
        if (seen.contains(line.productId))
            continue;
        seen.append(line.productId);
        const std::optional<qint64> product
            = book.productMapping(tenant, order->supplierTenantId, line.productId);
        // A product without a mapping is still listed, with a null productId, so the client sees
        // what remains to be chosen.
        mappings.append(QJsonObject { { QStringLiteral("b2bProductId"), line.productId },
            { QStringLiteral("productName"), line.name },
            { QStringLiteral("productId"), product ? QJsonValue(*product) : QJsonValue() } });
    }
    // Unlike an unmapped product, an unknown supplier or a purchase not yet made leaves its key
    // out altogether instead of giving null.
    QJsonObject answer { { QStringLiteral("orderId"), order->orderId },
        { QStringLiteral("productMappings"), mappings } };
    if (const std::optional<qint64> supplier = book.purchaseSupplier(tenant, order->orderId))
        answer.insert(QStringLiteral("supplierId"), *supplier);
    if (const std::optional<qint64> made = book.receiptOrderOf(tenant, order->orderId))
        answer.insert(QStringLiteral("receiptOrderId"), *made);
    return Answer::json(200, answer);
}

// Creates the company's receipt order from a portal order it received. The order's state, an
// earlier purchase, the supplier, the warehouse and the mappings are checked in that order, and
// the receipt order is created only after the last refusal.
Answer generatePurchase(StandinServer& server, const HttpRequest& request)
{
    const std::optional<B2BOrderRecord> order = customerOrder(server, request);
    if (!order)
        return b2bProblem(
            request, 404, QStringLiteral("Commande introuvable."), QStringLiteral("ORDER_NOT_FOUND"));
    // Invoiced and closed orders count as delivered here. The comparison is exact, without the
    // change to upper case used for incoming orders.
    if (!QStringList { QStringLiteral("DELIVERED"), QStringLiteral("INVOICED"), QStringLiteral("CLOSED") }
             .contains(order->status))
        return b2bProblem(request, 409, QStringLiteral("Seule une commande livrée peut devenir un achat."),
            QStringLiteral("ORDER_STATE"));
    const QString tenant = tenantOf(request);
    // One receipt order per portal order.
    if (const std::optional<qint64> made
        = server.book<B2BSupplierBook>().receiptOrderOf(tenant, order->orderId))
        return b2bProblem(request, 409,
            QStringLiteral("Un achat a déjà été généré pour cette commande (BE #%1).").arg(*made),
            QStringLiteral("PURCHASE_EXISTS"));
    const QJsonObject body = request.jsonObject();
    const QJsonValue supplierId = body.value(QStringLiteral("supplierId"));
    // The type is tested before the lookup, and the supplier has to be in this tenant's own
    // supplier book.
    if (!supplierId.isDouble() || !server.book<SupplierBook>().find(tenant, supplierId.toInteger()))
        return b2bProblem(
            request, 400, QStringLiteral("Fournisseur introuvable."), QStringLiteral("VALIDATION_ERROR"));
    const QJsonValue warehouseId = body.value(QStringLiteral("warehouseId"));
    // An empty name is how an unknown warehouse shows.
    if (!warehouseId.isDouble() || warehouseName(tenant, warehouseId.toInteger()).isEmpty())
        return b2bProblem(
            request, 400, QStringLiteral("Dépôt introuvable."), QStringLiteral("VALIDATION_ERROR"));
    Catalogue& catalogue = server.book<ArticleBook>().catalogue(tenant);
    B2BSupplierBook& book = server.book<B2BSupplierBook>();
    const QJsonValue sent = body.value(QStringLiteral("productMappings"));
    // The list must be present but may be empty, which is enough when the book already knows each
    // product of the order.
    if (!sent.isArray())
        return b2bProblem(request, 400, QStringLiteral("« productMappings » doit être une liste."),
            QStringLiteral("VALIDATION_ERROR"));
    // This pass only checks, and the next one stores. Doing both in one loop would leave the first
    // mappings saved when a later entry is refused.
    for (const QJsonValue& value : sent.toArray()) {
        const QJsonObject mapping = value.toObject();
        const QJsonValue product = mapping.value(QStringLiteral("productId"));
        if (!mapping.value(QStringLiteral("b2bProductId")).isString() || !product.isDouble()
            || !catalogue.product(product.toInteger()))
            return b2bProblem(request, 400, QStringLiteral("Correspondance de produit invalide."),
                QStringLiteral("VALIDATION_ERROR"));
    }
    for (const QJsonValue& value : sent.toArray()) {
        const QJsonObject mapping = value.toObject();
        book.setProductMapping(tenant, order->supplierTenantId,
            mapping.value(QStringLiteral("b2bProductId")).toString(),
            mapping.value(QStringLiteral("productId")).toInteger());
    }
    QJsonArray details;
    for (const B2BOrderLineRecord& line : order->lines) {
        // The mapping is read from the book and not from the body, so one saved for an earlier
        // order of the same supplier counts too. When a line is refused here, the mappings stored
        // above stay, and a new attempt has to send only the missing ones.
        const std::optional<qint64> product
            = book.productMapping(tenant, order->supplierTenantId, line.productId);
        if (!product)
            return b2bProblem(request, 400, QStringLiteral("Produit non rattaché : « %1 ».").arg(line.name),
                QStringLiteral("UNMAPPED_PRODUCT"));
        // One detail is made per order line, without merging, so a product on two lines appears
        // twice. The price is the line's price before taxes, a promotion already included.
        details.append(QJsonObject { { QStringLiteral("productId"), *product },
            { QStringLiteral("quantity"), line.quantity },
            { QStringLiteral("grossPurchasePriceHt"), line.unitPriceHt } });
    }
    // Written only now, when no refusal can follow, so purchase-mapping does not report a supplier
    // from an attempt that was turned down.
    book.setPurchaseSupplier(tenant, order->orderId, supplierId.toInteger());
    const QJsonObject made = server.book<ReceiptOrderBook>().create(tenant,
        QJsonObject { { QStringLiteral("supplierId"), supplierId },
            { QStringLiteral("warehouseId"), warehouseId },
            { QStringLiteral("invoiceNumber"), order->orderNumber },
            { QStringLiteral("orderDetails"), details } });
    const qint64 id = made.value(QStringLiteral("id")).toInteger();
    // This is the record the PURCHASE_EXISTS check reads. Without it a second call would create
    // another receipt order for the same portal order.
    book.setReceiptOrder(tenant, order->orderId, id);
    return Answer::json(201,
        QJsonObject { { QStringLiteral("receiptOrderId"), id },
            { QStringLiteral("numberBE"), made.value(QStringLiteral("numberBE")) } });
}

// The demo company's delivered portal orders: the oldest with its supplier and every product
// known, the invoiced one with its supplier and one product of two, the delivered one with one
// product of three and no supplier.
void seedPurchaseMappings(StandinServer& server)
{
    const QString tenant = demo::companyCode.toString();
    const std::optional<B2BAccountRecord> account = server.book<B2BPortalBook>().accountForCompany(tenant);
    const QList<QJsonObject> suppliers = server.book<SupplierBook>().suppliers(tenant);
    const QList<StandinProduct>& products = server.book<ArticleBook>().catalogue(tenant).products;
    // Without the demo account, a supplier or at least three products nothing is seeded. The
    // product count also keeps the modulo below from dividing by zero.
    if (!account || suppliers.isEmpty() || products.size() < 3)
        return;
    B2BSupplierBook& book = server.book<B2BSupplierBook>();
    const qint64 supplierId = suppliers.first().value(QStringLiteral("id")).toInteger();
    // The counter runs on across the orders, so successive mappings take successive products of
    // the catalogue and start again at the first after the last.
    int next = 0;
    for (const B2BOrderRecord& order : server.book<B2BShopBook>().orders(account->accountId, {}, {})) {
        const int mapped = order.status == QLatin1String("CLOSED") ? int(order.lines.size())
            : order.status == QLatin1String("INVOICED")            ? 1
            : order.status == QLatin1String("DELIVERED")           ? 1
                                                                   : 0;
        if (order.status == QLatin1String("CLOSED") || order.status == QLatin1String("INVOICED"))
            book.setPurchaseSupplier(tenant, order.orderId, supplierId);
        for (int i = 0; i < mapped && i < order.lines.size(); ++i) {
            const QString portalProduct = order.lines[order.lines.size() - 1 - i].productId;
            // A mapping belongs to the tenant, the supplier and the portal product, not to the
            // order, so another order with the same product from that supplier shows it as known
            // too.
            book.setProductMapping(
                tenant, order.supplierTenantId, portalProduct, products[next++ % products.size()].id);
        }
    }
}

} // namespace

void registerB2BSupplierRoutes(StandinServer& server)
{
    B2BSupplierBook& book = server.book<B2BSupplierBook>();
    // This reads the portal account and its orders, so it has an effect only once the portal and
    // shop books hold their demo data; before that it returns without seeding.
    server.seed([&] { seedPurchaseMappings(server); });
    const QString tenants = kErp + QStringLiteral("/admin/tenants/{tenant}");
    server.route("POST", tenants + QStringLiteral("/enable"),
        [&book](const HttpRequest& request) { return enable(book, request); });
    // Only counts the products of the company's own catalogue and reports the number; the portal's
    // shop book is not touched. The answer is plain text, not JSON.
    server.route("POST", tenants + QStringLiteral("/resync-catalog"), [&server](const HttpRequest& request) {
        if (std::optional<Answer> refused = foreignTenant(request))
            return *refused;
        const qsizetype count = server.book<ArticleBook>().catalogue(tenantOf(request)).products.size();
        return Answer::raw(200, QStringLiteral("Catalogue publié : %1 produits.").arg(count).toUtf8(),
            QByteArrayLiteral("text/plain; charset=utf-8"));
    });
    server.route("GET", kErp + QStringLiteral("/links/pending"), [&book](const HttpRequest& request) {
        const std::optional<QString> own = book.supplierTenantId(tenantOf(request));
        QJsonArray pending;
        // A supplier id that is not the session's own gives an empty list with a 200, whereas the
        // incoming orders answer the same case with a 403.
        if (own && request.queryValue(QStringLiteral("supplierTenantId")) == *own)
            for (const B2BLinkRecord& link : book.pendingLinks(*own))
                pending.append(link.toJson());
        return Answer::json(200, pending);
    });
    // One link of the session's supplier as it stands, its terms with it.
    server.route("GET", kErp + QStringLiteral("/links/{link}"), [&book](const HttpRequest& request) {
        const B2BLinkRecord* link = linkOf(book, request);
        if (!link)
            return linkNotFound(request);
        QJsonObject answer = link->toJson();
        answer.insert(QStringLiteral("terms"), link->terms);
        return Answer::json(200, answer);
    });
    server.route("POST", kErp + QStringLiteral("/links/{link}/activate"),
        [&book](const HttpRequest& request) { return activate(book, request); });
    server.route("PATCH", kErp + QStringLiteral("/links/{link}/terms"),
        [&book](const HttpRequest& request) { return terms(book, request); });
    server.route("POST", kErp + QStringLiteral("/links/{link}/suspend"),
        [&book](const HttpRequest& request) { return changeLink(book, request, false); });
    server.route("POST", kErp + QStringLiteral("/links/{link}/revoke"),
        [&book](const HttpRequest& request) { return changeLink(book, request, true); });
    server.route("GET", kErp + QStringLiteral("/orders"),
        [&book](const HttpRequest& request) { return incomingOrders(book, request); });
    server.route("GET", kErp + QStringLiteral("/orders/{order}/purchase-mapping"),
        [&server](const HttpRequest& request) { return purchaseMapping(server, request); });
    server.route(
        "POST", kErp + QStringLiteral("/orders/{order}/{action}"), [&server](const HttpRequest& request) {
            // The path pattern also matches this word, so it is picked out before the table of
            // actions. The two branches look at different orders: this one at an order the company
            // placed, the other at one it received.
            if (request.pathParams.value(QStringLiteral("action")) == QLatin1String("generate-purchase"))
                return generatePurchase(server, request);
            return orderAction(server, request);
        });
}

} // namespace zantiro::standin
