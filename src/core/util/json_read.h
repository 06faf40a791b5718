#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace zantiro {

// The one type error of the program: a strict reader met a member of the wrong type,
// or a required member was missing.
class JsonTypeError : public std::runtime_error {
public:
    explicit JsonTypeError(const QString& message);
    QString message() const { return QString::fromStdString(what()); }
};

namespace json {

// Absent and null are both "nothing" for optional members.
bool isAbsent(const QJsonObject& obj, const QString& key);

// Strict readers: nothing when absent or null, a JsonTypeError when of another type.
std::optional<QString> optText(const QJsonObject& obj, const QString& key);
std::optional<qint64> optInt(const QJsonObject& obj, const QString& key);
std::optional<double> optNumber(const QJsonObject& obj, const QString& key);
std::optional<bool> optBool(const QJsonObject& obj, const QString& key);

// Strict readers of a required member: a JsonTypeError when absent, null or of another type.
QString reqText(const QJsonObject& obj, const QString& key);
qint64 reqInt(const QJsonObject& obj, const QString& key);
double reqNumber(const QJsonObject& obj, const QString& key);
bool reqBool(const QJsonObject& obj, const QString& key);

// Lenient readers: a number or a numeric text (decimal comma accepted); nothing otherwise.
std::optional<double> lenientNumber(const QJsonValue& value);
// An integer, a number cut toward zero, or an integer text; nothing otherwise.
std::optional<qint64> lenientInt(const QJsonValue& value);
// The text form of any scalar: texts as they are, numbers in their shortest form, booleans as
// "true"/"false"; nothing for null, absent, arrays and objects.
std::optional<QString> lenientText(const QJsonValue& value);

// The first of several alternative keys that is present and not null.
QJsonValue firstOf(const QJsonObject& obj, std::initializer_list<QLatin1StringView> keys);

// A JSON number that holds an integral value: Qt reads 2.0 and 2 alike.
std::optional<qint64> integralValue(const QJsonValue& value);

} // namespace json
} // namespace zantiro
