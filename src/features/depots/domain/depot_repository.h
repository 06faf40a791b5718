/*
 * The boundary between the depot use case and its data source: callers await pages of Depot
 * entities without seeing JSON or models.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "features/depots/public/depot.h"

#include <QCoroTask>

namespace zantiro {

class DepotRepository {
public:
    virtual ~DepotRepository() = default;
    virtual QCoro::Task<PaginatedResponse<Depot>> getDepots(int page, int size) = 0;
};

} // namespace zantiro
