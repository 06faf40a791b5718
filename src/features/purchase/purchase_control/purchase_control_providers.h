#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class GetPurchaseAnomaliesUseCase;
class PurchaseControlController;
class PurchaseControlRemoteDatasource;
class PurchaseControlRepository;

extern const Provider<std::shared_ptr<PurchaseControlRemoteDatasource>>
    purchaseControlRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<PurchaseControlRepository>> purchaseControlRepositoryProvider;
extern const Provider<std::shared_ptr<GetPurchaseAnomaliesUseCase>> getPurchaseAnomaliesUseCaseProvider;
// Made on first read (it loads at once) and kept while the user is signed in.
extern const StateNotifierProvider<PurchaseControlController> purchaseControlControllerProvider;

} // namespace zantiro
