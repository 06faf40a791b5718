/*
 * Builds two suppliers' catalogues in memory and keeps the orders that portal accounts place with
 * them. seedDemo fills both, passing its orders through addOrder, the step that gives an order its
 * id and number, completes its timeline and remembers its request key. Reads filter the stored
 * lists and return copies, while cancel edits the stored order in place. Orders are looked up
 * together with their account id, so one account does not see another's. The records turn
 * themselves into JSON, with totals worked out from the lines at that moment.
 */
#include "standin/books/b2b_shop_book.h"

#include "standin/books/book_helpers.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

// Keeps the key in the JSON with a null value when the text is empty, unlike the optional product
// fields, whose keys are left out.
QJsonValue orNull(const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

QString shopStatusLabel(const QString& status)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("PENDING"), QStringLiteral("Commande passée") },
        { QStringLiteral("CONFIRMED"), QStringLiteral("Commande confirmée") },
        { QStringLiteral("PREPARING"), QStringLiteral("En préparation") },
        { QStringLiteral("READY"), QStringLiteral("Prête à livrer") },
        { QStringLiteral("DELIVERED"), QStringLiteral("Livrée") },
        { QStringLiteral("INVOICED"), QStringLiteral("Facturée") },
        { QStringLiteral("CLOSED"), QStringLiteral("Clôturée") },
        { QStringLiteral("REJECTED"), QStringLiteral("Refusée par le fournisseur") },
        { QStringLiteral("CANCELLED"), QStringLiteral("Annulée par le client") },
    };
    // A status without a label is shown as its own code instead of an empty text.
    return labels.value(status, status);
}

// The statuses an order passes through to reach `status`, in order.
QStringList pathTo(const QString& status)
{
    static const QStringList flow { QStringLiteral("PENDING"), QStringLiteral("CONFIRMED"),
        QStringLiteral("PREPARING"), QStringLiteral("READY"), QStringLiteral("DELIVERED"),
        QStringLiteral("INVOICED"), QStringLiteral("CLOSED") };
    // Refused and cancelled orders leave the normal flow, so their path is just PENDING followed
    // by the final status.
    if (status == QLatin1String("REJECTED") || status == QLatin1String("CANCELLED"))
        return { flow.first(), status };
    const qsizetype at = flow.indexOf(status);
    // The reached status is included: READY is at index 3, so the first four entries are returned.
    // An unknown status gives index -1 and falls back to PENDING alone.
    return flow.mid(0, at < 0 ? 1 : at + 1);
}

// Derives every field from the index alone, so the same index gives the same product on each run.
// The lists have different lengths, and cycling through them mixes categories, units, stock states
// and images.
B2BProductRecord dairyProduct(int index)
{
    static const QStringList bases { QStringLiteral("Lait demi-écrémé"), QStringLiteral("Lait entier"),
        QStringLiteral("Yaourt nature"), QStringLiteral("Yaourt aux fruits"), QStringLiteral("Lben"),
        QStringLiteral("Raïb"), QStringLiteral("Beurre doux"), QStringLiteral("Crème fraîche"),
        QStringLiteral("Fromage frais"), QStringLiteral("Ricotta"), QStringLiteral("Mozzarella"),
        QStringLiteral("Fromage à tartiner"), QStringLiteral("Petit-suisse"), QStringLiteral("Crème dessert"),
        QStringLiteral("Lait chocolaté") };
    static const QStringList sizes { QStringLiteral("1 L"), QStringLiteral("500 g"),
        QStringLiteral("pack de 8") };
    static const QStringList categories { QStringLiteral("Laits"), QStringLiteral("Yaourts"),
        QStringLiteral("Beurres et crèmes"), QStringLiteral("Fromages") };
    static const QStringList stock { QStringLiteral("AVAILABLE"), QStringLiteral("AVAILABLE"),
        QStringLiteral("LOW_STOCK"), QStringLiteral("AVAILABLE"), QStringLiteral("OUT_OF_STOCK") };
    B2BProductRecord product;
    product.productId = QStringLiteral("lcb-p%1").arg(index + 1, 2, 10, QLatin1Char('0'));
    product.reference = QStringLiteral("LCB-%1").arg(index + 1, 3, 10, QLatin1Char('0'));
    // The base changes with each index and the size after every 15, so the 45 seeded products get
    // distinct names. Index 17 takes base 2 and size 1, which gives "Yaourt nature 500 g" with the
    // id lcb-p18 and the reference LCB-018.
    product.name
        = bases[index % bases.size()] + QLatin1Char(' ') + sizes[(index / bases.size()) % sizes.size()];
    product.categoryName = categories[index % categories.size()];
    product.unit = index % 3 == 2 ? QStringLiteral("Pack") : QStringLiteral("U");
    product.priceHt = r3(0.9 + 0.35 * index);
    // Starts from the stored net price, not from the formula above, so the gross price follows the
    // net price that is sent.
    product.priceTtc = Money::of(Decimal::of(product.priceHt) * Decimal::of(kVat).onePlus()).toDouble();
    // The five entries repeat, so three products in five are available; indexes 2, 7 and 12 are
    // low and 4, 9 and 14 are out of stock.
    product.stockStatus = stock[index % stock.size()];
    product.description = QStringLiteral("Produit de la Laiterie du Cap Bon, conservé au frais (2 à 6 °C).");
    // Every fourth product, starting with index 3, has no image, and its imageUrl is sent as null.
    product.hasImage = index % 4 != 3;
    // Picks indexes 3, 10, 17, 24, 31 and 38 of the 45; their promotional price is 90 % of the
    // gross price.
    if (index % 7 == 3) {
        product.hasPromotion = true;
        product.promotionPriceTtc = moneyTimes(product.priceTtc, 0.9);
    }
    return product;
}

} // namespace

