/*
 * Converts sales documents between three forms: JSON, the SaleModel record and the shared Sale
 * entity. Reading goes from fromJson to toEntity; writing goes through fromEntity and toJson, or
 * straight from Sale::toJson. Both toJson methods share writeDocument, so the two records give the
 * same members. The parts common to both records are copied through their base classes, while
 * client, warehouse and related returns are converted one by one. Returns nest: JSON is read and
 * written to full depth, but conversion between model and entity keeps one level, in a reduced
 * form.
 */
#include "features/selling/public/sale_model.h"

#include "core/platform/clock.h"
#include "core/util/json_read.h"
#include "features/selling/data/sale_json.h"

#include <QJsonArray>

namespace zantiro {

namespace {

using salejson::numAsDouble;

// A missing value becomes JSON null, so its member is still written.
template <typename T> QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

QJsonValue timeOrNull(const std::optional<ApiTime::WallTime>& time)
{
    return time ? QJsonValue(wallTimeText(*time)) : QJsonValue();
}

// A saleDate that is absent, null or not a text takes the clock's current time; a text that cannot
// be read fails the document, so a damaged date is not replaced by today's.
ApiTime::WallTime readSaleDate(const QJsonObject& json, const Clock& clock)
{
    const QJsonValue value = json.value(QLatin1StringView("saleDate"));
    if (!value.isString())
        return ApiTime::WallTime { clock.now(), 0 };
    // The wall-time reader already falls back to plain ISO-8601: nothing left to try.
    if (std::optional<ApiTime::WallTime> time = ApiTime::businessWallTime(value.toString()))
        return *time;
    throw JsonTypeError(QStringLiteral("\"saleDate\": unreadable date \"%1\"").arg(value.toString()));
}

std::optional<QString> enumText(const QJsonObject& json, QLatin1StringView key)
{
    return json::lenientText(json.value(key));
}

// Absent or null: none; a list: its objects in order; anything else fails.
QJsonArray listOf(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\": expected a list").arg(key));
    return value.toArray();
}

// Entries that are not objects are skipped without an error: a list of an object, a null and an
// object gives two items. The reserved size is thus an upper bound.
template <typename Read> auto objectsOf(const QJsonArray& list, Read read)
{
    using Item = decltype(read(QJsonObject {}));
    std::vector<Item> items;
    items.reserve(std::size_t(list.size()));
    for (const QJsonValue& item : list) {
        if (item.isObject())
            items.push_back(read(item.toObject()));
    }
    return items;
}

// The members Sale and SaleModel share, header first.
template <typename From, typename To> void copyHeader(const From& from, To& to)
{
    // The casts limit the assignment to the SaleHeader part, so members declared in Sale or
    // SaleModel themselves keep their values.
    static_cast<SaleHeader&>(to) = static_cast<const SaleHeader&>(from);
}

// As copyHeader, for the SaleContent part; client, warehouse and returns have different types in
// the two records and are left to the caller.
template <typename From, typename To> void copyTail(const From& from, To& to)
{
    static_cast<SaleContent&>(to) = static_cast<const SaleContent&>(from);
}

