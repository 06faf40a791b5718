#pragma once

#include "features/real_estate/domain/real_estate_project_phase.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

struct ProjectCreateState;

namespace project_create {

// Whole days from `from` to `to`: the difference over 24 h, cut toward zero.
qint64 wholeDays(const QDateTime& from, const QDateTime& to);

struct Milestone {
    QString label;
    QString status; // a phase's status label, or "Terminé" / "À faire" from a key date
};
// The seven key milestones: the first phase whose lower-cased label holds a keyword (accents as
// written), else the milestone's key date against `now`.
QList<Milestone> milestones(
    const QList<RealEstateProjectPhase>& phases, const ProjectCreateState& state, const QDateTime& now);

// "29 jours", "—" when a date is missing.
QString projectDurationText(const ProjectCreateState& state);
// "Dépassé" once a whole day past the planned end, else the days left; "—" without it.
QString remainingText(const ProjectCreateState& state, const QDateTime& now);
// "12 j", "—" when a date is missing.
QString phaseDurationText(const RealEstateProjectPhase& phase);

} // namespace project_create

} // namespace zantiro
