#pragma once

#include "core/state/providers.h"
#include "features/company/public/profitability_settings.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <cstddef>
#include <optional>

namespace zantiro {

// The server's margin simulation for a period. Read strictly: numbers must be JSON numbers (a
// numeric text fails the answer) and both nested objects must be there.
struct ProfitabilitySimulation {
    struct Historical {
        double netRevenueHt = 0;
        double cogsHt = 0;
        double realizedMarginHt = 0;
    };
    struct Simulation {
        double simulatedCostHt = 0;
        double simulatedMarginHt = 0;
        double coverageRevenuePercent = 0;
        qint64 uncoveredProductCount = 0;
        double uncoveredRevenueHt = 0;
    };
    Historical historical;
    Simulation simulation;
    QString requestedCostBasis = QStringLiteral("PMP");
    QString appliedCostBasis = QStringLiteral("UNAVAILABLE");
    std::optional<bool> fallbackApplied;
    QMap<QString, double> basisBreakdown;
    QString scope = QStringLiteral("GLOBAL");

    static ProfitabilitySimulation fromJson(const QJsonObject& json);
};

// The key of the simulation cache: equal fields (dates as instants of the same time kind) find
// the same cached answer.
struct ProfitabilitySimulationRequest {
    QDateTime from;
    QDateTime to; // exclusive
    ProfitabilityCostBasis costBasis = ProfitabilityCostBasis::PMP;
    std::optional<qint64> warehouseId;

    bool operator==(const ProfitabilitySimulationRequest& other) const;
};

std::size_t qHash(const ProfitabilitySimulationRequest& request, std::size_t seed = 0);

// GET "/api/finance/profitability-simulation" for the period; kept while a view watches it.
extern const FutureProviderFamily<ProfitabilitySimulation, ProfitabilitySimulationRequest>
    profitabilitySimulationProvider;

} // namespace zantiro
