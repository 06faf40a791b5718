/*
 * Turns a request for a period into successive states: loading, then either the days with their
 * totals or a failure. The providers at the end build the chain the controller stands on, from
 * network client to data source to repository.
 */
#include "features/finance/margin/margin_controller.h"

#include "core/network/dio_client_provider.h"
#include "core/state/ref.h"
#include "features/finance/margin/margin_repository.h"

#include <QPointer>

namespace zantiro {

MarginController::MarginController(std::shared_ptr<MarginRepository> repository)
    : StateNotifier<MarginState>(MarginState {})
    , m_repository(std::move(repository))
{
}

QCoro::Task<> MarginController::load(QDateTime from, QDateTime to)
{
    const LatestAnswer::Ticket ticket = m_latest.take();
    // The controller may be destroyed while the request is awaited, so no member is touched after
    // the await before this pointer is checked.
    QPointer<MarginController> self = this;
    setState(state().copy(AsyncValue<QList<MarginByDay>>::loading()));
    std::exception_ptr failure;
    try {
        QCoro::Task<QList<MarginByDay>> pending
            = m_repository->fetchMarginsByDay(std::move(from), std::move(to));
        QList<MarginByDay> days = co_await pending;
        if (self && ticket.isLatest()) {
            // The totals must be taken before the list is moved into the state on the next line.
            const MarginSummary summary = MarginSummary::from(days);
            setState(state().copy(AsyncValue<QList<MarginByDay>>::data(std::move(days)), summary));
        }
        co_return;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // No summary is passed here, so copy keeps the previous totals beside the error.
    if (self && ticket.isLatest())
        setState(state().copy(AsyncValue<QList<MarginByDay>>::failure(failure)));
}

const Provider<std::shared_ptr<MarginRemoteDatasource>> marginRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<MarginRemoteDatasource>(*ref.read(dioClientProvider)); });

const Provider<std::shared_ptr<MarginRepository>> marginRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<MarginRepository> {
        return std::make_shared<MarginRepositoryImpl>(ref.watch(marginRemoteDatasourceProvider));
    });

const StateNotifierProvider<MarginController> marginControllerProvider(userScoped,
    [](Ref& ref) { return std::make_unique<MarginController>(ref.watch(marginRepositoryProvider)); });

} // namespace zantiro
