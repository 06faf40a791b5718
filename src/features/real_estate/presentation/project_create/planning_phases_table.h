#pragma once

#include "features/real_estate/domain/real_estate_project_phase.h"

#include <QList>

#include <functional>

class QWidget;

namespace zantiro::project_create {

// The site phases as a table (name, manager, dates, duration, status chip, comments, actions), or
// the framed line saying there is none yet. A row's buttons hand its phase to `edit` or `remove`.
QWidget* planningPhasesTable(const QList<RealEstateProjectPhase>& phases,
    std::function<void(const RealEstateProjectPhase&)> edit,
    std::function<void(const RealEstateProjectPhase&)> remove);

} // namespace zantiro::project_create
