#pragma once

#include "features/real_estate/domain/real_estate_dashboard.h"
#include "features/real_estate/domain/real_estate_evolution_points.h"

#include <QList>

class QWidget;

namespace zantiro {

// The alert lines, each with its icon and colour; "Aucune alerte." without one.
QWidget* dashboardAlertsList(const RealEstateDashboard& dashboard, QWidget* parent);
// The five highest margins with their rate and the building's progress.
QWidget* dashboardTopMarginTable(const QList<RealEstateProjectState>& states, QWidget* parent);
// The latest activity lines, as tall as its rows.
QWidget* dashboardActivityTable(const QList<RealEstateActivity>& lines, QWidget* parent);

} // namespace zantiro
