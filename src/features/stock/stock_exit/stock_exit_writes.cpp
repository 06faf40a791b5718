#include "features/stock/stock_exit/stock_exit_writes.h"

#include "core/util/json_holds.h"
#include "features/stock/stock_exit/data/stock_exit_model.h"
#include "features/stock/stock_exit/stock_exit_controller.h"

#include <QJsonArray>

#include <algorithm>
#include <memory>
#include <optional>

namespace zantiro {

namespace {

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

namespace {

// What a save decides, as the model writes it, the lines in product order (the server may keep
// them in another). The total is the server's own sum and a line's id its own numbering (it gives
// the lines new ids at every save): neither says what the user typed.
QJsonObject decidedBy(const StockExit& exit)
{
    StockExit sorted = exit;
    sorted.orderDetails = byProduct(exit.orderDetails);
    QJsonObject body = StockExitModel::fromEntity(sorted).toJson();
    body.remove(QStringLiteral("totalAmount"));
    QJsonArray lines;
    for (const QJsonValue& value : body.value(QLatin1StringView("orderDetails")).toArray()) {
        QJsonObject line = value.toObject();
        line.remove(QStringLiteral("id"));
        lines.append(line);
    }
    body.insert(QStringLiteral("orderDetails"), lines);
    return body;
}

} // namespace

bool exitHoldsWhatWasSent(const StockExit& stored, const StockExit& sent)
{
    // A number or a date left blank is the server's to give.
    return jsonSame(decidedBy(stored), decidedBy(sent),
        { QStringLiteral("id"), QStringLiteral("numberBS"), QStringLiteral("orderDate") });
}

bool sameExitBody(const StockExit& a, const StockExit& b)
{
    return StockExitModel::fromEntity(a).toJson() == StockExitModel::fromEntity(b).toJson();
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
