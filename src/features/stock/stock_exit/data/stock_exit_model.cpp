/*
 * Converts stock exits and their lines between JSON and the domain structs. Reading fills absent
 * fields with a default or leaves them empty, but a number, object or list of the wrong type
 * throws and no exit is returned. Writing is not the mirror of reading: the product and warehouse
 * objects, the tax-included unit cost and the line totals are read but not written, so an exit
 * sent and parsed again from its own JSON loses them.
 */
#include "features/stock/stock_exit/data/stock_exit_model.h"

#include "core/util/json_read.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// A default QJsonValue is null, not undefined, so the key stays in the written object instead of
// disappearing from it.
QJsonValue orNull(const std::optional<qint64>& value) { return value ? QJsonValue(*value) : QJsonValue(); }
QJsonValue orNull(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); }

// Separates "not sent" from "sent wrongly": without a "product" key the result is empty, while
// "product": "x" throws.
std::optional<QJsonObject> optObject(const QJsonObject& json, const QString& key)
{
    if (json::isAbsent(json, key))
        return std::nullopt;
    const QJsonValue value = json.value(key);
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\": expected object").arg(key));
    return value.toObject();
}

double number(const QJsonObject& json, const QString& key) { return json::optNumber(json, key).value_or(0); }

} // namespace

StockExitLineModel StockExitLineModel::fromJson(const QJsonObject& json)
{
    StockExitLine line;
    line.id = json::optInt(json, QStringLiteral("id"));
    if (const std::optional<QJsonObject> product = optObject(json, QStringLiteral("product")))
        line.product = Article::fromJson(*product);
    // The product object must be read before this line, as its id is the fallback. The line's own
    // "productId" wins: with productId 9 and a product whose id is 7 the result is 9, without
    // productId it is 7, and with neither it is 0. The warehouse below is resolved the other way
    // round.
    line.productId = json::optInt(json, QStringLiteral("productId"))
                         .value_or(line.product && line.product->id ? *line.product->id : 0);
    line.quantity = number(json, QStringLiteral("quantity"));
    line.numberPiece = json::narrowed<int>(
        json::optInt(json, QStringLiteral("numberPiece")).value_or(0), QStringLiteral("numberPiece"));
    line.unitCostHt = number(json, QStringLiteral("unitCostHt"));
    line.unitCostTtc = number(json, QStringLiteral("unitCostTtc"));
    line.lineTotalHt = number(json, QStringLiteral("lineTotalHt"));
    line.lineTotalTtc = number(json, QStringLiteral("lineTotalTtc"));
    return { line };
}

QJsonObject StockExitLineModel::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), orNull(line.id) },
        { QStringLiteral("productId"), line.productId },
        { QStringLiteral("quantity"), line.quantity },
        { QStringLiteral("numberPiece"), line.numberPiece },
        { QStringLiteral("unitCostHt"), line.unitCostHt },
    };
}

StockExitModel StockExitModel::fromJson(const QJsonObject& json)
{
    StockExit exit;
    exit.id = json::optInt(json, QStringLiteral("id"));
    exit.numberBS = json::optText(json, QStringLiteral("numberBS"));
    exit.orderDate = json::reqText(json, QStringLiteral("orderDate"));
    exit.totalAmount = number(json, QStringLiteral("totalAmount"));
    exit.calcWithWeight = json::optBool(json, QStringLiteral("calcWithWeight")).value_or(false);
    exit.status = json::optText(json, QStringLiteral("status"));
    exit.reason = json::optText(json, QStringLiteral("reason"));
    exit.destination = json::optText(json, QStringLiteral("destination"));
    if (const std::optional<QJsonObject> warehouse = optObject(json, QStringLiteral("warehouse")))
        exit.warehouse = Depot::fromJson(*warehouse);
    // Read even when the warehouse object will decide, so a malformed "warehouseId" fails the exit
    // in both cases. With a warehouse whose id is 3 and a warehouseId of 5 the result is 3; with
    // neither it is 0.
    const std::optional<qint64> warehouseId = json::optInt(json, QStringLiteral("warehouseId"));
    // A warehouse object always has its id (Depot::fromJson requires it).
    exit.warehouseId = exit.warehouse ? exit.warehouse->id : warehouseId.value_or(0);
    // An exit without "orderDetails" gets an empty list, but a value that is there and is not an
    // array fails the whole exit.
    if (!json::isAbsent(json, QStringLiteral("orderDetails"))) {
        const QJsonValue details = json.value(QLatin1StringView("orderDetails"));
        if (!details.isArray())
            throw JsonTypeError(QStringLiteral("\"orderDetails\": expected array"));
        exit.orderDetails = json::objectList(
            details.toArray(),
            [](const QJsonObject& line) { return StockExitLineModel::fromJson(line).toEntity(); },
            u"orderDetails");
    }
    return { exit };
}

// Lines go through the line model, so their own totals stay behind, while the exit's totalAmount
// is sent as it stands in the struct: nothing here recomputes it from the lines.
QJsonObject StockExitModel::toJson() const
{
    QJsonArray details;
    for (const StockExitLine& line : exit.orderDetails)
        details.append(StockExitLineModel::fromEntity(line).toJson());
    return QJsonObject {
        { QStringLiteral("id"), orNull(exit.id) },
        { QStringLiteral("numberBS"), orNull(exit.numberBS) },
        { QStringLiteral("orderDate"), exit.orderDate },
        { QStringLiteral("totalAmount"), exit.totalAmount },
        { QStringLiteral("calcWithWeight"), exit.calcWithWeight },
        { QStringLiteral("status"), orNull(exit.status) },
        { QStringLiteral("reason"), orNull(exit.reason) },
        { QStringLiteral("destination"), orNull(exit.destination) },
        { QStringLiteral("warehouseId"), exit.warehouseId },
        { QStringLiteral("orderDetails"), details },
    };
}

} // namespace zantiro
