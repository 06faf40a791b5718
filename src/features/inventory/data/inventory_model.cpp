/*
 * Turns the server's JSON for counts, their lines and pages of them into models around the plain
 * entities. A count is read field by field and each element of its "lines" goes through
 * InventoryLineModel, so one bad line throws away the whole count. Ids, date and status must be
 * there, while codes, names and quantities fall back to a default.
 */
#include "features/inventory/data/inventory_model.h"

#include "core/util/json_read.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// An ISO date ("2026-03-05") or date-time; one written with a zone offset is taken in UTC.
QDateTime countDate(const QJsonObject& json)
{
    const QString text = json::reqText(json, QStringLiteral("inventoryDate"));
    QDateTime read;
    // Ten characters are read as a bare date and become midnight local time: "2026-03-05" is that
    // day at 00:00. A day that does not exist, such as "2026-02-30", leaves the value invalid for
    // the check below.
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            read = QDateTime(day, QTime(0, 0));
    } else {
        read = QDateTime::fromString(text, Qt::ISODateWithMs);
    }
    if (!read.isValid())
        throw JsonTypeError(QStringLiteral("\"inventoryDate\": \"%1\" is not a date").arg(text));
    // A text without an offset stays in local time. "2026-03-05T01:00:00+02:00" becomes 23:00 UTC
    // on 4 March, so the calendar day can change.
    return read.timeSpec() == Qt::LocalTime ? read : read.toUTC();
}

// A quantity left out reads as 0, so afterwards it cannot be told from one sent as 0.
double quantity(const QJsonObject& json, const QString& key)
{
    return json::optNumber(json, key).value_or(0);
}

} // namespace

InventoryLineModel InventoryLineModel::fromJson(const QJsonObject& json)
{
    InventoryLine line;
    line.id = json::reqInt(json, QStringLiteral("id"));
    line.productId = json::reqInt(json, QStringLiteral("productId"));
    line.productCode = json::optText(json, QStringLiteral("productCode")).value_or(QString());
    line.productName = json::optText(json, QStringLiteral("productName")).value_or(QString());
    line.theoreticalQty = quantity(json, QStringLiteral("theoreticalQty"));
    line.realQty = quantity(json, QStringLiteral("realQty"));
    line.differenceQty = quantity(json, QStringLiteral("differenceQty"));
    return { line };
}

InventoryModel InventoryModel::fromJson(const QJsonObject& json)
{
    Inventory inventory;
    inventory.id = json::reqInt(json, QStringLiteral("id"));
    inventory.code = json::optText(json, QStringLiteral("code")).value_or(QString());
    inventory.inventoryDate = countDate(json);
    inventory.status = json::reqText(json, QStringLiteral("status"));
    inventory.warehouseId = json::reqInt(json, QStringLiteral("warehouseId"));
    // A count without "lines" is valid and gets an empty list, so an empty list does not prove
    // that the count has no lines.
    if (!json::isAbsent(json, QStringLiteral("lines"))) {
        const QJsonValue lines = json.value(QStringLiteral("lines"));
        if (!lines.isArray())
            throw JsonTypeError(QStringLiteral("\"lines\" is not an array"));
        for (const QJsonValue& line : lines.toArray()) {
            if (!line.isObject())
                throw JsonTypeError(QStringLiteral("an element of \"lines\" is not an object"));
            inventory.lines.append(InventoryLineModel::fromJson(line.toObject()).toEntity());
        }
    }
    return { inventory };
}

PaginatedResponse<InventoryModel> InventoryModel::pageFromJson(const QJsonObject& json)
{
    static_cast<void>(json::reqInt(json, QStringLiteral("size")));
    return PaginatedResponse<InventoryModel>::fromJson(json, &InventoryModel::fromJson);
}

} // namespace zantiro
