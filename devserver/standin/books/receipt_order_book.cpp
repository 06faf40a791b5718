/*
 * Keeps the receipt orders of each tenant in memory as JSON records and leads them from draft to
 * validated or cancelled. A body sent by the client goes through priced, which rebuilds the lines
 * and has countTotals sum them, then through withPayment, which derives what is left to pay and
 * the payment status; the methods that change an order end in withPayment so that these members
 * stay in step. A validated order is not edited freely: it is replaced by a new one, or has just
 * its unit costs changed. Checking a body is a separate step, refusalOf, which create, update and
 * correct do not call themselves.
 */
#include "standin/books/receipt_order_book.h"

#include "common/money/receipt_math.h"
#include "standin/books/book_helpers.h"
#include "standin/books/records.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

// A number or a numeric text with a decimal comma, as the client may send them; 0 otherwise.
double numberOf(const QJsonValue& value)
{
    // For example the text " 12,5 " gives 12.5, while null, an empty text or "12 kg" gives 0.
    // Callers therefore cannot tell an unreadable value from a real zero.
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double d = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // The text conversion also accepts words such as "inf" and "nan", and those would spread
    // through the totals; they count as 0 like other unreadable text.
    return ok && std::isfinite(d) ? d : 0.0;
}

QString nowText() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); }

// The totals of an order from its lines' net unit costs, stamp and withholding rate.
void countTotals(QJsonObject& order, double withholdingRate)
{
    // The sums are rounded by r3 after each addition, so the document's totals are sums of the
    // rounded line amounts and small binary errors do not pile up.
    double ht = 0;
    double tpf = 0;
    double tva = 0;
    // This is a copy of the array: changed lines have to be put back into it, and the array back
    // into the order, or the line totals would be lost.
    QJsonArray lines = order.value(QLatin1StringView("orderDetails")).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject line = lines.at(i).toObject();
        // The editor's own line arithmetic, so its footer and this document agree to the millime. A
        // net unit cost corrected since no longer follows the gross price and its discount: it counts.
        const double gross = numberOf(line.value(key("grossPurchasePriceHt")));
        const double unitCost = numberOf(line.value(key("unitCostHt")));
        const double discount = numberOf(line.value(key("discountRate")));
        // With a gross price of 10 and a discount of 0.05 the expected unit cost is 9.5. A stored
        // cost of 9.2 differs, so gross and discount are passed as 0 and the 9.2 is what is left
        // to count. Both sides are compared as Money, so that a difference too small for an amount
        // does not look like a correction.
        const bool corrected = gross != 0
            && Money::of(Decimal::of(gross) * Decimal::of(discount).oneMinus()) != Money::of(unitCost);
        const LineBreakdown counted = ReceiptMath::breakdown(ReceiptMathLine {
            numberOf(line.value(key("quantity"))), corrected ? 0 : gross, unitCost, corrected ? 0 : discount,
            numberOf(line.value(key("tvaRate"))), numberOf(line.value(key("fodecRate"))) });
        const double lineHt = counted.ht;
        const double lineTpf = counted.fodec;
        const double lineTva = counted.tva;
        line.insert(key("totalHt"), lineHt);
        line.insert(key("totalTtc"), counted.ttc);
        lines.replace(i, line);
        ht = r3(ht + lineHt);
        tpf = r3(tpf + lineTpf);
        tva = r3(tva + lineTva);
    }
    order.insert(key("orderDetails"), lines);
    // The stamp the document names, else the company's.
    const bool stamp = order.value(key("applyStamp")).toBool(true);
    // A named amount of 0 is valid and gives no stamp charge, while null, text or a negative
    // number falls back to the standard stamp. An order that does not say whether the stamp
    // applies is treated as stamped.
    const QJsonValue named = order.value(key("stampAmount"));
    const double stampAmount = stamp
        ? (named.isDouble() && named.toDouble() >= 0 ? r3(named.toDouble()) : ReceiptOrderBook::kStamp)
        : 0.0;
    // The stamp is part of this total, so the withholding below is taken on it as well. With 100
    // net, 19 of tax and a stamp of 1, the total is 120; a rate of 0.01 withholds 1.2 and leaves
    // 118.8 to pay.
    const double ttc = r3(ht + tpf + tva + stampAmount);
    const double withheld = moneyTimes(ttc, withholdingRate);
    order.insert(key("totalHt"), ht);
    order.insert(key("totalTpf"), tpf);
    order.insert(key("totalTva"), tva);
    // This overwrites the amount that was named with the one counted. A later recount of the
    // stored order, as after a price correction, then reads it as the named amount and arrives at
    // the same stamp.
    order.insert(key("stampAmount"), stampAmount);
    order.insert(key("totalTtc"), ttc);
    order.insert(key("forfaitAmount"), 0.0);
    order.insert(key("forfaitRate"), 0.0);
    // No flat amount is applied here, so the final total and the total amount both repeat the
    // total with tax.
    order.insert(key("totalFinal"), ttc);
    order.insert(key("totalAmount"), ttc);
    order.insert(key("withholdingTaxAmount"), withheld);
    order.insert(key("totalNetToPay"), r3(ttc - withheld));
}

