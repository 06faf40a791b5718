#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro {

struct RealEstateProject;

// The wizard's readers and derived texts, apart from its widgets.
namespace project_create {

// A decimal entry: blank or unreadable gives none; "," reads as ".".
std::optional<double> readDecimal(const QString& text);
// A whole entry that fits a signed 64-bit integer; none otherwise.
std::optional<qint64> readInteger(const QString& text);
// An int field's value: none when the entry does not fit an int either.
std::optional<int> readInt(const QString& text);
// A number as its text field shows it: the shortest form reading back the same, with a decimal.
QString decimalBufferText(std::optional<double> value);
QString integerBufferText(std::optional<int> value);
// "Choisir une date", else YYYY-MM-DD.
QString formatDate(const std::optional<QDateTime>& date);
// "0 jour", "15 jours", "1 mois", "2.0 ans"; none when a date is missing or the end is before.
std::optional<QString> durationLabel(
    const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);
// "Budget total estimé : —" or the rounded sum and the currency code.
QString budgetLine(std::optional<double> estimatedBudget, const QString& currency);
// The promoters already used: trimmed, without blanks or repeats, in code-point order.
QStringList promoterSuggestions(const QList<RealEstateProject>& projects);
// The end is set, the start too, and not strictly after it.
bool datesOutOfOrder(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);

} // namespace project_create

} // namespace zantiro
