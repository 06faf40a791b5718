#include "features/purchase/data/return_order/return_order_model.h"

#include "core/util/json_read.h"

#include <QJsonArray>
#include <QJsonValue>

#include <initializer_list>

namespace zantiro {

namespace {

using Keys = std::initializer_list<QLatin1StringView>;

// The first key stands for the field in error messages, even when the value came from an alias: a
// bad "numberRET" is reported as "number". The list must not be empty.
QString named(Keys keys) { return QString(*keys.begin()); }

QJsonValue valueOf(const QJsonObject& json, Keys keys) { return json::firstOf(json, keys); }

bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// Only JSON numbers count. The text "12.5" throws here, unlike in the receipt order's wire form,
// which also reads numeric text.
double numberOf(const QJsonObject& json, Keys keys)
{
    const QJsonValue value = valueOf(json, keys);
    if (absent(value))
        return 0;
    if (!value.isDouble())
        throw JsonTypeError(QStringLiteral("\"%1\": expected a number").arg(named(keys)));
    return json::figure(value.toDouble(), named(keys));
}

// Separates "not there" (nullopt) from "there but not an integer" (throws), so callers can supply
// a default without hiding bad data.
std::optional<qint64> integer(const QJsonValue& value, const QString& name)
{
    if (absent(value))
        return std::nullopt;
    if (const std::optional<qint64> id = json::integralValue(value))
        return id;
    throw JsonTypeError(QStringLiteral("\"%1\": expected an integer").arg(name));
}

std::optional<qint64> integer(const QJsonObject& json, Keys keys)
{
    return integer(valueOf(json, keys), named(keys));
}

// An empty text is still a value; only a missing or null key gives nullopt.
std::optional<QString> stringOf(const QJsonObject& json, Keys keys)
{
    const QJsonValue value = valueOf(json, keys);
    if (absent(value))
        return std::nullopt;
    if (!value.isString())
        throw JsonTypeError(QStringLiteral("\"%1\": expected a text").arg(named(keys)));
    return value.toString();
}

// A date-time, or a bare date at midnight.
std::optional<QDateTime> readDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        // startOfDay() gives the first moment of the day in local time, which also works on days
        // where a clock change skips midnight.
        if (day.isValid())
            moment = day.startOfDay();
    }
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
}

// Stricter than readDate(): a text that is present but unreadable throws, and that includes an
// empty one.
std::optional<QDateTime> date(const QJsonObject& json, Keys keys)
{
    const std::optional<QString> raw = stringOf(json, keys);
    if (!raw)
        return std::nullopt;
    const std::optional<QDateTime> moment = readDate(*raw);
    if (!moment)
        throw JsonTypeError(QStringLiteral("\"%1\": \"%2\" is no ISO-8601 date").arg(named(keys), *raw));
    return moment;
}

// A missing or null record is fine, but a list, text or number in its place throws.
std::optional<QJsonObject> object(const QJsonObject& json, const char* name)
{
    const QJsonValue value = json.value(QLatin1StringView(name));
    if (absent(value))
        return std::nullopt;
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\": expected an object").arg(QLatin1StringView(name)));
    return value.toObject();
}

// The flat id, else the nested record's; one is required.
qint64 requiredId(const QJsonObject& json, const char* flat, const std::optional<QJsonObject>& nested,
    const char* nestedName)
{
    // The flat id wins. With "supplierId" null and "supplier" {"id": 7} the result is 7, but a
    // flat id of the wrong type throws at once instead of falling back to the nested one.
    if (const std::optional<qint64> id
        = integer(json.value(QLatin1StringView(flat)), QLatin1StringView(flat)))
        return *id;
    if (nested)
        if (const std::optional<qint64> id = integer(
                nested->value(QStringLiteral("id")), QLatin1StringView(nestedName) + QStringLiteral(".id")))
            return *id;
    throw JsonTypeError(QStringLiteral("\"%1\": required (or \"%2\".\"id\")")
                            .arg(QLatin1StringView(flat), QLatin1StringView(nestedName)));
}

