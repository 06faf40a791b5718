/*
 * Holds purchase orders as JSON records, in one Company per tenant. A body sent to create or
 * update goes through priced, which lays it over the fields the server owns, nests the supplier
 * and products, and counts the line and order totals. Neither of them calls refusalOf, so a caller
 * that wants the body checked must ask for that first. update and confirm both start from a draft
 * and change the held record in place through stored. seedDemo builds its orders with create, then
 * writes statuses and received quantities over them.
 */
#include "standin/books/purchase_order_book.h"

#include "common/money/sale_line_math.h"
#include "standin/books/book_helpers.h"
#include "standin/books/records.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

// An unknown tenant reads as an empty Company and is not added to the hash. A blank or missing
// date filter lets all orders through.
QList<QJsonObject> PurchaseOrderBook::search(const QString& tenant, const QJsonObject& filter) const
{
    const QString prefix = filter.value(key("orderDate")).toString().trimmed();
    QList<QJsonObject> found;
    for (const QJsonObject& order : m_companies.value(tenant).orders)
        if (prefix.isEmpty() || order.value(key("orderDate")).toString().startsWith(prefix))
            found.append(order);
    // The dates are compared as text, which follows time order as long as they share the same ISO
    // form.
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const QString da = a.value(key("orderDate")).toString();
        const QString db = b.value(key("orderDate")).toString();
        if (da != db)
            return da > db;
        // Ids rise with creation, so of two orders with the same date the later one comes first.
        return a.value(key("id")).toInteger() > b.value(key("id")).toInteger();
    });
    return found;
}

std::optional<QJsonObject> PurchaseOrderBook::find(const QString& tenant, qint64 id) const
{
    return tenantRecordWithId(m_companies, tenant, &Company::orders, id);
}

// Leads into the tenant's own list, so writes through it change the book. Don't keep it across an
// append to that list, which may move the records.
QJsonObject* PurchaseOrderBook::stored(const QString& tenant, qint64 id)
{
    return tenantRecordWithId(m_companies, tenant, &Company::orders, id);
}

// Gives the first problem found, supplier before lines, and an empty string when the body is
// acceptable. Lines are counted from 1 in the message.
QString PurchaseOrderBook::refusalOf(const QString& tenant, const QJsonObject& body) const
{
    const QJsonValue supplierId = body.value(key("supplierId"));
    if (!supplierId.isDouble() || supplierId.toInteger() <= 0)
        return QStringLiteral("Le fournisseur est obligatoire.");
    // Without a supplier reader, existence can't be checked and a positive id is enough.
    if (m_readers.supplier && !m_readers.supplier(tenant, supplierId.toInteger()))
        return QStringLiteral("Fournisseur introuvable.");
    const QJsonArray lines = body.value(key("orderDetails")).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = lines.at(i).toObject();
        if (line.value(key("productId")).toInteger() <= 0)
            return QStringLiteral("Ligne %1 : l'article est obligatoire.").arg(i + 1);
        if (line.value(key("quantity")).toDouble() <= 0)
            return QStringLiteral("Ligne %1 : la quantité doit être supérieure à 0.").arg(i + 1);
    }
    return {};
}

// The record comes in by value with its id, code and status already set, and these pass through
// untouched. Company is taken by reference because new lines draw their ids from its counter.
QJsonObject PurchaseOrderBook::priced(
    const QString& tenant, Company& company, QJsonObject record, const QJsonObject& body) const
{
    QString date = body.value(key("orderDate")).toString().trimmed();
    if (date.isEmpty())
        date = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    record.insert(key("orderDate"), date);
    const qint64 supplierId = body.value(key("supplierId")).toInteger();
    record.insert(key("supplierId"), supplierId);
    if (const std::optional<QJsonObject> supplier
        = m_readers.supplier ? m_readers.supplier(tenant, supplierId) : std::nullopt)
        record.insert(key("supplier"), *supplier);

    QJsonArray lines;
    double total = 0;
    const QJsonArray sent = body.value(key("orderDetails")).toArray();
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QJsonObject in = sent.at(i).toObject();
        const qint64 productId = in.value(key("productId")).toInteger();
        const double quantity = in.value(key("quantity")).toDouble();
        const double price = in.value(key("unitPrice")).toDouble();
        const double discount = in.value(key("discount")).toDouble();
        // The discount is a percentage here, 10 for 10 %, hence Decimal::percent; quotation lines
        // send fractions instead.
        const double lineTotal
            = Money::of(lineNet(Decimal::of(quantity), Decimal::of(price), Decimal::percent(discount)))
                  .toDouble();
        total = r3(total + lineTotal);
        // A line that comes with a numeric id keeps it, so it stays the same line across an
        // update. Received restarts at 0 and remaining at the full quantity, which fits because
        // update accepts drafts alone.
        QJsonObject line { { key("id"),
                               in.value(key("id")).isDouble() ? in.value(key("id")).toInteger()
                                                              : company.nextLineId++ },
            { key("lineIndex"), int(i + 1) }, { key("quantity"), quantity },
            { key("remainingQuantity"), quantity }, { key("receivedQuantity"), 0 },
            { key("unitPrice"), price }, { key("discount"), discount }, { key("totalPrice"), lineTotal } };
        // An unknown product still gives an object with its id, so readers of the line find
        // product.id either way.
        if (const std::optional<QJsonObject> product
            = m_readers.product ? m_readers.product(tenant, productId) : std::nullopt)
            line.insert(key("product"), *product);
        else
            line.insert(key("product"), QJsonObject { { key("id"), productId } });
        lines.append(line);
    }
    record.insert(key("orderDetails"), lines);
    record.insert(key("totalAmount"), r3(total));
    return record;
}

