/*
 * Serves the company profile, its logo and public files, the cost basis for profitability, and the
 * external notification settings. Writing the profile, the logo or the cost basis needs the
 * COMPANY_SETTINGS_MANAGE permission, while the notification settings need an administrator role
 * even to be read. Handlers that write go through the same steps: access first, then validation,
 * then the change in CompanyBook, so a refused request changes nothing. Handlers other than the
 * public file one read request.session without testing it, so they need a signed-in caller.
 */
#include "standin/routes/routes.h"

#include "standin/books/company_book.h"
#include "standin/multipart.h"
#include "standin/standin_server.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

namespace zantiro::standin {

namespace {

const QString kManage = QStringLiteral("COMPANY_SETTINGS_MANAGE");

// Knows two cases only: 403, and everything else labelled as a bad request. Another status passed
// here would carry the wrong title and code, which is why the 404 for a file is built separately.
Answer refusal(const HttpRequest& request, int status, const QString& detail)
{
    return Answer::problem(status,
        status == 403 ? QStringLiteral("Forbidden") : QStringLiteral("Bad Request"), detail,
        status == 403 ? QStringLiteral("ACCESS_DENIED") : QStringLiteral("VALIDATION_ERROR"),
        request.rawPath);
}

// Looks the user up in the store at each call, so the access checks follow the roles held there
// now. Empty when the session's username has no user in its tenant.
std::optional<User> callerOf(const StandinServer& server, const HttpRequest& request)
{
    return server.store().user(request.session->tenant, request.session->username);
}

// An empty result means the caller may go on. A caller the store does not know is refused just
// like one without the permission.
std::optional<Answer> refusedWithoutManage(const StandinServer& server, const HttpRequest& request)
{
    const std::optional<User> caller = callerOf(server, request);
    if (caller && server.store().permissionsOf(*caller).contains(kManage))
        return std::nullopt;
    return refusal(
        request, 403, QStringLiteral("Vous n'avez pas le droit de modifier les paramètres société."));
}

// The external notifications are the administrator's and the super-administrator's.
std::optional<Answer> refusedUnlessAdmin(const StandinServer& server, const HttpRequest& request)
{
    const std::optional<User> caller = callerOf(server, request);
    if (caller) {
        for (const QString& role : caller->roles) {
            // Roles are compared through their key, not their stored text, and one matching role
            // is enough.
            const QString key = Store::roleKey(role);
            if (key == QLatin1String("ADMIN") || key == QLatin1String("ROOT"))
                return std::nullopt;
        }
    }
    return refusal(
        request, 403, QStringLiteral("Seul un administrateur peut régler les notifications externes."));
}

bool isEmailAddress(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return pattern.match(text).hasMatch();
}

// Region/City identifiers the time-zone database knows; offsets ("UTC+2") are refused.
bool isZoneIdentifier(const QString& zone)
{
    // Both tests are needed. The pattern demands a slash, so "UTC" is refused even if the database
    // has it, and the lookup turns down well-formed names that do not exist, such as
    // "Africa/Nowhere".
    static const QRegularExpression pattern(QStringLiteral(R"(^[A-Za-z]+(/[A-Za-z0-9_+\-]+)+$)"));
    return pattern.match(zone).hasMatch() && QTimeZone::isTimeZoneIdAvailable(zone.toUtf8());
}

// Stops at the first problem, so the answer names one at a time. Only the name is required; a
// blank e-mail or time zone passes. Trimming serves the tests alone: the body itself is not
// altered.
std::optional<Answer> companyProblem(const HttpRequest& request, const QJsonObject& body)
{
    if (body.value(QLatin1String("name")).toString().trimmed().isEmpty())
        return refusal(request, 400, QStringLiteral("Le nom commercial est obligatoire."));
    const QString email = body.value(QLatin1String("email")).toString().trimmed();
    if (!email.isEmpty() && !isEmailAddress(email))
        return refusal(request, 400, QStringLiteral("L'adresse email %1 n'est pas valide.").arg(email));
    const QString zone = body.value(QLatin1String("timezone")).toString().trimmed();
    if (!zone.isEmpty() && !isZoneIdentifier(zone))
        return refusal(request, 400,
            QStringLiteral("Fuseau horaire inconnu : %1. Indiquez un identifiant IANA (Région/Ville).")
                .arg(zone));
    return std::nullopt;
}

Answer uploadLogo(StandinServer& server, CompanyBook& book, const HttpRequest& request)
{
    if (auto refused = refusedWithoutManage(server, request))
        return *refused;
    // The upload must come in a form part named "file"; an empty file is treated like a missing
    // one.
    const std::optional<FormPart> file = formPart(formParts(request), QStringLiteral("file"));
    if (!file || file->data.isEmpty())
        return refusal(request, 400, QStringLiteral("Aucun fichier reçu."));
    // The image reader needs an open device, so the bytes are wrapped in a buffer opened for
    // reading.
    QBuffer buffer;
    buffer.setData(file->data);
    buffer.open(QIODevice::ReadOnly);
    // The format is found from the content, not from the file name or the type declared in the
    // form. Content that is not recognised gives an empty format, which the next test refuses.
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format != "png" && format != "jpeg")
        return refusal(request, 400, QStringLiteral("Le logo doit être une image PNG ou JPG."));
    // Only two formats get this far, so not being PNG means JPEG. This one flag keeps the content
    // type and the extension in step.
    const bool png = format == "png";
    return Answer::json(200,
        book.storeLogo(server.store(), request.session->tenant,
            { file->data, png ? QByteArrayLiteral("image/png") : QByteArrayLiteral("image/jpeg") },
            png ? QStringLiteral("png") : QStringLiteral("jpg")));
}

// A public file: read without signing in, and refused when the application's headers come with
// it (they are never sent to a file host).
Answer publicFile(const CompanyBook& book, const HttpRequest& request)
{
    if (request.hasHeader("Authorization") || request.hasHeader("X-TenantID"))
        return refusal(
            request, 400, QStringLiteral("Un fichier public se lit sans en-têtes d'authentification."));
    // The name alone picks the file; no tenant takes part in the lookup.
    const std::optional<CompanyBook::File> file = book.file(request.pathParams.value(QStringLiteral("name")));
    if (!file)
        return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Fichier introuvable."),
            QStringLiteral("FILE_NOT_FOUND"), request.rawPath);
    return Answer::raw(200, file->bytes, file->contentType);
}

