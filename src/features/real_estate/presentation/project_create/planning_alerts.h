#pragma once

#include <QStringList>

namespace zantiro {

struct ProjectCreateState;

namespace project_create {

// The key dates that stand in the wrong order, as the planning and the checks say them; a rule
// whose dates are not both set says nothing.
QStringList planningAlerts(const ProjectCreateState& state);

} // namespace project_create

} // namespace zantiro
