/*
 * Gives the French label of a project's status code, and the code itself when the table lacks it.
 */
#include "features/real_estate/public/real_estate_project.h"

#include "features/real_estate/domain/real_estate_labels.h"

namespace zantiro {

QString RealEstateProject::statusLabel() const
{
    return labelOf(status,
        {
            { "PLANNED", "Planifié" },
            { "IN_PROGRESS", "En cours" },
            { "DELIVERED", "Livré" },
            { "CLOSED", "Clôturé" },
        });
}

} // namespace zantiro
