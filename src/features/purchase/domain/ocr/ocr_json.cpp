/*
 * Holds the JSON readers shared by the OCR types. Absent or null values give an empty result,
 * while the id, object and list readers throw on a value of the wrong kind.
 */
#include "features/purchase/domain/ocr/ocr_json.h"

#include "core/util/json_read.h"

namespace zantiro::ocrJson {

std::optional<double> number(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isDouble())
        return json::figure(value.toDouble());
    // Values that are not JSON numbers are first brought to text, then read as a number; one
    // without a text form goes on as an empty text.
    return json::lenientNumber(QJsonValue(json::lenientText(value).value_or(QString())));
}

std::optional<qint64> articleId(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    const std::optional<qint64> id = json::integerPart(value);
    if (!id)
        throw JsonTypeError(QStringLiteral("article id: expected a number"));
    return id;
}

QJsonObject objectOrEmpty(const QJsonObject& json, const char* name)
{
    const QString key = QString::fromLatin1(name);
    // Checked before the type, so that null counts as empty and does not throw below.
    if (json::isAbsent(json, key))
        return {};
    const QJsonValue value = json.value(key);
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\": expected an object").arg(key));
    return value.toObject();
}

QList<QJsonObject> objectsOf(const QJsonObject& json, const char* name)
{
    const QString key = QString::fromLatin1(name);
    if (json::isAbsent(json, key))
        return {};
    const QJsonValue value = json.value(key);
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\": expected a list").arg(key));
    QList<QJsonObject> objects;
    // Items that are not objects are skipped, so positions can shift: a list of an object, 5 and
    // another object gives two entries.
    for (const QJsonValue& item : value.toArray())
        if (item.isObject())
            objects.append(item.toObject());
    return objects;
}

} // namespace zantiro::ocrJson
