#pragma once

#include "core/theme/theme_roles.h"
#include "features/real_estate/domain/real_estate_project_phase.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QColor;
class QLabel;
class QWidget;

namespace zantiro {

struct ProjectCreateState;

namespace project_create {

using PlanningDateField = std::optional<QDateTime> ProjectCreateState::*;

// A frame named `name`, filled and ruled by light shades of `tint`.
QWidget* planningFrame(const QString& name, Tone tone, QWidget* parent);
// A bold label that wraps its words.
QLabel* planningBold(const QString& text, QWidget* parent);

// The nine key dates as cards; pressing one hands its date (none when unset) and its field to `pick`.
QWidget* planningDateGrid(
    const ProjectCreateState& state, std::function<void(std::optional<QDateTime>, PlanningDateField)> pick);
// The key dates on a line, a node each, the connector after a set date in the accent colour.
QWidget* planningTimeline(const ProjectCreateState& state);
// The key milestones with their status against `now`.
QWidget* planningMilestones(
    const ProjectCreateState& state, const QList<RealEstateProjectPhase>& phases, const QDateTime& now);
// The dates' order alerts, "Planning cohérent" without any, then the project's whole duration.
QWidget* planningAlertCards(const ProjectCreateState& state);

} // namespace project_create

} // namespace zantiro
