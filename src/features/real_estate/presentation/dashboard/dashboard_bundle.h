#pragma once

#include "features/real_estate/domain/real_estate_dashboard.h"
#include "features/real_estate/domain/real_estate_evolution_points.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

namespace zantiro {

class RealEstateRepository;

// The six reads of one load, in the order they are asked.
enum class DashboardRead { dashboard, deltas, evolution, caByProject, forecast, activity };

struct DashboardBundle {
    RealEstateDashboard dashboard;
    RealEstateKpiDeltas deltas;
    QList<RealEstateCaEvolutionPoint> evolution;
    QList<RealEstateCaByProject> caByProject;
    QList<RealEstateCashForecastPoint> forecast;
    QList<RealEstateActivity> activity;
    // The reads whose answer was too large to be read, with those words: each left empty above,
    // its card saying so while the others show.
    QMap<DashboardRead, QString> tooLarge;
};

// The six reads started at once, all six ended before it returns. Fails with the first failure,
// except that an answer too large to be read leaves its read empty (in tooLarge) unless it is
// the dashboard's own figures, which every other card needs.
QCoro::Task<DashboardBundle> loadDashboardBundle(std::shared_ptr<RealEstateRepository> repository);

// The projects with the highest estimated margins, at most five; equal margins keep the server's
// order.
QList<RealEstateProjectState> topMarginProjects(QList<RealEstateProjectState> states);

// The alert lines, in their order; none when nothing needs attention.
QStringList dashboardAlerts(const RealEstateDashboard& dashboard);

} // namespace zantiro
