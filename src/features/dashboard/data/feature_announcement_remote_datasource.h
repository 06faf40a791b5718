#pragma once

#include "features/dashboard/public/feature_announcement.h"

#include <QCoroTask>
#include <QString>

namespace zantiro {

class DioClient;

class FeatureAnnouncementRemoteDatasource {
public:
    FeatureAnnouncementRemoteDatasource(DioClient& client, QString currentVersion)
        : m_client(client)
        , m_currentVersion(std::move(currentVersion))
    {
    }

    // The news for this platform and version; only a 200 is an answer.
    QCoro::Task<FeatureAnnouncementListResult> list();
    // No body; 200 or 201.
    QCoro::Task<> markSeen(qint64 id);

private:
    DioClient& m_client;
    QString m_currentVersion;
};

} // namespace zantiro
