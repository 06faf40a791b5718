#pragma once

#include "features/reference_catalog/public/reference_enums.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <initializer_list>
#include <optional>

namespace zantiro {

// The category of a reference product as product answers embed it.
struct ReferenceCategorySummaryModel {
    QString code;
    QString name;

    // Absent texts are empty; a member of another type is a JsonTypeError.
    static ReferenceCategorySummaryModel fromJson(const QJsonObject& json);
    bool operator==(const ReferenceCategorySummaryModel&) const = default;
};

// A product the shared catalogue knows, as the barcode lookup finds it.
struct ReferenceProductModel {
    qint64 id = 0;
    QString name;
    std::optional<QString> brandName;
    ReferenceStatus status = ReferenceStatus::pending;
    std::optional<ReferenceCategorySummaryModel> category;

    // Strict: "id" is required, a member of another type fails with JsonTypeError.
    static ReferenceProductModel fromJson(const QJsonObject& json);
    bool operator==(const ReferenceProductModel&) const = default;
};

namespace referencejson {

// An ISO-8601 date or date-time: one without a zone is kept as written, one with a zone in UTC;
// none when it does not read.
std::optional<QDateTime> parseDateTime(const QString& text);
// The member as such a date: none when absent, null or unreadable; a JsonTypeError when not a text.
std::optional<QDateTime> optDateTime(const QJsonObject& json, const QString& key);
// A number member cut toward zero; 0 when absent or null.
qint64 count(const QJsonObject& json, const QString& key);
// A text member; empty when absent or null.
QString text(const QJsonObject& json, const QString& key);
// Members the answer may carry without our keeping them: each must be a text or nothing.
void requireTexts(const QJsonObject& json, std::initializer_list<const char*> keys);
// An object member read with `read`; none when absent or null, a JsonTypeError when not an object.
void requireObjectOrNothing(const QJsonObject& json, const QString& key);
template <class Read>
auto optObject(const QJsonObject& json, const QString& key, Read read)
    -> std::optional<decltype(read(QJsonObject()))>
{
    requireObjectOrNothing(json, key);
    const QJsonValue value = json.value(key);
    if (!value.isObject())
        return std::nullopt;
    return read(value.toObject());
}

} // namespace referencejson

} // namespace zantiro
