#pragma once

#include "core/state/providers.h"
#include "features/purchase/public/historical_regularization.h"

#include <memory>

namespace zantiro {

class AchatController;
class AchatRepository;
class GetAchatsUseCase;
class HistoricalRegularizationRemoteDatasource;

// Built once, on first read, over the app's HTTP client.
extern const Provider<std::shared_ptr<AchatRepository>> achatRepositoryProvider;
extern const Provider<std::shared_ptr<GetAchatsUseCase>> getAchatsUseCaseProvider;
// The one entry to every receipt-order request; pages call it and never watch its state.
extern const StateNotifierProvider<AchatController> achatControllerProvider;
// Increased by one by whatever changed receipt orders, so the receipt-order list reloads its
// first page.
extern const StateProvider<int> achatReloadTriggerProvider;

extern const Provider<std::shared_ptr<HistoricalRegularizationRemoteDatasource>>
    historicalRegularizationRemoteDatasourceProvider;
// One receipt order's eligibility by id, dropped once nothing watches it; after a regularisation
// the caller invalidates the member for that id.
extern const FutureProviderFamily<HistoricalRegularizationEligibilityModel, qint64>
    historicalRegularizationEligibilityProvider;

} // namespace zantiro