// The document object of both records; they differ in how the client, the warehouse and the
// returns are written.
template <typename Doc, typename Client, typename Warehouse, typename Returns>
QJsonObject writeDocument(const Doc& d, Client client, Warehouse warehouse, Returns returns)
{
    QJsonArray details;
    for (const Saleligne& line : d.saleDetails)
        details.append(line.toJson());
    // Starts as JSON null and stays so when there are no payments at all; a payments list that is
    // set but empty is written as [].
    QJsonValue payments;
    if (d.payments) {
        QJsonArray list;
        for (const QJsonObject& payment : *d.payments)
            list.append(payment);
        payments = list;
    }
    // An explicit id wins; otherwise the embedded warehouse supplies it, so a sale holding only
    // the warehouse object still writes warehouseId. The client gets no such help here: clientId
    // is written as it stands.
    std::optional<qint64> warehouseId = d.warehouseId;
    if (!warehouseId && d.warehouse)
        warehouseId = d.warehouse->id;
    // Missing values are written as null and not left out. The undefined cart needs its own test
    // for this, because QJsonObject drops a member whose value is undefined.
    return QJsonObject {
        { QStringLiteral("id"), orNull(d.id) },
        { QStringLiteral("code"), orNull(d.code) },
        { QStringLiteral("saleDate"), wallTimeText(d.saleDate) },
        { QStringLiteral("pointOfSale"), orNull(d.pointOfSale) },
        { QStringLiteral("totalAmount"), d.totalAmount },
        { QStringLiteral("paidAmount"), orNull(d.paidAmount) },
        { QStringLiteral("remainingAmount"), orNull(d.remainingAmount) },
        { QStringLiteral("renderedAmount"), orNull(d.renderedAmount) },
        { QStringLiteral("documentNumber"), orNull(d.documentNumber) },
        { QStringLiteral("active"), orNull(d.active) },
        { QStringLiteral("username"), orNull(d.username) },
        { QStringLiteral("paymentStatus"),
            d.paymentStatus ? QJsonValue(PaymentStatusX::name(*d.paymentStatus)) : QJsonValue() },
        { QStringLiteral("docStatus"),
            d.docStatus ? QJsonValue(DocStatusX::name(*d.docStatus)) : QJsonValue() },
        { QStringLiteral("documentType"), DocTypeX::toBackend(d.documentType) },
        { QStringLiteral("type"), d.type ? QJsonValue(SaleTypeX::toBackend(*d.type)) : QJsonValue() },
        { QStringLiteral("canceled"), orNull(d.canceled) },
        { QStringLiteral("canceledAt"), timeOrNull(d.canceledAt) },
        { QStringLiteral("cancelReason"), orNull(d.cancelReason) },
        { QStringLiteral("originalSaleId"), orNull(d.originalSaleId) },
        { QStringLiteral("shoppingCart"), d.shoppingCart.isUndefined() ? QJsonValue() : d.shoppingCart },
        { QStringLiteral("saleDetails"), details },
        { QStringLiteral("payments"), payments },
        { QStringLiteral("client"), d.client ? QJsonValue(client(*d.client)) : QJsonValue() },
        { QStringLiteral("clientId"), orNull(d.clientId) },
        { QStringLiteral("warehouse"), d.warehouse ? QJsonValue(warehouse(*d.warehouse)) : QJsonValue() },
        { QStringLiteral("warehouseId"), orNull(warehouseId) },
        { QStringLiteral("relatedReturns"), returns(d.relatedReturns) },
        { QStringLiteral("quotationId"), orNull(d.quotationId) },
        { QStringLiteral("quotationNumber"), orNull(d.quotationNumber) },
        { QStringLiteral("manufacturingOrderId"), orNull(d.manufacturingOrderId) },
        { QStringLiteral("manufacturingOrderNumber"), orNull(d.manufacturingOrderNumber) },
        { QStringLiteral("sourceSaleId"), orNull(d.sourceSaleId) },
        { QStringLiteral("sourceSaleNumber"), orNull(d.sourceSaleNumber) },
        { QStringLiteral("stampApplied"), orNull(d.stampApplied) },
        { QStringLiteral("stampAmount"), orNull(d.stampAmount) },
    };
}

} // namespace

// Writes the time without any zone. The part below the millisecond is appended as three padded
// digits: .120 with microsecond 45 gives ".120045", where without padding ".12045" would be
// another time. With microsecond 0 the text ends at ".120".
QString wallTimeText(const ApiTime::WallTime& time)
{
    QString text = time.dateTime.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
        + time.dateTime.time().toString(QStringLiteral("HH:mm:ss.zzz"));
    if (time.microsecond != 0)
        text += QStringLiteral("%1").arg(time.microsecond, 3, 10, QLatin1Char('0'));
    return text;
}

