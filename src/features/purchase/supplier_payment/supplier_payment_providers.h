#pragma once

#include "core/state/providers.h"

#include "features/purchase/supplier_payment/public/supplier_payment_providers.h"
#include <memory>

namespace zantiro {

class OpenReceiptOrdersController;
class SupplierPaymentListController;
class SupplierPaymentSaves;

// Each kept while the user is signed in, over a repository of its own: the list outlives its page,
// the open receipt orders are those of the supplier last paid.
extern const StateNotifierProvider<SupplierPaymentListController> supplierPaymentListControllerProvider;
extern const StateNotifierProvider<OpenReceiptOrdersController> openReceiptOrdersControllerProvider;
// The payment editors' saves, kept while the user is signed in: an editor opened again over a
// payment still unconfirmed goes on with it.
extern const Provider<std::shared_ptr<SupplierPaymentSaves>> supplierPaymentSavesProvider;
// Incremented by the payment list after each of its loads.
extern const StateProvider<int> supplierPaymentReloadTriggerProvider;

} // namespace zantiro