// One generated line of the demo orders, held in typed form until seedDemo turns it into the JSON
// a client would send.
struct ReceiptDemoLine {
    int product;
    double quantity;
    double price;
    double discount; // a fraction
};

} // namespace

// The pointer reaches the stored record itself, so writing through it changes the book. It is null
// for an unknown id, and must not be used after an order has been appended, since the list may
// move its records.
QJsonObject* ReceiptOrderBook::stored(const QString& tenant, qint64 id)
{
    return tenantRecordWithId(m_companies, tenant, &Company::orders, id);
}

// Hands out a copy, so the caller can change it without touching the book.
std::optional<QJsonObject> ReceiptOrderBook::find(const QString& tenant, qint64 id) const
{
    return tenantRecordWithId(m_companies, tenant, &Company::orders, id);
}

// Although the method is const, it advances the counter of the company passed in, so each call
// uses up a number. With lastNumber at 7 the result is BE-2025-0008; beyond 9999 the number simply
// grows longer.
QString ReceiptOrderBook::nextNumber(Company& company) const
{
    return QStringLiteral("BE-2025-%1").arg(++company.lastNumber, 4, 10, QLatin1Char('0'));
}

// Conditions add up: an order must pass each filter that is set, and an empty or absent filter
// lets it through. An unknown tenant gives an empty list and no entry is created for it.
QList<QJsonObject> ReceiptOrderBook::search(const QString& tenant, const QJsonObject& filter) const
{
    const QString keyword = filter.value(key("keyword")).toString().trimmed();
    const QString status = filter.value(key("status")).toString().trimmed().toUpper();
    const QJsonValue supplierId = filter.value(key("supplierId"));
    // A bound that is absent or yields no moment leaves that side of the period open instead of
    // failing the search.
    const std::optional<QDateTime> from
        = filter.contains(key("dateFrom")) ? momentOf(filter.value(key("dateFrom"))) : std::nullopt;
    const std::optional<QDateTime> to
        = filter.contains(key("dateTo")) ? momentOf(filter.value(key("dateTo"))) : std::nullopt;
    const bool excludeCanceled = filter.value(key("excludeCanceled")).toBool(false);

    QList<QJsonObject> found;
    for (const QJsonObject& order : m_companies.value(tenant).orders) {
        if (!status.isEmpty() && statusOf(order) != status)
            continue;
        if (excludeCanceled && statusOf(order) == kCanceled)
            continue;
        // The supplier filter works with a JSON number; an id sent as text is ignored and does not
        // narrow the result.
        if (supplierId.isDouble() && order.value(key("supplierId")).toInteger() != supplierId.toInteger())
            continue;
        const std::optional<QDateTime> date = momentOf(order.value(key("orderDate")));
        // Both bounds are inclusive. An order whose date cannot be read is left out as soon as
        // either bound is set, but is found when there is none.
        if ((from && (!date || *date < *from)) || (to && (!date || *date > *to)))
            continue;
        if (!keyword.isEmpty()) {
            const QJsonObject supplier = order.value(key("supplier")).toObject();
            // The line break between the fields keeps a keyword from matching across the end of
            // one field and the start of the next.
            const QString haystack = QStringList { order.value(key("numberBE")).toString(),
                order.value(key("invoiceNumber")).toString(), supplier.value(key("raisonSociale")).toString(),
                supplier.value(key("name")).toString() }
                                         .join(QLatin1Char('\n'));
            if (!haystack.contains(keyword, Qt::CaseInsensitive))
                continue;
        }
        found.append(order);
    }
    // New orders are appended, so reversing the list puts the last one created first, whatever its
    // order date.
    std::reverse(found.begin(), found.end());
    return found;
}

