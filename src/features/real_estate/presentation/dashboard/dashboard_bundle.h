#pragma once

#include "features/real_estate/domain/real_estate_dashboard.h"
#include "features/real_estate/domain/real_estate_evolution_points.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <memory>

namespace zantiro {

class RealEstateRepository;

// The six reads of one load, in the order they are asked.
struct DashboardBundle {
    RealEstateDashboard dashboard;
    RealEstateKpiDeltas deltas;
    QList<RealEstateCaEvolutionPoint> evolution;
    QList<RealEstateCaByProject> caByProject;
    QList<RealEstateCashForecastPoint> forecast;
    QList<RealEstateActivity> activity;
};

// The six reads started at once; fails with the first failure, once all six have ended.
QCoro::Task<DashboardBundle> loadDashboardBundle(std::shared_ptr<RealEstateRepository> repository);

// The projects with the highest estimated margins, at most five; equal margins keep the server's
// order.
QList<RealEstateProjectState> topMarginProjects(QList<RealEstateProjectState> states);

// The alert lines, in their order; none when nothing needs attention.
QStringList dashboardAlerts(const RealEstateDashboard& dashboard);

} // namespace zantiro
