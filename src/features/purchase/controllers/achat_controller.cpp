/*
 * Passes receipt-order requests to the use case and returns its tasks as they are, so results and
 * failures go to the caller and the paged state stays untouched. Validation and cancellation
 * differ: they wait for the answer, then reload that state if the controller still exists.
 */
#include "features/purchase/controllers/achat_controller.h"

#include "features/purchase/domain/receipt_order/get_achats_use_case.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

namespace zantiro {

AchatController::AchatController(std::shared_ptr<GetAchatsUseCase> useCase, UnconfirmedWrites writes)
    : m_useCase(std::move(useCase))
    , m_writes(std::move(writes))
{
    loadPage(); // runs on by itself and ends in the error state
}

QCoro::Task<AchatController::Page> AchatController::fetchPage(int, int)
{
    // The co_return below is never reached, but it makes this function a coroutine: the exception
    // is kept in the task and raised where the task is awaited, not at the call.
    throw std::logic_error("AchatController.fetchPage : opération non implémentée, utilisez searchAchats.");
    co_return Page {};
}

QCoro::Task<AchatController::Page> AchatController::searchAchats(
    AchatFilterRequest filter, int page, int size)
{
    return m_useCase->searchAchats(std::move(filter), page, size);
}

QCoro::Task<Achat> AchatController::findById(qint64 id) { return m_useCase->findById(id); }

QCoro::Task<Achat> AchatController::add(Achat achat, IdempotencyKey key)
{
    return m_useCase->add(std::move(achat), key);
}

QCoro::Task<Achat> AchatController::update(qint64 id, Achat achat, IdempotencyKey key)
{
    return m_useCase->update(id, std::move(achat), std::move(key));
}

QCoro::Task<Achat> AchatController::correct(qint64 id, Achat achat, IdempotencyKey key)
{
    return m_useCase->correct(id, std::move(achat), key);
}

QCoro::Task<Achat> AchatController::correctPrices(
    qint64 id, QList<PriceCorrection> prices, IdempotencyKey key)
{
    return m_useCase->correctPrices(id, std::move(prices), key);
}

QCoro::Task<OcrIngestionResult> AchatController::ingestFromOcr(
    QByteArray bytes, QString fileName, qint64 supplierId, qint64 warehouseId, IdempotencyKey key)
{
    return m_useCase->ingestFromOcr(
        std::move(bytes), std::move(fileName), supplierId, warehouseId, std::move(key));
}

QCoro::Task<> AchatController::validate(qint64 id, IdempotencyKey key)
{
    // The controller may be destroyed during the await. This pointer then turns null, and it has
    // to be checked before a member is used again.
    QPointer<StateNotifierBase> self = this;
    // The local copy keeps the use case alive for the whole request, even when the controller goes
    // first.
    const std::shared_ptr<GetAchatsUseCase> useCase = m_useCase;
    QCoro::Task<Achat> pending = useCase->validate(id, key);
    // A failure is raised here and skips the reload; the Achat received is not passed on.
    co_await pending;
    if (!self)
        co_return;
    QCoro::Task<> refresh = loadPage();
    co_await refresh;
}

QCoro::Task<> AchatController::cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<GetAchatsUseCase> useCase = m_useCase;
    QCoro::Task<Achat> pending = useCase->cancel(id, std::move(reason), key);
    co_await pending;
    if (!self)
        co_return;
    // Reached only when the cancellation succeeded and the controller is still there.
    QCoro::Task<> refresh = loadPage();
    co_await refresh;
}

} // namespace zantiro