// The first use of a tenant creates its Company. The number is padded to four digits: the twelfth
// order is BC-2025-0012.
QJsonObject PurchaseOrderBook::create(const QString& tenant, const QJsonObject& body)
{
    Company& company = m_companies[tenant];
    QJsonObject record { { key("id"), company.nextId++ },
        { key("code"), QStringLiteral("BC-2025-%1").arg(++company.lastNumber, 4, 10, QLatin1Char('0')) },
        { key("status"), kDraft } };
    record = priced(tenant, company, record, body);
    company.orders.append(record);
    return record;
}

// priced works on a copy of the held record, which then replaces it whole. The tenant exists once
// stored has found the order, so the second lookup inserts nothing and the pointer stays good.
PurchaseOrderBook::Result PurchaseOrderBook::update(const QString& tenant, qint64 id, const QJsonObject& body)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    if (order->value(key("status")).toString() != kDraft)
        return { Outcome::conflict, {},
            QStringLiteral("Seul un bon de commande en brouillon peut être modifié.") };
    *order = priced(tenant, m_companies[tenant], *order, body);
    return { Outcome::done, *order, {} };
}

// A second call is a conflict, not a repeated success, since the status is no longer DRAFT.
PurchaseOrderBook::Result PurchaseOrderBook::confirm(const QString& tenant, qint64 id)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    if (order->value(key("status")).toString() != kDraft)
        return { Outcome::conflict, {},
            QStringLiteral("Seul un bon de commande en brouillon peut être confirmé.") };
    order->insert(key("status"), QStringLiteral("CONFIRMED"));
    return { Outcome::done, *order, {} };
}

// Set the readers first, or the orders get no nested supplier and products with an id alone. The
// figures derive from the indexes, so each run gives the same lines; a second call adds another 25
// orders.
void PurchaseOrderBook::seedDemo(const QString& tenant)
{
    static const QStringList statuses { QStringLiteral("DRAFT"), QStringLiteral("CONFIRMED"),
        QStringLiteral("PARTIALLY_RECEIVED"), QStringLiteral("RECEIVED"), QStringLiteral("CANCELED") };
    const QDate first(2025, 1, 4);
    for (int i = 0; i < 25; ++i) {
        QJsonArray lines;
        // One to three lines. Order i = 4 has two: product 45 with quantity 17 and 10 % off, then
        // product 68 with quantity 24 and no discount.
        const int count = 1 + i % 3;
        for (int k = 0; k < count; ++k)
            lines.append(QJsonObject { { key("productId"), 1 + (i * 11 + k * 23) % 300 },
                { key("quantity"), double(5 + (i * 3 + k * 7) % 40) },
                { key("unitPrice"), r3(1.5 + ((i * 29 + k * 13) % 300) / 7.0) },
                { key("discount"), (i + k) % 4 == 0 ? 10.0 : 0.0 } });
        // Orders are six days and a quarter of an hour apart: i = 1 falls on 10 January 2025 at
        // 08:15.
        const QJsonObject body {
            { key("orderDate"),
                first.addDays(i * 6).startOfDay().addSecs(8 * 3600 + i * 900).toString(Qt::ISODate) },
            { key("supplierId"), 1 + (i * 5) % 30 },
            { key("orderDetails"), lines },
        };
        create(tenant, body);
        // create returns a copy, so the held record is fetched again; it is the last one because
        // create appends.
        QJsonObject& held = m_companies[tenant].orders.last();
        const QString status = statuses.at(i % statuses.size());
        held.insert(key("status"), status);
        if (status != u"PARTIALLY_RECEIVED" && status != u"RECEIVED")
            continue;
        // The array and its lines are copies, so each line is put back into the array and the
        // array into the order.
        QJsonArray received = held.value(key("orderDetails")).toArray();
        for (qsizetype k = 0; k < received.size(); ++k) {
            QJsonObject line = received.at(k).toObject();
            const double quantity = line.value(key("quantity")).toDouble();
            // A partial receipt takes half of the first line, rounded down, and nothing of the
            // others: for i = 2, 11 ordered gives 5 received and 6 remaining.
            const double in = status == u"RECEIVED" ? quantity : (k == 0 ? std::floor(quantity / 2) : 0.0);
            line.insert(key("receivedQuantity"), in);
            line.insert(key("remainingQuantity"), quantity - in);
            received.replace(k, line);
        }
        held.insert(key("orderDetails"), received);
    }
}

} // namespace zantiro::standin
