/*
 * Keeps each tenant's returns to suppliers as JSON records and moves them from draft to validated
 * to canceled. A free return is checked by refusalOf, while one made from a receipt order is
 * checked against what returnables says is left of each received line; both then pass through
 * priced, which fills in names, line ids and the total, before the record is stored. The id, line
 * and number counters sit beside the orders in the tenant's Company entry. Suppliers, warehouses,
 * products and receipts come from the m_readers callbacks, and an unset callback counts as having
 * no data or, in refusalOf, skips the existence check. Demo seeding runs through the same public
 * methods and only then reshapes some records.
 */
#include "standin/books/return_order_book.h"

#include "common/money/receipt_math.h"
#include "standin/books/book_helpers.h"
#include "standin/books/records.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

// The supplier's name whichever key or nesting carries it.
QString supplierNameOf(const QJsonObject& order)
{
    const QString flat = order.value(key("supplierName")).toString();
    if (!flat.isEmpty())
        return flat;
    return order.value(key("supplier")).toObject().value(key("raisonSociale")).toString();
}

// A draft holds a null "number", which reads as an empty string and so falls through to
// "numberRET". validate uses this too, so a record numbered under either key is not numbered
// again.
QString orderNumberOf(const QJsonObject& order)
{
    const QString number = order.value(key("number")).toString();
    return number.isEmpty() ? order.value(key("numberRET")).toString() : number;
}

} // namespace

// Only "keyword" is read from the filter, and a blank one matches every order. An unknown tenant
// gives an empty list, because value() does not create an entry.
QList<QJsonObject> ReturnOrderBook::search(const QString& tenant, const QJsonObject& filter) const
{
    const QString keyword = filter.value(key("keyword")).toString().trimmed();
    QList<QJsonObject> found;
    for (const QJsonObject& order : m_companies.value(tenant).orders)
        if (keyword.isEmpty() || orderNumberOf(order).contains(keyword, Qt::CaseInsensitive)
            || supplierNameOf(order).contains(keyword, Qt::CaseInsensitive))
            found.append(order);
    // Dates are compared as ISO text, where text order matches time order, so the latest comes
    // first. An order without a date reads as an empty string and lands at the end; equal dates
    // put the higher id first.
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const QString da = a.value(key("returnDate")).toString();
        const QString db = b.value(key("returnDate")).toString();
        if (da != db)
            return da > db;
        return a.value(key("id")).toInteger() > b.value(key("id")).toInteger();
    });
    return found;
}

std::optional<QJsonObject> ReturnOrderBook::find(const QString& tenant, qint64 id) const
{
    return tenantRecordWithId(m_companies, tenant, &Company::orders, id);
}

// Changes made through this pointer change the held record, which is how update, validate and
// cancel save their work. Fetch it again after anything is appended to the orders, as the list may
// move its elements.
QJsonObject* ReturnOrderBook::stored(const QString& tenant, qint64 id)
{
    return tenantRecordWithId(m_companies, tenant, &Company::orders, id);
}

// Gives the message for the first failed check, or an empty string when the body is acceptable.
// Missing keys read as 0 and are refused like an id of 0.
QString ReturnOrderBook::refusalOf(const QString& tenant, const QJsonObject& body) const
{
    const qint64 supplierId = body.value(key("supplierId")).toInteger();
    if (supplierId <= 0 || (m_readers.supplier && !m_readers.supplier(tenant, supplierId)))
        return QStringLiteral("Le fournisseur est obligatoire.");
    const qint64 warehouseId = body.value(key("warehouseId")).toInteger();
    // The warehouse reader answers with a name rather than a record, so an empty name is taken to
    // mean that the warehouse does not exist.
    if (warehouseId <= 0 || (m_readers.warehouse && m_readers.warehouse(tenant, warehouseId).isEmpty()))
        return QStringLiteral("L'entrepôt est obligatoire.");
    const QJsonArray lines = body.value(key("orderDetails")).toArray();
    if (lines.isEmpty())
        return QStringLiteral("Ajoutez au moins une ligne.");
    // Messages number the lines from 1, so index 0 is reported as "Ligne 1". Only a positive
    // product id is required; priced copes with a product its reader does not find.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = lines.at(i).toObject();
        if (line.value(key("productId")).toInteger() <= 0)
            return QStringLiteral("Ligne %1 : le produit est obligatoire.").arg(i + 1);
        if (line.value(key("quantity")).toDouble() <= 0)
            return QStringLiteral("Ligne %1 : la quantité doit être supérieure à 0.").arg(i + 1);
    }
    return {};
}

