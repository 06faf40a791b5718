/*
 * Turns what is typed in the wizard into optional numbers, and optional values back into the
 * French texts its fields and summaries show. The integer readers form a chain: readInt narrows
 * the result of readInteger, which asks the shared amount reader. Most summary texts fall back to
 * kNone for a missing value, while areaText and wholeMoney share one rounding helper. No wizard
 * state is kept here, so each result depends on the arguments alone.
 */
#include "features/real_estate/presentation/project_create/project_create_texts.h"

#include "common/dates/day_text.h"
#include "common/money/parse_amount.h"
#include "features/real_estate/public/real_estate_project.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zantiro::project_create {

const QStringList& projectTypes()
{
    // Built on the first call and then shared, so the returned reference stays valid for callers.
    // The strings are both labels and stored values: rewording one changes what is saved.
    static const QStringList types { QStringLiteral("Résidentiel"), QStringLiteral("Commercial"),
        QStringLiteral("Mixte"), QStringLiteral("Villas"), QStringLiteral("Bureaux"),
        QStringLiteral("Industriel"), QStringLiteral("Lotissement"), QStringLiteral("Résidence touristique"),
        QStringLiteral("Autre") };
    return types;
}

std::optional<double> readDecimal(const QString& text) { return parseAmountOrNull(text); }

std::optional<qint64> readInteger(const QString& text)
{
    // A minus sign is accepted here, so a caller that needs a count of zero or more has to check
    // the sign itself.
    const std::optional<double> value
        = readAmount(text, AmountRule { .decimals = 0, .allowNegative = true, .kind = AmountKind::quantity })
              .value;
    return value ? std::optional<qint64>(qint64(*value)) : std::nullopt;
}

std::optional<int> readInt(const QString& text)
{
    const std::optional<qint64> value = readInteger(text);
    // Checked while still 64 bits wide, before the cast below: 3000000000 gives none instead of a
    // wrapped negative number.
    if (!value || *value > std::numeric_limits<int>::max() || *value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(*value);
}

QString decimalBufferText(std::optional<double> value)
{
    if (!value)
        return {};
    // 2 comes out as "2" and becomes "2.0", while 12.5 stays "12.5". A text in exponent form is
    // left alone, since ".0" after the exponent would no longer read as a number.
    QString text = QString::number(*value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString integerBufferText(std::optional<int> value) { return value ? QString::number(*value) : QString(); }

QString formatDate(const std::optional<QDateTime>& date)
{
    if (!date)
        return QStringLiteral("Choisir une date");
    return date->date().toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QString> durationLabel(
    const std::optional<QDateTime>& start, const std::optional<QDateTime>& end)
{
    if (!start || !end)
        return std::nullopt;
    // By calendar days: a day of a clock change still counts whole.
    const qint64 days = start->date().daysTo(end->date());
    // The same day gives 0 and goes on to "0 jour"; only an earlier end day is refused.
    if (days < 0)
        return std::nullopt;
    // Rounding to the nearest month sets the limits: 15 days give 0.49, so 0 months and "15
    // jours"; 16 days give 0.53, so "1 mois". Years come from the rounded months: 900 days make 30
    // months, then "2.5 ans".
    const qint64 months = std::llround(double(days) / 30.44);
    if (months >= 24)
        return QString::number(double(months) / 12.0, 'f', 1) + QStringLiteral(" ans");
    if (months >= 1)
        return QString::number(months) + QStringLiteral(" mois");
    return QString::number(days) + (days >= 2 ? QStringLiteral(" jours") : QStringLiteral(" jour"));
}

QString budgetLine(std::optional<double> estimatedBudget, const QString& currency)
{
    const QString label = QStringLiteral("Budget total estimé : ");
    if (!estimatedBudget)
        return label + QStringLiteral("—");
    return label + QString::number(std::llround(*estimatedBudget)) + QLatin1Char(' ') + currency;
}

QStringList promoterSuggestions(const QList<RealEstateProject>& projects)
{
    QSet<QString> seen;
    QStringList names;
    for (const RealEstateProject& project : projects) {
        // A missing owner becomes an empty text and is skipped like a blank one. Trimming comes
        // before the lookup, so names that differ only by outer spaces count once; names that
        // differ by case both stay.
        const QString name = project.ownerName.value_or(QString()).trimmed();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names.append(name);
    }
    // Plain code-point order, the same on every machine.
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return names;
}

bool datesOutOfOrder(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end)
{
    // Equal moments count as out of order. The time of day matters here, unlike in durationLabel,
    // which compares days only.
    return start && end && !(*end > *start);
}

namespace {

// Halves away from zero, and never "-0".
QString rounded(double value)
{
    // -0.4 rounds to -0.0, which equals 0 and is replaced by a plain 0.0 before printing.
    const double whole = std::round(value);
    return QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
}

} // namespace

QString unitsText(std::optional<int> count)
{
    return count ? QString::number(*count) + QStringLiteral(" unités") : kNone;
}

QString totalUnitsText(std::optional<int> apartments, std::optional<int> villas, std::optional<int> offices)
{
    // The first operand is widened, so the whole sum runs in 64 bits and three large int counts
    // cannot overflow.
    const qint64 total = qint64(apartments.value_or(0)) + villas.value_or(0) + offices.value_or(0);
    return total < 1 ? kNone : QString::number(total) + QStringLiteral(" unités");
}

QString areaText(std::optional<double> area) { return area ? rounded(*area) + QStringLiteral(" m²") : kNone; }

QString wholeMoney(double amount, const QString& currency)
{
    QString digits = rounded(amount);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    // The sign is set aside so that only digits are counted: with it, "-123456" would get a
    // separator right after the minus.
    if (negative)
        digits.remove(0, 1);
    QString grouped;
    // A separator goes in wherever a multiple of three digits remains: "2000000" gets one before
    // index 1 (6 left) and index 4 (3 left). The test on i keeps "123" from starting with one.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // French grouping: a narrow no-break space, as QLocale's French separator.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QChar(0x202F);
        grouped += digits.at(i);
    }
    // The no-break space keeps the currency on the same line as its amount.
    return (negative ? QStringLiteral("-") : QString()) + grouped + QChar(0x00A0) + currency;
}

QString placeText(const QString& city, const QString& delegation)
{
    QStringList parts;
    for (const QString& part : { city.trimmed(), delegation.trimmed() })
        if (!part.isEmpty())
            parts.append(part);
    return parts.isEmpty() ? kNone : parts.join(QStringLiteral(", "));
}

QString dayText(const std::optional<QDateTime>& date)
{
    // Takes the day as the value itself holds it, with no conversion to local time.
    return date ? DayText::slashed(date->date()) : kNone;
}

QString coordinatesText(std::optional<double> latitude, std::optional<double> longitude)
{
    // One coordinate alone counts as none. Zero is a set value and is shown as "0.000000".
    if (!latitude || !longitude)
        return QStringLiteral("Aperçu carte à venir");
    return QString::number(*latitude, 'f', 6) + QStringLiteral(", ") + QString::number(*longitude, 'f', 6);
}

QString stagedFileIcon(const QString& fileName)
{
    // "plan.tar.gz" is judged by "gz"; a name without a dot, or ending in one, gets the general
    // icon.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1);
    if (extension == QLatin1String("pdf"))
        return QStringLiteral("picture_as_pdf");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")
        || extension == QLatin1String("png"))
        return QStringLiteral("image");
    return QStringLiteral("insert_drive_file");
}

} // namespace zantiro::project_create