// Takes the settings by value, so the display name is added to the answer only and never reaches
// the stored object.
QJsonObject notificationsAnswer(const Store& store, const QString& tenant, QJsonObject stored)
{
    // JSON numbers are doubles, hence the test. The display name is null when no one is chosen,
    // and also when the chosen user can no longer be found.
    const QJsonValue id = stored.value(QLatin1String("responsibleUserId"));
    const std::optional<User> user = id.isDouble() ? store.userById(tenant, id.toInteger()) : std::nullopt;
    stored.insert(
        QStringLiteral("responsibleUserDisplayName"), user ? QJsonValue(user->username) : QJsonValue());
    return stored;
}

Answer saveNotifications(StandinServer& server, CompanyBook& book, const HttpRequest& request)
{
    if (auto refused = refusedUnlessAdmin(server, request))
        return *refused;
    const QJsonObject body = request.jsonObject();
    const QJsonValue enabled = body.value(QLatin1String("externalNotificationsEnabled"));
    const QJsonValue user = body.value(QLatin1String("responsibleUserId"));
    const QJsonValue chat = body.value(QLatin1String("telegramChatId"));
    const QJsonValue email = body.value(QLatin1String("alertEmail"));
    // A missing key reads as undefined, which is not null, so all four keys must be sent: null is
    // the way to say that a user, chat or e-mail is not set.
    if (!enabled.isBool() || !(user.isNull() || user.isDouble()) || !(chat.isNull() || chat.isString())
        || !(email.isNull() || email.isString()))
        return refusal(request, 400, QStringLiteral("Paramètres de notification illisibles."));
    const QString tenant = request.session->tenant;
    // The person is looked up within the caller's own company, so an id from another one does not
    // count.
    if (user.isDouble() && !server.store().userById(tenant, user.toInteger()))
        return refusal(request, 400, QStringLiteral("Le responsable choisi n'existe pas."));
    const QString address = email.toString().trimmed();
    if (!address.isEmpty() && !isEmailAddress(address))
        return refusal(request, 400, QStringLiteral("L'adresse email %1 n'est pas valide.").arg(address));
    // Notifications can be switched on only with at least one channel: enabled with a null user, a
    // chat of blanks and no address is refused. Switched off, they may be saved with none.
    if (enabled.toBool() && user.isNull() && chat.toString().trimmed().isEmpty() && address.isEmpty())
        return refusal(
            request, 400, QStringLiteral("Configurez au moins un canal avant d’activer les notifications."));
    // A null chat or address is stored as an empty string, while an unset user stays null.
    const QJsonObject stored { { QStringLiteral("externalNotificationsEnabled"), enabled },
        { QStringLiteral("responsibleUserId"), user },
        { QStringLiteral("telegramChatId"), chat.toString().trimmed() },
        { QStringLiteral("alertEmail"), address } };
    book.setNotifications(tenant, stored);
    return Answer::json(200, notificationsAnswer(server.store(), tenant, stored));
}

} // namespace

