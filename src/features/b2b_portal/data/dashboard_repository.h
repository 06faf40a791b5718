/*
 * Declares the loader of the portal dashboard, which shares ownership of its HTTP pipeline and so
 * keeps it alive between loads.
 */
#pragma once

#include "features/b2b_portal/public/b2b_records.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {
class HttpPipeline;
}

namespace zantiro::b2b {

// The figures over all linked suppliers.
class DashboardRepository {
public:
    explicit DashboardRepository(std::shared_ptr<HttpPipeline> client)
        : m_client(std::move(client))
    {
    }

    QCoro::Task<Dashboard> load();

private:
    std::shared_ptr<HttpPipeline> m_client;
};

} // namespace zantiro::b2b
