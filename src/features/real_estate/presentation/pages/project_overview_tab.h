#pragma once

#include "common/attachments/attachment.h"
#include "features/real_estate/domain/real_estate_dashboard.h"
#include "features/real_estate/domain/real_estate_evolution_points.h"
#include "features/real_estate/domain/real_estate_project_overview.h"
#include "features/real_estate/domain/real_estate_unit.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zantiro {

// The six answers of one load of a project's overview.
struct ProjectOverviewBundle {
    RealEstateProjectOverview overview;
    QList<RealEstateSalesEvolutionPoint> salesEvolution;
    QList<RealEstateFinancialEvolutionPoint> financialEvolution;
    QList<RealEstateActivity> recentActivity; // the 15 latest
    RealEstateProjectAlerts alerts;
    QList<Attachment> documents;
};

// What the overview tab is built from: the state of the sheet's overview load and the units the
// unit list holds for this project (none until they are loaded).
struct ProjectOverviewInputs {
    enum class State { loading, failed, loaded };
    State state = State::loading;
    QString error {};
    std::optional<ProjectOverviewBundle> bundle {};
    std::optional<QList<RealEstateUnit>> units {};
    std::function<void(int tab)> goToTab {};
    std::function<void(const Attachment&)> openDocument {};
};

// The overview's content for its state: a progress indicator, "Erreur de chargement : " and the
// error's words, or the dashboard of the project.
QWidget* buildProjectOverview(const ProjectOverviewInputs& inputs, QWidget* parent);

// The rules of the tile and card rows: how many a line for the width they are given.
int kpiTilesPerLine(int width);
int miniCardsPerLine(int width);

} // namespace zantiro