// Works on a copy of the record and returns it, so the caller has to store the result. Id, number
// and status pass through untouched, which lets create and update share it. Only the company's
// line counter changes here.
QJsonObject ReturnOrderBook::priced(
    const QString& tenant, Company& company, QJsonObject record, const QJsonObject& body) const
{
    const qint64 supplierId = body.value(key("supplierId")).toInteger();
    const qint64 warehouseId = body.value(key("warehouseId")).toInteger();
    record.insert(key("supplierId"), supplierId);
    record.insert(key("warehouseId"), warehouseId);
    const std::optional<QJsonObject> supplier
        = m_readers.supplier ? m_readers.supplier(tenant, supplierId) : std::nullopt;
    // "name" stands in only when "raisonSociale" is missing or not a string; an empty
    // "raisonSociale" stays empty.
    record.insert(key("supplierName"),
        supplier ? supplier->value(key("raisonSociale")).toString(supplier->value(key("name")).toString())
                 : QString());
    record.insert(
        key("warehouseName"), m_readers.warehouse ? m_readers.warehouse(tenant, warehouseId) : QString());
    // A key absent from the body leaves the record's value as it was, but a key present with null
    // overwrites it.
    for (const char* name : { "returnReason", "receiptOrderId" })
        if (body.contains(key(name)))
            record.insert(key(name), body.value(key(name)));
    // A date in the body wins, then the one already on the record, then the current local time. An
    // update without a date therefore keeps the old one.
    const QString date = body.value(key("returnDate")).toString();
    if (!date.isEmpty())
        record.insert(key("returnDate"), date);
    else if (!record.contains(key("returnDate")))
        record.insert(key("returnDate"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs));

    QJsonArray lines;
    double total = 0;
    for (const QJsonValue& value : body.value(key("orderDetails")).toArray()) {
        QJsonObject line = value.toObject();
        // Lines sent back with their numeric id keep it across an update; the others take the next
        // number from the tenant's counter.
        if (!line.value(key("id")).isDouble())
            line.insert(key("id"), company.nextLineId++);
        // Rates in percent here; the line counted as the editor counts it, to the millime.
        const auto fraction = [&line](const char* name) {
            return Decimal::percent(line.value(key(name)).toDouble()).toDouble();
        };
        total = r3(total
            + ReceiptMath::breakdown(ReceiptMathLine { line.value(key("quantity")).toDouble(), 0,
                                         line.value(key("unitCostHt")).toDouble(), fraction("discountRate"),
                                         fraction("tvaRate"), fraction("fodecRate") })
                  .ttc);
        // The product is copied into the line as it is now, so later changes to it do not reach
        // this order. When none is found, the line keeps whatever the body sent.
        const qint64 productId = line.value(key("productId")).toInteger();
        if (const std::optional<QJsonObject> product
            = m_readers.product ? m_readers.product(tenant, productId) : std::nullopt)
            line.insert(key("product"), *product);
        if (!line.contains(key("numberPiece")))
            line.insert(key("numberPiece"), 1);
        lines.append(line);
    }
    // The list is replaced as a whole, so a line left out of an update's body is dropped from the
    // order.
    record.insert(key("orderDetails"), lines);
    record.insert(key("totalAmount"), r3(total));
    return record;
}

ReturnOrderBook::Result ReturnOrderBook::create(const QString& tenant, const QJsonObject& body)
{
    const QString refusal = refusalOf(tenant, body);
    if (!refusal.isEmpty())
        return { Outcome::refused, {}, refusal };
    // Reached only after the checks, so a refused body neither creates a tenant entry nor uses up
    // an id.
    Company& company = m_companies[tenant];
    QJsonObject record { { key("id"), company.nextId++ }, { key("number"), QJsonValue() },
        { key("status"), kDraft } };
    QJsonObject free = body;
    free.remove(key("receiptOrderId")); // only the server links a return to a receipt order
    record = priced(tenant, company, record, free);
    company.orders.append(record);
    return { Outcome::done, record, {} };
}