void registerCompanyRoutes(StandinServer& server)
{
    CompanyBook& book = server.book<CompanyBook>();
    const QString current = QStringLiteral("/api/company/current");
    server.route("GET", current, [&server, &book](const HttpRequest& request) {
        return Answer::json(200, book.company(server.store(), request.session->tenant));
    });
    // The permission is tested before the body, so a caller without it gets a 403 even when the
    // body is invalid too.
    server.route("PUT", current, [&server, &book](const HttpRequest& request) {
        if (auto refused = refusedWithoutManage(server, request))
            return *refused;
        const QJsonObject body = request.jsonObject();
        if (auto problem = companyProblem(request, body))
            return *problem;
        return Answer::json(200, book.update(server.store(), request.session->tenant, body));
    });
    server.route("POST", current + QStringLiteral("/logo"),
        [&server, &book](const HttpRequest& request) { return uploadLogo(server, book, request); });
    // The one route here registered as public; its handler never touches the session.
    server.route(
        "GET", QStringLiteral("/files/{name}"),
        [&book](const HttpRequest& request) { return publicFile(book, request); },
        StandinServer::Access::Public);

    const QString profitability = QStringLiteral("/api/settings/profitability");
    // Reading the cost basis takes no permission check, unlike changing it below.
    server.route("GET", profitability, [&book](const HttpRequest& request) {
        return Answer::json(200,
            QJsonObject {
                { QStringLiteral("profitabilityCostBasis"), book.costBasis(request.session->tenant) } });
    });
    server.route("PUT", profitability, [&server, &book](const HttpRequest& request) {
        if (auto refused = refusedWithoutManage(server, request))
            return *refused;
        // A missing or non-string value becomes an empty string, which matches none of the three
        // names and is refused. The comparison is case-sensitive.
        const QString name = request.jsonObject().value(QLatin1String("profitabilityCostBasis")).toString();
        if (name != QLatin1String("PMP") && name != QLatin1String("LAST_PURCHASE")
            && name != QLatin1String("STANDARD_COST"))
            return refusal(request, 400, QStringLiteral("Méthode de coût inconnue : %1.").arg(name));
        book.setCostBasis(request.session->tenant, name);
        return Answer::json(200, QJsonObject { { QStringLiteral("profitabilityCostBasis"), name } });
    });

    const QString notifications = QStringLiteral("/api/settings/external-notifications");
    server.route("GET", notifications, [&server, &book](const HttpRequest& request) {
        if (auto refused = refusedUnlessAdmin(server, request))
            return *refused;
        const QString tenant = request.session->tenant;
        return Answer::json(200, notificationsAnswer(server.store(), tenant, book.notifications(tenant)));
    });
    server.route("PUT", notifications,
        [&server, &book](const HttpRequest& request) { return saveNotifications(server, book, request); });
}

} // namespace zantiro::standin
