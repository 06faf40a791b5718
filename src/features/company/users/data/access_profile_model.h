#pragma once

#include "features/company/users/domain/access_profile.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro {

// A role as the assignable-roles answer gives it: "name" text or null, "permissions" any scalars
// taken as texts (empty ones dropped).
struct AssignableRoleModel {
    QString name;
    QStringList permissions;

    static AssignableRoleModel fromJson(const QJsonObject& json);
    AssignableRole toEntity() const;
};

// The access-profile answers. "userId" and every module's and permission's "code" are required;
// a label defaults to its code; any member of another type fails the read (JsonTypeError).
struct AccessPermissionModel {
    QString code;
    QString label;
    bool inherited = false;
    std::optional<QString> override;
    bool effective = false;

    static AccessPermissionModel fromJson(const QJsonObject& json);
    AccessPermission toEntity() const;
};

struct AccessModuleModel {
    QString code;
    QString label;
    QList<AccessPermissionModel> permissions;

    static AccessModuleModel fromJson(const QJsonObject& json);
    AccessModule toEntity() const;
};

struct AccessProfileModel {
    qint64 userId = 0;
    QString username;
    QStringList roles;
    bool customized = false;
    QList<AccessModuleModel> modules;

    static AccessProfileModel fromJson(const QJsonObject& json);
    AccessProfile toEntity() const;
};

} // namespace zantiro