// Checks run in the order existence, status, body, so a validated order answers with a conflict
// even when the body is also invalid.
ReturnOrderBook::Result ReturnOrderBook::update(const QString& tenant, qint64 id, const QJsonObject& body)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    if (order->value(key("status")).toString() != kDraft)
        return { Outcome::conflict, {},
            QStringLiteral("Seul un bon de retour en brouillon peut être modifié.") };
    const QString refusal = refusalOf(tenant, body);
    if (!refusal.isEmpty())
        return { Outcome::refused, {}, refusal };
    // Without this key priced leaves the stored link alone, so an edit can neither set nor clear
    // the receipt a return came from.
    QJsonObject kept = body;
    kept.remove(key("receiptOrderId"));
    *order = priced(tenant, m_companies[tenant], *order, kept);
    return { Outcome::done, *order, {} };
}

// Numbers are given out here and not at creation, so drafts that are never validated leave no gaps
// in the sequence.
ReturnOrderBook::Result ReturnOrderBook::validate(const QString& tenant, qint64 id)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    if (order->value(key("status")).toString() != kDraft)
        return { Outcome::conflict, {},
            QStringLiteral("Seul un bon de retour en brouillon peut être validé.") };
    Company& company = m_companies[tenant];
    order->insert(key("status"), kValidated);
    // The counter is raised before use: with lastNumber at 6 the order becomes RET-2025-0007. Four
    // digits is a minimum width, so 10000 is written in full.
    if (orderNumberOf(*order).isEmpty())
        order->insert(
            key("number"), QStringLiteral("RET-2025-%1").arg(++company.lastNumber, 4, 10, QLatin1Char('0')));
    return { Outcome::done, *order, {} };
}

// Accepts validated orders only, so neither a draft nor an already canceled order can be canceled.
// The number stays on the record, and its quantities become returnable again because
// alreadyReturned skips canceled orders.
ReturnOrderBook::Result ReturnOrderBook::cancel(
    const QString& tenant, qint64 id, const std::optional<QString>& reason)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    if (order->value(key("status")).toString() != kValidated)
        return { Outcome::conflict, {}, QStringLiteral("Seul un bon de retour validé peut être annulé.") };
    order->insert(key("status"), kCanceled);
    if (reason)
        order->insert(key("cancelReason"), *reason);
    return { Outcome::done, *order, {} };
}

// Drafts count as well as validated returns, so a draft already reserves its quantity. With 3 in a
// draft, 4 in a validated return and 2 in a canceled one, the result is 7.
double ReturnOrderBook::alreadyReturned(const QString& tenant, qint64 receiptLineId) const
{
    double returned = 0;
    for (const QJsonObject& order : m_companies.value(tenant).orders) {
        if (order.value(key("status")).toString() == kCanceled)
            continue;
        for (const QJsonValue& line : order.value(key("orderDetails")).toArray())
            if (line.toObject().value(key("receiptOrderLineId")).toInteger() == receiptLineId)
                returned += line.toObject().value(key("quantity")).toDouble();
    }
    return returned;
}

// No value means the receipt is unknown or not validated; an empty list means it is validated but
// has no lines. Fully returned lines are still listed, with a maximum of 0.
std::optional<QList<QJsonObject>> ReturnOrderBook::returnables(
    const QString& tenant, qint64 receiptOrderId) const
{
    const std::optional<QJsonObject> receipt
        = m_readers.receiptOrder ? m_readers.receiptOrder(tenant, receiptOrderId) : std::nullopt;
    if (!receipt || receipt->value(key("status")).toString() != kValidated)
        return std::nullopt;
    QList<QJsonObject> lines;
    for (const QJsonValue& value : receipt->value(key("orderDetails")).toArray()) {
        const QJsonObject line = value.toObject();
        const qint64 lineId = line.value(key("id")).toInteger();
        const double received = line.value(key("quantity")).toDouble();
        const double returned = alreadyReturned(tenant, lineId);
        const QJsonObject product = line.value(key("product")).toObject();
        // Receipts hold rates as fractions while returns hold percents, so 0.19 becomes 19 here
        // and priced divides it again. The product is taken in Decimal because 0.07 * 100 in
        // doubles gives 7.000000000000001. The remainder is held at 0 if more was returned than
        // received.
        QJsonObject out { { key("receiptOrderLineId"), lineId },
            { key("productId"), line.value(key("productId")) },
            { key("productName"), product.value(key("name")) },
            { key("productReference"), product.value(key("reference")) }, { key("receivedQty"), received },
            { key("alreadyReturnedQty"), returned },
            { key("maxReturnableQty"), std::max(0.0, received - returned) },
            { key("unitCostHt"), line.value(key("unitCostHt")) },
            { key("tvaRate"),
                (Decimal::of(line.value(key("tvaRate")).toDouble()) * Decimal::of(100, 0)).toDouble() },
            { key("fodecRate"),
                (Decimal::of(line.value(key("fodecRate")).toDouble()) * Decimal::of(100, 0)).toDouble() } };
        for (const char* name : { "lotNumber", "expiryDate" })
            if (line.value(key(name)).isString())
                out.insert(key(name), line.value(key(name)));
        lines.append(out);
    }
    return lines;
}

