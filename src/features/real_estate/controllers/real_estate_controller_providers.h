#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/state/providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/controllers/real_estate_payment_schedule_controller.h"
#include "features/real_estate/controllers/real_estate_project_documents_controller.h"
#include "features/real_estate/controllers/real_estate_prospect_detail_controller.h"

namespace zantiro {

// The real-estate state holders. The list, instalment and document holders are built on first use
// and kept for the session: the project sheet, the wizard and the site page share one of each,
// and the last to set a project decides what they all list. All end with the user's session.
extern const StateNotifierProvider<RealEstateProjectController> realEstateProjectControllerProvider;
extern const StateNotifierProvider<RealEstateProspectController> realEstateProspectControllerProvider;
extern const StateNotifierProvider<RealEstateBudgetLineController> realEstateBudgetLineControllerProvider;
extern const StateNotifierProvider<RealEstateProjectPhaseController> realEstateProjectPhaseControllerProvider;
extern const StateNotifierProvider<RealEstateUnitController> realEstateUnitControllerProvider;
extern const StateNotifierProvider<RealEstateReservationController> realEstateReservationControllerProvider;
extern const StateNotifierProvider<RealEstateContractController> realEstateContractControllerProvider;
extern const StateNotifierProvider<RealEstateServiceExpenseController>
    realEstateServiceExpenseControllerProvider;
extern const StateNotifierProvider<RealEstateStockAllocationController>
    realEstateStockAllocationControllerProvider;
extern const StateNotifierProvider<RealEstatePaymentScheduleController>
    realEstatePaymentScheduleControllerProvider;
extern const StateNotifierProvider<RealEstateProjectDocumentsController>
    realEstateProjectDocumentsControllerProvider;

// One prospect's sheet, for as long as a page watches it; pages on the same prospect share it,
// and watching it again later loads everything anew.
extern const StateNotifierProviderFamily<RealEstateProspectDetailController, qint64>
    realEstateProspectDetailControllerProvider;

} // namespace zantiro
