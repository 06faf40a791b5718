/*
 * Serves the customer side of the supplier portal: catalogue pages, product pictures, placing
 * orders, and listing, reading and cancelling them. Apart from the pictures, a request first goes
 * from its bearer to a portal account, and the catalogue and ordering routes then require an
 * active link to the supplier in the path. The portal book answers who the customer is, and the
 * shop book holds products and orders, the latter looked up with the account's id. Lists go
 * through one paging helper, except for the one supplier that gets a bare array.
 */
#include "common/money/decimal_money.h"
#include "standin/books/b2b_portal_book.h"
#include "standin/books/b2b_shop_book.h"
#include "standin/png_bytes.h"
#include "standin/routes/b2b_route_helpers.h"
#include "standin/routes/route_helpers.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

#include <cmath>

namespace zantiro::standin {

namespace {

// The supplier whose order list answers a bare array, as older servers do.
const QString kBareListSupplier = QStringLiteral("moulins-sfax");

// An account may be attached to a supplier without being active there, and only ACTIVE counts. The
// loop goes on past an inactive match, so a later active membership with the same supplier still
// opens access.
bool linkedTo(const B2BAccountRecord& account, const QString& supplierTenantId)
{
    for (const B2BMembershipRecord& membership : account.memberships) {
        if (membership.supplierTenantId == supplierTenantId
            && membership.linkStatus == QLatin1String("ACTIVE"))
            return true;
    }
    return false;
}

// Pages count from 0, with 20 records unless the query says otherwise, and a size below 1 becomes
// 1. With 45 records and size 20, page 2 holds indexes 40 to 44; page 3 is an empty list, not an
// error. The caller's function turns each record into JSON, so products and orders share the same
// envelope.
template <class Record, class ToJson>
QJsonObject pageJson(const QList<Record>& all, const HttpRequest& request, ToJson toJson)
{
    const int size = std::max(1, intQuery(request, QStringLiteral("size"), 20));
    const int page = intQuery(request, QStringLiteral("page"), 0);
    QJsonArray content;
    // The product is computed as qsizetype, which on 64-bit builds keeps a large page number times
    // the size from overflowing an int.
    for (qsizetype i = qsizetype(page) * size; i < all.size() && i < qsizetype(page + 1) * size; ++i)
        content.append(toJson(all[i]));
    // Rounds up: 45 records at size 20 give (45 + 19) / 20 = 3 pages. An empty list still reports
    // one page.
    const int totalPages = std::max(1, int((all.size() + size - 1) / size));
    return QJsonObject {
        { QStringLiteral("content"), content },
        { QStringLiteral("page"), page },
        { QStringLiteral("size"), size },
        { QStringLiteral("totalElements"), int(all.size()) },
        { QStringLiteral("totalPages"), totalPages },
    };
}

// A small picture of the product's initials on a tint of its own.
QByteArray productImage(const QString& productId)
{
    QImage image(128, 128, QImage::Format_ARGB32);
    // The hue, 0 to 359, comes from the id alone, so a product keeps its colour between requests
    // without anything being stored. Background and disc share it and differ in saturation and
    // brightness.
    const int hue = int(qHash(productId) % 360);
    image.fill(QColor::fromHsv(hue, 60, 235));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(hue, 140, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(64, 64), 40, 40);
    // Painting is closed before the image is encoded, so the bytes are taken from a finished
    // picture.
    painter.end();
    return pngBytes(image);
}

// Checks run from the caller to the content: bearer, supplier link, idempotency key, lines,
// delivery date. The order is built in a local record and handed to the book at the very end, so a
// refusal halfway through the lines leaves nothing stored.
Answer place(StandinServer& server, const HttpRequest& request)
{
    B2BPortalBook& portal = server.book<B2BPortalBook>();
    B2BShopBook& shop = server.book<B2BShopBook>();
    const std::optional<B2BAccountRecord> account = accountOf(portal, request);
    if (!account)
        return unauthorized(request);
    const QString supplier = request.pathParams.value(QStringLiteral("supplier"));
    if (!linkedTo(*account, supplier))
        return failure(request, 403, QStringLiteral("NOT_LINKED"),
            QStringLiteral("Vous n'êtes pas rattaché à ce fournisseur."));
    // The key is looked up per account and before the body is read. A repeat therefore returns the
    // first order even if its lines differ now, with the status that order has in the book. The
    // link check above still comes first, so a customer no longer linked gets the 403 on a repeat
    // too.
    const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
    if (key.isEmpty())
        return failure(request, 400, QStringLiteral("IDEMPOTENCY_KEY_REQUIRED"),
            QStringLiteral("La clé d'idempotence est obligatoire."));
    // The same key again is the same order, never a second one.
    if (const std::optional<B2BOrderRecord> known = shop.orderForKey(account->accountId, key))
        return Answer::json(201,
            QJsonObject { { QStringLiteral("orderId"), known->orderId },
                { QStringLiteral("orderNumber"), known->orderNumber },
                { QStringLiteral("status"), known->status },
                { QStringLiteral("createdAt"), known->createdAt.toString(Qt::ISODate) } });

    const QJsonObject body = request.jsonObject();
    // A missing "lines" or one that is not an array reads as an empty array and meets the same
    // refusal as an empty order.
    const QJsonArray lines = body.value(QStringLiteral("lines")).toArray();
    if (lines.isEmpty())
        return failure(request, 400, QStringLiteral("VALIDATION_ERROR"),
            QStringLiteral("La commande ne contient aucune ligne."));
    B2BOrderRecord order;
    order.accountId = account->accountId;
    order.supplierTenantId = supplier;
    order.supplierName = shop.supplierName(supplier);
    order.status = QStringLiteral("PENDING");
    order.createdAt = QDateTime::currentDateTimeUtc();
    for (const QJsonValue& entry : lines) {
        const QJsonObject line = entry.toObject();
        // Only the product id and the quantity are taken from a line. Name and prices come from
        // the supplier's catalogue, so a price sent by the client has no effect.
        const std::optional<B2BProductRecord> product
            = shop.product(supplier, line.value(QStringLiteral("productId")).toString());
        // A missing quantity or one sent as text reads as 0, which the check below refuses.
        const double quantity = line.value(QStringLiteral("quantity")).toDouble();
        if (!product)
            return failure(request, 400, QStringLiteral("UNKNOWN_PRODUCT"),
                QStringLiteral("Un produit de la commande n'existe plus."));
        // Written as "not greater than 0" so that NaN, which fails every comparison, is refused
        // along with zero and negatives. Fractions such as 2.5 pass.
        if (!(quantity > 0) || !std::isfinite(quantity))
            return failure(request, 400, QStringLiteral("VALIDATION_ERROR"),
                QStringLiteral("Quantité invalide pour « %1 ».").arg(product->name));
        // Only this exact state blocks a line; the other stock states go through, and the quantity
        // is not compared with any stock count.
        if (product->stockStatus == QLatin1String("OUT_OF_STOCK"))
            return failure(request, 409, QStringLiteral("OUT_OF_STOCK"),
                QStringLiteral("« %1 » est en rupture de stock.").arg(product->name));
        // A promotion needs both its flag and a price; with the flag alone the normal price
        // applies. The price before taxes is then scaled by the same ratio: 10 before and 11.90
        // after taxes, on promotion at 9.52, gives 10 × 9.52 / 11.90 = 8. A product priced at 0
        // after taxes keeps its own price before taxes, which avoids dividing by zero.
        const double unit = product->hasPromotion && product->promotionPriceTtc ? *product->promotionPriceTtc
                                                                                : product->priceTtc;
        // The price before taxes follows the price charged, a promotion's included.
        const Money unitHt = product->priceTtc > 0
            ? (Money::of(Decimal::of(product->priceHt) * Decimal::of(unit)))
                  .dividedBy(Decimal::of(product->priceTtc))
            : Money::of(product->priceHt);
        // The values are positional and must follow the order of the line record's fields. The
        // last one is the line total with taxes: 3 units at 9.52 make 28.56.
        order.lines.append({ product->productId, product->name, quantity, unitHt.toDouble(), 0,
            (Money::of(Decimal::of(unit) * Decimal::of(quantity))).toDouble() });
    }
    const QString date = body.value(QStringLiteral("requestedDeliveryDate")).toString();
    if (!date.isEmpty()) {
        const QDate wanted = QDate::fromString(date, Qt::ISODate);
        // Today is accepted. The comparison uses the server's local date, whereas the creation
        // time above is in UTC. The text is stored as the client sent it.
        if (!wanted.isValid() || wanted < QDate::currentDate())
            return failure(request, 400, QStringLiteral("VALIDATION_ERROR"),
                QStringLiteral("Date de livraison invalide."));
        order.requestedDeliveryDate = date;
    }
    order.note = body.value(QStringLiteral("note")).toString();
    // The key is stored with the order, which is what lets a repeat find it above. The id and
    // number are read from the returned record, since the local one was never given any.
    const B2BOrderRecord made = shop.addOrder(order, key);
    return Answer::json(201,
        QJsonObject { { QStringLiteral("orderId"), made.orderId },
            { QStringLiteral("orderNumber"), made.orderNumber }, { QStringLiteral("status"), made.status },
            { QStringLiteral("createdAt"), made.createdAt.toString(Qt::ISODate) } });
}

} // namespace

// The portal's catalogues, images and orders for the demo customer. The dairy's 45 products span
// three pages with every stock state and promotion case; the mill answers its order list as a bare
// array. Images are served without any token, as an image host would.
void registerB2BShopRoutes(StandinServer& server)
{
    B2BPortalBook& portal = server.book<B2BPortalBook>();
    B2BShopBook& shop = server.book<B2BShopBook>();
    // The portal book is seeded here as well because the shop's demo data hangs on the demo
    // account's id. If that account is not found, the shop gets no demo data.
    server.seed([&] {
        portal.seedDemo(server.settings().demoPassword);
        if (const std::optional<B2BAccountRecord> demo
            = portal.findAccount(QString::fromLatin1(B2BPortalBook::kDemoEmail)))
            shop.seedDemo(demo->accountId);
    });
    const auto open = StandinServer::Access::Public; // the portal checks its own tokens
    // One string both registers the image route and forms the image addresses given with the
    // products, so the two cannot drift apart. The handlers capture it by copy because this local
    // is gone once registration returns.
    const QString imageRoute = QStringLiteral("/dev/b2b/images/");

    server.route(
        "GET", kB2BPrefix + QStringLiteral("/suppliers/{supplier}/catalog"),
        [&server, &portal, &shop, imageRoute](const HttpRequest& request) {
            const std::optional<B2BAccountRecord> account = accountOf(portal, request);
            if (!account)
                return unauthorized(request);
            const QString supplier = request.pathParams.value(QStringLiteral("supplier"));
            if (!linkedTo(*account, supplier))
                return failure(request, 403, QStringLiteral("NOT_LINKED"),
                    QStringLiteral("Vous n'êtes pas rattaché à ce fournisseur."));
            // The filters are on only for the exact text "true"; "1" or "True" leaves them off.
            // They apply before paging, so the totals count the filtered products.
            const QList<B2BProductRecord> products
                = shop.products(supplier, request.queryValue(QStringLiteral("q")),
                    request.queryValue(QStringLiteral("onlyAvailable")) == QLatin1String("true"),
                    request.queryValue(QStringLiteral("onlyPromotions")) == QLatin1String("true"));
            const QString images = server.url(imageRoute).toString();
            return Answer::json(200, pageJson(products, request, [&images](const B2BProductRecord& product) {
                return product.toJson(images);
            }));
        },
        open);
    server.route(
        "GET", kB2BPrefix + QStringLiteral("/suppliers/{supplier}/catalog/{product}"),
        [&server, &portal, &shop, imageRoute](const HttpRequest& request) {
            const std::optional<B2BAccountRecord> account = accountOf(portal, request);
            if (!account)
                return unauthorized(request);
            const QString supplier = request.pathParams.value(QStringLiteral("supplier"));
            // An unlinked supplier and an unknown product give the same 404 here, whereas the list
            // above answers an unlinked supplier with a 403. The shop is not asked at all without
            // an active link.
            const std::optional<B2BProductRecord> product = linkedTo(*account, supplier)
                ? shop.product(supplier, request.pathParams.value(QStringLiteral("product")))
                : std::nullopt;
            if (!product)
                return failure(
                    request, 404, QStringLiteral("NOT_FOUND"), QStringLiteral("Produit introuvable."));
            return Answer::json(200, product->toJson(server.url(imageRoute).toString()));
        },
        open);
    server.route(
        "GET", imageRoute + QStringLiteral("{file}"),
        [](const HttpRequest& request) {
            QString file = request.pathParams.value(QStringLiteral("file"));
            // The name before ".png" only feeds the colour and is not looked up, so any name with
            // that ending gets a picture.
            if (!file.endsWith(QLatin1String(".png")))
                return Answer::empty(404);
            file.chop(4);
            return Answer::raw(200, productImage(file), QByteArrayLiteral("image/png"));
        },
        open);
    server.route(
        "POST", kB2BPrefix + QStringLiteral("/suppliers/{supplier}/orders"),
        [&server](const HttpRequest& request) { return place(server, request); }, open);
    server.route(
        "GET", kB2BPrefix + QStringLiteral("/orders"),
        [&portal, &shop](const HttpRequest& request) {
            const std::optional<B2BAccountRecord> account = accountOf(portal, request);
            if (!account)
                return unauthorized(request);
            const QString supplier = request.queryValue(QStringLiteral("supplierId"));
            const QList<B2BOrderRecord> orders
                = shop.orders(account->accountId, supplier, request.queryValue(QStringLiteral("status")));
            // The bare array is given only when the query names this supplier. It holds the
            // complete filtered list, and page and size are ignored. Without that supplier in the
            // query the usual page envelope is used.
            if (supplier == kBareListSupplier) {
                QJsonArray list;
                for (const B2BOrderRecord& order : orders)
                    list.append(order.summaryJson());
                return Answer::json(200, list);
            }
            return Answer::json(200,
                pageJson(orders, request, [](const B2BOrderRecord& order) { return order.summaryJson(); }));
        },
        open);
    server.route(
        "GET", kB2BPrefix + QStringLiteral("/orders/{order}"),
        [&portal, &shop](const HttpRequest& request) {
            const std::optional<B2BAccountRecord> account = accountOf(portal, request);
            if (!account)
                return unauthorized(request);
            // The account's id goes into the lookup with the order's id, so the path alone does
            // not decide which order is read.
            const std::optional<B2BOrderRecord> order
                = shop.order(account->accountId, request.pathParams.value(QStringLiteral("order")));
            if (!order)
                return failure(
                    request, 404, QStringLiteral("NOT_FOUND"), QStringLiteral("Commande introuvable."));
            return Answer::json(200, order->detailJson());
        },
        open);
    server.route(
        "POST", kB2BPrefix + QStringLiteral("/orders/{order}/cancel"),
        [&portal, &shop](const HttpRequest& request) {
            const std::optional<B2BAccountRecord> account = accountOf(portal, request);
            if (!account)
                return unauthorized(request);
            const QString id = request.pathParams.value(QStringLiteral("order"));
            // Existence is checked first so that a false from the cancellation below can be told
            // as a conflict and not as a missing order.
            if (!shop.order(account->accountId, id))
                return failure(
                    request, 404, QStringLiteral("NOT_FOUND"), QStringLiteral("Commande introuvable."));
            if (!shop.cancel(account->accountId, id))
                return failure(request, 409, QStringLiteral("NOT_CANCELLABLE"),
                    QStringLiteral("Cette commande ne peut plus être annulée."));
            // The order is read again because the answer must show its state after the
            // cancellation. The result is dereferenced directly, so cancelling must change the
            // order's status and not remove it from the book.
            return Answer::json(200, shop.order(account->accountId, id)->detailJson());
        },
        open);
}

} // namespace zantiro::standin
