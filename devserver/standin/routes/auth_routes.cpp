/*
 * Signs a user in and hands out the bearer token for later requests. signIn checks in a fixed
 * order: the company header, the company itself, the shape of the body, the credentials, then
 * whether the account is blocked. The first failed check decides the answer, and a token is issued
 * only after all of them pass.
 */
#include "standin/routes/routes.h"

#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

Answer signIn(StandinServer& server, const HttpRequest& request)
{
    // The company comes from a header and not the body because users are looked up within it: the
    // same username may exist in two companies.
    const QString tenant = QString::fromUtf8(request.header("X-TenantID")).trimmed();
    if (tenant.isEmpty())
        return badRequest(
            request, QStringLiteral("En-tête X-TenantID manquant."), QStringLiteral("TENANT_REQUIRED"));
    const std::optional<Company> company = server.store().company(tenant);
    if (!company)
        return badRequest(request, QStringLiteral("Société introuvable : %1").arg(tenant),
            QStringLiteral("TENANT_NOT_FOUND"));

    const QJsonDocument document = request.json();
    const QJsonObject body = document.object();
    const QJsonValue username = body.value(QStringLiteral("username"));
    const QJsonValue password = body.value(QStringLiteral("password"));
    // The type tests refuse a number or null sent as username or password, instead of letting it
    // turn into an empty text.
    if (!document.isObject() || !username.isString() || !password.isString() || username.toString().isEmpty()
        || password.toString().isEmpty())
        return badRequest(request, QStringLiteral("Identifiant et mot de passe requis."),
            QStringLiteral("VALIDATION_ERROR"));

    const std::optional<User> user = server.store().user(tenant, username.toString());
    // An unknown user and a wrong password get the same answer, so the caller cannot tell which it
    // was.
    if (!user || user->password != password.toString())
        return Answer::problem(401, QStringLiteral("Unauthorized"),
            QStringLiteral("Identifiant ou mot de passe incorrect."), QStringLiteral("BAD_CREDENTIALS"),
            request.rawPath);
    // Tested after the password, so only someone who knows it learns that the account is blocked.
    if (user->blocked)
        return Answer::problem(401, QStringLiteral("Unauthorized"),
            QStringLiteral("Ce compte est bloqué. Contactez votre administrateur."),
            QStringLiteral("ACCOUNT_BLOCKED"), request.rawPath);

    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("accessToken"), server.issueToken(tenant, user->username) },
            { QStringLiteral("tokenType"), QStringLiteral("Bearer") },
            { QStringLiteral("id"), user->id },
            { QStringLiteral("username"), user->username },
            { QStringLiteral("email"), user->email },
            { QStringLiteral("roles"), QJsonArray::fromStringList(user->roles) },
            { QStringLiteral("companyId"), company->id },
            { QStringLiteral("companyName"), company->name },
            { QStringLiteral("sectorType"), company->sectorType },
        });
}

} // namespace

void registerAuthRoutes(StandinServer& server)
{
    // Public because the caller has no token yet.
    server.route(
        "POST", QStringLiteral("/api/auth/signin"),
        [&server](const HttpRequest& request) { return signIn(server, request); },
        StandinServer::Access::Public);
}

} // namespace zantiro::standin