// Returns the message for the first problem found, or an empty text when there is nothing to
// refuse. A reader that has not been set skips its lookup, and then a positive id is enough.
QString ReceiptOrderBook::refusalOf(const QString& tenant, const QJsonObject& body) const
{
    const qint64 supplierId = body.value(key("supplierId")).toInteger();
    if (supplierId <= 0 || (m_readers.supplier && !m_readers.supplier(tenant, supplierId)))
        return QStringLiteral("Le fournisseur est obligatoire.");
    const qint64 warehouseId = body.value(key("warehouseId")).toInteger();
    // The warehouse reader answers with a name, and an empty name is taken to mean that the
    // warehouse does not exist.
    if (warehouseId <= 0 || (m_readers.warehouse && m_readers.warehouse(tenant, warehouseId).isEmpty()))
        return QStringLiteral("Le dépôt de réception est obligatoire.");
    // A body without lines passes, because a draft may be saved empty; it is validate that insists
    // on at least one line.
    const QJsonArray lines = body.value(key("orderDetails")).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = lines.at(i).toObject();
        if (line.value(key("productId")).toInteger() <= 0)
            return QStringLiteral("Ligne %1 : l'article est obligatoire.").arg(i + 1);
        // An unreadable quantity has become 0 in numberOf and is refused here. The price check
        // below differs: 0 is accepted, so an unreadable price passes as a price of 0.
        if (!(numberOf(line.value(key("quantity"))) > 0))
            return QStringLiteral("Ligne %1 : la quantité doit être supérieure à 0.").arg(i + 1);
        if (numberOf(line.value(key("grossPurchasePriceHt"))) < 0)
            return QStringLiteral("Ligne %1 : le prix d'achat ne peut pas être négatif.").arg(i + 1);
    }
    return {};
}

QJsonObject ReceiptOrderBook::priced(
    const QString& tenant, Company& company, QJsonObject record, const QJsonObject& body) const
{
    // Members missing from the body keep the value the record already had, which lets an update
    // send just part of the header. The lines do not work this way.
    for (const char* name : { "invoiceNumber", "orderDate", "applyStamp", "supplierId", "warehouseId",
             "withholdingTaxTypeId", "needsReview" }) {
        if (body.contains(key(name)))
            record.insert(key(name), body.value(key(name)));
    }
    // The stamp must not be carried over like the members above, since the record holds the
    // counted amount. An order once saved without stamp holds 0, and switching the stamp back on
    // would otherwise read that 0 as a named amount. Null makes countTotals use the standard one.
    record.insert(key("stampAmount"),
        body.value(key("stampAmount")).isDouble() ? body.value(key("stampAmount")) : QJsonValue());
    if (record.value(key("orderDate")).toString().isEmpty())
        record.insert(key("orderDate"), nowText());
    // The purchase order may arrive under either name, and orderId wins when both are numbers.
    // With neither, a link the record already has stays as it is.
    const QJsonValue orderId = body.value(key("orderId")).isDouble() ? body.value(key("orderId"))
                                                                     : body.value(key("purchaseOrderId"));
    // The purchase order's number is formed from its id and not looked up: id 3 becomes
    // BC-2025-0003.
    if (orderId.isDouble()) {
        record.insert(key("orderId"), orderId);
        record.insert(key("purchaseOrder"),
            QJsonObject { { key("id"), orderId },
                { key("number"),
                    QStringLiteral("BC-2025-%1").arg(orderId.toInteger(), 4, 10, QLatin1Char('0')) } });
    }

    // The ids are read from the record, after the body has been laid over it, so an update that
    // omits them still refreshes the supplier and warehouse details.
    const qint64 supplierId = record.value(key("supplierId")).toInteger();
    const qint64 warehouseId = record.value(key("warehouseId")).toInteger();
    if (const std::optional<QJsonObject> supplier
        = m_readers.supplier ? m_readers.supplier(tenant, supplierId) : std::nullopt)
        record.insert(key("supplier"), *supplier);
    const QString warehouse = m_readers.warehouse ? m_readers.warehouse(tenant, warehouseId) : QString();
    record.insert(key("warehouse"), QJsonObject { { key("id"), warehouseId }, { key("name"), warehouse } });

    double withholdingRate = 0;
    const QJsonValue typeId = record.value(key("withholdingTaxTypeId"));
    const std::optional<QJsonObject> type = typeId.isDouble() && m_readers.withholdingType
        ? m_readers.withholdingType(typeId.toInteger())
        : std::nullopt;
    // The rate and label are copied into the record, and correctPrices later counts with this
    // stored rate. An absent or unknown type clears the id and sets the rate to 0, so no trace of
    // an earlier type remains.
    if (type) {
        withholdingRate = type->value(key("rate")).toDouble();
        record.insert(key("withholdingTaxLabel"), type->value(key("label")));
        record.insert(key("withholdingTaxRate"), withholdingRate);
    } else {
        record.remove(key("withholdingTaxTypeId"));
        record.insert(key("withholdingTaxLabel"), QJsonValue());
        record.insert(key("withholdingTaxRate"), 0.0);
    }

    // The ids of the present lines have to be collected before orderDetails is replaced below;
    // they decide which of the sent ids may be kept.
    QList<qint64> keptIds;
    for (const QJsonValue& line : record.value(key("orderDetails")).toArray())
        keptIds.append(idOf(line.toObject()));
    QJsonArray lines;
    // The lines come from the body alone: a stored line that is not sent again disappears, and a
    // body without orderDetails leaves the order with no lines.
    const QJsonArray sent = body.value(key("orderDetails")).toArray();
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QJsonObject in = sent.at(i).toObject();
        const qint64 productId = in.value(key("productId")).toInteger();
        const std::optional<QJsonObject> product
            = m_readers.product && productId > 0 ? m_readers.product(tenant, productId) : std::nullopt;
        const double gross = numberOf(in.value(key("grossPurchasePriceHt")));
        const double quantity = numberOf(in.value(key("quantity")));
        const double discount = numberOf(in.value(key("discountRate")));
        // A rate that is sent counts even when it is 0. Otherwise the product's rate applies, and
        // 0.19 when the product is not known.
        const double tva = in.contains(key("tvaRate"))
            ? numberOf(in.value(key("tvaRate")))
            : (product ? product->value(key("tva")).toDouble() : 0.19);
        // The unit cost is derived from the gross price and discount, and one sent by the client
        // is not read. At 4.2 with a discount of 0.05 and a quantity of 10, the unit cost is 3.99
        // and the discount amount 42 × 0.05 = 2.1.
        QJsonObject line {
            { key("lineIndex"), int(i + 1) },
            { key("productId"), productId },
            { key("quantity"), quantity },
            { key("numberPiece"),
                in.value(key("numberPiece")).isDouble() ? in.value(key("numberPiece")) : QJsonValue() },
            { key("grossPurchasePriceHt"), gross },
            { key("unitCostHt"), (Money::of(gross) * Decimal::of(discount).oneMinus()).toDouble() },
            { key("discountRate"), discount },
            { key("discountAmountHt"), moneyTimes(moneyTimes(gross, quantity), discount) },
            { key("tvaRate"), tva },
            { key("fodecRate"), numberOf(in.value(key("fodecRate"))) },
            { key("lotNumber"),
                in.value(key("lotNumber")).isString() ? in.value(key("lotNumber")) : QJsonValue() },
            { key("expiryDate"),
                in.value(key("expiryDate")).isString() ? in.value(key("expiryDate")) : QJsonValue() },
        };
        // A sent id is kept just when the order already had a line with it. An id that belongs to
        // another order, or none at all, gets a fresh one from the company's counter.
        const qint64 lineId = idOf(in);
        if (lineId > 0 && keptIds.contains(lineId))
            line.insert(key("id"), lineId);
        else if (company.nextLineId > 0) // 0: a draft that is not stored
            line.insert(key("id"), company.nextLineId++);
        const QJsonValue orderLineId = in.value(key("orderLineId")).isDouble()
            ? in.value(key("orderLineId"))
            : in.value(key("purchaseOrderLineId"));
        if (orderLineId.isDouble())
            line.insert(key("orderLineId"), orderLineId);
        if (product)
            line.insert(key("product"), *product);
        lines.append(line);
    }
    record.insert(key("orderDetails"), lines);
    // The totals come last because they need the finished lines as well as the stamp members and
    // withholding rate settled above.
    countTotals(record, withholdingRate);
    return record;
}

