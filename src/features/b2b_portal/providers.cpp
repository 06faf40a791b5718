#include "features/b2b_portal/public/providers.h"

#include "core/async/fire_and_forget.h"
#include "core/network/http_pipeline.h"
#include "core/platform/platform_providers.h"
#include "features/b2b_portal/data/auth_repository.h"
#include "features/b2b_portal/data/catalog_repository.h"
#include "features/b2b_portal/data/dashboard_repository.h"
#include "features/b2b_portal/data/invoice_repository.h"
#include "features/b2b_portal/data/order_repository.h"
#include "features/b2b_portal/data/storage_token_provider.h"
#include "features/b2b_portal/data/supplier_repository.h"
#include "features/b2b_portal/data/token_storage.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_portal_client.h"

namespace zantiro::b2b {

const Provider<QString> b2bBaseUrlProvider(
    [](Ref&) { return hostHooks().baseUrl.value_or(defaultPortalBaseUrl()); });

const Provider<std::shared_ptr<TokenStorage>> tokenStorageProvider(
    [](Ref& ref) { return std::make_shared<TokenStorage>(*ref.watch(secureStoreProvider)); });

const Provider<std::shared_ptr<B2BTokenProvider>> b2bTokenProviderProvider(
    [](Ref& ref) -> std::shared_ptr<B2BTokenProvider> {
        if (hostHooks().tokenProvider)
            return hostHooks().tokenProvider;
        std::shared_ptr<TokenStorage> storage = ref.watch(tokenStorageProvider);
        // Tokens that cannot be renewed are of no use to the next sign-in.
        auto expired = [storage] { fireAndForget(storage->clear()); };
        return std::make_shared<StorageTokenProvider>(expired, *storage, ref.watch(b2bBaseUrlProvider));
    });

const Provider<std::shared_ptr<HttpPipeline>> b2bClientProvider([](Ref& ref) {
    return buildPortalClient(ref.watch(b2bBaseUrlProvider), ref.watch(b2bTokenProviderProvider));
});

const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    [](Ref& ref) { return std::make_shared<AuthRepository>(ref.watch(b2bClientProvider)); });
const Provider<std::shared_ptr<CatalogRepository>> catalogRepositoryProvider(
    [](Ref& ref) { return std::make_shared<CatalogRepository>(ref.watch(b2bClientProvider)); });
const Provider<std::shared_ptr<DashboardRepository>> dashboardRepositoryProvider(
    [](Ref& ref) { return std::make_shared<DashboardRepository>(ref.watch(b2bClientProvider)); });
const Provider<std::shared_ptr<InvoiceRepository>> invoiceRepositoryProvider(
    [](Ref& ref) { return std::make_shared<InvoiceRepository>(ref.watch(b2bClientProvider)); });
const Provider<std::shared_ptr<OrderRepository>> orderRepositoryProvider(
    [](Ref& ref) { return std::make_shared<OrderRepository>(ref.watch(b2bClientProvider)); });
const Provider<std::shared_ptr<SupplierRepository>> supplierRepositoryProvider(
    [](Ref& ref) { return std::make_shared<SupplierRepository>(ref.watch(b2bClientProvider)); });

} // namespace zantiro::b2b
