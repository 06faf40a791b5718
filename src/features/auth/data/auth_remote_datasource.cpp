#include "features/auth/data/auth_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/auth/data/auth_endpoints.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zantiro {

namespace {

// A sign-in answer that opens no usable session: no token to send, or one that would break the
// request headers it goes into.
[[noreturn]] void refuseAnswer(const QString& why)
{
    throw ApiError(std::nullopt, std::nullopt, std::nullopt,
        QStringLiteral("Réponse de connexion invalide : ") + why, QStringLiteral("INVALID_SIGN_IN_ANSWER"),
        std::nullopt);
}

void checkToken(const std::optional<QString>& token)
{
    if (!token || token->trimmed().isEmpty())
        refuseAnswer(QStringLiteral("le serveur n'a pas donné de jeton d'accès."));
    for (const QChar c : *token) {
        if (c.category() == QChar::Other_Control)
            refuseAnswer(QStringLiteral("le jeton d'accès contient des caractères de contrôle."));
    }
}

} // namespace

AuthRemoteDatasource::AuthRemoteDatasource(DioClient& client, SessionService session)
    : m_client(client)
    , m_session(std::move(session))
{
}

QCoro::Task<UserModel> AuthRemoteDatasource::login(LoginRequestModel request)
{
    const QString tenant = request.codeSociety.trimmed().toLower();
    const QJsonObject body {
        { QStringLiteral("username"), request.username.trimmed() },
        { QStringLiteral("password"), request.password },
    };
    HttpOptions options;
    options.headers = HttpHeaders {
        { "Content-Type", "application/json" },
        { "Accept", "application/json" },
        { "X-TenantID", tenant.toUtf8() },
    };
    // A refused sign-in (400, 401) is an answer, so it never reaches the re-login handling.
    options.validateStatus = [](int status) { return status < 500; };
    options.cancelToken = request.cancel;

    const QJsonObject answer
        = co_await m_client.postJson<QJsonObject>(AuthEndpoints::loginUrl(), RequestData(body), {}, options);
    const UserModel user = UserModel::fromJson(answer);
    checkToken(user.accessToken);

    QJsonObject storedCopy = user.toJson();
    storedCopy.remove(QStringLiteral("accessToken"));
    // Built as a named value first: GCC 12 destroys non-trivial temporaries of a co_await
    // expression twice.
    SessionData session {
        .accessToken = user.accessToken,
        .companyId = user.companyId,
        .companyName = user.companyName,
        .roles = user.roles,
        .sectorType = user.sectorType,
        .tenantId = tenant,
        .tokenType = user.tokenType,
        .user = QString::fromUtf8(QJsonDocument(storedCopy).toJson(QJsonDocument::Compact)),
        .username = user.username,
    };
    co_await m_session.persist(std::move(session));
    co_return user;
}

} // namespace zantiro