// Reads the members one at a time, and an exception from any of them abandons the whole document.
// The clock serves only documents without a saleDate text, nested returns included.
SaleModel SaleModel::fromJson(const QJsonObject& json, const Clock& clock)
{
    SaleModel m;
    m.id = json::optIntegerPart(json, QStringLiteral("id"));
    m.code = json::optText(json, QStringLiteral("code"));
    m.saleDate = readSaleDate(json, clock);
    m.pointOfSale = json::optIntegerPart(json, QStringLiteral("pointOfSale"));
    const QJsonValue total = json.value(QLatin1StringView("totalAmount"));
    m.totalAmount = numAsDouble(total, 0);
    // Tells a total that is really 0 or absent from one that was sent but did not read: "12,5"
    // gives totalAmount 0 with this flag set, while null gives 0 without it.
    m.totalUnreadable = !total.isNull() && !total.isUndefined() && !json::pointNumber(total);
    // These three amounts become 0 when absent, not none, so a document read and written again
    // carries 0 where the member was missing.
    m.paidAmount = numAsDouble(json.value(QLatin1StringView("paidAmount")), 0);
    m.remainingAmount = numAsDouble(json.value(QLatin1StringView("remainingAmount")), 0);
    m.renderedAmount = numAsDouble(json.value(QLatin1StringView("renderedAmount")), 0);
    m.documentNumber = json::optText(json, QStringLiteral("documentNumber"));
    m.active = json::optBool(json, QStringLiteral("active"));
    m.username = json::optText(json, QStringLiteral("username"));
    m.paymentStatus = PaymentStatusX::fromString(enumText(json, QLatin1StringView("paymentStatus")));
    m.docStatus = DocStatusX::fromString(enumText(json, QLatin1StringView("docStatus")));
    // An absent type is passed on as an empty text, leaving DocTypeX to choose the value, since
    // documentType is not optional in the record.
    m.documentType
        = DocTypeX::fromBackend(enumText(json, QLatin1StringView("documentType")).value_or(QString()));
    m.type = SaleTypeX::fromBackend(enumText(json, QLatin1StringView("type")));
    m.canceled = json::optBool(json, QStringLiteral("canceled"));
    const QJsonValue canceledAt = json.value(QLatin1StringView("canceledAt"));
    // Unlike saleDate, a cancellation time that is absent or unreadable just stays none;
    // `canceled` is read separately and does not depend on it.
    if (canceledAt.isString())
        m.canceledAt = ApiTime::businessWallTime(canceledAt.toString());
    m.cancelReason = json::optText(json, QStringLiteral("cancelReason"));
    m.originalSaleId = json::optIntegerPart(json, QStringLiteral("originalSaleId"));
    m.shoppingCart = json.value(QLatin1StringView("shoppingCart"));
    // The cart is kept as raw JSON. Undefined is turned into null because QJsonValue holds the two
    // as different, and an absent cart should equal a null one.
    if (m.shoppingCart.isUndefined())
        m.shoppingCart = QJsonValue();
    // The loop owns the temporary vector, so its lines can be moved out instead of copied.
    for (Saleligne& line : objectsOf(listOf(json, QStringLiteral("saleDetails")), &Saleligne::fromJson))
        m.saleDetails.append(std::move(line));
    const QJsonValue payments = json.value(QLatin1StringView("payments"));
    // Payments are read more leniently than saleDetails: a value that is not a list gives none
    // instead of an error. An empty list remains a set, empty list, which writeDocument keeps
    // distinct from none.
    if (payments.isArray()) {
        QList<QJsonObject> list;
        for (const QJsonValue& payment : payments.toArray()) {
            if (payment.isObject())
                list.append(payment.toObject());
        }
        m.payments = std::move(list);
    }
    const QJsonValue client = json.value(QLatin1StringView("client"));
    // Anything but an object, such as a bare number, is ignored and leaves the client unset.
    if (client.isObject())
        m.client = ClientModel::fromJson(client.toObject());
    m.clientId = json::optIntegerPart(json, QStringLiteral("clientId"));
    // Must come after both reads: clientId as sent has priority, and the embedded client's id only
    // fills the gap. The warehouse below follows the same rule.
    if (!m.clientId && m.client)
        m.clientId = m.client->id;
    const QJsonValue warehouse = json.value(QLatin1StringView("warehouse"));
    if (warehouse.isObject())
        m.warehouse = DepotModel::fromJson(warehouse.toObject());
    m.warehouseId = json::optIntegerPart(json, QStringLiteral("warehouseId"));
    if (!m.warehouseId && m.warehouse)
        m.warehouseId = m.warehouse->id;
    // Each return is read as a full document by this same method, so an unreadable date in one
    // return fails the sale that holds it. Capturing the clock by reference is enough, as the
    // lambda is used only during this call.
    m.relatedReturns = objectsOf(listOf(json, QStringLiteral("relatedReturns")),
        [&clock](const QJsonObject& item) { return SaleModel::fromJson(item, clock); });
    m.quotationId = json::optIntegerPart(json, QStringLiteral("quotationId"));
    m.quotationNumber = json::optText(json, QStringLiteral("quotationNumber"));
    m.manufacturingOrderId = json::optIntegerPart(json, QStringLiteral("manufacturingOrderId"));
    m.manufacturingOrderNumber = json::optText(json, QStringLiteral("manufacturingOrderNumber"));
    m.sourceSaleId = json::optIntegerPart(json, QStringLiteral("sourceSaleId"));
    m.sourceSaleNumber = json::optText(json, QStringLiteral("sourceSaleNumber"));
    m.stampApplied = json::optBool(json, QStringLiteral("stampApplied"));
    m.stampAmount = json::optNumber(json, QStringLiteral("stampAmount"));
    return m;
}