QJsonObject B2BProductRecord::toJson(const QString& imageBase) const
{
    QJsonObject json {
        { QStringLiteral("productId"), productId },
        { QStringLiteral("reference"), reference },
        { QStringLiteral("name"), name },
        { QStringLiteral("description"), orNull(description) },
        { QStringLiteral("categoryName"), orNull(categoryName) },
        { QStringLiteral("imageUrl"),
            hasImage ? QJsonValue(imageBase + productId + QStringLiteral(".png")) : QJsonValue() },
        { QStringLiteral("unit"), unit },
        { QStringLiteral("priceHt"), priceHt },
        { QStringLiteral("priceTtc"), priceTtc },
        { QStringLiteral("hasPromotion"), hasPromotion },
    };
    // Tests the price and not hasPromotion, so a promotion whose price is unknown is sent with the
    // flag alone.
    if (promotionPriceTtc)
        json.insert(QStringLiteral("promotionPriceTtc"), *promotionPriceTtc);
    if (!stockStatus.isEmpty())
        json.insert(QStringLiteral("stockStatus"), stockStatus);
    if (availableQuantity)
        json.insert(QStringLiteral("availableQuantity"), *availableQuantity);
    if (minOrderQty)
        json.insert(QStringLiteral("minOrderQty"), *minOrderQty);
    if (packageQty)
        json.insert(QStringLiteral("packageQty"), *packageQty);
    return json;
}

double B2BOrderRecord::totalHt() const
{
    Money total;
    // The discount is an amount for the whole line, taken off once and not per unit: 6 units at
    // 1.95 with a discount of 0.5 come to 11.7 - 0.5 = 11.2.
    for (const B2BOrderLineRecord& line : lines)
        total += Money::of(Decimal::of(line.unitPriceHt) * Decimal::of(line.quantity))
            - Money::of(line.discount);
    return total.toDouble();
}

double B2BOrderRecord::totalTtc() const
{
    double total = 0;
    // Adds up the stored line totals without recomputing them, so whoever builds a line must fill
    // in lineTotalTtc.
    for (const B2BOrderLineRecord& line : lines)
        total += line.lineTotalTtc;
    return r3(total);
}

QJsonObject B2BOrderRecord::summaryJson() const
{
    // linesCount is the number of lines, not of units: one line of 10 packs counts as 1.
    return QJsonObject {
        { QStringLiteral("orderId"), orderId },
        { QStringLiteral("orderNumber"), orderNumber },
        { QStringLiteral("supplierTenantId"), supplierTenantId },
        { QStringLiteral("supplierName"), supplierName },
        { QStringLiteral("status"), status },
        { QStringLiteral("totalTtc"), totalTtc() },
        { QStringLiteral("linesCount"), int(lines.size()) },
        { QStringLiteral("createdAt"), createdAt.toString(Qt::ISODate) },
    };
}

