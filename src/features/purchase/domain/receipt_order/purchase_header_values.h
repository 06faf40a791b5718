#pragma once

#include "features/depots/public/depot.h"
#include "features/purchase/public/fournisseur.h"
#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include <QString>

#include <optional>

namespace zantiro {

// The header of a purchase document. The page that hosts the header card owns these values; the
// card writes them in place as the user changes them and shows them again at each refresh.
struct HeaderCardValues {
    QString number;
    QString date; // yyyy-MM-dd
    std::optional<Fournisseur> fournisseur;
    std::optional<Depot> depot;
    std::optional<WithholdingTaxType> withholdingTaxType;
};

} // namespace zantiro
