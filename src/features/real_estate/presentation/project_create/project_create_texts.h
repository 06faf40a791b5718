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

// What the summaries show for a value that is not set.
inline const QString kNone = QStringLiteral("—");

// The nine project types, stored as shown; the drop-down and the tiles offer them in this order.
const QStringList& projectTypes();

// A decimal entry by the shared amount reader: blank or unreadable gives none; "," reads as ".".
std::optional<double> readDecimal(const QString& text);
// A whole entry by the shared amount reader (at most kAmountMaximum); none otherwise.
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

// The side summary's counts: the count and " unités", "—" only when unset.
QString unitsText(std::optional<int> count);
// Apartments, villas and offices together (an unset one counts 0); "—" below 1.
QString totalUnitsText(std::optional<int> apartments, std::optional<int> villas, std::optional<int> offices);
// An area rounded to the whole square metre (halves away from zero); "—" when unset.
QString areaText(std::optional<double> area);
// An amount in French figures without decimals, then the currency code: "2 000 000 TND".
QString wholeMoney(double amount, const QString& currency);
// The city and the delegation that are not blank, joined by ", "; "—" when both are.
QString placeText(const QString& city, const QString& delegation);
// dd/MM/yyyy, "—" when unset.
QString dayText(const std::optional<QDateTime>& date);
// Both coordinates with six decimals, else "Aperçu carte à venir".
QString coordinatesText(std::optional<double> latitude, std::optional<double> longitude);
// The icon of a staged file by the exact text after its last "." (upper case is not read as pdf).
QString stagedFileIcon(const QString& fileName);

} // namespace project_create

} // namespace zantiro
