#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class ReceiptController;
class ReceiptUseCase;

extern const Provider<std::shared_ptr<ReceiptUseCase>> receiptUseCaseProvider;
// One for the application's life: its cache serves every receipt.
extern const StateNotifierProvider<ReceiptController> receiptControllerProvider;

} // namespace zantiro
