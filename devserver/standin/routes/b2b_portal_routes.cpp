/*
 * Answers the supplier portal's session calls: sign-in, token refresh, exchange, sign-out, account
 * creation and the signed-in profile. A handler reads the JSON body or the bearer, asks the
 * B2BPortalBook, and turns an empty result into the portal's error body. Sign-in and exchange both
 * end by issuing a token pair for the account they found, while refresh trades a refresh token for
 * a new pair. The registering function seeds the book and gives the handlers a reference to it, so
 * the book has to live as long as the routes.
 */
#include "standin/books/b2b_portal_book.h"
#include "standin/routes/b2b_route_helpers.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

// A missing key, a null and a number all come back as an empty string, so the callers' emptiness
// checks cover them without a separate type error.
QString textField(const QJsonObject& body, const QString& key)
{
    const QJsonValue value = body.value(key);
    return value.isString() ? value.toString() : QString();
}

QJsonArray membershipsJson(const B2BAccountRecord& account)
{
    QJsonArray list;
    for (const B2BMembershipRecord& membership : account.memberships)
        list.append(membership.toJson());
    return list;
}

Answer signIn(B2BPortalBook& book, const HttpRequest& request)
{
    const QJsonObject body = request.jsonObject();
    const QString login = textField(body, QStringLiteral("login"));
    const QString password = textField(body, QStringLiteral("password"));
    // The login is trimmed for this test alone and goes to the lookup as sent. The password is not
    // trimmed, so one made of spaces passes here and is compared as it stands.
    if (login.trimmed().isEmpty() || password.isEmpty())
        return failure(request, 400, QStringLiteral("VALIDATION_ERROR"),
            QStringLiteral("Identifiant et mot de passe requis."));
    const std::optional<B2BAccountRecord> account = book.findAccount(login);
    // An unknown login and a wrong password share one answer, which does not tell the caller which
    // of the two failed. The account test has to come first, since the password is read through
    // the optional.
    if (!account || account->password != password)
        return failure(request, 401, QStringLiteral("BAD_CREDENTIALS"),
            QStringLiteral("Identifiant ou mot de passe incorrect."));
    const B2BPortalBook::Tokens tokens = book.issueTokens(account->accountId);
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("accessToken"), tokens.accessToken },
            { QStringLiteral("refreshToken"), tokens.refreshToken },
            { QStringLiteral("expiresIn"), B2BPortalBook::kAccessTokenSeconds },
            { QStringLiteral("account"), account->toJson() },
            { QStringLiteral("memberships"), membershipsJson(*account) },
        });
}

// The main session's bearer (checked by the server) for a portal session of the company's account.
Answer exchange(B2BPortalBook& book, const HttpRequest& request)
{
    // The session is dereferenced without a test, which holds because this route is registered as
    // SignedIn. Registering it as Public would let requests without a session reach this line.
    const std::optional<B2BAccountRecord> account = book.accountForCompany(request.session->tenant);
    // The refusal is a 403 and not a 401: the main session is good, but its company has no portal
    // account, so signing in again would not help.
    if (!account)
        return failure(request, 403, QStringLiteral("NO_B2B_ACCOUNT"),
            QStringLiteral("Aucun compte du portail n'est rattaché à cette société."));
    const B2BPortalBook::Tokens tokens = book.issueTokens(account->accountId);
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("accessToken"), tokens.accessToken },
            { QStringLiteral("refreshToken"), tokens.refreshToken },
            { QStringLiteral("expiresIn"), B2BPortalBook::kAccessTokenSeconds },
            { QStringLiteral("account"), account->toJson() },
            { QStringLiteral("memberships"), membershipsJson(*account) },
        });
}

// A missing refresh token reaches the book as an empty string and is refused like an unknown one.
// The reply has the token fields of a sign-in but no account or memberships; a client that needs
// those again reads them from "/me".
Answer renew(B2BPortalBook& book, const HttpRequest& request)
{
    const std::optional<B2BPortalBook::Tokens> tokens
        = book.renew(textField(request.jsonObject(), QStringLiteral("refreshToken")));
    if (!tokens)
        return failure(request, 401, QStringLiteral("INVALID_REFRESH_TOKEN"),
            QStringLiteral("Session expirée, reconnectez-vous."));
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("accessToken"), tokens->accessToken },
            { QStringLiteral("refreshToken"), tokens->refreshToken },
            { QStringLiteral("expiresIn"), B2BPortalBook::kAccessTokenSeconds },
        });
}