// Does not go through refusalOf: supplier and warehouse come from the receipt, and the lines are
// checked here against what is still returnable.
ReturnOrderBook::Result ReturnOrderBook::createFromReceipt(const QString& tenant, const QJsonObject& body)
{
    const qint64 receiptOrderId = body.value(key("receiptOrderId")).toInteger();
    const std::optional<QJsonObject> receipt
        = m_readers.receiptOrder ? m_readers.receiptOrder(tenant, receiptOrderId) : std::nullopt;
    if (!receipt)
        return {};
    if (receipt->value(key("status")).toString() != kValidated)
        return { Outcome::conflict, {},
            QStringLiteral("Seul un bon d'entrée validé peut faire l'objet d'un retour.") };
    // The optional can be dereferenced because the two cases where returnables gives no value,
    // receipt not found and receipt not validated, have just been ruled out.
    const QList<QJsonObject> open = *returnables(tenant, receiptOrderId);
    QJsonArray lines;
    for (const QJsonValue& value : body.value(key("lines")).toArray()) {
        const QJsonObject asked = value.toObject();
        const qint64 lineId = asked.value(key("receiptOrderLineId")).toInteger();
        const double quantity = asked.value(key("quantity")).toDouble();
        const auto returnable = std::find_if(open.begin(), open.end(), [lineId](const QJsonObject& line) {
            return line.value(key("receiptOrderLineId")).toInteger() == lineId;
        });
        if (returnable == open.end())
            return { Outcome::refused, {},
                QStringLiteral("La ligne %1 n'appartient pas à ce BE.").arg(lineId) };
        // Returning exactly the remainder is allowed. With 10 received and 4 already returned, 6
        // passes and 6.5 is refused.
        if (quantity <= 0 || quantity > returnable->value(key("maxReturnableQty")).toDouble())
            return { Outcome::refused, {},
                QStringLiteral("Ligne %1 : la quantité dépasse le reste retournable.").arg(lineId) };
        // Cost and rates are taken from the receipt line, never from the request, which supplies
        // only the quantity, lot number and expiry date.
        QJsonObject line { { key("receiptOrderLineId"), lineId },
            { key("productId"), returnable->value(key("productId")) }, { key("quantity"), quantity },
            { key("unitCostHt"), returnable->value(key("unitCostHt")) },
            { key("tvaRate"), returnable->value(key("tvaRate")) },
            { key("fodecRate"), returnable->value(key("fodecRate")) }, { key("discountRate"), 0 } };
        for (const char* name : { "lotNumber", "expiryDate" })
            if (asked.value(key(name)).isString())
                line.insert(key(name), asked.value(key(name)));
        lines.append(line);
    }
    // A bad line has already ended the call above, so this is reached with nothing only when the
    // request had no lines.
    if (lines.isEmpty())
        return { Outcome::refused, {}, QStringLiteral("Choisissez au moins une ligne à retourner.") };
    QJsonObject free { { key("supplierId"), receipt->value(key("supplierId")) },
        { key("warehouseId"), receipt->value(key("warehouseId")) }, { key("orderDetails"), lines } };
    const QString reason = body.value(key("returnReason")).toString().trimmed();
    if (!reason.isEmpty())
        free.insert(key("returnReason"), reason);
    Company& company = m_companies[tenant];
    // The receipt link is set on the record itself; priced keeps it because the body built above
    // does not carry that key. That body has no date either, so priced stamps the current time.
    QJsonObject record { { key("id"), company.nextId++ }, { key("number"), QJsonValue() },
        { key("status"), kDraft }, { key("receiptOrderId"), receiptOrderId } };
    record = priced(tenant, company, record, free);
    company.orders.append(record);
    return { Outcome::done, record, {} };
}