std::optional<QString> nestedText(const std::optional<QJsonObject>& nested, const char* name)
{
    return nested ? stringOf(*nested, { QLatin1StringView(name) }) : std::nullopt;
}

// Keeps the milliseconds. A bare date read as local midnight goes out with its time, so 2024-03-05
// becomes 2024-03-05T00:00:00.000.
QString written(const QDateTime& moment) { return moment.toString(Qt::ISODateWithMs); }

} // namespace

// A new line starts with quantity 1; the other fields keep their defaults.
ReturnOrderLine ReturnOrderLine::empty()
{
    ReturnOrderLine line;
    line.quantity = 1;
    return line;
}

// Upper-cased first, so "validated" locks the order too. A status other than these two, unknown
// ones included, leaves it editable.
bool ReturnOrder::isReadonly() const
{
    const QString code = status.toUpper();
    return code == u"VALIDATED" || code == u"CANCELED";
}

ReturnOrder ReturnOrder::draft() { return ReturnOrder {}; }

// The given lines replace the old ones entirely. A change that is not set keeps the current value,
// so this cannot clear a field. Ids and names are handled separately: whoever changes supplierId
// or warehouseId must pass the matching name too, or the old name stays beside the new id.
ReturnOrder ReturnOrder::copyWith(QList<ReturnOrderLine> newLines, const ReturnOrderChanges& changes) const
{
    ReturnOrder copy;
    copy.id = id;
    copy.receiptOrderId = receiptOrderId;
    copy.lines = std::move(newLines);
    copy.number = changes.number ? changes.number : number;
    copy.returnReason = changes.returnReason ? changes.returnReason : returnReason;
    copy.supplierId = changes.supplierId.value_or(supplierId);
    copy.supplierName = changes.supplierName ? changes.supplierName : supplierName;
    copy.warehouseId = changes.warehouseId.value_or(warehouseId);
    copy.warehouseName = changes.warehouseName ? changes.warehouseName : warehouseName;
    return copy; // no date, "DRAFT", total 0
}

ReturnOrderLineModel ReturnOrderLineModel::fromJson(const QJsonObject& json)
{
    ReturnOrderLineModel m;
    m.id = integer(json, { QLatin1StringView("id") });
    const std::optional<QJsonObject> product = object(json, "product");
    // The flat id or product.id will do, but one of them must be there. The nested product itself
    // is optional.
    m.productId = requiredId(json, "productId", product, "product");
    if (product)
        m.product = Article::fromJson(*product);
    m.quantity = numberOf(json, { QLatin1StringView("quantity") });
    // A missing count means 1 piece, not the 0 that numberOf() would give. The value is read as 64
    // bits and then narrowed to int under its key name.
    const std::optional<qint64> pieces = integer(json, { QLatin1StringView("numberPiece") });
    m.numberPiece = pieces ? json::narrowed<int>(*pieces, QStringLiteral("numberPiece")) : 1;
    m.unitCostHt
        = numberOf(json, { QLatin1StringView("unitCostHt"), QLatin1StringView("grossPurchasePriceHt") });
    m.discountRate = numberOf(json, { QLatin1StringView("discountRate") });
    m.tvaRate = numberOf(json, { QLatin1StringView("tvaRate") });
    m.fodecRate = numberOf(json, { QLatin1StringView("fodecRate") });
    m.lotNumber = stringOf(json, { QLatin1StringView("lotNumber") });
    m.expiryDate = date(json, { QLatin1StringView("expiryDate") });
    return m;
}

