/*
 * Gives the French status shown for a planning phase, with lateness taking precedence over the
 * status code.
 */
#include "features/real_estate/domain/real_estate_project_phase.h"

#include "features/real_estate/domain/real_estate_labels.h"

namespace zantiro {

QString RealEstateProjectPhase::displayStatusLabel() const
{
    // Even a phase marked DONE shows as late while the flag is set.
    if (late)
        return QStringLiteral("En retard");
    return labelOf(status,
        {
            { "TODO", "À faire" },
            { "IN_PROGRESS", "En cours" },
            { "DONE", "Terminé" },
        });
}

} // namespace zantiro
