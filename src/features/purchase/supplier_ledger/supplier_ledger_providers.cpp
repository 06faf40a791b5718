/*
 * Wires the supplier ledger together through providers: the network client goes into a datasource,
 * that into the repository, the repository into the use case, and the use case into a controller
 * made for one supplier id. Asking for a controller therefore builds whatever part of this chain
 * does not exist yet.
 */
#include "features/purchase/supplier_ledger/supplier_ledger_providers.h"

#include "core/async/fire_and_forget.h"
#include "core/network/dio_client_provider.h"
#include "features/purchase/supplier_ledger/data/supplier_ledger_remote_datasource.h"
#include "features/purchase/supplier_ledger/data/supplier_ledger_repository_impl.h"
#include "features/purchase/supplier_ledger/domain/get_supplier_ledger_use_case.h"
#include "features/purchase/supplier_ledger/supplier_ledger_controller.h"

namespace zantiro {

const Provider<std::shared_ptr<SupplierLedgerRepository>> supplierLedgerRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<SupplierLedgerRepository> {
        return std::make_shared<SupplierLedgerRepositoryImpl>(
            std::make_shared<SupplierLedgerRemoteDatasource>(*ref.read(dioClientProvider)));
    });

const Provider<std::shared_ptr<GetSupplierLedgerUseCase>> getSupplierLedgerUseCaseProvider([](Ref& ref) {
    return std::make_shared<GetSupplierLedgerUseCase>(ref.read(supplierLedgerRepositoryProvider));
});

const StateNotifierProviderFamily<SupplierLedgerController, qint64> supplierLedgerControllerProvider(
    userScoped, [](Ref& ref, const qint64& supplierId) {
        auto controller
            = std::make_unique<SupplierLedgerController>(ref.read(getSupplierLedgerUseCaseProvider));
        // Not awaited, so the controller is handed over while its first ledger may still be on the
        // way. Moving the pointer out does not move the controller, so the running load keeps a
        // valid object.
        fireAndForget(controller->load(supplierId));
        return controller;
    });

} // namespace zantiro