// Signing out needs no bearer and answers 204 in every case, even when the body names no refresh
// token and nothing is revoked, so a client can drop its session without handling an error.
Answer signOut(B2BPortalBook& book, const HttpRequest& request)
{
    const QString refreshToken = textField(request.jsonObject(), QStringLiteral("refreshToken"));
    if (!refreshToken.isEmpty())
        book.revokeRefreshToken(refreshToken);
    return Answer::empty(204);
}

Answer registerAccount(B2BPortalBook& book, const HttpRequest& request)
{
    const QJsonObject body = request.jsonObject();
    const QString email = textField(body, QStringLiteral("email")).trimmed();
    const QString password = textField(body, QStringLiteral("password"));
    // The address is trimmed before the test and stored that way; the test only looks for an "@".
    // The password length counts UTF-16 units as sent, spaces included: 7 are refused, 8 pass.
    if (!email.contains(QLatin1Char('@')) || password.size() < 8)
        return failure(request, 400, QStringLiteral("VALIDATION_ERROR"),
            QStringLiteral("Adresse e-mail valide et mot de passe d'au moins 8 caractères requis."));
    // The book itself reports the duplicate by returning false, so no lookup is made beforehand.
    // Success gives a 201 without a body or tokens: the new customer still has to sign in.
    if (!book.addAccount(email, password))
        return failure(request, 409, QStringLiteral("ACCOUNT_EXISTS"),
            QStringLiteral("Un compte existe déjà avec cette adresse e-mail."));
    return Answer::empty(201);
}

Answer me(B2BPortalBook& book, const HttpRequest& request)
{
    const QByteArray authorization = request.header("Authorization");
    // Seven is the length of "Bearer " with its space. A header without that exact prefix becomes
    // an empty token, so the lookup below is the one place that leads to the 401.
    const QString token
        = authorization.startsWith("Bearer ") ? QString::fromUtf8(authorization.mid(7)) : QString();
    const std::optional<B2BAccountRecord> account = book.accountForAccessToken(token);
    if (!account)
        return failure(request, 401, QStringLiteral("UNAUTHORIZED"),
            QStringLiteral("Session expirée, reconnectez-vous."));
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("account"), account->toJson() },
            { QStringLiteral("memberships"), membershipsJson(*account) },
        });
}

} // namespace

// The supplier portal's own sign-in and tokens, apart from the main sessions; the portal's other
// routes come with its screens. The exchange takes the main session's bearer instead. POST
// "/dev/b2b/expire-access-tokens" ends every portal access token, so the next request meets a 401 and renews
// its token.
void registerB2BPortalRoutes(StandinServer& server)
{
    B2BPortalBook& book = server.book<B2BPortalBook>();
    server.seed([&] { book.seedDemo(server.settings().demoPassword); });
    const auto open = StandinServer::Access::Public; // the portal checks its own tokens
    server.route(
        "POST", kB2BPrefix + QStringLiteral("/auth/login"),
        [&book](const HttpRequest& request) { return signIn(book, request); }, open);
    server.route(
        "POST", kB2BPrefix + QStringLiteral("/auth/refresh"),
        [&book](const HttpRequest& request) { return renew(book, request); }, open);
    // Of the routes registered here, this one alone has the server check the main session first,
    // because the handler takes the company from it.
    server.route(
        "POST", kB2BPrefix + QStringLiteral("/auth/exchange"),
        [&book](const HttpRequest& request) { return exchange(book, request); },
        StandinServer::Access::SignedIn);
    server.route(
        "POST", kB2BPrefix + QStringLiteral("/auth/logout"),
        [&book](const HttpRequest& request) { return signOut(book, request); }, open);
    server.route(
        "POST", kB2BPrefix + QStringLiteral("/accounts"),
        [&book](const HttpRequest& request) { return registerAccount(book, request); }, open);
    server.route(
        "GET", kB2BPrefix + QStringLiteral("/me"),
        [&book](const HttpRequest& request) { return me(book, request); }, open);
    server.route(
        "POST", QStringLiteral("/dev/b2b/expire-access-tokens"),
        [&book](const HttpRequest&) {
            return Answer::json(
                200, QJsonObject { { QStringLiteral("expired"), book.expireAccessTokens() } });
        },
        open);
}

} // namespace zantiro::standin
