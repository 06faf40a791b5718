#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class ReturnOrdersController;
class ReturnOrdersUseCase;

// Built once, on first read, over the app's HTTP client.
extern const Provider<std::shared_ptr<ReturnOrdersUseCase>> returnOrdersUseCaseProvider;
// Created, with the load of its first page, on first read; its page and state outlive the list.
extern const StateNotifierProvider<ReturnOrdersController> returnOrdersControllerProvider;

} // namespace zantiro
