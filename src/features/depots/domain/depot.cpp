/*
 * Reads a Depot from JSON and writes it back. Unlike DepotModel, it keeps an absent code or active
 * flag as absent, and writes it as null instead of empty text or false.
 */
#include "features/depots/public/depot.h"

#include "core/util/joined_fields.h"
#include "core/util/json_read.h"

#include <QJsonValue>

namespace zantiro {

namespace {

qint64 truncatedId(const QJsonObject& json) { return json::reqIntegerPart(json, QStringLiteral("id")); }

// A default QJsonValue is null, so the key is still written when there is no value.
QJsonValue orNull(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); }
QJsonValue orNull(const std::optional<bool>& value) { return value ? QJsonValue(*value) : QJsonValue(); }

} // namespace

Depot Depot::fromJson(const QJsonObject& json)
{
    Depot depot;
    depot.id = truncatedId(json);
    // The name may come under either key. With neither present the value is undefined and the name
    // stays empty; a value that is present but not text, such as a number, throws.
    const QJsonValue name = json::firstOf(json, { QLatin1StringView("name"), QLatin1StringView("libelle") });
    if (!name.isUndefined() && !name.isString())
        throw JsonTypeError(QStringLiteral("\"name\": expected text"));
    depot.name = name.toString();
    depot.code = json::optText(json, QStringLiteral("code"));
    depot.active = json::optBool(json, QStringLiteral("active"));
    return depot;
}

QString Depot::shownName() const { return shownField(name); }

QJsonObject Depot::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), name },
        { QStringLiteral("code"), orNull(code) },
        { QStringLiteral("active"), orNull(active) },
    };
}

} // namespace zantiro
