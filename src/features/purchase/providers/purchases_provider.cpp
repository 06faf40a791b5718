/*
 * Wires the suppliers and two smaller purchase services. For the suppliers, the datasource goes
 * into the repository, the repository into the use case and the use case into the controller. The
 * balance of a supplier is loaded on request, one entry for each supplier id, and depends on a
 * session key so that it is not carried over to another user. The withholding tax types need only
 * a repository on the network client.
 */
#include "features/purchase/providers/purchases_provider.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/session/session_service.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/data/fournisseur/fournisseur_remote_datasource.h"
#include "features/purchase/data/fournisseur/fournisseur_repository_impl.h"
#include "features/purchase/domain/fournisseur/get_fournisseurs_use_case.h"
#include "features/purchase/supplier_payment/public/supplier_payment_providers.h"
#include "features/purchase/supplier_payment/public/supplier_payment_repository.h"
#include "features/purchase/withholding/data/withholding_tax_type_repository_impl.h"

namespace zantiro {

namespace {

// Whom the purchase holders load for: the company and the user name. It changes only when another
// user signs in, so what one session loaded is asked again for the next one.
const Provider<QString> purchaseSessionProvider([](Ref& ref) -> QString {
    // The user is watched but the preferences are only read: a change of user computes the key
    // again, and the company is picked up at that moment.
    const CurrentUser user = ref.watch(currentUserProvider).valueOr(CurrentUser::empty());
    const QString tenant
        = ref.read(preferencesProvider)->getString(SessionService::kTenantId).value_or(QString());
    // The line break keeps the parts apart: "a" with "bc" and "ab" with "c" would otherwise give
    // the same key.
    return tenant + QLatin1Char('\n') + user.username;
});

} // namespace

const Provider<std::shared_ptr<FournisseurRepository>> fournisseurRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<FournisseurRepository> {
        return std::make_shared<FournisseurRepositoryImpl>(
            std::make_shared<FournisseurRemoteDatasource>(*ref.read(dioClientProvider)));
    });

const Provider<std::shared_ptr<GetFournisseursUseCase>> getFournisseursUseCaseProvider([](Ref& ref) {
    return std::make_shared<GetFournisseursUseCase>(ref.read(fournisseurRepositoryProvider));
});

const StateNotifierProvider<FournisseurController> fournisseurControllerProvider(userScoped, [](Ref& ref) {
    return std::make_unique<FournisseurController>(ref.read(getFournisseursUseCaseProvider));
});

const FutureProviderFamily<SupplierBalance, qint64> supplierBalanceProvider(
    userScoped, [](Ref& ref, qint64 supplierId) -> QCoro::Task<SupplierBalance> {
        // The value is dropped because only the dependency matters: a new key makes the balance
        // load again.
        ref.watch(purchaseSessionProvider); // a balance belongs to the session that loaded it

        // The local shared pointer keeps the repository alive while the coroutine waits for the
        // answer.
        const std::shared_ptr<SupplierPaymentRepository> repository
            = ref.read(supplierPaymentRepositoryProvider);
        co_return co_await repository->getSupplierBalance(supplierId);
    });

const Provider<std::shared_ptr<WithholdingTaxTypeRepository>> withholdingTaxTypeRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<WithholdingTaxTypeRepository> {
        return std::make_shared<WithholdingTaxTypeRepositoryImpl>(*ref.read(dioClientProvider));
    });

} // namespace zantiro
