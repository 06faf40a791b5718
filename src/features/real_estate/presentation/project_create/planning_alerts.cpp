#include "features/real_estate/presentation/project_create/planning_alerts.h"

#include "features/real_estate/state/project_create_state.h"

#include <QDateTime>

#include <optional>

namespace zantiro::project_create {

namespace {

bool after(const std::optional<QDateTime>& later, const std::optional<QDateTime>& earlier)
{
    return later && earlier && *later > *earlier;
}

} // namespace

QStringList planningAlerts(const ProjectCreateState& state)
{
    QStringList alerts;
    if (after(state.buildingPermitDate, state.startDate))
        alerts << QStringLiteral("Le permis de construire est obtenu après le début du chantier.");
    if (after(state.secondWorkStartDate, state.secondWorkEndDate))
        alerts << QStringLiteral("La date de fin du second œuvre est antérieure à sa date de début.");
    if (after(state.structuralWorkEndDate, state.plannedEndDate))
        alerts << QStringLiteral("La livraison prévisionnelle est antérieure à la fin du gros œuvre.");
    if (after(state.secondWorkEndDate, state.plannedEndDate))
        alerts << QStringLiteral("La livraison prévisionnelle est antérieure à la fin du second œuvre.");
    if (after(state.plannedEndDate, state.keyHandoverDate))
        alerts << QStringLiteral("La remise des clés est antérieure à la date de livraison prévisionnelle.");
    return alerts;
}

} // namespace zantiro::project_create