// Takes the total paid so far, not the latest payment, and works from totalNetToPay, so the totals
// must have been counted before. With 118.8 to pay and 59.4 paid, 59.4 remains and the status is
// PARTIALLY_PAID.
QJsonObject ReceiptOrderBook::withPayment(QJsonObject order, double paid) const
{
    const double net = order.value(key("totalNetToPay")).toDouble();
    // An overpaid order shows 0 remaining and not a negative amount; paidAmount still tells the
    // full sum.
    const double remaining = std::max(0.0, r3(net - paid));
    order.insert(key("paidAmount"), r3(paid));
    order.insert(key("remainingAmount"), remaining);
    // Cancellation outranks the amounts, so the order's own status has to be set before this
    // method is called. The 0.0005 lets a rounding remainder count as paid. An order with nothing
    // paid stays UNPAID even when its net is 0.
    QString status = QStringLiteral("UNPAID");
    if (statusOf(order) == kCanceled)
        status = kCanceled;
    else if (paid > 0 && remaining <= 0.0005)
        status = QStringLiteral("PAID");
    else if (paid > 0)
        status = QStringLiteral("PARTIALLY_PAID");
    order.insert(key("paymentStatus"), status);
    return order;
}

QJsonObject ReceiptOrderBook::create(const QString& tenant, const QJsonObject& body)
{
    Company& company = m_companies[tenant];
    // The id and the number are taken from the company's counters here, before pricing, and are
    // not given back. The record starts as an empty draft, so the lines priced into it receive new
    // ids.
    QJsonObject record {
        { key("id"), company.nextId++ },
        { key("numberBE"), nextNumber(company) },
        { key("status"), kDraft },
        { key("needsReview"), false },
        { key("payments"), QJsonArray {} },
    };
    record = withPayment(priced(tenant, company, record, body), 0);
    company.orders.append(record);
    return record;
}