// Each related return is written by this same method, so nested returns appear in full at every
// level the model holds.
QJsonObject SaleModel::toJson() const
{
    return writeDocument(
        *this, [](const ClientModel& c) { return c.toJson(); },
        [](const DepotModel& w) { return w.toJson(); },
        [](const std::vector<SaleModel>& returns) {
            QJsonArray list;
            for (const SaleModel& r : returns)
                list.append(r.toJson());
            return list;
        });
}

// Returns are converted with toEntitySummary, which does not fill their own returns: for a sale
// with return A, itself holding return B, the entity keeps A and loses B.
SalePtr SaleModel::toEntity() const
{
    auto sale = std::make_shared<Sale>();
    copyHeader(*this, *sale);
    copyTail(*this, *sale);
    if (client)
        sale->client = client->toEntity();
    if (warehouse)
        sale->warehouse = warehouse->toEntity();
    sale->relatedReturns.reserve(qsizetype(relatedReturns.size()));
    for (const SaleModel& r : relatedReturns)
        sale->relatedReturns.append(r.toEntitySummary());
    return sale;
}

// The form a return takes inside an entity: everything shared is copied first, then five members
// are emptied.
SalePtr SaleModel::toEntitySummary() const
{
    auto sale = std::make_shared<Sale>();
    copyHeader(*this, *sale);
    copyTail(*this, *sale);
    // Has to follow the two copies, which would otherwise bring these members back. Amounts,
    // numbers and dates are kept.
    sale->saleDetails.clear();
    sale->active.reset();
    sale->username.reset();
    sale->shoppingCart = QJsonValue();
    sale->payments.reset();
    if (client)
        sale->client = client->toEntity();
    if (warehouse)
        sale->warehouse = warehouse->toEntity();
    return sale;
}

namespace {

// Copies the header, client and warehouse only; the SaleContent members keep their defaults and
// relatedReturns stays empty. It serves as the whole of a return and as the first step of
// fromEntity.
SaleModel reducedReturn(const Sale& sale)
{
    SaleModel m;
    copyHeader(sale, m);
    if (sale.client)
        m.client = ClientModel::fromEntity(*sale.client);
    if (sale.warehouse)
        m.warehouse = DepotModel::fromEntity(*sale.warehouse);
    return m;
}

} // namespace

// Adds to reducedReturn what a main document has beyond a return: the SaleContent part and the
// returns themselves, one level deep.
SaleModel SaleModel::fromEntity(const Sale& sale)
{
    SaleModel m = reducedReturn(sale);
    copyTail(sale, m);
    m.relatedReturns.reserve(std::size_t(sale.relatedReturns.size()));
    // The list must hold no null pointer, as each entry is dereferenced.
    for (const SalePtr& r : sale.relatedReturns)
        m.relatedReturns.push_back(reducedReturn(*r));
    return m;
}

// Writes the entity directly, so its returns keep their SaleContent members, which going through
// SaleModel::fromEntity would reset to defaults. It calls itself for each return and therefore
// needs returns that never lead back to the same sale, or it would not end.
QJsonObject Sale::toJson() const
{
    return writeDocument(
        *this, [](const Client& c) { return ClientModel::fromEntity(c).toJson(); },
        [](const Depot& w) { return w.toJson(); },
        [](const QList<SalePtr>& returns) {
            QJsonArray list;
            for (const SalePtr& r : returns)
                list.append(r->toJson());
            return list;
        });
}

} // namespace zantiro