// Values are computed from the loop index, so the same reader data gives the same orders on each
// run. It appends, so a second call for a tenant would add the orders again.
void ReturnOrderBook::seedDemo(const QString& tenant)
{
    const QList<QJsonObject> receipts
        = m_readers.validatedReceiptOrders ? m_readers.validatedReceiptOrders(tenant) : QList<QJsonObject>();
    const QDate first(2025, 2, 3);
    for (int i = 0; i < 23; ++i) {
        Result made;
        // Indexes 1, 5, 9, 13, 17 and 21 use receipts 0 to 5, one each. When there are fewer
        // receipts, the index falls back to a free return.
        const bool fromReceipt = i % 4 == 1 && i / 4 < receipts.size();
        if (fromReceipt) {
            const QJsonObject receipt = receipts.at(i / 4);
            const QJsonObject line = receipt.value(key("orderDetails")).toArray().at(0).toObject();
            // Asks for a third of the received quantity, rounded down but at least 1: 10 received
            // gives 3, and 2 gives 1.
            made = createFromReceipt(tenant,
                QJsonObject { { key("receiptOrderId"), receipt.value(key("id")) },
                    { key("lines"),
                        QJsonArray { QJsonObject { { key("receiptOrderLineId"), line.value(key("id")) },
                            { key("quantity"),
                                std::max(1.0, std::floor(line.value(key("quantity")).toDouble() / 3)) } } } },
                    { key("returnReason"), QStringLiteral("Produit défectueux") } });
        } else {
            // One to three lines per order. For i = 4 there are two: product 69 with quantity 5,
            // and product 100 with quantity 6 and a 5 percent discount.
            QJsonArray lines;
            for (int k = 0; k < 1 + i % 3; ++k)
                lines.append(QJsonObject { { key("productId"), 1 + (i * 17 + k * 31) % 300 },
                    { key("quantity"), double(1 + (i + k) % 6) },
                    { key("unitCostHt"), r3(2 + ((i * 23 + k * 11) % 200) / 6.0) },
                    { key("discountRate"), k == 1 ? 5.0 : 0.0 }, { key("tvaRate"), 19.0 },
                    { key("fodecRate"), i % 5 == 0 ? 1.0 : 0.0 } });
            made = create(tenant,
                QJsonObject { { key("supplierId"), 1 + (i * 3) % 30 }, { key("warehouseId"), 1 + i % 3 },
                    { key("orderDetails"), lines },
                    { key("returnReason"),
                        i % 3 == 0 ? QJsonValue(QStringLiteral("Erreur de commande")) : QJsonValue() } });
        }
        // A refused order, for instance one whose supplier the reader does not know, is skipped,
        // so fewer than 23 may result.
        if (made.outcome != Outcome::done)
            continue;
        // Both creation paths append to the list, so the last order is the one just made. Its
        // creation time is replaced by a fixed date: i = 1 gives 8 February 2025 at 10:07.
        QJsonObject& held = m_companies[tenant].orders.last();
        held.insert(key("returnDate"),
            first.addDays(i * 5).startOfDay().addSecs(10 * 3600 + i * 420).toString(Qt::ISODate));
        const qint64 id = held.value(key("id")).toInteger();
        // Of each six, kinds 0 and 3 stay drafts, 1, 2 and 4 end validated, and 5 is validated and
        // then canceled, since cancel accepts nothing else.
        const int kind = i % 6;
        if (kind != 0 && kind != 3) // drafts stay without number
            validate(tenant, id);
        if (kind == 5)
            cancel(tenant, id, QStringLiteral("Retour refusé par le fournisseur"));
        // Reshaping comes after validation, because the number has to exist before it can move to
        // "numberRET".
        QJsonObject& shaped = *stored(tenant, id);
        if (i % 7 == 2) { // the older shape: the name only nested, the number as "numberRET"
            const QString name = shaped.take(key("supplierName")).toString();
            shaped.insert(key("supplier"),
                QJsonObject {
                    { key("id"), shaped.value(key("supplierId")) }, { key("raisonSociale"), name } });
            // Order 9 is still a draft with a null number, so it keeps that key; orders 2 and 16
            // have theirs moved.
            if (shaped.value(key("number")).isString())
                shaped.insert(key("numberRET"), shaped.take(key("number")));
        } else if (i % 7 == 4) {
            shaped.remove(key("supplierName")); // a supplier without name
        }
        // Gives search an order with no date, which it lists last.
        if (i == 10)
            shaped.remove(key("returnDate")); // one without date
    }
}

} // namespace zantiro::standin
