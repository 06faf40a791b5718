#pragma once

#include <QStringList>

namespace zantiro {

struct ProjectCreateState;

namespace project_create {

// The key dates out of order, as the planning step and the checks say them, in this order: the
// permit after the start, the second work ending before it starts, delivery before the end of the
// structural work, then of the second work, the keys before delivery. "After" is strictly later;
// a rule with a date missing says nothing.
QStringList planningAlerts(const ProjectCreateState& state);

} // namespace project_create

} // namespace zantiro
