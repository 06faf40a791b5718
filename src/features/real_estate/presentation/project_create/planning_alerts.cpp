/*
 * Checks five pairs of key dates and returns, in the order of the checks, one French sentence per
 * pair in the wrong order; planningAlertCards turns each into a danger card, and an empty list
 * into its "Planning cohérent" card.
 */
#include "features/real_estate/presentation/project_create/planning_alerts.h"

#include "features/real_estate/state/project_create_state.h"

#include <QDateTime>

#include <optional>

namespace zantiro::project_create {

namespace {

// Strict, so two equal dates raise nothing: a permit and a start both at midnight on 3 May pass, a
// permit on 4 May does not.
bool after(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) { return a && b && *a > *b; }

} // namespace

QStringList planningAlerts(const ProjectCreateState& s)
{
    QStringList out;
    if (after(s.buildingPermitDate, s.startDate))
        out << QStringLiteral("Le permis de construire est obtenu après le début du chantier.");
    if (after(s.secondWorkStartDate, s.secondWorkEndDate))
        out << QStringLiteral("La date de fin du second œuvre est antérieure à sa date de début.");
    if (after(s.structuralWorkEndDate, s.plannedEndDate))
        out << QStringLiteral("La livraison prévisionnelle est antérieure à la fin du gros œuvre.");
    if (after(s.secondWorkEndDate, s.plannedEndDate))
        out << QStringLiteral("La livraison prévisionnelle est antérieure à la fin du second œuvre.");
    if (after(s.plannedEndDate, s.keyHandoverDate))
        out << QStringLiteral("La remise des clés est antérieure à la date de livraison prévisionnelle.");
    return out;
}

} // namespace zantiro::project_create