QJsonObject B2BOrderRecord::detailJson() const
{
    QJsonArray lineList;
    for (const B2BOrderLineRecord& line : lines)
        lineList.append(QJsonObject {
            { QStringLiteral("productId"), line.productId },
            { QStringLiteral("name"), line.name },
            { QStringLiteral("quantity"), line.quantity },
            { QStringLiteral("unitPriceHt"), line.unitPriceHt },
            { QStringLiteral("discount"), line.discount },
            { QStringLiteral("lineTotalTtc"), line.lineTotalTtc },
        });
    QJsonArray events;
    for (const B2BTimelineRecord& event : timeline)
        events.append(QJsonObject {
            { QStringLiteral("status"), event.status },
            { QStringLiteral("label"), event.label },
            { QStringLiteral("at"),
                event.at.isValid() ? QJsonValue(event.at.toString(Qt::ISODate)) : QJsonValue() },
        });
    // Both totals are worked out once, so the tax sent below is exactly the difference between the
    // two figures next to it, passed through r3.
    const double ht = totalHt();
    const double ttc = totalTtc();
    return QJsonObject {
        { QStringLiteral("orderId"), orderId },
        { QStringLiteral("orderNumber"), orderNumber },
        { QStringLiteral("supplierTenantId"), supplierTenantId },
        { QStringLiteral("supplierName"), supplierName },
        { QStringLiteral("status"), status },
        { QStringLiteral("createdAt"), createdAt.toString(Qt::ISODate) },
        { QStringLiteral("requestedDeliveryDate"), orNull(requestedDeliveryDate) },
        { QStringLiteral("deliveredAt"),
            deliveredAt.isValid() ? QJsonValue(deliveredAt.toString(Qt::ISODate)) : QJsonValue() },
        { QStringLiteral("note"), orNull(note) },
        { QStringLiteral("totals"),
            QJsonObject { { QStringLiteral("totalHt"), ht }, { QStringLiteral("totalTva"), r3(ttc - ht) },
                { QStringLiteral("totalTtc"), ttc },
                { QStringLiteral("currency"), QStringLiteral("TND") } } },
        { QStringLiteral("lines"), lineList },
        { QStringLiteral("timeline"), events },
    };
}