ReceiptOrderBook::Result ReceiptOrderBook::update(const QString& tenant, qint64 id, const QJsonObject& body)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    // Nothing but a draft may be rewritten. Restarting from a paid amount of 0 afterwards relies
    // on this, since addPayment accepts validated orders alone.
    if (statusOf(*order) != kDraft)
        return { Outcome::conflict, {}, QStringLiteral("Seul un BE en brouillon peut être modifié.") };
    *order = withPayment(priced(tenant, m_companies[tenant], *order, body), 0);
    return { Outcome::done, *order, {} };
}

ReceiptOrderBook::Result ReceiptOrderBook::validate(const QString& tenant, qint64 id)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    if (statusOf(*order) != kDraft)
        return { Outcome::conflict, {}, QStringLiteral("Ce BE a déjà été validé ou annulé.") };
    // This is where an order without lines is stopped, because drafts may be saved that way.
    if (order->value(key("orderDetails")).toArray().isEmpty())
        return { Outcome::refused, {}, QStringLiteral("Un BE sans ligne ne peut pas être validé.") };
    order->insert(key("status"), kValidated);
    *order = withPayment(*order, 0);
    return { Outcome::done, *order, {} };
}

ReceiptOrderBook::Result ReceiptOrderBook::cancel(
    const QString& tenant, qint64 id, const std::optional<QString>& reason, const QString& user)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    if (statusOf(*order) == kCanceled)
        return { Outcome::conflict, {}, QStringLiteral("Ce BE est déjà annulé.") };
    // Payments have to be undone first, through negative amounts in addPayment, as the
    // cancellation below sets the paid amount back to 0.
    if (order->value(key("paidAmount")).toDouble() > 0)
        return { Outcome::conflict, {},
            QStringLiteral("Ce BE a déjà des paiements : annulez d'abord les paiements fournisseur.") };
    // The status goes in before withPayment runs, which then sets the payment status to cancelled
    // as well.
    order->insert(key("status"), kCanceled);
    order->insert(key("cancelReason"), reason ? QJsonValue(*reason) : QJsonValue());
    order->insert(key("canceledBy"), user);
    order->insert(key("canceledAt"), nowText());
    *order = withPayment(*order, 0);
    // A historical payment waiting for this order is dropped with it; otherwise regularize could
    // still add the amount to a cancelled order.
    m_companies[tenant].historicalPayments.remove(id);
    return { Outcome::done, *order, {} };
}

ReceiptOrderBook::Result ReceiptOrderBook::correct(
    const QString& tenant, qint64 id, const QJsonObject& body, const QString& user)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    if (statusOf(*order) != kValidated)
        return { Outcome::conflict, {}, QStringLiteral("Seul un BE validé peut être corrigé.") };
    if (order->value(key("paidAmount")).toDouble() > 0)
        return { Outcome::conflict, {},
            QStringLiteral("Ce BE a déjà des paiements : il ne peut plus être corrigé.") };
    Company& company = m_companies[tenant];
    // The replacement starts validated, without passing through draft, and remembers the order it
    // corrects. Nothing else is copied from the old order, so the body has to carry the complete
    // document, supplier and warehouse included.
    QJsonObject fresh {
        { key("id"), company.nextId++ },
        { key("numberBE"), nextNumber(company) },
        { key("status"), kValidated },
        { key("needsReview"), false },
        { key("payments"), QJsonArray {} },
        { key("correctedFrom"), id },
    };
    // Works on a copy, as the caller's body is const and its lines are about to lose their ids.
    QJsonObject sent = body;
    QJsonArray lines = sent.value(key("orderDetails")).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject line = lines.at(i).toObject();
        line.remove(key("id")); // the new document has lines of its own
        lines.replace(i, line);
    }
    sent.insert(key("orderDetails"), lines);
    fresh = withPayment(priced(tenant, company, fresh, sent), 0);
    // The record is fetched again once pricing is done. It has to be finished before the append
    // below, which may move the list's records and leave the pointer dangling.
    order = stored(tenant, id);
    order->insert(key("status"), kCanceled);
    // The two documents refer to each other: the old one names the new number in its reason, and
    // the new one holds the old id in correctedFrom.
    order->insert(
        key("cancelReason"), QStringLiteral("Corrigé par %1").arg(fresh.value(key("numberBE")).toString()));
    order->insert(key("canceledBy"), user);
    order->insert(key("canceledAt"), nowText());
    *order = withPayment(*order, 0);
    company.orders.append(fresh);
    return { Outcome::done, fresh, {} };
}

