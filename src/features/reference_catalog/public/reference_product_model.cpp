/*
 * Reads reference products from JSON, and holds the small readers in referencejson that this
 * takes. Absent members become empty or missing values, whereas a member of the wrong type raises
 * JsonTypeError, so one bad member fails the whole product. Dates are more lenient: a text that
 * does not read as a date gives none.
 */
#include "features/reference_catalog/public/reference_product_model.h"

#include "core/util/json_read.h"

namespace zantiro {

namespace referencejson {

// Tries the form with milliseconds, then plain ISO, then a bare date at midnight.
// "2024-03-05T10:00:00+01:00" becomes 09:00 UTC, while the same text without "+01:00" stays 10:00
// with no shift.
std::optional<QDateTime> parseDateTime(const QString& text)
{
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        parsed = QDateTime(day, QTime(0, 0));
    }
    // Shown as the server wrote it, or in UTC when it named a zone: never in this computer's zone.
    if (parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toUTC();
    return parsed;
}

std::optional<QDateTime> optDateTime(const QJsonObject& json, const QString& key)
{
    const std::optional<QString> raw = json::optText(json, key);
    return raw ? parseDateTime(*raw) : std::nullopt;
}

// A caller cannot tell an absent member from a real 0.
qint64 count(const QJsonObject& json, const QString& key)
{
    return json::optIntegerPart(json, key).value_or(0);
}

QString text(const QJsonObject& json, const QString& key)
{
    return json::optText(json, key).value_or(QString());
}

// The values are dropped on purpose: optText is called for its type check alone.
void requireTexts(const QJsonObject& json, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        json::optText(json, QString::fromLatin1(key));
}

// Kept apart from optObject so that the check is compiled once, not for each reader type.
void requireObjectOrNothing(const QJsonObject& json, const QString& key)
{
    if (!json::isAbsent(json, key) && !json.value(key).isObject())
        throw JsonTypeError(QStringLiteral("\"%1\" is not an object").arg(key));
}

} // namespace referencejson

ReferenceCategorySummaryModel ReferenceCategorySummaryModel::fromJson(const QJsonObject& json)
{
    return { referencejson::text(json, QStringLiteral("code")),
        referencejson::text(json, QStringLiteral("name")) };
}

ReferenceProductModel ReferenceProductModel::fromJson(const QJsonObject& json)
{
    // Checked before anything is stored; the model has no fields for these four members, yet a
    // wrong type in one still rejects the answer.
    referencejson::requireTexts(json, { "barcode", "barcodeType", "sector", "country" });
    ReferenceProductModel model;
    model.id = json::reqIntegerPart(json, QStringLiteral("id"));
    model.name = referencejson::text(json, QStringLiteral("name"));
    model.brandName = json::optText(json, QStringLiteral("brandName"));
    // A status text that is unknown, or absent, reads as pending and does not fail the product.
    model.status = fromName<ReferenceStatus>(json::optText(json, QStringLiteral("status")));
    model.category = referencejson::optObject(
        json, QStringLiteral("category"), &ReferenceCategorySummaryModel::fromJson);
    return model;
}

} // namespace zantiro
