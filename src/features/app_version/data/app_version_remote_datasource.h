#pragma once

#include "features/app_version/public/app_version_status.h"

#include <QCoroTask>
#include <QString>

namespace zantiro {

class DioClient;

class AppVersionRemoteDatasource {
public:
    AppVersionRemoteDatasource(DioClient& client, QString currentVersion)
        : m_client(client)
        , m_currentVersion(std::move(currentVersion))
    {
    }

    // Only a 200 is an answer (ApiError otherwise); a wrong shape is a JsonTypeError.
    QCoro::Task<AppVersionStatus> check();

private:
    DioClient& m_client;
    QString m_currentVersion;
};

} // namespace zantiro
