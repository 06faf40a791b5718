#pragma once

#include "features/real_estate/domain/real_estate_labels.h"

#include <QString>

#include <optional>

namespace zantiro {

// The monthly points of the project and dashboard charts, labelled "Mar 2025".

// A project's real cost booked up to the end of a month, against its budget.
struct RealEstateFinancialEvolutionPoint {
    int year = 0;
    int month = 0;
    double cumulativeRealCost = 0;
    std::optional<double> estimatedBudget;

    QString label() const { return monthLabel(year, month); }
    bool operator==(const RealEstateFinancialEvolutionPoint&) const = default;
};

// A project's units by sales state at a month.
struct RealEstateSalesEvolutionPoint {
    int year = 0;
    int month = 0;
    int sold = 0;
    int reserved = 0;
    int available = 0;

    QString label() const { return monthLabel(year, month); }
    bool operator==(const RealEstateSalesEvolutionPoint&) const = default;
};

// The turnover signed and collected from the start of the series to the end of a month.
struct RealEstateCaEvolutionPoint {
    int year = 0;
    int month = 0;
    double cumulativeCa = 0;
    double cumulativeCollected = 0;

    QString label() const { return monthLabel(year, month); }
    bool operator==(const RealEstateCaEvolutionPoint&) const = default;
};

// The instalments expected in a coming month.
struct RealEstateCashForecastPoint {
    int year = 0;
    int month = 0;
    double expectedCollections = 0;

    QString label() const { return monthLabel(year, month); }
    bool operator==(const RealEstateCashForecastPoint&) const = default;
};

} // namespace zantiro
