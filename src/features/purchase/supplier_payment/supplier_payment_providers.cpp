/*
 * Defines the providers that supply the payment repository, the list and open-order controllers,
 * the editors' saves and a reload counter. The factories run through the Ref they are given, and
 * the repository chain starts from the HTTP client read there. The controllers and saves are
 * user-scoped; the repository provider and the counter are declared without that scope.
 */
#include "features/purchase/supplier_payment/supplier_payment_providers.h"

#include "core/network/dio_client_provider.h"
#include "features/purchase/supplier_payment/controllers/open_receipt_orders_controller.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_list_controller.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_saves.h"
#include "features/purchase/supplier_payment/data/supplier_payment_remote_datasource.h"
#include "features/purchase/supplier_payment/data/supplier_payment_repository_impl.h"

namespace zantiro {

namespace {

// Builds a new datasource and repository on every call; sharing comes only from the provider that
// keeps the result.
std::shared_ptr<SupplierPaymentRepository> newRepository(Ref& ref)
{
    return std::make_shared<SupplierPaymentRepositoryImpl>(
        std::make_shared<SupplierPaymentRemoteDatasource>(*ref.read(dioClientProvider)));
}

} // namespace

const Provider<std::shared_ptr<SupplierPaymentRepository>> supplierPaymentRepositoryProvider(&newRepository);

// Calls the factory directly instead of reading supplierPaymentRepositoryProvider, so the
// controller does not share that provider's instance.
const StateNotifierProvider<SupplierPaymentListController> supplierPaymentListControllerProvider(
    userScoped, [](Ref& ref) { return std::make_unique<SupplierPaymentListController>(newRepository(ref)); });

const StateNotifierProvider<OpenReceiptOrdersController> openReceiptOrdersControllerProvider(
    userScoped, [](Ref& ref) { return std::make_unique<OpenReceiptOrdersController>(newRepository(ref)); });

const Provider<std::shared_ptr<SupplierPaymentSaves>> supplierPaymentSavesProvider(
    userScoped, [](Ref&) { return std::make_shared<SupplierPaymentSaves>(); });

const StateProvider<int> supplierPaymentReloadTriggerProvider([](Ref&) { return 0; });

} // namespace zantiro
