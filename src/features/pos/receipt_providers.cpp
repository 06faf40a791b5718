/*
 * Wires the receipt feature as a chain of providers: the network client goes into the datasource,
 * that into the repository, then the use case, then the controller. The datasource and repository
 * providers sit in the unnamed namespace, so code elsewhere enters the chain through the use case
 * or the controller.
 */
#include "features/pos/public/receipt_providers.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/pos/data/datasources/receipt_print_remote_datasource.h"
#include "features/pos/data/repositories/receipt_repository_impl.h"
#include "features/pos/domain/usecases/receipt_use_case.h"
#include "features/pos/public/receipt_controller.h"

namespace zantiro {

namespace {

const Provider<std::shared_ptr<ReceiptPrintRemoteDatasource>> receiptPrintRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<ReceiptPrintRemoteDatasource>(*ref.watch(dioClientProvider)); });

const Provider<std::shared_ptr<ReceiptRepository>> receiptRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ReceiptRepository> {
        return std::make_shared<ReceiptRepositoryImpl>(ref.watch(receiptPrintRemoteDatasourceProvider));
    });

} // namespace

const Provider<std::shared_ptr<ReceiptUseCase>> receiptUseCaseProvider(
    [](Ref& ref) { return std::make_shared<ReceiptUseCase>(ref.watch(receiptRepositoryProvider)); });

// Declared with userScoped, unlike the providers above. The preferences and the clock are
// dereferenced here, so both must exist before this one is first read.
const StateNotifierProvider<ReceiptController> receiptControllerProvider(userScoped, [](Ref& ref) {
    return std::make_unique<ReceiptController>(
        ref.watch(receiptUseCaseProvider), *ref.watch(preferencesProvider), *ref.watch(clockProvider));
});

} // namespace zantiro
