#pragma once

#include "common/paging/paginated_response.h"
#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/purchase/public/return_order.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class ReturnOrdersUseCase;

// The supplier returns page by page, ten at a time, with the search text it was last given. Its
// state is loading from creation until the first answer and during every later load (the
// previous page is dropped); a failure is the error state. The other operations are forwarded
// and change nothing here.
class ReturnOrdersController final : public StateNotifier<AsyncValue<PaginatedResponse<ReturnOrder>>> {
public:
    using Page = PaginatedResponse<ReturnOrder>;
    using State = AsyncValue<Page>;

    // Starts loading the first page at once.
    explicit ReturnOrdersController(std::shared_ptr<ReturnOrdersUseCase> useCase);

    int page() const { return m_page; }
    int size() const { return m_size; }
    const QString& query() const { return m_query; }

    // The current page again.
    QCoro::Task<> loadPage();
    // Never fails. When loads overlap, only the last one asked sets the state.
    QCoro::Task<> load(
        int page, std::optional<QString> query = std::nullopt, std::optional<int> size = std::nullopt);
    // Only from a page that loaded, and only when there is one after or before it.
    QCoro::Task<> nextPage();
    QCoro::Task<> prevPage();
    // Back to the first page, even for the same text.
    QCoro::Task<> search(QString query);

    QCoro::Task<ReturnOrder> findById(qint64 id);
    QCoro::Task<ReturnOrder> add(ReturnOrder order, IdempotencyKey key);
    QCoro::Task<ReturnOrder> update(qint64 id, ReturnOrder order, IdempotencyKey key);
    QCoro::Task<ReturnOrder> validate(qint64 id, IdempotencyKey key);
    QCoro::Task<ReturnOrder> cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key);
    QCoro::Task<QList<ReturnableLine>> fetchReturnablesForReceipt(qint64 receiptOrderId);
    QCoro::Task<ReturnOrder> createFromReceipt(
        QJsonArray lines, qint64 receiptOrderId, std::optional<QString> returnReason, IdempotencyKey key);

    // A return from a receipt order asked of the server: its key and the request that key went
    // with, kept here while its outcome is unknown, so that its page, left and opened again,
    // shows that request and sends it again as it was.
    struct FromReceipt {
        WriteIntent intent;
        QJsonArray lines;
        std::optional<QString> reason;
    };
    FromReceipt& fromReceipt(qint64 receiptOrderId) { return m_fromReceipt[receiptOrderId]; }
    // The one of that receipt order whose outcome is unknown, if any.
    const FromReceipt* unconfirmedFromReceipt(qint64 receiptOrderId) const;
    void forgetFromReceipt(qint64 receiptOrderId) { m_fromReceipt.remove(receiptOrderId); }

    const std::shared_ptr<ReturnOrdersUseCase>& useCase() const { return m_useCase; }

private:
    std::shared_ptr<ReturnOrdersUseCase> m_useCase;
    int m_page = 0;
    int m_size = 10;
    QString m_query;
    LatestAnswer m_loads;
    QHash<qint64, FromReceipt> m_fromReceipt;
};

} // namespace zantiro