ReceiptOrderBook::Result ReceiptOrderBook::correctPrices(
    const QString& tenant, qint64 id, const QJsonValue& sent)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    if (statusOf(*order) != kValidated)
        return { Outcome::refused, {}, QStringLiteral("Les prix ne se corrigent que sur un BE validé.") };
    const QJsonArray changes = sent.toArray();
    // A value that is not an array reads as an empty one and gets the same answer.
    if (changes.isEmpty())
        return { Outcome::refused, {}, QStringLiteral("Aucun prix à corriger.") };
    // The changes are made on a copy, and the order is written after the last one has passed. One
    // unknown line or invalid cost therefore refuses the whole request and leaves the stored order
    // as it was.
    QJsonArray lines = order->value(key("orderDetails")).toArray();
    for (const QJsonValue& change : changes) {
        const qint64 lineId = change.toObject().value(key("lineId")).toInteger();
        const QJsonValue cost = change.toObject().value(key("newUnitCostHt"));
        // Earlier changes are already in this array, so when a line is named twice the later cost
        // wins.
        const auto line = std::find_if(lines.begin(), lines.end(),
            [lineId](const QJsonValueRef& l) { return idOf(l.toObject()) == lineId; });
        if (line == lines.end())
            return { Outcome::refused, {},
                QStringLiteral("La ligne %1 n'appartient pas à ce BE.").arg(lineId) };
        if (!cost.isDouble() || !(cost.toDouble() > 0))
            return { Outcome::refused, {},
                QStringLiteral("Le nouveau coût de la ligne %1 doit être supérieur à 0.").arg(lineId) };
        QJsonObject changed = line->toObject();
        // The gross price and discount stay as they were. That mismatch is what countTotals
        // recognises as a correction: a line at 10 without discount, changed to 9, is then counted
        // at 9.
        changed.insert(key("unitCostHt"), r3(cost.toDouble()));
        *line = changed;
    }
    order->insert(key("orderDetails"), lines);
    // The net to pay may move while the paid amount stays. If 100 was paid on 120 and the net
    // falls to 95, withPayment reports 0 remaining and the status becomes PAID.
    countTotals(*order, order->value(key("withholdingTaxRate")).toDouble());
    *order = withPayment(*order, order->value(key("paidAmount")).toDouble());
    return { Outcome::done, *order, {} };
}

ReceiptOrderBook::Result ReceiptOrderBook::addPayment(const QString& tenant, qint64 id, double amount)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    if (statusOf(*order) != kValidated)
        return { Outcome::conflict, {}, QStringLiteral("Seul un BE validé peut être réglé.") };
    // The amount may be negative, which takes a payment back: 50 paid and an amount of -50 gives 0
    // and the order is UNPAID again.
    const double paid = r3(order->value(key("paidAmount")).toDouble() + amount);
    // The paid total may not fall below 0 nor the amount exceed what remains. The 0.0005 on both
    // sides keeps a rounding remainder from refusing an exact settlement.
    if (paid < -0.0005 || amount > order->value(key("remainingAmount")).toDouble() + 0.0005)
        return { Outcome::conflict, {},
            QStringLiteral("Le reste à payer du BE %1 ne permet pas ce règlement.")
                .arg(order->value(key("numberBE")).toString()) };
    *order = withPayment(*order, std::max(0.0, paid));
    return { Outcome::done, *order, {} };
}

// Tells whether regularize would find a historical payment for this order, without changing
// anything. An unknown order gives no value, which differs from an order that is known but not
// eligible.
std::optional<QJsonObject> ReceiptOrderBook::eligibility(const QString& tenant, qint64 id) const
{
    const std::optional<QJsonObject> order = find(tenant, id);
    if (!order)
        return std::nullopt;
    return QJsonObject {
        { key("receiptOrderId"), id },
        { key("numberBE"), order->value(key("numberBE")) },
        { key("eligible"), m_companies.value(tenant).historicalPayments.contains(id) },
        { key("paymentStatus"), order->value(key("paymentStatus")) },
        { key("remainingAmount"), order->value(key("remainingAmount")) },
    };
}

