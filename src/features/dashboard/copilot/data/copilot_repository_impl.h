/*
 * Declares the repository that serves reports from the remote datasource, without caching them.
 */
#pragma once

#include "features/dashboard/copilot/domain/copilot_repository.h"

#include <memory>

namespace zantiro {

class CopilotRemoteDatasource;

// Forwards to the datasource, which it keeps alive.
class CopilotRepositoryImpl final : public CopilotRepository {
public:
    explicit CopilotRepositoryImpl(std::shared_ptr<CopilotRemoteDatasource> datasource)
        : m_datasource(std::move(datasource))
    {
    }

    QCoro::Task<CopilotTenantReportModel> getCopilot() override;
    QCoro::Task<CopilotReportModel> getRootCopilot(QString tenantId) override;

private:
    // Shared, so that a running request can hold its own copy and finish after this object is
    // gone.
    std::shared_ptr<CopilotRemoteDatasource> m_datasource;
};

} // namespace zantiro
