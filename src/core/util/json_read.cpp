#include "core/util/json_read.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVariant>

#include <cmath>
#include <cstdlib>

namespace zantiro {

// The message is stored as UTF-8, which message() reads back, so a key outside ASCII survives the
// round trip.
JsonTypeError::JsonTypeError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace json {

namespace {

QString typeName(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("absent");
}

// The three texts go in through one arg call, which replaces all places in a single pass: a key
// that itself contains %2 is left as it is.
[[noreturn]] void wrongType(const QString& key, const char* expected, const QJsonValue& v)
{
    throw JsonTypeError(
        QStringLiteral("\"%1\": expected %2, got %3").arg(key, QLatin1StringView(expected), typeName(v)));
}

// Converting a double outside the 64-bit range is undefined: check first (NaN fails both tests).
std::optional<qint64> fromWhole(double whole)
{
    // The upper test is strict because 2^63 is one past the largest qint64, while -2^63 is exactly
    // the smallest.
    if (!(whole >= -0x1p63 && whole < 0x1p63))
        return std::nullopt;
    return static_cast<qint64>(whole);
}

// A wrong type has already thrown inside read, so an empty result here means the member is absent
// or null.
template <typename T, typename Read> T required(const QJsonObject& obj, const QString& key, Read read)
{
    const std::optional<T> v = read(obj, key);
    if (!v)
        throw JsonTypeError(QStringLiteral("\"%1\": required member missing").arg(key));
    return *v;
}

} // namespace

QString elementPlace(QStringView key, qsizetype index)
{
    const QString at = QStringLiteral("[%1]").arg(index);
    return key.isEmpty() ? at : QLatin1Char('"') + key.toString() + QLatin1Char('"') + at;
}

bool isAbsent(const QJsonObject& obj, const QString& key)
{
    const QJsonValue v = obj.value(key);
    return v.isUndefined() || v.isNull();
}

std::optional<qint64> integralValue(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The parser keeps a number that is a 64-bit integer exactly, beyond the 2^53 of a double;
    // any other number is held as a double.
    const QVariant exact = value.toVariant();
    // Taken before any conversion to double, which would turn 9007199254740993 into
    // 9007199254740992.
    if (exact.typeId() == QMetaType::LongLong)
        return exact.toLongLong();
    const double d = value.toDouble();
    // 2.5 gives nothing, and so does NaN, which differs from itself. 1e20 has no fraction and
    // passes this test, but fromWhole then refuses it.
    if (std::trunc(d) != d)
        return std::nullopt;
    return fromWhole(d);
}

std::optional<qint64> integerPart(const QJsonValue& value)
{
    // Tried first so that a large integer keeps its last digits; only a fraction or an oversized
    // number goes on to the cut below, where -2.7 gives -2.
    if (const std::optional<qint64> exact = integralValue(value))
        return exact;
    if (!value.isDouble())
        return std::nullopt;
    return fromWhole(std::trunc(value.toDouble()));
}

std::optional<QString> optText(const QJsonObject& obj, const QString& key)
{
    if (isAbsent(obj, key))
        return std::nullopt;
    const QJsonValue v = obj.value(key);
    if (!v.isString())
        wrongType(key, "text", v);
    return v.toString();
}

// Not held to kMaxFigure: any 64-bit integer passes, and a caller reading a count can bound it
// with figureCount.
std::optional<qint64> optInt(const QJsonObject& obj, const QString& key)
{
    if (isAbsent(obj, key))
        return std::nullopt;
    const QJsonValue v = obj.value(key);
    const std::optional<qint64> i = integralValue(v);
    if (!i)
        wrongType(key, "integer", v);
    return i;
}

std::optional<double> optNumber(const QJsonObject& obj, const QString& key)
{
    if (isAbsent(obj, key))
        return std::nullopt;
    const QJsonValue v = obj.value(key);
    if (!v.isDouble())
        wrongType(key, "number", v);
    // A second way to throw: the type is right, but the value may be past the bound. A negative
    // zero comes back as 0.
    return figure(v.toDouble(), key);
}

// The limit can only tighten the bound of optNumber, which has already refused anything past
// kMaxFigure.
std::optional<double> optNumberWithin(const QJsonObject& obj, const QString& key, double limit)
{
    const std::optional<double> v = optNumber(obj, key);
    if (!v)
        return std::nullopt;
    if (!(std::fabs(*v) <= limit)) // NaN fails too
        throw JsonTypeError(QStringLiteral("\"%1\": %2 is out of range").arg(key).arg(*v));
    return *v == 0 ? 0.0 : *v;
}

// Does not go through required, whose reader takes only the object and the key and has no place
// for the limit.
double reqNumberWithin(const QJsonObject& obj, const QString& key, double limit)
{
    const std::optional<double> v = optNumberWithin(obj, key, limit);
    if (!v)
        throw JsonTypeError(QStringLiteral("\"%1\": required member missing").arg(key));
    return *v;
}

std::optional<bool> optBool(const QJsonObject& obj, const QString& key)
{
    if (isAbsent(obj, key))
        return std::nullopt;
    const QJsonValue v = obj.value(key);
    if (!v.isBool())
        wrongType(key, "bool", v);
    return v.toBool();
}

std::optional<qint64> optIntegerPart(const QJsonObject& obj, const QString& key)
{
    if (isAbsent(obj, key))
        return std::nullopt;
    const QJsonValue v = obj.value(key);
    const std::optional<qint64> i = integerPart(v);
    // Nothing here means either another type or a number too large once cut, such as 1e300; both
    // are reported with the same message.
    if (!i)
        wrongType(key, "number within the integer range", v);
    return i;
}

QString reqText(const QJsonObject& obj, const QString& key) { return required<QString>(obj, key, optText); }
qint64 reqInt(const QJsonObject& obj, const QString& key) { return required<qint64>(obj, key, optInt); }
double reqNumber(const QJsonObject& obj, const QString& key) { return required<double>(obj, key, optNumber); }
bool reqBool(const QJsonObject& obj, const QString& key) { return required<bool>(obj, key, optBool); }
qint64 reqIntegerPart(const QJsonObject& obj, const QString& key)
{
    return required<qint64>(obj, key, optIntegerPart);
}

namespace {

// Lenient readers hold a bare value and pass an empty key, so their message names the number
// alone.
[[noreturn]] void notAFigure(const QString& written, QStringView key)
{
    const QString what = QStringLiteral("%1 is no business figure").arg(written);
    throw JsonTypeError(key.isEmpty() ? what : QStringLiteral("\"%1\": %2").arg(key, what));
}

// The decimal text of a record: a sign, digits with an optional fraction and exponent; blanks
// around are ignored. Nothing when it does not read; a refusal when it reads as no figure.
std::optional<double> decimalText(QString text)
{
    static const QRegularExpression form(QStringLiteral(R"(^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$)"));
    if (spellsNonFinite(text))
        notAFigure(text.trimmed(), {});
    text = text.trimmed();
    // Every comma becomes a point, so 12,5 reads as 12.5, while 1.234,5 becomes 1.234.5, fails the
    // pattern and gives nothing. Grouped digits are never guessed at.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // A text past the range of a double does not convert (ok false) but is a number all the same.
    const double d = text.toDouble();
    if (!(std::fabs(d) <= kMaxFigure))
        notAFigure(text, {});
    return d == 0 ? 0.0 : d;
}

} // namespace

double figure(double value, QStringView key)
{
    // The bound itself is allowed: 1e15 passes. Seventeen digits in the message are enough to tell
    // any two doubles apart.
    if (!(std::fabs(value) <= kMaxFigure)) // NaN fails too
        notAFigure(QString::number(value, 'g', 17), key);
    return value == 0 ? 0.0 : value;
}

qint64 figureCount(qint64 value, QStringView key)
{
    // Comparing with both limits avoids negating the value, which would overflow for the smallest
    // qint64.
    constexpr qint64 limit = qint64(kMaxFigure);
    if (value > limit || value < -limit)
        notAFigure(QString::number(value), key);
    return value;
}

bool spellsNonFinite(QStringView text)
{
    QStringView word = text.trimmed();
    // One sign at most is dropped, so a doubled sign does not count as a spelling of infinity.
    if (word.startsWith(u'-') || word.startsWith(u'+'))
        word = word.sliced(1);
    return word.compare(u"nan", Qt::CaseInsensitive) == 0 || word.compare(u"inf", Qt::CaseInsensitive) == 0
        || word.compare(u"infinity", Qt::CaseInsensitive) == 0;
}

// Unlike decimalText it leaves commas alone, so 12,5 fails the pattern and gives nothing. A
// boolean arrives as its word through lenientText and fails it too.
std::optional<double> pointNumber(const QJsonValue& value)
{
    static const QRegularExpression form(QStringLiteral(R"(^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$)"));
    if (value.isDouble())
        return figure(value.toDouble());
    const std::optional<QString> text = lenientText(value);
    if (!text)
        return std::nullopt;
    if (spellsNonFinite(*text))
        notAFigure(text->trimmed(), {});
    const QString trimmed = text->trimmed();
    if (!form.match(trimmed).hasMatch())
        return std::nullopt;
    const double d = trimmed.toDouble();
    if (!(std::fabs(d) <= kMaxFigure))
        notAFigure(trimmed, {});
    return d == 0 ? 0.0 : d;
}

std::optional<double> lenientNumber(const QJsonValue& value)
{
    if (value.isDouble())
        return figure(value.toDouble());
    if (!value.isString())
        return std::nullopt;
    return decimalText(value.toString());
}

// Only an empty result becomes 0; the refusal of a number that is no figure passes through as an
// exception.
double toDouble(const QJsonValue& value)
{
    // Booleans, arrays and objects have no decimal text form: 0, as an unreadable text.
    return lenientNumber(value).value_or(0.0);
}

std::optional<double> toDoubleOrNull(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    return toDouble(value);
}

std::optional<QString> dateOnly(const QDate& date)
{
    if (!date.isValid())
        return std::nullopt;
    const int year = date.year();
    // The sign is set aside while padding, since it would count as one of the four characters:
    // year -44 gives -0044. A year of five digits is not cut.
    QString text = QString::number(std::abs(year)).rightJustified(4, QLatin1Char('0'));
    if (year < 0)
        text.prepend(QLatin1Char('-'));
    return text
        + QStringLiteral("-%1-%2")
              .arg(date.month(), 2, 10, QLatin1Char('0'))
              .arg(date.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QString> dateOnly(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return std::nullopt;
    return dateOnly(dateTime.date());
}

std::optional<qint64> lenientInt(const QJsonValue& value)
{
    if (value.isDouble()) {
        const std::optional<qint64> whole = integerPart(value);
        // A number too large for 64 bits throws, whereas a text with too many digits fails
        // toLongLong below and gives nothing.
        if (!whole)
            notAFigure(QString::number(value.toDouble(), 'g', 17), {});
        return whole;
    }
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    const std::optional<QString> text = lenientText(value);
    if (!text)
        return std::nullopt;
    if (spellsNonFinite(*text))
        notAFigure(text->trimmed(), {});
    bool ok = false;
    // Reads whole numbers only: the text 12.5 gives nothing, while the number 12.5 has been cut to
    // 12 above.
    const qint64 i = text->trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(i) : std::nullopt;
}

std::optional<QString> lenientText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Whole numbers take the integer route, so a long id is written digit by digit, without an
        // exponent and exact beyond 2^53.
        if (const std::optional<qint64> i = integralValue(value))
            return QString::number(*i);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    default:
        return std::nullopt;
    }
}

// Only absent and null are passed over: a 0, a false or a value of an unexpected type under an
// earlier key still wins. When no key qualifies the result is undefined, which the lenient readers
// treat as absent.
QJsonValue firstOf(const QJsonObject& obj, std::initializer_list<QLatin1StringView> keys)
{
    for (QLatin1StringView key : keys) {
        const QJsonValue v = obj.value(key);
        if (!v.isUndefined() && !v.isNull())
            return v;
    }
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace json
} // namespace zantiro
