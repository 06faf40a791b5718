#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace zantiro::ocrJson {

// The number of a captured value: a JSON number as it is, a text read with a decimal point or
// comma once trimmed; none for null and for text that is no number ("1 234,5", a word).
std::optional<double> number(const QJsonValue& value);
// An article id: a JSON number cut toward zero, none for null; anything else fails.
std::optional<qint64> articleId(const QJsonValue& value);
// A member that must be an object: absent and null give the empty object, another kind fails.
QJsonObject objectOrEmpty(const QJsonObject& json, const char* name);
// A member that must be a list: absent and null give none, another kind fails; the items that
// are no objects are skipped.
QList<QJsonObject> objectsOf(const QJsonObject& json, const char* name);

} // namespace zantiro::ocrJson
