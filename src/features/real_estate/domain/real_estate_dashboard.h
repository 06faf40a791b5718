#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One project's row of the dashboard.
struct RealEstateProjectState {
    QString projectName;
    std::optional<QString> status;
    double estimatedMargin = 0;
    std::optional<double> marginPercent;
    std::optional<int> constructionProgressPercent;

    bool operator==(const RealEstateProjectState&) const = default;
};

// The figures the server computes over every project of the company.
struct RealEstateDashboard {
    int projectCount = 0;
    double totalSalesTotal = 0;
    double totalCollectedAmount = 0;
    double totalRemainingToCollect = 0;
    double totalEstimatedMargin = 0;
    int unitsSoldCount = 0;
    int unitsAvailableCount = 0;
    int unitsReservedCount = 0;
    int lateScheduleCount = 0;
    double lateAmountTotal = 0;
    int dueTomorrowScheduleCount = 0;
    bool lowStockWarehouse = false;
    int prospectCount = 0;
    int activeProjectCount = 0;
    QList<RealEstateProjectState> projectStates;

    bool operator==(const RealEstateDashboard&) const = default;
};

// The change, in percent against the previous period, of four key figures; absent when the server
// has none.
struct RealEstateKpiDeltas {
    std::optional<double> caDeltaPercent;
    std::optional<double> collectedDeltaPercent;
    std::optional<double> remainingToCollectDeltaPercent;
    std::optional<double> marginDeltaPercent;

    bool operator==(const RealEstateKpiDeltas&) const = default;
};

// One project's turnover of signed sales and its share of the total.
struct RealEstateCaByProject {
    QString projectName;
    double ca = 0;
    double sharePercent = 0;

    bool operator==(const RealEstateCaByProject&) const = default;
};

// One line of the latest activity, of the company or of one project.
struct RealEstateActivity {
    QDateTime date;
    QString type;
    QString description;
    std::optional<QString> user;
    std::optional<QString> projectName;

    // "Projet", "Unité", "Paiement", "Document", "Coût", "Contrat", "Prospect"; another code shows
    // as itself.
    QString typeLabel() const;
    bool operator==(const RealEstateActivity&) const = default;
};

} // namespace zantiro
