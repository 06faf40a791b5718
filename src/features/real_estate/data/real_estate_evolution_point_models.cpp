/*
 * Reads the monthly points of the dashboard's curves from JSON. The four readers share monthOf for
 * the year and month, then read their own figures through the rejson helpers. A bad year or month
 * is therefore reported before any bad figure.
 */
#include "features/real_estate/data/real_estate_evolution_point_models.h"

#include "features/real_estate/data/real_estate_json.h"

namespace zantiro {

namespace {

// Carries the two numbers from monthOf to the reader, which copies them into its point.
struct Month {
    int year = 0;
    int month = 0;
};

Month monthOf(const QJsonObject& json)
{
    const QString year = QStringLiteral("year");
    const QString month = QStringLiteral("month");
    // Braces evaluate from left to right, so the year is checked before the month. The key is
    // passed twice, once to find the member and once to go with the number into the narrowing to
    // int.
    return Month { json::narrowed<int>(rejson::requiredInteger(json, year), year),
        json::narrowed<int>(rejson::requiredInteger(json, month), month) };
}

} // namespace

RealEstateFinancialEvolutionPoint RealEstateFinancialEvolutionPointModel::fromJson(const QJsonObject& json)
{
    const Month m = monthOf(json);
    return RealEstateFinancialEvolutionPoint {
        .year = m.year,
        .month = m.month,
        .cumulativeRealCost = rejson::decimal(json, QStringLiteral("cumulativeRealCost")),
        .estimatedBudget = rejson::optionalDecimal(json, QStringLiteral("estimatedBudget")),
    };
}

// The three unit figures are read as counts, whereas the other points hold decimal amounts.
RealEstateSalesEvolutionPoint RealEstateSalesEvolutionPointModel::fromJson(const QJsonObject& json)
{
    const Month m = monthOf(json);
    return RealEstateSalesEvolutionPoint {
        .year = m.year,
        .month = m.month,
        .sold = rejson::count(json, QStringLiteral("sold")),
        .reserved = rejson::count(json, QStringLiteral("reserved")),
        .available = rejson::count(json, QStringLiteral("available")),
    };
}

RealEstateCaEvolutionPoint RealEstateCaEvolutionPointModel::fromJson(const QJsonObject& json)
{
    const Month m = monthOf(json);
    return RealEstateCaEvolutionPoint {
        .year = m.year,
        .month = m.month,
        .cumulativeCa = rejson::decimal(json, QStringLiteral("cumulativeCa")),
        .cumulativeCollected = rejson::decimal(json, QStringLiteral("cumulativeCollected")),
    };
}

// The budget of the financial point is the one figure here read as optional; this one goes through
// the plain decimal reader.
RealEstateCashForecastPoint RealEstateCashForecastPointModel::fromJson(const QJsonObject& json)
{
    const Month m = monthOf(json);
    return RealEstateCashForecastPoint {
        .year = m.year,
        .month = m.month,
        .expectedCollections = rejson::decimal(json, QStringLiteral("expectedCollections")),
    };
}

} // namespace zantiro
