#include "features/stock/stock_exit/stock_exit_writes.h"

#include "features/stock/stock_exit/stock_exit_controller.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace zantiro {

namespace {

bool near(double a, double b) { return std::abs(a - b) < 1e-6; }

QList<StockExitLine> byProduct(QList<StockExitLine> lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const StockExitLine& a, const StockExitLine& b) {
        return a.key().value_or(0) < b.key().value_or(0);
    });
    return lines;
}

// Twenty exits are more than a user makes while one answer is lost.
QCoro::Task<std::optional<StockExit>> newestAs(StockExitController* controller, StockExit sent)
{
    QCoro::Task<PaginatedResponse<StockExit>> reading = controller->fetchPage(0, 20);
    const PaginatedResponse<StockExit> page = co_await reading;
    for (const StockExit& stored : page.content)
        if (!stored.isValidated() && !stored.isCancelled() && exitHoldsWhatWasSent(stored, sent))
            co_return stored;
    co_return std::nullopt;
}

// `seen` keeps the exit read, whatever its status, for a refusal as done to show.
QCoro::Task<std::optional<StockExit>> readWhen(StockExitController* controller, qint64 id, bool validated,
    std::shared_ptr<std::optional<StockExit>> seen)
{
    QCoro::Task<StockExit> reading = controller->findById(id);
    const StockExit stored = co_await reading;
    *seen = stored;
    if (validated ? stored.isValidated() : stored.isCancelled())
        co_return stored;
    co_return std::nullopt;
}

QCoro::Task<WriteResult<StockExit>> step(
    StockExitController* controller, WriteIntent intent, qint64 id, bool validate)
{
    auto seen = std::make_shared<std::optional<StockExit>>();
    QCoro::Task<WriteResult<StockExit>> stepping = writeOnce(
        intent,
        [controller, id, validate](IdempotencyKey key) {
            if (validate)
                return controller->validate(id, std::move(key));
            return controller->cancel(id, std::move(key));
        },
        [controller, id, validate, seen] { return readWhen(controller, id, validate, seen); });
    WriteResult<StockExit> result = co_await stepping;
    if (result.status == WriteStatus::alreadyDone && !result.record)
        result.record = *seen;
    co_return result;
}

} // namespace

bool exitHoldsWhatWasSent(const StockExit& stored, const StockExit& sent)
{
    if (stored.warehouseId != sent.warehouseId
        || stored.reason.value_or(QString()) != sent.reason.value_or(QString())
        || stored.destination.value_or(QString()) != sent.destination.value_or(QString())
        || stored.orderDetails.size() != sent.orderDetails.size())
        return false;
    const QList<StockExitLine> held = byProduct(stored.orderDetails);
    const QList<StockExitLine> asSent = byProduct(sent.orderDetails);
    for (qsizetype i = 0; i < held.size(); ++i) {
        const StockExitLine& a = held.at(i);
        const StockExitLine& b = asSent.at(i);
        if (a.key() != b.key() || !near(a.quantity, b.quantity) || a.numberPiece != b.numberPiece
            || !near(a.unitCostHt, b.unitCostHt))
            return false;
    }
    return true;
}

QCoro::Task<WriteResult<StockExit>> createStockExit(
    StockExitController* controller, WriteIntent intent, StockExit exit)
{
    QCoro::Task<WriteResult<StockExit>> creating = writeOnce(
        intent, [controller, exit](IdempotencyKey key) { return controller->add(exit, std::move(key)); },
        [controller, exit] { return newestAs(controller, exit); });
    co_return co_await creating;
}

namespace {

QCoro::Task<std::optional<StockExit>> heldAs(StockExitController* controller, qint64 id, StockExit sent)
{
    QCoro::Task<StockExit> reading = controller->findById(id);
    const StockExit stored = co_await reading;
    if (exitHoldsWhatWasSent(stored, sent))
        co_return stored;
    co_return std::nullopt;
}

} // namespace

QCoro::Task<WriteResult<StockExit>> updateStockExit(
    StockExitController* controller, WriteIntent intent, qint64 id, StockExit exit)
{
    QCoro::Task<WriteResult<StockExit>> updating = writeOnce(
        intent,
        [controller, id, exit](IdempotencyKey key) { return controller->update(id, exit, std::move(key)); },
        [controller, id, exit] { return heldAs(controller, id, exit); });
    co_return co_await updating;
}

QCoro::Task<WriteResult<StockExit>> validateStockExit(
    StockExitController* controller, WriteIntent intent, qint64 id)
{
    return step(controller, std::move(intent), id, true);
}

QCoro::Task<WriteResult<StockExit>> cancelStockExit(
    StockExitController* controller, WriteIntent intent, qint64 id)
{
    return step(controller, std::move(intent), id, false);
}

} // namespace zantiro
