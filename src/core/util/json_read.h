#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <concepts>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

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

// Strict readers: nothing when absent or null, a JsonTypeError when of another type. An integer
// is a number without fraction within the 64-bit range; anything else is of another type. A
// number is a figure (kMaxFigure): 1e308 refuses like a member of the wrong type.
std::optional<QString> optText(const QJsonObject& obj, const QString& key);
std::optional<qint64> optInt(const QJsonObject& obj, const QString& key);
std::optional<double> optNumber(const QJsonObject& obj, const QString& key);
std::optional<bool> optBool(const QJsonObject& obj, const QString& key);

// Strict readers of a required member: a JsonTypeError when absent, null or of another type.
QString reqText(const QJsonObject& obj, const QString& key);
qint64 reqInt(const QJsonObject& obj, const QString& key);
double reqNumber(const QJsonObject& obj, const QString& key);
bool reqBool(const QJsonObject& obj, const QString& key);

// A number within [-limit, limit], read as optNumber / reqNumber do, else a JsonTypeError: for
// figures the code computes, shows or prints with, where 1e308 would overflow what it converts
// them to. A negative zero reads as 0.
std::optional<double> optNumberWithin(const QJsonObject& obj, const QString& key, double limit);
double reqNumberWithin(const QJsonObject& obj, const QString& key, double limit);

// A number kept as its integer part (a fraction cut toward zero); a JsonTypeError, like any
// other type, when that part does not fit 64 bits (1e300).
std::optional<qint64> optIntegerPart(const QJsonObject& obj, const QString& key);
qint64 reqIntegerPart(const QJsonObject& obj, const QString& key);

// An integer read above, narrowed to a smaller type: a JsonTypeError when it does not fit.
template <std::integral Int> Int narrowed(qint64 value, const QString& key)
{
    if (!std::in_range<Int>(value))
        throw JsonTypeError(QStringLiteral("\"%1\": %2 is out of range").arg(key).arg(value));
    return static_cast<Int>(value);
}

// The largest magnitude a business figure reaches (an amount, a quantity, a surface, a rate, a
// count): 15 digits, all of which a double holds exactly. A number past it, or not finite, is no
// figure but a broken or hostile answer: every reader of figures, strict or lenient, refuses it
// with a JsonTypeError, so the answer reads as unreadable instead of showing "inf", a wrapped
// integer or a made-up 0, and nothing downstream converts it to an integer out of range.
inline constexpr double kMaxFigure = 1e15;

// The value when it is a figure (a negative zero as 0), else a JsonTypeError naming the key.
double figure(double value, QStringView key = {});
// The same for a whole number read as an integer (a count).
qint64 figureCount(qint64 value, QStringView key = {});
// True for a text that spells a number that is not finite, as serialisers write them: "NaN",
// "Infinity", "inf", signed or not, in any case, blanks around.
bool spellsNonFinite(QStringView text);

// A number, or a text read with a decimal point only (blanks around, a sign, an exponent; a comma
// does not read), as several record kits read amounts; nothing for null, absent and what does not
// read. What reads as no figure refuses, as in lenientNumber.
std::optional<double> pointNumber(const QJsonValue& value);

// Lenient readers: a number or a numeric text (decimal comma accepted); nothing otherwise. A text
// reads as toDouble reads it. A number that is no figure (kMaxFigure) refuses.
std::optional<double> lenientNumber(const QJsonValue& value);

// The lenient decimal of the record readers (amounts, rates): null or absent gives 0, a number its
// value, any other value its text form with every "," read as "." (blanks around ignored, a sign,
// an exponent). What does not read gives 0. A number past kMaxFigure, a text that reads as one, or
// one that spells "NaN" or "Infinity" is no figure and refuses (JsonTypeError).
double toDouble(const QJsonValue& value);
// Nothing for null or absent, else toDouble (so an unreadable text gives 0, not nothing).
std::optional<double> toDoubleOrNull(const QJsonValue& value);

// A date as "yyyy-MM-dd" from its own calendar fields (no zone conversion), the year padded to
// four digits; nothing for an invalid date.
std::optional<QString> dateOnly(const QDate& date);
std::optional<QString> dateOnly(const QDateTime& dateTime);
// An integer, a number cut toward zero, or an integer text; nothing otherwise. A number beyond
// the 64-bit range (1e20), or a text spelling "NaN" or "Infinity", refuses (JsonTypeError): no id
// nor count is that. Counts bound it further with figureCount.
std::optional<qint64> lenientInt(const QJsonValue& value);
// The text form of any scalar: texts as they are, numbers in their shortest form, booleans as
// "true"/"false"; nothing for null, absent, arrays and objects.
std::optional<QString> lenientText(const QJsonValue& value);

// Where the element `index` of a list stands, as a type error names it: "\"lines\"[2]", or "[2]"
// for an answer that is the list itself (an empty key).
QString elementPlace(QStringView key, qsizetype index);

// Every element of a list of records, each read by `read`, in order, as a list of `Record` (of
// what `read` gives by default): an element that is no object fails the whole read with a
// JsonTypeError naming its place ("\"lines\"[2]: expected object").
template <class Record = void, class Read>
auto objectList(const QJsonArray& list, Read read, QStringView key = {})
{
    using Given = std::invoke_result_t<Read&, QJsonObject>;
    QList<std::conditional_t<std::is_void_v<Record>, Given, Record>> records;
    records.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject())
            throw JsonTypeError(elementPlace(key, i) + QStringLiteral(": expected object"));
        records.append(read(list.at(i).toObject()));
    }
    return records;
}

// The first of several alternative keys that is present and not null.
QJsonValue firstOf(const QJsonObject& obj, std::initializer_list<QLatin1StringView> keys);

// A JSON number that holds an integer of the 64-bit range (Qt reads 2.0 and 2 alike); nothing
// for a fraction or a larger value.
std::optional<qint64> integralValue(const QJsonValue& value);
// A JSON number cut toward zero; nothing when that does not fit 64 bits.
std::optional<qint64> integerPart(const QJsonValue& value);

} // namespace json
} // namespace zantiro
