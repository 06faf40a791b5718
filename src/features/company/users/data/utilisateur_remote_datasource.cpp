/*
 * Talks to the users endpoints: search, creation and status change. Each method builds its
 * request, awaits the JSON object and reads it into a model. The client is a reference and must
 * outlive this object.
 */
#include "features/company/users/data/utilisateur_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/network/request_options.h"
#include "features/company/data/company_endpoints.h"

#include <QJsonObject>

#include <utility>

namespace zantiro {

UtilisateurRemoteDatasource::UtilisateurRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<PaginatedResponse<UtilisateurModel>> UtilisateurRemoteDatasource::fetchUtilisateurs(
    int page, int size)
{
    // Page and size travel beside the body, not inside it; the body is an empty object.
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        CompanyEndpoints::usersUrl() + QStringLiteral("/search"), RequestData(QJsonObject {}),
        { { QStringLiteral("page"), page }, { QStringLiteral("size"), size } });
    const QJsonObject answer = co_await pending;
    // The asked page goes along as the fallback for an answer that omits its number.
    co_return utilisateurPageFromJson(answer, page);
}

QCoro::Task<UtilisateurModel> UtilisateurRemoteDatasource::createUtilisateur(
    CreateUtilisateurRequest request, IdempotencyKey key)
{
    HttpOptions options;
    // The key has to be in the options before they are moved into the request, or the creation
    // would go out without it.
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        CompanyEndpoints::usersUrl(), RequestData(request.toJson()), {}, std::move(options));
    co_return UtilisateurModel::fromJson(co_await pending);
}

QCoro::Task<UtilisateurModel> UtilisateurRemoteDatasource::updateUtilisateurStatus(qint64 id, QString status)
{
    QCoro::Task<QJsonObject> pending
        = m_client.patchJson<QJsonObject>(CompanyEndpoints::userUrl(id) + QStringLiteral("/status"),
            RequestData(QJsonObject { { QStringLiteral("status"), status } }));
    co_return UtilisateurModel::fromJson(co_await pending);
}

} // namespace zantiro
