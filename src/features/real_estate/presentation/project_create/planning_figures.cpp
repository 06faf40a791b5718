/*
 * Computes the figures that the planning shows: day counts between dates, their texts and the
 * status of the key milestones. The duration texts go through wholeDays, so they share its
 * rounding, and give kNone when a date they need is unset. milestones looks at the site phases
 * first and at the key dates only when no phase matches. The current time comes in as `now`, so
 * nothing here reads a clock.
 */
#include "features/real_estate/presentation/project_create/planning_figures.h"

#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/state/project_create_state.h"

#include <QStringList>

namespace zantiro::project_create {

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

// One row of the milestone table. Keywords must be lower case, because they are looked up in
// lower-cased phase labels; a null `fallback` means no key date can complete the milestone.
struct MilestoneRule {
    const char16_t* label;
    QStringList keywords;
    std::optional<QDateTime> ProjectCreateState::*fallback;
};

} // namespace

qint64 wholeDays(const QDateTime& from, const QDateTime& to) { return from.msecsTo(to) / kDayMs; }

QList<Milestone> milestones(
    const QList<RealEstateProjectPhase>& phases, const ProjectCreateState& state, const QDateTime& now)
{
    const QList<MilestoneRule> rules {
        { u"Permis obtenu", { QStringLiteral("permis") }, &ProjectCreateState::buildingPermitDate },
        { u"Fondations terminées", { QStringLiteral("fondation") }, nullptr },
        { u"Structure terminée", { QStringLiteral("structure"), QStringLiteral("gros") },
            &ProjectCreateState::structuralWorkEndDate },
        { u"Second œuvre terminé", { QStringLiteral("second") }, &ProjectCreateState::secondWorkEndDate },
        { u"Finitions terminées", { QStringLiteral("finition") }, nullptr },
        { u"Réception provisoire", { QStringLiteral("réception") }, nullptr },
        { u"Livraison", { QStringLiteral("livraison") }, &ProjectCreateState::plannedEndDate },
    };
    QList<Milestone> out;
    for (const MilestoneRule& rule : rules) {
        std::optional<QString> status;
        // Keyword by keyword: "structure" anywhere wins over an earlier "gros".
        for (const QString& keyword : rule.keywords) {
            // The first match in list order wins: with two "Fondations" phases, the later one's
            // status is not looked at.
            for (const RealEstateProjectPhase& phase : phases)
                if (phase.label.toLower().contains(keyword)) {
                    status = phase.displayStatusLabel();
                    break;
                }
            if (status)
                break;
        }
        if (!status) {
            // Reached only without a matching phase. A date equal to `now` already counts as
            // "Terminé"; an unset date or a null `fallback` gives "À faire".
            const std::optional<QDateTime> date
                = rule.fallback ? state.*rule.fallback : std::optional<QDateTime>();
            status = date && *date <= now ? QStringLiteral("Terminé") : QStringLiteral("À faire");
        }
        out.append({ QString::fromUtf16(rule.label), *status });
    }
    return out;
}

QString projectDurationText(const ProjectCreateState& state)
{
    if (!state.startDate || !state.plannedEndDate)
        return kNone;
    return QString::number(wholeDays(*state.startDate, *state.plannedEndDate)) + QStringLiteral(" jours");
}

QString remainingText(const ProjectCreateState& state, const QDateTime& now)
{
    if (!state.plannedEndDate)
        return kNone;
    // Cut toward zero: 15 hours past the end is still 0 and reads "0 jours", 24 hours past is -1
    // and reads "Dépassé".
    const qint64 days = wholeDays(now, *state.plannedEndDate);
    return days < 0 ? QStringLiteral("Dépassé") : QString::number(days) + QStringLiteral(" jours");
}

QString phaseDurationText(const RealEstateProjectPhase& phase)
{
    if (!phase.startDate || !phase.endDate)
        return kNone;
    return QString::number(wholeDays(*phase.startDate, *phase.endDate)) + QStringLiteral(" j");
}

} // namespace zantiro::project_create
