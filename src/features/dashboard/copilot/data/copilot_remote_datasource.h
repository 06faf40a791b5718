#pragma once

#include "features/dashboard/copilot/domain/copilot_models.h"

#include <QCoroTask>
#include <QString>

namespace zantiro {

class DioClient;

// The diagnostic reports. An answer sent as text is read as JSON first; anything but a JSON object
// fails with JsonTypeError.
class CopilotRemoteDatasource {
public:
    explicit CopilotRemoteDatasource(DioClient& client)
        : m_client(client)
    {
    }

    QCoro::Task<CopilotTenantReportModel> getCopilot();
    QCoro::Task<CopilotReportModel> getRootCopilot(QString tenantId);

private:
    QCoro::Task<QJsonObject> object(QString url);

    DioClient& m_client;
};

} // namespace zantiro
