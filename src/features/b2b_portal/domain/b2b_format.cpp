/*
 * Formats amounts and dates for display in the French manner and reads dates from ISO text.
 */
#include "features/b2b_portal/public/b2b_format.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace zantiro::b2b {

namespace {

const QString kNone = QStringLiteral("—");

// Built on the first call and shared after that.
const QLocale& french()
{
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

} // namespace

QString Fmt::money(std::optional<double> amount, const QString& currency)
{
    // A missing, infinite or NaN amount shows as zero: no amount and no currency give "0,000 TND",
    // while 12.5 with EUR gives "12,500 EUR".
    const double value = amount && std::isfinite(*amount) ? *amount : 0.0;
    const QString shownCurrency = currency.isEmpty() ? QStringLiteral("TND") : currency;
    return french().toString(value, 'f', 3) + QLatin1Char(' ') + shownCurrency;
}

QString Fmt::date(const std::optional<QDateTime>& dateTime)
{
    // Local time decides the day: 23:30 UTC shows as the next day at UTC+1.
    return dateTime && dateTime->isValid() ? dateTime->toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))
                                           : kNone;
}

QString Fmt::dateTime(const std::optional<QDateTime>& dateTime)
{
    return dateTime && dateTime->isValid()
        ? dateTime->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
        : kNone;
}

std::optional<QDateTime> Fmt::tryDate(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString raw = text->trimmed();
    QDateTime parsed = QDateTime::fromString(raw, Qt::ISODateWithMs);
    // Text that does not read as a date and time is tried as a date alone, taken at the start of
    // its day in local time.
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(raw, Qt::ISODate);
        if (date.isValid())
            parsed = date.startOfDay();
    }
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

} // namespace zantiro::b2b
