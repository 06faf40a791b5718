#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class GetOrderUseCase;
class OrderController;
class OrderRepository;

// Built once, on first read, over the app's HTTP client and clock.
extern const Provider<std::shared_ptr<OrderRepository>> orderRepositoryProvider;
extern const Provider<std::shared_ptr<GetOrderUseCase>> getOrdersUseCaseProvider;
// The one entry to every purchase-order request; created with one refresh of its own page.
extern const StateNotifierProvider<OrderController> orderControllerProvider;
// Increased by one by whatever changed purchase orders, so their list reloads its first page.
extern const StateProvider<int> orderReloadTriggerProvider;

} // namespace zantiro