// Writes the product by id only; a nested product that was read is not sent back. Numbers are
// always written, zeros included, while an unset id, lot or expiry date is left out.
QJsonObject ReturnOrderLineModel::toJson() const
{
    QJsonObject out;
    if (id)
        out.insert(QStringLiteral("id"), *id);
    out.insert(QStringLiteral("productId"), productId);
    out.insert(QStringLiteral("quantity"), quantity);
    out.insert(QStringLiteral("numberPiece"), numberPiece);
    out.insert(QStringLiteral("unitCostHt"), unitCostHt);
    out.insert(QStringLiteral("discountRate"), discountRate);
    out.insert(QStringLiteral("tvaRate"), tvaRate);
    out.insert(QStringLiteral("fodecRate"), fodecRate);
    if (lotNumber)
        out.insert(QStringLiteral("lotNumber"), *lotNumber);
    if (expiryDate)
        out.insert(QStringLiteral("expiryDate"), written(*expiryDate));
    return out;
}

ReturnOrderModel ReturnOrderModel::fromJson(const QJsonObject& json)
{
    ReturnOrderModel m;
    m.id = integer(json, { QLatin1StringView("id") });
    m.number = stringOf(json, { QLatin1StringView("number"), QLatin1StringView("numberRET") });
    // The nested records are read first because they back up both the ids just below and the names
    // further down.
    const std::optional<QJsonObject> supplier = object(json, "supplier");
    const std::optional<QJsonObject> warehouse = object(json, "warehouse");
    m.supplierId = requiredId(json, "supplierId", supplier, "supplier");
    m.warehouseId = requiredId(json, "warehouseId", warehouse, "warehouse");
    m.returnDate = date(json, { QLatin1StringView("returnDate") });
    const QJsonValue details = json.value(QStringLiteral("orderDetails"));
    // A missing or null list gives an order without lines; anything else that is not a list
    // throws.
    if (!absent(details)) {
        if (!details.isArray())
            throw JsonTypeError(QStringLiteral("\"orderDetails\": expected a list"));
        const QJsonArray lines = details.toArray();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The index in the message counts from 0, so the second line is reported as [1].
            if (!lines.at(i).isObject())
                throw JsonTypeError(QStringLiteral("\"orderDetails\"[%1]: expected an object").arg(i));
            m.lines.append(ReturnOrderLineModel::fromJson(lines.at(i).toObject()));
        }
    }
    // Only a missing or null status becomes "DRAFT"; an empty text is kept as it is.
    m.status = stringOf(json, { QLatin1StringView("status") }).value_or(QStringLiteral("DRAFT"));
    m.totalAmount = numberOf(json, { QLatin1StringView("totalAmount"), QLatin1StringView("totalAmountTtc") });
    m.supplierName = stringOf(json, { QLatin1StringView("supplierName") });
    // The nested name is a fallback for an absent flat one. An empty flat name counts as present
    // and wins.
    if (!m.supplierName)
        m.supplierName = nestedText(supplier, "raisonSociale");
    m.warehouseName = stringOf(json, { QLatin1StringView("warehouseName") });
    if (!m.warehouseName)
        m.warehouseName = nestedText(warehouse, "name");
    m.receiptOrderId = integer(json, { QLatin1StringView("receiptOrderId") });
    m.returnReason = stringOf(json, { QLatin1StringView("returnReason") });
    return m;
}

// The total and the two names are not written, but the status is, unlike in the receipt order's
// wire form. "orderDetails" is always there, as an empty list when the order has no lines.
QJsonObject ReturnOrderModel::toJson() const
{
    QJsonObject out;
    if (id)
        out.insert(QStringLiteral("id"), *id);
    if (number)
        out.insert(QStringLiteral("number"), *number);
    out.insert(QStringLiteral("supplierId"), supplierId);
    out.insert(QStringLiteral("warehouseId"), warehouseId);
    if (receiptOrderId)
        out.insert(QStringLiteral("receiptOrderId"), *receiptOrderId);
    if (returnDate)
        out.insert(QStringLiteral("returnDate"), written(*returnDate));
    if (returnReason)
        out.insert(QStringLiteral("returnReason"), *returnReason);
    QJsonArray details;
    for (const ReturnOrderLineModel& line : lines)
        details.append(line.toJson());
    out.insert(QStringLiteral("orderDetails"), details);
    out.insert(QStringLiteral("status"), status);
    return out;
}

