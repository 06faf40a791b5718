/*
 * Turns the JSON of assignable roles and access profiles into models, and the models into the
 * smaller entities the rest of the program uses. A profile is read from the top down: its modules
 * through modelsOf(), and each module's permissions the same way. toEntity() then walks the same
 * tree with entitiesOf(), leaving behind the fields the entities do not carry.
 */
#include "features/company/users/data/access_profile_model.h"

#include "core/util/json_read.h"
#include "features/company/users/data/users_json.h"

#include <QJsonArray>

namespace zantiro {

namespace {

using users_json::objectAt;
using users_json::optArray;

// Every element of the array member, each an object, read by the model.
template <class Model> QList<Model> modelsOf(const QJsonObject& json, const QString& key)
{
    const QJsonArray array = optArray(json, key);
    QList<Model> models;
    models.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        models.append(Model::fromJson(objectAt(array, i, key)));
    return models;
}

template <class Model> auto entitiesOf(const QList<Model>& models)
{
    // The element type comes from decltype, which does not run first(), so an empty list of models
    // is fine and gives an empty list of entities.
    QList<decltype(models.first().toEntity())> entities;
    entities.reserve(models.size());
    for (const Model& model : models)
        entities.append(model.toEntity());
    return entities;
}

QString labelOr(const QJsonObject& json, const QString& code)
{
    return json::optText(json, QStringLiteral("label")).value_or(code);
}

} // namespace

AssignableRoleModel AssignableRoleModel::fromJson(const QJsonObject& json)
{
    AssignableRoleModel model;
    model.name = json::optText(json, QStringLiteral("name")).value_or(QString());
    const QJsonArray permissions = optArray(json, QStringLiteral("permissions"));
    for (const QJsonValue& permission : permissions) {
        const QString code = json::lenientText(permission).value_or(QString());
        // Elements that give no text or an empty one are dropped, so the list can be shorter than
        // the array received.
        if (!code.isEmpty())
            model.permissions.append(code);
    }
    return model;
}

AssignableRole AssignableRoleModel::toEntity() const { return AssignableRole { name, permissions }; }

AccessPermissionModel AccessPermissionModel::fromJson(const QJsonObject& json)
{
    AccessPermissionModel model;
    model.code = json::reqText(json, QStringLiteral("code"));
    // The code has to be read first, since it stands in for a missing label.
    model.label = labelOr(json, model.code);
    model.inherited = json::optBool(json, QStringLiteral("inherited")).value_or(false);
    // Stays optional, so that no override remains distinct from an override with some text.
    model.override = json::optText(json, QStringLiteral("override"));
    // Taken as sent, not worked out from inherited and override; when missing, the permission
    // counts as not effective.
    model.effective = json::optBool(json, QStringLiteral("effective")).value_or(false);
    return model;
}

AccessPermission AccessPermissionModel::toEntity() const
{
    // Inherited and override stay in the model; the entity carries just the resulting right.
    return AccessPermission { code, label, effective };
}

AccessModuleModel AccessModuleModel::fromJson(const QJsonObject& json)
{
    AccessModuleModel model;
    model.code = json::reqText(json, QStringLiteral("code"));
    model.label = labelOr(json, model.code);
    model.permissions = modelsOf<AccessPermissionModel>(json, QStringLiteral("permissions"));
    return model;
}

AccessModule AccessModuleModel::toEntity() const { return AccessModule { label, entitiesOf(permissions) }; }

AccessProfileModel AccessProfileModel::fromJson(const QJsonObject& json)
{
    AccessProfileModel model;
    model.userId = json::reqInt(json, QStringLiteral("userId"));
    model.username = json::optText(json, QStringLiteral("username")).value_or(QString());
    const QString rolesKey = QStringLiteral("roles");
    const QJsonArray roles = optArray(json, rolesKey);
    // Unlike the permissions of an assignable role, no element is skipped here: each index gives
    // one role.
    for (qsizetype i = 0; i < roles.size(); ++i)
        model.roles.append(users_json::textAt(roles, i, rolesKey));
    model.customized = json::optBool(json, QStringLiteral("customized")).value_or(false);
    model.modules = modelsOf<AccessModuleModel>(json, QStringLiteral("modules"));
    return model;
}

// The user's id, name and customized flag are not passed on; code that needs them must take them
// from the model.
AccessProfile AccessProfileModel::toEntity() const { return AccessProfile { roles, entitiesOf(modules) }; }

} // namespace zantiro
