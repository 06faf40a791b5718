/*
 * Builds the quotation repository over the network client and the clock, then the controller over
 * that repository, so asking for the controller also creates the repository it needs.
 */
#include "features/quotation/public/quotation_providers.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/quotation/data/quotation_remote_datasource.h"
#include "features/quotation/data/quotation_repository_impl.h"
#include "features/quotation/public/quotation_controller.h"

namespace zantiro {

const Provider<std::shared_ptr<QuotationRepository>> quotationRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<QuotationRepository> {
        // Both watched values are dereferenced at once, so neither provider may yield null.
        auto datasource = std::make_shared<QuotationRemoteDatasource>(
            *ref.watch(dioClientProvider), *ref.watch(clockProvider));
        return std::make_shared<QuotationRepositoryImpl>(std::move(datasource));
    });

const StateNotifierProvider<QuotationController> quotationControllerProvider(
    [](Ref& ref) { return std::make_unique<QuotationController>(ref.watch(quotationRepositoryProvider)); });

} // namespace zantiro
