/*
 * Lets callers await parsed reports without knowing their source; a failed request throws where
 * its task is awaited.
 */
#pragma once

#include "features/dashboard/copilot/domain/copilot_models.h"

#include <QCoroTask>
#include <QString>

namespace zantiro {

class CopilotRepository {
public:
    virtual ~CopilotRepository() = default;
    virtual QCoro::Task<CopilotTenantReportModel> getCopilot() = 0;
    virtual QCoro::Task<CopilotReportModel> getRootCopilot(QString tenantId) = 0;
};

} // namespace zantiro
