#pragma once

#include "core/state/providers.h"
#include "features/purchase/public/fournisseur_providers.h"
#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include <memory>

namespace zantiro {

class FournisseurController;
class GetFournisseursUseCase;
class WithholdingTaxTypeRepository;

// Each is built once, on first read, and kept while the application runs.
extern const Provider<std::shared_ptr<GetFournisseursUseCase>> getFournisseursUseCaseProvider;
// Created on first read, with one load of its first page. Pages watch its state; pickers call it.
extern const StateNotifierProvider<FournisseurController> fournisseurControllerProvider;
// One supplier's balance by id, kept once loaded (not when unwatched); invalidate the entry to
// ask again. A new sign-in asks again too.
extern const FutureProviderFamily<SupplierBalance, qint64> supplierBalanceProvider;
extern const Provider<std::shared_ptr<WithholdingTaxTypeRepository>> withholdingTaxTypeRepositoryProvider;

} // namespace zantiro
