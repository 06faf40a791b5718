#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace zantiro::users_json {

// The strict array readers of the users and access answers; each throws JsonTypeError.
// An array member; an empty one when it is null or absent.
QJsonArray optArray(const QJsonObject& json, const QString& key);
// The element at index, which must be an object (a text); key names the array in the message.
QJsonObject objectAt(const QJsonArray& array, qsizetype index, const QString& key);
QString textAt(const QJsonArray& array, qsizetype index, const QString& key);

} // namespace zantiro::users_json
