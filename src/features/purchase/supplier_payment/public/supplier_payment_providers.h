#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class SupplierPaymentRepository;

// The supplier-payment repository over the app's HTTP client, built once on first read; other
// features create draft payments through it.
extern const Provider<std::shared_ptr<SupplierPaymentRepository>> supplierPaymentRepositoryProvider;

} // namespace zantiro
