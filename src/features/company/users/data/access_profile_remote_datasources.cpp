/*
 * Sends the role and access-profile requests through a shared HTTP client and turns the JSON
 * answers into models. The methods follow one path: build the address, start the request, await
 * it, then hand the answer to a fromJson reader. An error thrown by a reader leaves through the
 * returned task, so the caller meets it at its own co_await. Both classes hold the client by
 * reference, so it must outlive them.
 */
#include "features/company/users/data/access_profile_remote_datasources.h"

#include "core/network/dio_client.h"
#include "features/company/data/company_endpoints.h"
#include "features/company/users/data/users_json.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro {

namespace {

QString accessProfileUrl(qint64 userId)
{
    return CompanyEndpoints::userUrl(userId) + QStringLiteral("/access-profile");
}

} // namespace

RoleRemoteDatasource::RoleRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<QList<AssignableRoleModel>> RoleRemoteDatasource::fetchAssignableRolesWithPermissions()
{
    QCoro::Task<QJsonArray> pending = m_client.getJson<QJsonArray>(CompanyEndpoints::assignableRolesUrl());
    const QJsonArray answer = co_await pending;
    QList<AssignableRoleModel> roles;
    roles.reserve(answer.size());
    // One element that is not an object fails the whole list, and the error names its place: a
    // text in third position is reported as "roles"[2].
    for (qsizetype i = 0; i < answer.size(); ++i)
        roles.append(AssignableRoleModel::fromJson(users_json::objectAt(answer, i, QStringLiteral("roles"))));
    co_return roles;
}

AccessProfileRemoteDatasource::AccessProfileRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<AccessProfileModel> AccessProfileRemoteDatasource::fetchAccessProfile(qint64 userId)
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(accessProfileUrl(userId));
    co_return AccessProfileModel::fromJson(co_await pending);
}

QCoro::Task<AccessProfileModel> AccessProfileRemoteDatasource::updateAccessProfile(
    qint64 userId, QStringList roles, QStringList enabledPermissions)
{
    // Both lists are sent even when empty, as empty arrays, so clearing the last permission still
    // reaches the server as a change.
    const QJsonObject body {
        { QStringLiteral("roles"), QJsonArray::fromStringList(roles) },
        { QStringLiteral("enabledPermissions"), QJsonArray::fromStringList(enabledPermissions) },
    };
    QCoro::Task<QJsonObject> pending
        = m_client.putJson<QJsonObject>(accessProfileUrl(userId), RequestData(body));
    co_return AccessProfileModel::fromJson(co_await pending);
}

QCoro::Task<AccessProfileModel> AccessProfileRemoteDatasource::resetAccessProfile(qint64 userId)
{
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(accessProfileUrl(userId) + QStringLiteral("/reset"));
    // The answer is read as a full profile, as after an update, so the caller needs no second
    // fetch.
    co_return AccessProfileModel::fromJson(co_await pending);
}

} // namespace zantiro