ReceiptOrderBook::Result ReceiptOrderBook::regularize(const QString& tenant, qint64 id)
{
    QJsonObject* order = stored(tenant, id);
    if (!order)
        return {};
    Company& company = m_companies[tenant];
    if (!company.historicalPayments.contains(id))
        return { Outcome::conflict, {},
            QStringLiteral("Aucun paiement historique à régulariser pour ce BE.") };
    // Taking the amount also removes it, so a second call ends in the conflict above and cannot
    // count the payment twice. It is added to what was already paid.
    const double amount = company.historicalPayments.take(id);
    *order = withPayment(*order, order->value(key("paidAmount")).toDouble() + amount);
    // The id is reserved and reported in the answer; no payment is added to the order's own list.
    // The answer is a summary and not the order itself.
    const qint64 paymentId = company.nextPaymentId++;
    return { Outcome::done,
        QJsonObject {
            { key("receiptOrderId"), id },
            { key("numberBE"), order->value(key("numberBE")) },
            { key("supplierPaymentId"), paymentId },
            { key("paymentStatus"), order->value(key("paymentStatus")) },
            { key("paidAmount"), order->value(key("paidAmount")) },
            { key("remainingAmount"), order->value(key("remainingAmount")) },
        },
        {} };
}

QJsonObject ReceiptOrderBook::ocrDraft(const QString& tenant, qint64 supplierId, qint64 warehouseId) const
{
    // The usual pricing runs against a throwaway company, so the draft uses up no order number or
    // line id of the tenant.
    Company scratch; // the draft is not stored: its lines get no ids
    scratch.nextLineId = 0;
    // The reading names the supplier and warehouse it believes, not those chosen: the client must
    // keep the user's.
    const QJsonObject body {
        { key("invoiceNumber"), QStringLiteral("FAC-2025-0917") },
        { key("orderDate"), QDate::currentDate().startOfDay().toString(Qt::ISODateWithMs) },
        { key("supplierId"), supplierId == 1 ? 2 : 1 },
        { key("warehouseId"), warehouseId == 1 ? 4 : 1 },
        { key("applyStamp"), true },
        { key("orderDetails"),
            QJsonArray {
                QJsonObject { { key("productId"), 3 }, { key("quantity"), 24 },
                    { key("grossPurchasePriceHt"), 12.5 }, { key("tvaRate"), 0.19 } },
                QJsonObject { { key("productId"), 14 }, { key("quantity"), 10 },
                    { key("grossPurchasePriceHt"), 4.2 }, { key("discountRate"), 0.05 },
                    { key("tvaRate"), 0.19 } },
                QJsonObject { { key("productId"), 0 }, { key("quantity"), 2 },
                    { key("grossPurchasePriceHt"), 35 }, { key("tvaRate"), 0.07 } },
            } },
    };
    // Having no number and no id marks the draft as not stored. The body says nothing of
    // needsReview, so the true set here survives the pricing. The last line, with product 0,
    // stands for an article that was not recognised: it is priced but has no product details.
    QJsonObject draft { { key("numberBE"), QJsonValue() }, { key("status"), kDraft },
        { key("needsReview"), true } };
    draft = withPayment(priced(tenant, scratch, draft, body), 0);
    QJsonArray lines = draft.value(key("orderDetails")).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject line = lines.at(i).toObject();
        line.remove(key("id"));
        lines.replace(i, line);
    }
    draft.insert(key("orderDetails"), lines);
    return draft;
}

