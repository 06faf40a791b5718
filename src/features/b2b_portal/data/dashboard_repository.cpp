/*
 * Fetches the dashboard with one GET and reads it as a record; an empty answer gives zero figures.
 */
#include "features/b2b_portal/data/dashboard_repository.h"

#include "features/b2b_portal/data/b2b_endpoints.h"
#include "features/b2b_portal/data/b2b_request.h"

namespace zantiro::b2b {

QCoro::Task<Dashboard> DashboardRepository::load()
{
    const Response response = co_await send(*m_client, "GET", endpoints::dashboard());
    co_return Dashboard::fromJson(recordBody(response));
}

} // namespace zantiro::b2b
