/*
 * Plays the supplier's side of the portal: it turns a tenant into a supplier identity and keeps
 * that supplier's link requests and incoming orders. enable creates the identity on first use and
 * seeds it; the other methods on links and orders then work with the supplier id it returned, not
 * with the tenant. Three further tables remember, per tenant, which local supplier, product and
 * receipt order belong to a portal order or product. link and order return pointers into the
 * stored lists, so callers change the records in place.
 */
#include "standin/books/b2b_supplier_book.h"

#include <QJsonArray>

namespace zantiro::standin {

namespace {

// The separator keeps the parts apart, so "ab" with "c" and "a" with "bc" give different keys.
// With two parts the key still ends in a separator, so a setter and its lookup must pass the same
// parts in the same order.
QString joined(const QString& a, const QString& b, const QString& c = {})
{
    return a + QLatin1Char('\x1f') + b + QLatin1Char('\x1f') + c;
}

QJsonArray demoLines(int count)
{
    static const char* names[] = { "Café moulu 250 g", "Thé vert 100 g", "Huile d'olive 1 L", "Sucre 1 kg" };
    QJsonArray lines;
    // The names repeat after four lines, while quantity and price rise by one each time: the
    // second line is 3 units at 5.2.
    for (int i = 0; i < count; ++i)
        lines.append(QJsonObject { { QStringLiteral("productName"), QString::fromUtf8(names[i % 4]) },
            { QStringLiteral("quantity"), 2 + i }, { QStringLiteral("unitPriceHt"), 4.2 + i } });
    return lines;
}

} // namespace

QJsonObject B2BLinkRecord::toJson() const
{
    QJsonObject json { { QStringLiteral("linkId"), linkId },
        { QStringLiteral("customerAccountId"), customerAccountId }, { QStringLiteral("status"), status } };
    // A link without an e-mail omits the key and does not send an empty text.
    if (!customerEmail.isEmpty())
        json.insert(QStringLiteral("customerEmail"), customerEmail);
    return json;
}

QJsonObject B2BIncomingOrderRecord::toJson() const
{
    QJsonObject json { { QStringLiteral("id"), id }, { QStringLiteral("status"), status },
        { QStringLiteral("totalAmount"), totalAmount }, { QStringLiteral("lines"), lines } };
    // The key appears only once a delivery note has been recorded on the order.
    if (deliveryNoteSaleId)
        json.insert(QStringLiteral("deliveryNoteSaleId"), *deliveryNoteSaleId);
    return json;
}

QString B2BSupplierBook::enable(const QString& tenant)
{
    // Repeated calls return the same id; only the first one creates and seeds it. A tenant "t1"
    // becomes "sup-t1".
    auto it = m_identities.find(tenant);
    if (it == m_identities.end()) {
        it = m_identities.insert(tenant, QStringLiteral("sup-") + tenant);
        seedDemo(*it);
    }
    return *it;
}

void B2BSupplierBook::setDisplayName(const QString& tenant, const QString& name)
{
    // Naming a tenant also enables it, with its demo links and orders, if that has not happened
    // yet.
    m_suppliers[enable(tenant)].displayName = name;
}

QString B2BSupplierBook::displayName(const QString& tenant) const
{
    const auto it = m_identities.constFind(tenant);
    // Only reads: a tenant that is not enabled gives an empty name and gets no identity from being
    // asked about.
    return it == m_identities.cend() ? QString() : m_suppliers.value(*it).displayName;
}

std::optional<QString> B2BSupplierBook::supplierTenantId(const QString& tenant) const
{
    const auto it = m_identities.constFind(tenant);
    return it == m_identities.cend() ? std::nullopt : std::optional<QString>(*it);
}

void B2BSupplierBook::seedDemo(const QString& supplierTenantId)
{
    Supplier& supplier = m_suppliers[supplierTenantId];
    // A supplier that already has a link or an order is left as it is, for instance when addOrder
    // created its entry first.
    if (!supplier.links.isEmpty() || !supplier.orders.isEmpty())
        return;
    const struct {
        const char* email;
        const char* account;
    } requests[] = { { "north.shop-team@epicerie-nord.example", "acc-101" },
        { "solo@kiosque.example", "acc-102" }, { "", "acc-103" } };
    for (const auto& request : requests) {
        B2BLinkRecord link;
        // The counter runs on across suppliers, so link ids are unique in the whole book. No
        // status is set here, so the record's default applies.
        link.linkId = QStringLiteral("lnk-%1").arg(m_nextLink++);
        link.customerAccountId = QString::fromLatin1(request.account);
        link.customerEmail = QString::fromLatin1(request.email);
        supplier.links.append(link);
    }
    // The first status appears in capitals and in small letters, and both are stored as written,
    // so an exact comparison tells them apart.
    const char* statuses[] = { "PENDING", "pending", "CONFIRMED", "PREPARING", "READY", "DELIVERED",
        "INVOICED", "CLOSED", "REJECTED", "CANCELLED" };
    int n = 0;
    for (const char* status : statuses) {
        B2BIncomingOrderRecord order;
        ++n;
        // Both markers take the same number, so the first id is 9f3c01a7-b2b-order-01. The count
        // restarts for each supplier, so an order id identifies an order only together with its
        // supplier.
        order.id = QStringLiteral("9f3c%1a7-b2b-order-%1").arg(n, 2, 10, QLatin1Char('0'));
        order.status = QString::fromLatin1(status);
        order.lines = demoLines(1 + n % 3);
        // Grows with the position, 25.5, 51, 76.5 and so on, and is not the sum of the lines.
        order.totalAmount = 25.5 * n;
        supplier.orders.append(order);
    }
}

QList<B2BLinkRecord> B2BSupplierBook::pendingLinks(const QString& supplierTenantId) const
{
    QList<B2BLinkRecord> pending;
    for (const B2BLinkRecord& link : m_suppliers.value(supplierTenantId).links)
        if (link.status == QLatin1String("PENDING"))
            pending.append(link);
    return pending;
}

// The pointer refers to the book's own record and is null when nothing matches. Use it at once and
// do not keep it, because a change to the list can move the records.
B2BLinkRecord* B2BSupplierBook::link(const QString& supplierTenantId, const QString& linkId)
{
    const auto it = m_suppliers.find(supplierTenantId);
    if (it == m_suppliers.end())
        return nullptr;
    for (B2BLinkRecord& link : it->links)
        if (link.linkId == linkId)
            return &link;
    return nullptr;
}

QList<B2BIncomingOrderRecord> B2BSupplierBook::orders(const QString& supplierTenantId) const
{
    return m_suppliers.value(supplierTenantId).orders;
}

// As with link, the book owns the record; an addOrder for the same supplier can move it and leave
// the pointer dangling.
B2BIncomingOrderRecord* B2BSupplierBook::order(const QString& supplierTenantId, const QString& orderId)
{
    const auto it = m_suppliers.find(supplierTenantId);
    if (it == m_suppliers.end())
        return nullptr;
    for (B2BIncomingOrderRecord& order : it->orders)
        if (order.id == orderId)
            return &order;
    return nullptr;
}

void B2BSupplierBook::addOrder(const QString& supplierTenantId, B2BIncomingOrderRecord order)
{
    // Creates the supplier's entry when there is none, so an order can arrive before the tenant is
    // enabled.
    m_suppliers[supplierTenantId].orders.append(std::move(order));
}

std::optional<qint64> B2BSupplierBook::purchaseSupplier(const QString& tenant, const QString& orderId) const
{
    const auto it = m_purchaseSuppliers.constFind(joined(tenant, orderId));
    // An empty result means nothing was recorded, which keeps it distinct from a stored id of 0.
    return it == m_purchaseSuppliers.cend() ? std::nullopt : std::optional<qint64>(*it);
}

void B2BSupplierBook::setPurchaseSupplier(const QString& tenant, const QString& orderId, qint64 supplierId)
{
    m_purchaseSuppliers.insert(joined(tenant, orderId), supplierId);
}

std::optional<qint64> B2BSupplierBook::productMapping(
    const QString& tenant, const QString& supplierTenantId, const QString& b2bProductId) const
{
    // The supplier is part of the key, so the same product id at two suppliers can map to
    // different local products.
    const auto it = m_productMappings.constFind(joined(tenant, supplierTenantId, b2bProductId));
    return it == m_productMappings.cend() ? std::nullopt : std::optional<qint64>(*it);
}

void B2BSupplierBook::setProductMapping(
    const QString& tenant, const QString& supplierTenantId, const QString& b2bProductId, qint64 productId)
{
    m_productMappings.insert(joined(tenant, supplierTenantId, b2bProductId), productId);
}

std::optional<qint64> B2BSupplierBook::receiptOrderOf(const QString& tenant, const QString& orderId) const
{
    const auto it = m_receiptOrders.constFind(joined(tenant, orderId));
    return it == m_receiptOrders.cend() ? std::nullopt : std::optional<qint64>(*it);
}

void B2BSupplierBook::setReceiptOrder(const QString& tenant, const QString& orderId, qint64 receiptOrderId)
{
    // A second call for the same order replaces the receipt order recorded before.
    m_receiptOrders.insert(joined(tenant, orderId), receiptOrderId);
}

} // namespace zantiro::standin
