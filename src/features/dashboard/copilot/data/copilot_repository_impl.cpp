/*
 * Runs each report request on the datasource and passes its result or its exception on unchanged.
 */
#include "features/dashboard/copilot/data/copilot_repository_impl.h"

#include "features/dashboard/copilot/data/copilot_remote_datasource.h"

namespace zantiro {

QCoro::Task<CopilotTenantReportModel> CopilotRepositoryImpl::getCopilot()
{
    // This copy lives in the coroutine, so the datasource outlasts the wait even if the repository
    // is destroyed meanwhile.
    const std::shared_ptr<CopilotRemoteDatasource> held = m_datasource;
    QCoro::Task<CopilotTenantReportModel> request = held->getCopilot();
    co_return co_await request;
}

QCoro::Task<CopilotReportModel> CopilotRepositoryImpl::getRootCopilot(QString tenantId)
{
    const std::shared_ptr<CopilotRemoteDatasource> held = m_datasource;
    QCoro::Task<CopilotReportModel> request = held->getRootCopilot(std::move(tenantId));
    co_return co_await request;
}

} // namespace zantiro
