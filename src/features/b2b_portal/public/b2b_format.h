#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro::b2b {

// The portal's display forms, French whatever the application's language.
class Fmt {
public:
    // "1 234,500 TND": fr_FR grouping, a decimal comma, three decimals; nothing counts as 0.
    static QString money(std::optional<double> amount, const QString& currency = QStringLiteral("TND"));
    // "—" for nothing, else the local date "dd/MM/yyyy".
    static QString date(const std::optional<QDateTime>& dateTime);
    // "—" for nothing, else the local "dd/MM/yyyy HH:mm".
    static QString dateTime(const std::optional<QDateTime>& dateTime);
    // The ISO-8601 date or date-time of a text; nothing when it does not parse.
    static std::optional<QDateTime> tryDate(const std::optional<QString>& text);
};

} // namespace zantiro::b2b
