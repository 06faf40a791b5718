#include "features/purchase/providers/purchases_provider.h"

#include "core/network/dio_client_provider.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/data/fournisseur/fournisseur_remote_datasource.h"
#include "features/purchase/data/fournisseur/fournisseur_repository_impl.h"
#include "features/purchase/domain/fournisseur/get_fournisseurs_use_case.h"
#include "features/purchase/supplier_payment/data/supplier_payment_remote_datasource.h"
#include "features/purchase/withholding/data/withholding_tax_type_repository_impl.h"

namespace zantiro {

const Provider<std::shared_ptr<FournisseurRepository>> fournisseurRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<FournisseurRepository> {
        return std::make_shared<FournisseurRepositoryImpl>(
            std::make_shared<FournisseurRemoteDatasource>(*ref.read(dioClientProvider)));
    });

const Provider<std::shared_ptr<GetFournisseursUseCase>> getFournisseursUseCaseProvider([](Ref& ref) {
    return std::make_shared<GetFournisseursUseCase>(ref.read(fournisseurRepositoryProvider));
});

const StateNotifierProvider<FournisseurController> fournisseurControllerProvider([](Ref& ref) {
    return std::make_unique<FournisseurController>(ref.read(getFournisseursUseCaseProvider));
});

const Provider<std::shared_ptr<SupplierPaymentRemoteDatasource>> supplierPaymentRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<SupplierPaymentRemoteDatasource>(*ref.read(dioClientProvider)); });

const FutureProviderFamily<SupplierBalance, qint64> supplierBalanceProvider(
    [](Ref& ref, qint64 supplierId) -> QCoro::Task<SupplierBalance> {
        const std::shared_ptr<SupplierPaymentRemoteDatasource> datasource
            = ref.read(supplierPaymentRemoteDatasourceProvider);
        co_return co_await datasource->getSupplierBalance(supplierId);
    });

const Provider<std::shared_ptr<WithholdingTaxTypeRepository>> withholdingTaxTypeRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<WithholdingTaxTypeRepository> {
        return std::make_shared<WithholdingTaxTypeRepositoryImpl>(*ref.read(dioClientProvider));
    });

} // namespace zantiro
