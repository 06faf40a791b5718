#pragma once

#include "features/real_estate/domain/real_estate_evolution_points.h"

#include <QJsonObject>

namespace zantiro {

// Readers of the monthly points; a point always has its year and month as numbers. Throws
// JsonTypeError naming the member that refuses the point.
class RealEstateFinancialEvolutionPointModel {
public:
    RealEstateFinancialEvolutionPointModel() = delete;
    static RealEstateFinancialEvolutionPoint fromJson(const QJsonObject& json);
};

class RealEstateSalesEvolutionPointModel {
public:
    RealEstateSalesEvolutionPointModel() = delete;
    static RealEstateSalesEvolutionPoint fromJson(const QJsonObject& json);
};

class RealEstateCaEvolutionPointModel {
public:
    RealEstateCaEvolutionPointModel() = delete;
    static RealEstateCaEvolutionPoint fromJson(const QJsonObject& json);
};

class RealEstateCashForecastPointModel {
public:
    RealEstateCashForecastPointModel() = delete;
    static RealEstateCashForecastPoint fromJson(const QJsonObject& json);
};

} // namespace zantiro
