#pragma once

#include "common/money/decimal_money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <optional>

namespace zantiro::standin {

// A dinar amount as the server rounds it, to the millime: the decimal the double prints as, a tie
// away from zero. Products of rates go through the kit's moneyTimes, never a double product rounded.
inline double r3(double value) { return Money::of(value).toDouble(); }

inline QString key(const char* name) { return QString::fromLatin1(name); }

inline QString text(const char* utf8) { return QString::fromUtf8(utf8); }

inline qint64 idOf(const QJsonObject& record) { return record.value(QLatin1StringView("id")).toInteger(); }

inline double number(const QJsonObject& record, const char* name)
{
    return record.value(QLatin1StringView(name)).toDouble();
}

// The status of a record, in capitals.
inline QString statusOf(const QJsonObject& record)
{
    return record.value(QLatin1StringView("status")).toString().toUpper();
}

inline QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

// A whole number of a JSON body; none for another type or a fraction.
inline std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble() || value.toDouble() != double(qint64(value.toDouble())))
        return std::nullopt;
    return qint64(value.toDouble());
}

// An ISO date-time, or a date alone taken at midnight; none otherwise.
inline std::optional<QDateTime> momentOf(const QJsonValue& value)
{
    const QString text = value.toString().trimmed();
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
}

// Half a millime: amounts closer than this are equal.
inline constexpr double kTolerance = 0.0005;

// The statuses of the purchase documents.
inline const QString kDraft = QStringLiteral("DRAFT");
inline const QString kValidated = QStringLiteral("VALIDATED");
inline const QString kCanceled = QStringLiteral("CANCELED");

// A demo record's "active" member: true, false or left out.
enum class Active { yes, no, absent };

// The portal's demo suppliers and the VAT rate of their products.
inline const QString kDairy = QStringLiteral("laiterie-cap-bon");
inline const QString kMill = QStringLiteral("moulins-sfax");
inline constexpr double kVat = 0.19;

} // namespace zantiro::standin
