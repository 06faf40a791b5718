#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

// What the server computes for one project's sheet: its identity, money and sales figures.
struct RealEstateProjectOverview {
    std::optional<QString> address;
    std::optional<QString> projectType;
    std::optional<QString> ownerName;
    std::optional<QString> architect;
    std::optional<QString> studyOffice;
    std::optional<QString> generalContractor;
    std::optional<QString> manager;
    std::optional<QString> commercialAgent;
    std::optional<QString> description;
    std::optional<QString> notes;
    QString currency = QStringLiteral("TND");
    QString status = QStringLiteral("PLANNED");
    int constructionProgressPercent = 0;
    std::optional<double> estimatedBudget;
    double totalRealCost = 0;
    double salesTotal = 0;
    double collectedAmount = 0;
    double remainingToCollect = 0;
    double estimatedMargin = 0;
    std::optional<double> marginPercent;
    // Real cost minus budget: positive when over budget.
    std::optional<double> budgetOverrun;
    int unitsSold = 0;
    int unitsAvailable = 0;
    int unitsReserved = 0;
    int totalUnits = 0;
    double totalSurfaceArea = 0;
    std::optional<double> salesRatePercent;
    std::optional<QDateTime> nextDueDate;

    bool operator==(const RealEstateProjectOverview&) const = default;
};

// The alert counters of one project.
struct RealEstateProjectAlerts {
    int lateScheduleCount = 0;
    double lateScheduleAmount = 0;
    int dueTomorrowCount = 0;

    bool operator==(const RealEstateProjectAlerts&) const = default;
};

} // namespace zantiro
