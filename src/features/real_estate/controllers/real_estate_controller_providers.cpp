/*
 * Defines the providers that create the real-estate controllers. Two templates do the common work:
 * built makes a controller over the real-estate repository, and loading does the same and starts
 * its page load. Projects and prospects use loading, and most others use built. The two with other
 * constructor arguments, a project's documents and one prospect's detail, are written out by hand.
 */
#include "features/real_estate/controllers/real_estate_controller_providers.h"

#include "common/attachments/attachment_providers.h"
#include "core/async/fire_and_forget.h"
#include "features/real_estate/public/providers.h"

#include <memory>

namespace zantiro {

namespace {

// The repository is read, not watched: a holder keeps the one it was built with.
template <class Controller> std::unique_ptr<Controller> built(Ref& ref)
{
    return std::make_unique<Controller>(ref.read(realEstateRepositoryProvider));
}

// Loads at once; the load runs on by itself and lands nowhere if the holder is gone.
template <class Controller> std::unique_ptr<Controller> loading(Ref& ref)
{
    std::unique_ptr<Controller> controller = built<Controller>(ref);
    // The load runs on the object while the unique_ptr is handed to the caller. Moving the pointer
    // does not move the controller, so the load still works on the right object.
    fireAndForget(controller->loadPage());
    return controller;
}

} // namespace

const StateNotifierProvider<RealEstateProjectController> realEstateProjectControllerProvider(
    userScoped, [](Ref& ref) { return loading<RealEstateProjectController>(ref); });
const StateNotifierProvider<RealEstateProspectController> realEstateProspectControllerProvider(
    userScoped, [](Ref& ref) { return loading<RealEstateProspectController>(ref); });

// From here to the payment schedules no load is started on creation, unlike the two above: whoever
// uses one of these controllers has to ask for its data.
const StateNotifierProvider<RealEstateBudgetLineController> realEstateBudgetLineControllerProvider(
    userScoped, [](Ref& ref) { return built<RealEstateBudgetLineController>(ref); });
const StateNotifierProvider<RealEstateProjectPhaseController> realEstateProjectPhaseControllerProvider(
    userScoped, [](Ref& ref) { return built<RealEstateProjectPhaseController>(ref); });
const StateNotifierProvider<RealEstateUnitController> realEstateUnitControllerProvider(
    userScoped, [](Ref& ref) { return built<RealEstateUnitController>(ref); });
const StateNotifierProvider<RealEstateReservationController> realEstateReservationControllerProvider(
    userScoped, [](Ref& ref) { return built<RealEstateReservationController>(ref); });
const StateNotifierProvider<RealEstateContractController> realEstateContractControllerProvider(
    userScoped, [](Ref& ref) { return built<RealEstateContractController>(ref); });
const StateNotifierProvider<RealEstateServiceExpenseController> realEstateServiceExpenseControllerProvider(
    userScoped, [](Ref& ref) { return built<RealEstateServiceExpenseController>(ref); });
const StateNotifierProvider<RealEstateStockAllocationController> realEstateStockAllocationControllerProvider(
    userScoped, [](Ref& ref) { return built<RealEstateStockAllocationController>(ref); });

const StateNotifierProvider<RealEstatePaymentScheduleController> realEstatePaymentScheduleControllerProvider(
    userScoped, [](Ref& ref) { return built<RealEstatePaymentScheduleController>(ref); });
const StateNotifierProvider<RealEstateProjectDocumentsController>
    realEstateProjectDocumentsControllerProvider(userScoped, [](Ref& ref) {
        // built does not fit here, since this controller works over the attachment datasource and
        // not the real-estate repository.
        return std::make_unique<RealEstateProjectDocumentsController>(
            ref.read(attachmentRemoteDatasourceProvider));
    });

// One controller exists per prospect id, so prospects 7 and 8 have separate states. It is the only
// provider here marked autoDispose.
const StateNotifierProviderFamily<RealEstateProspectDetailController, qint64>
    realEstateProspectDetailControllerProvider(
        autoDispose, userScoped, [](Ref& ref, const qint64& prospectId) {
            auto controller = std::make_unique<RealEstateProspectDetailController>(
                ref.read(realEstateRepositoryProvider), prospectId);
            // The id was fixed in the constructor, so the load needs no argument; it is started
            // before the controller is returned and nobody waits for it.
            fireAndForget(controller->loadAll());
            return controller;
        });

} // namespace zantiro
