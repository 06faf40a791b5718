#pragma once

#include "common/paging/paginated_response.h"
#include "features/depots/public/depot_model.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

class DepotRemoteDatasource {
public:
    explicit DepotRemoteDatasource(DioClient& client);

    // One page of the warehouse search. Throws the client's ApiError, or JsonTypeError for an
    // answer that is not a page of warehouses.
    QCoro::Task<PaginatedResponse<DepotModel>> getAllDepots(int page, int size);

private:
    DioClient& m_client;
};

} // namespace zantiro
