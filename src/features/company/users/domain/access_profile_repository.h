#pragma once

#include "features/company/users/domain/access_profile.h"

#include <QCoroTask>

namespace zantiro {

// A user's access profile on the server. Every failure reaches the caller.
class AccessProfileRepository {
public:
    virtual ~AccessProfileRepository() = default;

    virtual QCoro::Task<AccessProfile> getAccessProfile(qint64 userId) = 0;
    // enabledPermissions: every code in force, in the order they were ticked.
    virtual QCoro::Task<AccessProfile> updateAccessProfile(
        qint64 userId, QStringList roles, QStringList enabledPermissions)
        = 0;
    virtual QCoro::Task<AccessProfile> resetAccessProfile(qint64 userId) = 0;
};

} // namespace zantiro
