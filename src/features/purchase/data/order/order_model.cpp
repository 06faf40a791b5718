/*
 * Reads purchase orders and their lines from JSON and writes back the smaller form the server
 * accepts. Reading is the wide side: nested product and supplier records are parsed along with
 * their ids. Writing keeps the ids and drops the nested records, so an order that is read and sent
 * again does not repeat them.
 */
#include "features/purchase/data/order/order_model.h"

#include "core/util/json_read.h"
#include "features/purchase/data/fournisseur/fournisseur_model.h"
#include "features/purchase/domain/purchase_json.h"

#include <QJsonArray>
#include <QJsonValue>

namespace zantiro {

namespace {

using purchase_json::decimal;
using purchase_json::key;
using purchase_json::objectOf;

} // namespace

OrderLine OrderLine::fromJson(const QJsonObject& json)
{
    OrderLine line;
    line.id = json::optInt(json, key("id"));
    if (const std::optional<qint64> index = json::optInt(json, key("lineIndex")))
        line.lineIndex = json::narrowed<int>(*index, key("lineIndex"));
    // The product id comes from the nested product alone. Without that object productId keeps its
    // default, and a product without an id gives 0.
    if (const std::optional<QJsonObject> product = objectOf(json, "product")) {
        line.productId = json::optInt(*product, key("id")).value_or(0);
        line.product = Article::fromJson(*product);
    }
    line.quantity = decimal(json, "quantity");
    line.remainingQuantity = decimal(json, "remainingQuantity");
    line.unitPrice = decimal(json, "unitPrice");
    line.discount = decimal(json, "discount");
    return line;
}

// The nested product and remainingQuantity are not sent. The id and lineIndex are left out when
// unset, so a new line has no "id" member at all.
QJsonObject OrderLine::toJson() const
{
    QJsonObject out;
    if (id)
        out.insert(key("id"), *id);
    if (lineIndex)
        out.insert(key("lineIndex"), *lineIndex);
    out.insert(key("productId"), productId);
    out.insert(key("quantity"), quantity);
    out.insert(key("unitPrice"), unitPrice);
    out.insert(key("discount"), discount);
    return out;
}

QJsonObject OrderFilterRequest::toJson() const
{
    // A blank date gives {}, the same body searchOrders posts when it has no filter.
    if (orderDate.trimmed().isEmpty())
        return {};
    return QJsonObject { { key("orderDate"), orderDate } };
}

OrderModel OrderModel::fromJson(const QJsonObject& json)
{
    OrderModel m;
    m.id = json::optInt(json, key("id"));
    m.code = json::lenientText(json.value(key("code")));
    m.orderDate = json::lenientText(json.value(key("orderDate"))).value_or(QString());
    m.totalAmount = decimal(json, "totalAmount");
    const std::optional<QJsonObject> supplier = objectOf(json, "supplier");
    // The flat id wins, but the nested supplier is still kept below: "supplierId" 7 beside a
    // supplier with id 9 gives supplierId 7 and the record of 9.
    if (const std::optional<qint64> flat = json::optInt(json, key("supplierId")))
        m.supplierId = *flat;
    else if (supplier)
        m.supplierId = json::optInt(*supplier, key("id")).value_or(0);
    if (supplier)
        m.supplier = FournisseurModel::fromJson(*supplier).toEntity();
    m.status = json::lenientText(json.value(key("status")));
    // Absent or null leaves the list empty. One entry that is no object fails the whole order, and
    // the message gives its position counted from 0.
    if (!json::isAbsent(json, key("orderDetails"))) {
        const QJsonValue details = json.value(key("orderDetails"));
        if (!details.isArray())
            throw JsonTypeError(QStringLiteral("\"orderDetails\": expected a list"));
        const QJsonArray lines = details.toArray();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines.at(i).isObject())
                throw JsonTypeError(QStringLiteral("\"orderDetails\"[%1]: expected an object").arg(i));
            m.orderDetails.append(OrderLine::fromJson(lines.at(i).toObject()));
        }
    }
    return m;
}

// Blank text becomes `now` with milliseconds. Text holding a "T" is taken to have a time already
// and is only trimmed, without a check that it is a valid date. Other text gets "T00:00:00" added,
// so the form yyyy-MM-dd becomes yyyy-MM-ddT00:00:00.
QString OrderModel::normalisedDate(const QString& held, const QDateTime& now)
{
    const QString trimmed = held.trimmed();
    if (trimmed.isEmpty())
        return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (trimmed.contains(QLatin1Char('T')))
        return trimmed;
    return trimmed + QStringLiteral("T00:00:00");
}

QJsonObject OrderModel::toJson(const QDateTime& now) const
{
    QJsonArray lines;
    for (const OrderLine& line : orderDetails)
        lines.append(line.toJson());
    return QJsonObject { { key("orderDate"), normalisedDate(orderDate, now) },
        { key("supplierId"), supplierId }, { key("orderDetails"), lines } };
}

} // namespace zantiro