void B2BShopBook::seedDemo(const QString& accountId)
{
    if (m_seeded)
        return;
    // A later call returns above, even with another account id, so the products and orders are not
    // added twice.
    m_seeded = true;
    QList<B2BProductRecord>& dairy = m_products[kDairy];
    for (int i = 0; i < 45; ++i)
        dairy.append(dairyProduct(i));
    // The cases a buyer meets: a promotion with and without its price, every stock state, the
    // stock told by the quantity alone, and a minimum with a package.
    dairy[0].name = QStringLiteral("Lait demi-écrémé 1 L");
    // Replaces the generated prices of this product, net and gross together, since nothing
    // recomputes one from the other.
    dairy[0].priceTtc = 1.25;
    dairy[0].priceHt = 1.05;
    dairy[0].hasPromotion = true;
    dairy[0].promotionPriceTtc = 0.999;
    dairy[0].minOrderQty = 5;
    dairy[0].packageQty = 6;
    dairy[0].stockStatus = QStringLiteral("AVAILABLE");
    dairy[1].hasPromotion = true;
    // The flag stays set without a price, so the JSON has hasPromotion but no promotionPriceTtc.
    dairy[1].promotionPriceTtc.reset();
    dairy[1].stockStatus = QStringLiteral("AVAILABLE");
    dairy[2].stockStatus = QStringLiteral("OUT_OF_STOCK");
    dairy[3].stockStatus = QStringLiteral("LOW_STOCK");
    // With neither a status nor a quantity, this product does not pass the onlyAvailable filter.
    // Of the next two, also without a status, the one with 24 units passes and the one with 0 does
    // not.
    dairy[4].stockStatus.clear();
    dairy[5].stockStatus.clear();
    dairy[5].availableQuantity = 24;
    dairy[6].stockStatus.clear();
    dairy[6].availableQuantity = 0;

    QList<B2BProductRecord>& mill = m_products[kMill];
    const QStringList flours { QStringLiteral("Farine type 55 — 25 kg"),
        QStringLiteral("Semoule fine — 25 kg"), QStringLiteral("Semoule moyenne — 10 kg"),
        QStringLiteral("Farine complète — 5 kg") };
    for (int i = 0; i < flours.size(); ++i) {
        B2BProductRecord product;
        product.productId = QStringLiteral("ms-p%1").arg(i + 1);
        product.reference = QStringLiteral("MS-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        product.name = flours[i];
        product.categoryName = QStringLiteral("Farines et semoules");
        product.unit = QStringLiteral("Sac");
        // Each step adds 6 to the net price: 18.5, 24.5, 30.5 and 36.5 for the four sacks.
        product.priceHt = r3(18.5 + 6 * i);
        product.priceTtc = moneyTimes(product.priceHt, 1.07);
        product.stockStatus = QStringLiteral("AVAILABLE");
        mill.append(product);
    }

    // Orders of the demo account in every status, the oldest first.
    const QStringList statuses { QStringLiteral("CLOSED"), QStringLiteral("INVOICED"),
        QStringLiteral("DELIVERED"), QStringLiteral("REJECTED"), QStringLiteral("CANCELLED"),
        QStringLiteral("READY"), QStringLiteral("PREPARING"), QStringLiteral("CONFIRMED"),
        QStringLiteral("PENDING") };
    // The orders below are four days apart, so the first is 40 days old and the ninth, at day 32,
    // is eight days old.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-40);
    for (int i = 0; i < statuses.size(); ++i) {
        B2BOrderRecord order;
        order.accountId = accountId;
        order.supplierTenantId = kDairy;
        order.supplierName = supplierName(kDairy);
        order.status = statuses[i];
        order.createdAt = start.addDays(4 * i);
        // Gives the orders one, two or three lines in turn.
        for (int l = 0; l < 1 + i % 3; ++l) {
            // The remainder keeps the index inside the catalogue: the last order's third line
            // computes 8 * 5 + 2 * 3 = 46, which wraps to product 1.
            const B2BProductRecord& product = dairy[(i * 5 + l * 3) % dairy.size()];
            const double quantity = 2 + l * 4;
            // Quantities run 2, 6, 10 along the lines, and only the second line carries a
            // discount. The values follow the field order of B2BOrderLineRecord.
            order.lines.append({ product.productId, product.name, quantity, product.priceHt,
                l == 1 ? 0.5 : 0.0, moneyTimes(product.priceTtc, quantity) });
        }
        if (i % 2 == 0)
            order.requestedDeliveryDate = order.createdAt.addDays(3).date().toString(Qt::ISODate);
        if (i == 2)
            order.note = QStringLiteral("Livrer avant 8 h, quai arrière.");
        // Gives each status passed through an event, six hours after the one before; a CLOSED
        // order has seven, the last 36 hours after its creation.
        const QStringList path = pathTo(order.status);
        for (int s = 0; s < path.size(); ++s)
            order.timeline.append(
                { path[s], shopStatusLabel(path[s]), order.createdAt.addSecs(3600 * 6 * s) });
        // True for DELIVERED, INVOICED and CLOSED orders, whose path runs through delivery. The
        // others keep an invalid date, which detailJson sends as null.
        if (path.contains(QStringLiteral("DELIVERED")))
            order.deliveredAt = order.createdAt.addDays(2);
        // The empty key means that no request key is remembered for a seeded order.
        addOrder(order, QString());
    }
    // One order with the second supplier, so that filtering the account's orders by supplier has
    // something to tell apart.
    B2BOrderRecord flour;
    flour.accountId = accountId;
    flour.supplierTenantId = kMill;
    flour.supplierName = supplierName(kMill);
    flour.status = QStringLiteral("CONFIRMED");
    flour.createdAt = start.addDays(30);
    flour.lines.append(
        { mill[0].productId, mill[0].name, 4, mill[0].priceHt, 0, moneyTimes(mill[0].priceTtc, 4) });
    flour.timeline
        = { { QStringLiteral("PENDING"), shopStatusLabel(QStringLiteral("PENDING")), flour.createdAt },
              { QStringLiteral("CONFIRMED"), shopStatusLabel(QStringLiteral("CONFIRMED")),
                  flour.createdAt.addSecs(7200) } };
    addOrder(flour, QString());
}

QString B2BShopBook::supplierName(const QString& supplierTenantId) const
{
    if (supplierTenantId == kDairy)
        return QStringLiteral("Laiterie du Cap Bon");
    if (supplierTenantId == kMill)
        return QStringLiteral("Moulins de Sfax");
    // An unknown supplier is shown by its id, so the name is empty only if the id is.
    return supplierTenantId;
}

QList<B2BProductRecord> B2BShopBook::products(
    const QString& supplierTenantId, const QString& q, bool onlyAvailable, bool onlyPromotions) const
{
    QList<B2BProductRecord> found;
    // An unknown supplier yields an empty list here, and so an empty result instead of an error.
    for (const B2BProductRecord& product : m_products.value(supplierTenantId)) {
        if (!q.isEmpty() && !product.name.contains(q, Qt::CaseInsensitive)
            && !product.reference.contains(q, Qt::CaseInsensitive))
            continue;
        // A status, when there is one, decides alone; the quantity counts only when the status is
        // empty, and a missing quantity counts as 0.
        const bool inStock = product.stockStatus == QLatin1String("AVAILABLE")
            || product.stockStatus == QLatin1String("LOW_STOCK")
            || (product.stockStatus.isEmpty() && product.availableQuantity.value_or(0) > 0);
        if (onlyAvailable && !inStock)
            continue;
        if (onlyPromotions && !product.hasPromotion)
            continue;
        found.append(product);
    }
    return found;
}

std::optional<B2BProductRecord> B2BShopBook::product(
    const QString& supplierTenantId, const QString& productId) const
{
    for (const B2BProductRecord& product : m_products.value(supplierTenantId)) {
        if (product.productId == productId)
            return product;
    }
    return std::nullopt;
}

QList<B2BOrderRecord> B2BShopBook::orders(
    const QString& accountId, const QString& supplierTenantId, const QString& status) const
{
    QList<B2BOrderRecord> found;
    // addOrder appends, so walking backwards returns the last added order first.
    for (auto it = m_orders.crbegin(); it != m_orders.crend(); ++it) {
        // The account must match in any case, while an empty supplier or status switches that
        // filter off.
        if (it->accountId == accountId
            && (supplierTenantId.isEmpty() || it->supplierTenantId == supplierTenantId)
            && (status.isEmpty() || it->status == status))
            found.append(*it);
    }
    return found;
}

std::optional<B2BOrderRecord> B2BShopBook::order(const QString& accountId, const QString& orderId) const
{
    for (const B2BOrderRecord& order : m_orders) {
        // Another account's order id gives the same empty answer as an id that does not exist.
        if (order.accountId == accountId && order.orderId == orderId)
            return order;
    }
    return std::nullopt;
}

std::optional<B2BOrderRecord> B2BShopBook::orderForKey(const QString& accountId, const QString& key) const
{
    // The account id is part of the stored key, so two accounts can use the same key without
    // getting each other's order.
    const QString id = m_keys.value(accountId + QLatin1Char('|') + key);
    return id.isEmpty() ? std::nullopt : order(accountId, id);
}

// Takes a copy, overwrites any id and number it came with, and returns the completed record.
// Callers need that return value, because their own object does not get the new id.
B2BOrderRecord B2BShopBook::addOrder(B2BOrderRecord order, const QString& key)
{
    // One counter feeds both id and number. Number 1 gives 0x3a7c1e00 + 7919 = 0x3a7c3cef, so the
    // id starts with 3a7c3cef and ends in 000001, and the order number is CMD-2026-0001.
    const int number = m_nextOrder++;
    // Ids that differ from their first characters on, as the server's UUIDs do.
    order.orderId = QStringLiteral("%1-b2b0-4c1e-9f3a-7c4e9a%2")
                        .arg(0x3a7c1e00u + quint32(number) * 7919u, 8, 16, QLatin1Char('0'))
                        .arg(number, 6, 10, QLatin1Char('0'));
    order.orderNumber = QStringLiteral("CMD-2026-%1").arg(number, 4, 10, QLatin1Char('0'));
    // An order that arrives without a history gets one event for its current status, dated at its
    // creation.
    if (order.timeline.isEmpty())
        order.timeline.append({ order.status, shopStatusLabel(order.status), order.createdAt });
    // The key is stored without looking for an earlier use, which would be overwritten; finding a
    // repeated request is the job of orderForKey.
    if (!key.isEmpty())
        m_keys.insert(order.accountId + QLatin1Char('|') + key, order.orderId);
    m_orders.append(order);
    return order;
}

bool B2BShopBook::cancel(const QString& accountId, const QString& orderId)
{
    for (B2BOrderRecord& order : m_orders) {
        if (order.accountId != accountId || order.orderId != orderId)
            continue;
        // Once preparation has begun the order can no longer be cancelled, and an order already
        // cancelled or rejected gives false too.
        if (order.status != QLatin1String("PENDING") && order.status != QLatin1String("CONFIRMED"))
            return false;
        // Must come before the new event, which reads its code and label from order.status.
        order.status = QStringLiteral("CANCELLED");
        order.timeline.append(
            { order.status, shopStatusLabel(order.status), QDateTime::currentDateTimeUtc() });
        return true;
    }
    return false;
}

} // namespace zantiro::standin
