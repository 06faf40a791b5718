#pragma once

#include "core/state/providers.h"

#include <QtGlobal>

#include <memory>

namespace zantiro {

class GetSupplierLedgerUseCase;
class SupplierLedgerController;
class SupplierLedgerRepository;

extern const Provider<std::shared_ptr<SupplierLedgerRepository>> supplierLedgerRepositoryProvider;
extern const Provider<std::shared_ptr<GetSupplierLedgerUseCase>> getSupplierLedgerUseCaseProvider;
// One holder per supplier id, loading once (no dates, cancelled lines left out) when made and kept
// while the user is signed in; it loads again only when asked.
extern const StateNotifierProviderFamily<SupplierLedgerController, qint64> supplierLedgerControllerProvider;

} // namespace zantiro
