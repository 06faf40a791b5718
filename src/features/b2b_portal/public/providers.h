#pragma once

#include "core/state/providers.h"

#include <QString>

#include <memory>

namespace zantiro {
class HttpPipeline;
}

namespace zantiro::b2b {

class AuthRepository;
class B2BTokenProvider;
class CatalogRepository;
class DashboardRepository;
class InvoiceRepository;
class OrderRepository;
class SupplierRepository;
class TokenStorage;

// The host's base URL when it set one, else the portal's default. The hooks are read on first use.
extern const Provider<QString> b2bBaseUrlProvider;
extern const Provider<std::shared_ptr<TokenStorage>> tokenStorageProvider;
// The host's token provider when it set one, else the portal's own stored tokens.
extern const Provider<std::shared_ptr<B2BTokenProvider>> b2bTokenProviderProvider;
extern const Provider<std::shared_ptr<HttpPipeline>> b2bClientProvider;

extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
extern const Provider<std::shared_ptr<CatalogRepository>> catalogRepositoryProvider;
extern const Provider<std::shared_ptr<DashboardRepository>> dashboardRepositoryProvider;
extern const Provider<std::shared_ptr<InvoiceRepository>> invoiceRepositoryProvider;
extern const Provider<std::shared_ptr<OrderRepository>> orderRepositoryProvider;
extern const Provider<std::shared_ptr<SupplierRepository>> supplierRepositoryProvider;

} // namespace zantiro::b2b