void ReceiptOrderBook::seedDemo(const QString& tenant)
{
    Company& company = m_companies[tenant];
    // A company that already has orders is left alone, so calling this again adds nothing.
    if (!company.orders.isEmpty())
        return;
    const QDate first(2025, 1, 6);
    // Everything is computed from the order's index, without chance, so each run gives the same
    // forty orders and tests can rely on a particular one.
    for (int i = 0; i < 40; ++i) {
        QList<ReceiptDemoLine> demoLines;
        const int count = 1 + i % 4;
        // For order 2 and its second line, k = 1: the product is 1 + 55 = 56, the quantity 6 + 19
        // = 25, the price 2.5 + 79 / 8 = 12.375, and there is no discount as 3 is not a multiple
        // of 6.
        for (int k = 0; k < count; ++k)
            demoLines.append({ 1 + (i * 13 + k * 29) % 300, double(6 + (i * 7 + k * 5) % 60),
                r3(2.5 + ((i * 31 + k * 17) % 400) / 8.0), (i + k) % 6 == 0 ? 0.05 : 0.0 });
        QJsonArray lines;
        // No tax rate is sent, so priced takes the product's. Products divisible by 4 have a lot
        // and an expiry date: product 56 gets LOT-56 and 2026-09-28. Day 28 exists in each month,
        // so the date is always valid.
        for (const ReceiptDemoLine& l : demoLines)
            lines.append(QJsonObject { { key("productId"), l.product }, { key("quantity"), l.quantity },
                { key("grossPurchasePriceHt"), l.price }, { key("discountRate"), l.discount },
                { key("fodecRate"), l.product % 5 == 0 ? 0.01 : 0.0 },
                { key("lotNumber"),
                    l.product % 4 == 0 ? QJsonValue(QStringLiteral("LOT-%1").arg(l.product)) : QJsonValue() },
                { key("expiryDate"),
                    l.product % 4 == 0 ? QJsonValue(
                        QStringLiteral("2026-%1-28").arg(1 + l.product % 12, 2, 10, QLatin1Char('0')))
                                       : QJsonValue() } });
        // Orders are eight days apart and each is ten minutes later in the day than the one
        // before. Four of them, 5, 14, 23 and 32, go without stamp.
        QJsonObject body {
            { key("invoiceNumber"), QStringLiteral("F%1-%2").arg(1000 + i * 37).arg(2025) },
            { key("orderDate"),
                first.addDays(i * 8).startOfDay().addSecs(9 * 3600 + i * 600).toString(Qt::ISODateWithMs) },
            { key("supplierId"), 1 + (i * 7) % 30 },
            { key("warehouseId"), 1 + i % 3 },
            { key("applyStamp"), i % 9 != 5 },
            { key("orderDetails"), lines },
        };
        // This picks orders 3, 8, 13 and so on, and goes round the types 1, 2, 3: order 13 gives 1
        // + 2 % 3 = 3.
        if (i % 5 == 3)
            body.insert(key("withholdingTaxTypeId"), 1 + (i / 5) % 3);
        if (i == 4) { // received from purchase order 3, line by line
            body.insert(key("orderId"), 3);
            QJsonArray fromOrder = lines;
            for (qsizetype k = 0; k < fromOrder.size(); ++k) {
                QJsonObject line = fromOrder.at(k).toObject();
                line.insert(key("orderLineId"), 30 + k);
                fromOrder.replace(k, line);
            }
            body.insert(key("orderDetails"), fromOrder);
        }
        create(tenant, body);
        // The stored order is changed in place, past the checks of validate and cancel. The
        // reference is good until the next create appends to the list, so it must not outlive this
        // turn of the loop.
        QJsonObject& held = company.orders.last();
        // The last digit of the index decides the state: 0 and 1 stay drafts, 2 is cancelled, and
        // 3 to 9 are validated.
        const int kind = i % 10;
        if (kind == 0 || kind == 1) {
            if (i == 11)
                held.insert(key("needsReview"), true);
            continue; // drafts
        }
        held.insert(key("status"), kind == 2 ? kCanceled : kValidated);
        if (kind == 2) {
            held.insert(key("cancelReason"), QStringLiteral("Livraison refusée : marchandise non conforme"));
            held.insert(key("canceledBy"), QStringLiteral("admin"));
            held.insert(key("canceledAt"), first.addDays(i * 8 + 2).startOfDay().toString(Qt::ISODateWithMs));
            held = withPayment(held, 0);
            continue;
        }
        const double net = held.value(key("totalNetToPay")).toDouble();
        // Validated orders are paid in full, by half or not at all in turn. Order 7 would fall on
        // the half, but has to stay unpaid because its payment is the one to be regularised.
        double paid = i == 7 ? 0.0 : (i % 3 == 0 ? net : (i % 3 == 1 ? r3(net / 2) : 0.0));
        if (i == 23) { // paid on the order itself, before the supplier payments existed
            const QJsonArray legacy {
                QJsonObject { { key("id"), company.nextPaymentId++ },
                    { key("paymentType"), QStringLiteral("CASH") },
                    { key("status"), QStringLiteral("VALIDATED") }, { key("amount"), 10.0 } },
                QJsonObject { { key("id"), company.nextPaymentId++ },
                    { key("paymentType"), QStringLiteral("CHECK") },
                    { key("status"), QStringLiteral("VALIDATED") }, { key("amount"), 5.0 },
                    { key("instruments"),
                        QJsonArray { QJsonObject { { key("id"), 1 },
                            { key("numberInstrument"), QStringLiteral("CH-4411") },
                            { key("bank"), QStringLiteral("BIAT") }, { key("amount"), 5.0 },
                            { key("date"), QStringLiteral("2025-07-15") } } } } },
            };
            held.insert(key("payments"), legacy);
            // This is the sum of the two payments above, 10 and 5, and must follow them if they
            // change.
            paid = 15.0;
        }
        held = withPayment(held, paid);
        // The remaining amount exists once withPayment has run, so this comes after it. As nothing
        // is paid yet it equals the whole net, and regularize will bring the order to PAID.
        if (i == 7) // paid before the supplier payments existed: waiting for regularisation
            company.historicalPayments.insert(idOf(held), held.value(key("remainingAmount")).toDouble());
    }
}

} // namespace zantiro::standin
