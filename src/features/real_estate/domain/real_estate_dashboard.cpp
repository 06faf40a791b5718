/*
 * Gives the French label of an activity line's type code through the shared labelOf lookup, which
 * returns a code missing from the table unchanged.
 */
#include "features/real_estate/domain/real_estate_dashboard.h"

#include "features/real_estate/domain/real_estate_labels.h"

namespace zantiro {

QString RealEstateActivity::typeLabel() const
{
    return labelOf(type,
        {
            { "PROJET", "Projet" },
            { "UNITE", "Unité" },
            { "PAIEMENT", "Paiement" },
            { "DOCUMENT", "Document" },
            { "COUT", "Coût" },
            { "CONTRAT", "Contrat" },
            { "PROSPECT", "Prospect" },
        });
}

} // namespace zantiro