// The supplier and warehouse names are not carried over; toJson() would not write them anyway.
ReturnOrderModel ReturnOrderModel::fromDomain(const ReturnOrder& order)
{
    ReturnOrderModel m;
    m.id = order.id;
    m.number = order.number;
    // Does not throw, unlike date(): text that gives no date leaves the field unset, and toJson()
    // then omits it.
    m.returnDate = order.returnDate.trimmed().isEmpty() ? std::nullopt : readDate(order.returnDate);
    m.status = order.status;
    m.totalAmount = order.totalAmount;
    m.supplierId = order.supplierId;
    m.warehouseId = order.warehouseId;
    for (const ReturnOrderLine& line : order.lines)
        m.lines.append(ReturnOrderLineModel::fromDomain(line));
    m.receiptOrderId = order.receiptOrderId;
    m.returnReason = order.returnReason;
    return m;
}

ReturnOrder ReturnOrderModel::toDomain() const
{
    ReturnOrder order;
    order.id = id;
    order.number = number;
    // No date becomes an empty text, which fromDomain() turns back into no date.
    order.returnDate = returnDate ? written(*returnDate) : QString();
    order.status = status;
    order.totalAmount = totalAmount;
    order.supplierId = supplierId;
    order.warehouseId = warehouseId;
    order.supplierName = supplierName;
    order.warehouseName = warehouseName;
    for (const ReturnOrderLineModel& line : lines)
        order.lines.append(line.toDomain());
    order.receiptOrderId = receiptOrderId;
    order.returnReason = returnReason;
    return order;
}

// Accepts each field in camel case or with underscores. Both ids are required; missing quantities
// read as 0.
ReturnableLineModel ReturnableLineModel::fromJson(const QJsonObject& json)
{
    ReturnableLineModel m;
    const std::optional<qint64> lineId
        = integer(json, { QLatin1StringView("receiptOrderLineId"), QLatin1StringView("receipt_line_id") });
    if (!lineId)
        throw JsonTypeError(QStringLiteral("\"receiptOrderLineId\": required"));
    m.receiptOrderLineId = *lineId;
    // Unlike a return order's line, this one does not fall back to the nested product's id.
    const std::optional<qint64> productId
        = integer(json, { QLatin1StringView("productId"), QLatin1StringView("product_id") });
    if (!productId)
        throw JsonTypeError(QStringLiteral("\"productId\": required"));
    m.productId = *productId;
    if (const std::optional<QJsonObject> product = object(json, "product"))
        m.product = Article::fromJson(*product);
    m.productName = stringOf(json, { QLatin1StringView("productName"), QLatin1StringView("product_name") });
    m.productReference
        = stringOf(json, { QLatin1StringView("productReference"), QLatin1StringView("product_reference") });
    m.receivedQty = numberOf(json, { QLatin1StringView("receivedQty"), QLatin1StringView("received_qty") });
    m.alreadyReturnedQty = numberOf(
        json, { QLatin1StringView("alreadyReturnedQty"), QLatin1StringView("already_returned_qty") });
    // Three names for one figure; errors report it as "returnableQty" whichever was sent. The
    // value is taken as received, not worked out from the received and returned quantities.
    m.returnableQty = numberOf(json,
        { QLatin1StringView("returnableQty"), QLatin1StringView("maxReturnableQty"),
            QLatin1StringView("max_returnable_qty") });
    // Read for their types only: the return takes the receipt line's own figures.
    numberOf(json, { QLatin1StringView("unitCostHt"), QLatin1StringView("unit_cost_ht") });
    numberOf(json, { QLatin1StringView("tvaRate"), QLatin1StringView("tva_rate") });
    numberOf(json, { QLatin1StringView("fodecRate"), QLatin1StringView("fodec_rate") });
    m.lotNumber = stringOf(json, { QLatin1StringView("lotNumber"), QLatin1StringView("lot_number") });
    m.expiryDate = date(json, { QLatin1StringView("expiryDate"), QLatin1StringView("expiry_date") });
    return m;
}

} // namespace zantiro
