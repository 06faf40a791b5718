#pragma once

#include "common/paging/paginated_response.h"
#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/manufacturing/public/product_bom.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace zantiro {

class ProductBomRepository;

// The one way pages reach the bills of materials. Its state is the whole list as load() last read
// it; every change reloads it once the change succeeded. A failed change reaches the caller and
// skips that reload; only load() keeps its failure in the state.
class ProductBomController final : public StateNotifier<AsyncValue<QList<ProductBom>>> {
public:
    using State = AsyncValue<QList<ProductBom>>;

    // Asks nothing until the first load().
    explicit ProductBomController(std::shared_ptr<ProductBomRepository> repository);

    // Never fails; of overlapping loads the last one started wins.
    QCoro::Task<> load();
    // Every bill, those whose flag equals active when it is given, as one page. The state is not
    // touched.
    QCoro::Task<PaginatedResponse<ProductBom>> searchPage(std::optional<bool> active = std::nullopt);
    QCoro::Task<ProductBom> findById(qint64 id);

    // The stored bill, as the server answers it; its key is the caller's intent's.
    QCoro::Task<ProductBom> create(ProductBom bom, IdempotencyKey key);
    // The stored bill the server answers is dropped: callers read again.
    QCoro::Task<> update(qint64 id, ProductBom bom, IdempotencyKey key);
    QCoro::Task<> remove(qint64 id, IdempotencyKey key);
    QCoro::Task<> activate(qint64 id, IdempotencyKey key);

private:
    QCoro::Task<> reloadAfter(QCoro::Task<ProductBom> change);
    QCoro::Task<ProductBom> storedThenReload(QCoro::Task<ProductBom> change);

    std::shared_ptr<ProductBomRepository> m_repository;
    LatestAnswer m_loads;
};

} // namespace zantiro
