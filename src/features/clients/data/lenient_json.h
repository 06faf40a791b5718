#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace zantiro::clientjson {

// A flag that may come as any value: a boolean as it is, else true only for the text "true" in
// any case (the number 1 is false); absent or null is false.
bool flag(const QJsonObject& json, const QString& key);

// An amount: a number as it is; any other value read as a decimal with a point (a decimal comma
// does not read), 0 when it does not read; absent or null is 0. A number no figure reaches
// (json::kMaxFigure, "NaN") refuses with a JsonTypeError.
double amount(const QJsonValue& value);
inline double amount(const QJsonObject& json, const QString& key) { return amount(json.value(key)); }

} // namespace zantiro::clientjson
