#pragma once

#include "features/company/users/data/access_profile_model.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

namespace zantiro {

class DioClient;

// The roles the signed-in user may hand out.
class RoleRemoteDatasource {
public:
    explicit RoleRemoteDatasource(DioClient& client);

    QCoro::Task<QList<AssignableRoleModel>> fetchAssignableRolesWithPermissions();

private:
    DioClient& m_client;
};

// One user's access profile: read, replaced whole, reset to the role's defaults.
class AccessProfileRemoteDatasource {
public:
    explicit AccessProfileRemoteDatasource(DioClient& client);

    QCoro::Task<AccessProfileModel> fetchAccessProfile(qint64 userId);
    // Sends the codes in the order given.
    QCoro::Task<AccessProfileModel> updateAccessProfile(
        qint64 userId, QStringList roles, QStringList enabledPermissions);
    // POST without a body.
    QCoro::Task<AccessProfileModel> resetAccessProfile(qint64 userId);

private:
    DioClient& m_client;
};

} // namespace zantiro
