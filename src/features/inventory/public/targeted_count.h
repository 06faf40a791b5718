#pragma once

#include "core/network/write_once.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {

class InventoryRepository;

// A count of one product of a warehouse with the quantity found, as one user intent: the count,
// then its line, each under a key kept while its outcome is unknown. A lost answer is read back
// before anything else is offered: the count by the warehouse's drafts (the one of this product
// alone that was not there before the first attempt), its line by the count. A count made before
// its line failed takes the retry's line, so a retry never makes a second count.
class TargetedCount {
public:
    TargetedCount(std::shared_ptr<InventoryRepository> repository, qint64 warehouseId, qint64 productId);

    // Saved or found: `record` is the count's id. Already done (the count closed meanwhile): its
    // id too, and the server's words. Unknown: the retry goes under the same keys.
    QCoro::Task<WriteResult<qint64>> run(double counted);

    // Shared with the attempt under way, which may outlive the page.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace zantiro
