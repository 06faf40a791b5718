#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/manufacturing/public/manufacturing_order.h"
#include "features/quotation/public/quotation.h"

#include <QCoroTask>
#include <QList>

#include <cstdint>
#include <memory>
#include <optional>

namespace zantiro {

class QuotationRepository;
struct Sale;

// The one way pages reach the quotations. Its state is the first page (0, of 20) as load() last
// read it; every change reloads it once the change succeeded. A failure reaches the caller and
// skips that reload; only load() keeps its failure in the state.
class QuotationController final : public StateNotifier<AsyncValue<QList<Quotation>>> {
public:
    using State = AsyncValue<QList<Quotation>>;
    static constexpr int kLoadSize = 20;

    // Asks nothing until the first load().
    explicit QuotationController(std::shared_ptr<QuotationRepository> repository);

    // Never fails; of overlapping loads the last one started wins.
    QCoro::Task<> load();
    // The state is not touched.
    QCoro::Task<PaginatedResponse<Quotation>> searchPage(
        int page, int size, std::optional<QString> status = {}, std::optional<QString> keyword = {});
    QCoro::Task<Quotation> findById(qint64 id);

    // Every write sends its intent's key (quotation_writes.h runs them once).
    QCoro::Task<Quotation> create(Quotation quotation, IdempotencyKey key);
    QCoro::Task<Quotation> update(qint64 id, Quotation quotation, IdempotencyKey key);
    QCoro::Task<> remove(qint64 id, IdempotencyKey key);
    // The quotation as the step left it.
    QCoro::Task<Quotation> send(qint64 id, IdempotencyKey key);
    QCoro::Task<Quotation> accept(qint64 id, IdempotencyKey key);
    QCoro::Task<Quotation> reject(qint64 id, IdempotencyKey key);
    QCoro::Task<Quotation> cancel(qint64 id, IdempotencyKey key);
    QCoro::Task<QList<ManufacturingOrder>> prepareManufacturing(qint64 id, IdempotencyKey key);
    QCoro::Task<std::shared_ptr<const Sale>> issueDeliveryNote(
        qint64 quotationId, qint64 clientId, IdempotencyKey key);

private:
    template <class T> QCoro::Task<T> reloadAfter(QCoro::Task<T> change);

    std::shared_ptr<QuotationRepository> m_repository;
    std::uint64_t m_loads = 0;
};

} // namespace zantiro
