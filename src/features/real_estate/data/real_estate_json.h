#pragma once

#include "core/util/json_read.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>
#include <utility>

namespace zantiro {
class Clock;
}

// The reading rules of every real-estate record. The real-estate API is loose about types: amounts
// come as numbers or texts with a decimal comma, dates in several ISO-8601 forms, members go
// missing. Each reader picks, member by member, one rule below. A refusal throws JsonTypeError
// naming the member, which refuses the whole record and so the list that holds it.
namespace zantiro::rejson {

// Missing or null: 0. A number: its value. Anything else: its text, every "," made ".", read as a
// decimal number (blanks around, an exponent allowed); 0 when it does not read.
double decimal(const QJsonObject& obj, const QString& key);
// Missing or null: absent; anything else as decimal() (so unreadable text gives 0).
std::optional<double> optionalDecimal(const QJsonObject& obj, const QString& key);
// Missing or null: absent; a number or readable text as decimal(); absent when it does not read.
std::optional<double> optionalDecimalIfReadable(const QJsonObject& obj, const QString& key);
// Missing or null: absent. A number: cut toward zero. Anything else: its text read as a whole
// number (a sign and blanks around allowed, no decimal separator); absent when it does not read
// or does not fit an int.
std::optional<int> optionalInteger(const QJsonObject& obj, const QString& key);
// A number cut toward zero; missing or null gives 0; any other type, or a number beyond the int
// range, refuses.
int count(const QJsonObject& obj, const QString& key);
// As count(), missing or null giving absent.
std::optional<int> optionalCount(const QJsonObject& obj, const QString& key);
// A number cut toward zero; missing, null or any other type refuses.
qint64 requiredInteger(const QJsonObject& obj, const QString& key);
// An integer number; missing or null gives absent; a fraction or any other type refuses. Qt's
// parser keeps 5.0 as the integer 5, so the two read alike.
std::optional<qint64> id(const QJsonObject& obj, const QString& key);
// Missing or null: the default. Anything else: its text (12 gives "12", true gives "true", an
// array or object its compact JSON).
QString text(const QJsonObject& obj, const QString& key, const QString& defaultText = QString());
// A text; missing or null gives absent; any other type refuses.
std::optional<QString> optionalText(const QJsonObject& obj, const QString& key);
// A text; missing or null gives defaultText; any other type refuses.
QString optionalTextOr(const QJsonObject& obj, const QString& key, const QString& defaultText);
// A boolean; missing or null gives false; any other type refuses.
bool flag(const QJsonObject& obj, const QString& key);
// As flag(), missing or null giving defaultValue.
bool flagOr(const QJsonObject& obj, const QString& key, bool defaultValue);
// A number; missing or null gives absent; a text or any other type refuses (a quantity sent as
// "3" is refused, not read).
std::optional<double> strictNumber(const QJsonObject& obj, const QString& key);
// The items of a list as texts (the number 3 gives "3", null the empty text); missing or null gives
// the empty list; a member that is no list refuses.
QStringList textList(const QJsonObject& obj, const QString& key);
// Missing or null: absent. Anything else: its text read by readIsoDateTime(); absent when it does
// not read.
std::optional<QDateTime> date(const QJsonObject& obj, const QString& key);
// A text read by readIsoDateTime(); missing, null, another type or a text that does not read
// refuses.
QDateTime strictDate(const QJsonObject& obj, const QString& key);
// Missing or null gives absent; anything else as strictDate().
std::optional<QDateTime> optionalStrictDate(const QJsonObject& obj, const QString& key);
// Missing or null gives the clock's now (local time); anything else as strictDate().
QDateTime strictDateOrNow(const QJsonObject& obj, const QString& key, const Clock& clock);

// An ISO-8601 date, YYYY-MM-DD (hyphens optional, a year of 4 to 6 digits with an optional sign),
// optionally followed by "T" or a blank and a time hh, hh:mm or hh:mm:ss (colons optional, a
// fraction of second after "." or ","), optionally followed (a blank allowed) by "Z" or "z" or an
// offset ±hh, ±hhmm, ±hh:mm. With a zone: the instant, in UTC. Without: local wall-clock time; a
// date alone is local midnight. Nothing for any other text or a day that does not exist.
std::optional<QDateTime> readIsoDateTime(const QString& text);

// The written date: the calendar date in the value's own zone as YYYY-MM-DD; null when absent.
QJsonValue writtenDate(const std::optional<QDateTime>& value);
// Absent values are written as null.
QJsonValue writtenValue(const std::optional<QString>& value);
QJsonValue writtenValue(const std::optional<double>& value);
QJsonValue writtenValue(const std::optional<int>& value);
QJsonValue writtenValue(const std::optional<qint64>& value);
// A JSON object's compact text with its members in the given order (QJsonObject sorts them), for
// the bodies whose order the server relies on.
QByteArray orderedObjectText(const QList<std::pair<QString, QJsonValue>>& members);

// The item at index as an object; an item of another type refuses.
QJsonObject itemObject(const QJsonArray& items, qsizetype index);
// Refuses a list for the refusal of its item at index, naming the item.
[[noreturn]] void refuseItem(const QString& listName, qsizetype index, const JsonTypeError& error);

// The items of a list, each an object read by read(const QJsonObject&), in the list's order; an
// item that is no object, or that its reader refuses, refuses the whole list naming its index.
// listName prefixes the message when the list is a member ("projectStates"[2]: ...).
template <typename Read>
auto readItems(const QJsonArray& items, Read read, const QString& listName = QString())
    -> QList<std::invoke_result_t<Read&, const QJsonObject&>>
{
    QList<std::invoke_result_t<Read&, const QJsonObject&>> records;
    records.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        try {
            records.append(read(itemObject(items, i)));
        } catch (const JsonTypeError& error) {
            refuseItem(listName, i, error);
        }
    }
    return records;
}

// A member holding a list: missing or null gives absent; any other type than an array refuses.
std::optional<QJsonArray> optionalArray(const QJsonObject& obj, const QString& key);

// A member holding a list of objects: missing or null gives the empty list.
template <typename Read>
auto readMemberItems(const QJsonObject& obj, const QString& key, Read read)
    -> QList<std::invoke_result_t<Read&, const QJsonObject&>>
{
    return readItems(optionalArray(obj, key).value_or(QJsonArray()), read, key);
}

} // namespace zantiro::rejson
