/*
 * Makes the list's controller within the user scope and gives it the repository taken from that
 * repository's own provider.
 */
#include "features/purchase/withholding/withholding_providers.h"

#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/withholding/withholding_tax_type_controller.h"

namespace zantiro {

const StateNotifierProvider<WithholdingTaxTypeController> withholdingTaxTypeControllerProvider(
    userScoped, [](Ref& ref) {
        return std::make_unique<WithholdingTaxTypeController>(ref.read(withholdingTaxTypeRepositoryProvider));
    });

} // namespace zantiro
