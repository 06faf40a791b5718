/*
 * Wires the sales feature together: a remote data source feeds one repository, the use cases are
 * built over that repository, and the controller is built over five of them. Each lambda asks for
 * what it needs through ref.watch(), so reading the controller's provider pulls in the whole chain
 * beneath it. The PDF use case stays outside the controller and is read on its own.
 */
#include "features/selling/public/selling_providers.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/selling/data/vente_remote_datasource.h"
#include "features/selling/data/vente_repository_impl.h"
#include "features/selling/public/vente_controller.h"
#include "features/selling/public/vente_use_cases.h"

namespace zantiro {

// The providers named inside the lambda are reached when it runs, not when this constant is set
// up, so the initialisation order between source files does not matter here.
const Provider<std::shared_ptr<VenteRepository>> venteRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<VenteRepository> {
        // Both watched values are dereferenced at once, so neither provider may give null.
        auto datasource = std::make_shared<VenteRemoteDatasource>(
            *ref.watch(dioClientProvider), *ref.watch(clockProvider));
        return std::make_shared<VenteRepositoryImpl>(std::move(datasource));
    });

const Provider<std::shared_ptr<GetVentesUseCase>> getVentesUseCaseProvider(
    [](Ref& ref) { return std::make_shared<GetVentesUseCase>(ref.watch(venteRepositoryProvider)); });

const Provider<std::shared_ptr<ValidateVenteUseCase>> validateVenteUseCaseProvider(
    [](Ref& ref) { return std::make_shared<ValidateVenteUseCase>(ref.watch(venteRepositoryProvider)); });

const Provider<std::shared_ptr<CancelVenteUseCase>> cancelVenteUseCaseProvider(
    [](Ref& ref) { return std::make_shared<CancelVenteUseCase>(ref.watch(venteRepositoryProvider)); });

const Provider<std::shared_ptr<IssueInvoiceUseCase>> issueInvoiceUseCaseProvider(
    [](Ref& ref) { return std::make_shared<IssueInvoiceUseCase>(ref.watch(venteRepositoryProvider)); });

const Provider<std::shared_ptr<CorrectValidatedSaleUseCase>> correctValidatedSaleUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<CorrectValidatedSaleUseCase>(ref.watch(venteRepositoryProvider));
    });

const Provider<std::shared_ptr<GetInvoicePdfUseCase>> getInvoicePdfUseCaseProvider(
    [](Ref& ref) { return std::make_shared<GetInvoicePdfUseCase>(ref.watch(venteRepositoryProvider)); });

const StateNotifierProvider<VenteController> venteControllerProvider(userScoped, [](Ref& ref) {
    // Cancel comes before validate, as in the controller's constructor. The pointers have
    // different types, so a swapped pair does not compile.
    auto controller = std::make_unique<VenteController>(ref.watch(getVentesUseCaseProvider),
        ref.watch(cancelVenteUseCaseProvider), ref.watch(validateVenteUseCaseProvider),
        ref.watch(issueInvoiceUseCaseProvider), ref.watch(correctValidatedSaleUseCaseProvider));
    controller->loadPage(); // runs on by itself; the controller drops the answer if it is gone
    return controller;
});

// Starts with no status chosen, which is a state of its own and not one of the PaymentStatus
// values.
const StateProvider<std::optional<PaymentStatus>> ventePaymentFilterProvider(
    userScoped, [](Ref&) { return std::optional<PaymentStatus>(); });

const StateProvider<int> venteReloadTriggerProvider([](Ref&) { return 0; });

} // namespace zantiro
