#pragma once

#include "core/async/widget_task.h"
#include "core/state/providers.h"
#include "core/state/state_notifier.h"
#include "features/finance/margin/margin_models.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {

class MarginRemoteDatasource;
class MarginRepository;

// The daily margins of the period last asked. A load never raises: its failure becomes the days'
// error and the totals of the last success stay. Only the latest load sets the state, so a quick
// change of period never leaves the first period's figures under the second's label.
class MarginController final : public StateNotifier<MarginState> {
public:
    explicit MarginController(std::shared_ptr<MarginRepository> repository);

    QCoro::Task<> load(QDateTime from, QDateTime to);

private:
    std::shared_ptr<MarginRepository> m_repository;
    LatestAnswer m_latest;
};

extern const Provider<std::shared_ptr<MarginRemoteDatasource>> marginRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<MarginRepository>> marginRepositoryProvider;
// Outlives the finance page; it ends with the signed-in user's session.
extern const StateNotifierProvider<MarginController> marginControllerProvider;

} // namespace zantiro
