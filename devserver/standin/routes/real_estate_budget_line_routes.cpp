/*
 * Serves a project's budget lines: listing, creation, edit, deletion and the four lifecycle steps.
 * A handler first resolves its project or line within the caller's tenant and answers 404 when
 * that fails; those acting on an existing line then refuse the shared demo line, check the
 * lifecycle and only then write to the book. The lifecycle moves only through the step routes,
 * since creation and edit overwrite whatever status the body carries. The handlers keep a
 * reference to the book, which must therefore outlive the registered routes.
 */
#include "standin/routes/real_estate_api.h"

namespace zantiro::standin::realestate {

namespace {

// The roles are read from the store on each call rather than from the session, so a changed role
// counts from the next request. A request without a session, or whose user the store does not
// find, is not an administrator.
bool isAdministrator(StandinServer& server, const HttpRequest& request)
{
    if (!request.session)
        return false;
    const std::optional<User> user = server.store().user(request.session->tenant, request.session->username);
    return user && user->roles.contains(QStringLiteral("ROLE_ADMIN"));
}

// The shared demo line is being changed by someone else, whatever is asked of it.
std::optional<Answer> sharedLineConflict(const HttpRequest& request, const QJsonObject& line)
{
    // The line is recognised by its label and not by an id, so every record bearing that label
    // answers 409.
    if (text(line, "label") != RealEstateBook::sharedLineLabel())
        return std::nullopt;
    return realEstateConflict(
        request, QStringLiteral("Ce poste vient d'être modifié par un autre utilisateur."));
}

} // namespace

// A budget line moves DRAFT → ACTIVE → LOCKED, back to ACTIVE by an administrator, and to ARCHIVED
// from any state. Locked and archived lines are not edited nor deleted.
void registerBudgetLines(Api& api)
{
    RealEstateBook& book = api.book();
    const QString lines = QStringLiteral("/projects/{projectId}/budget-lines");
    api.get(lines, [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "projectId");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        // A project without budget lines answers 200 with an empty array; 404 is kept for a
        // project that is not found.
        return Answer::json(200,
            arrayOf(book.where(tenantOf(request), Kind::budgetLine, key("projectId"),
                project.value(key("id")).toInteger())));
    });
    api.post(lines, [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "projectId");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        QJsonObject body = request.jsonObject();
        // An absent label reads as an empty string and a blank one is trimmed to it, so one test
        // refuses both.
        if (text(body, "label").trimmed().isEmpty())
            return badRequest(request, QStringLiteral("Le libellé de la ligne est obligatoire."));
        // Both keys are set after the body is read, so a client can neither attach the line to
        // another project nor create it already ACTIVE.
        body.insert(key("projectId"), project.value(key("id")));
        body.insert(key("lifecycleStatus"), QStringLiteral("DRAFT"));
        return Answer::json(201, book.create(tenantOf(request), Kind::budgetLine, body));
    });
    // Shared by the edit, the deletion and the steps. They capture it by value because this local
    // is gone once registration returns.
    const auto lineOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> projectId = positivePathId(request, "projectId");
        const std::optional<qint64> lineId = positivePathId(request, "lineId");
        if (!projectId || !lineId)
            return std::nullopt;
        const std::optional<QJsonObject> line = book.find(tenantOf(request), Kind::budgetLine, *lineId);
        if (!line || line->value(key("projectId")).toInteger() != *projectId)
            return std::nullopt;
        return line;
    };
    const QString line = lines + QStringLiteral("/{lineId}");
    api.put(line, [&book, lineOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = lineOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Ligne budgétaire"));
        if (std::optional<Answer> busy = sharedLineConflict(request, *stored))
            return *busy;
        // The stored status decides, not the one in the body, or a client could unlock a line by
        // sending another status.
        const QString lifecycle = text(*stored, "lifecycleStatus");
        if (lifecycle == u"LOCKED" || lifecycle == u"ARCHIVED")
            return realEstateConflict(request,
                QStringLiteral("Cette ligne est verrouillée ou archivée : elle ne peut plus être modifiée."));
        QJsonObject body = request.jsonObject();
        // Project and status are put back from the stored record, so an edit cannot move the line
        // or change its state.
        body.insert(key("projectId"), stored->value(key("projectId")));
        body.insert(key("lifecycleStatus"), lifecycle);
        // The result is dereferenced without a test: this relies on lineOf having just found the
        // same id for the same tenant.
        return Answer::json(200,
            *book.replace(tenantOf(request), Kind::budgetLine, stored->value(key("id")).toInteger(), body));
    });
    api.del(line, [&book, lineOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = lineOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Ligne budgétaire"));
        if (std::optional<Answer> busy = sharedLineConflict(request, *stored))
            return *busy;
        if (text(*stored, "lifecycleStatus") == u"LOCKED")
            return realEstateConflict(
                request, QStringLiteral("Une ligne verrouillée ne peut pas être supprimée."));
        const qint64 id = stored->value(key("id")).toInteger();
        book.remove(tenantOf(request), Kind::budgetLine, id);
        // The direct children go with their parent. A line without parentLineId reads as 0, which
        // a positive id never equals, so top-level lines are kept.
        book.removeWhere(tenantOf(request), Kind::budgetLine,
            [id](const QJsonObject& record) { return record.value(key("parentLineId")).toInteger() == id; });
        return Answer::empty(204);
    });
    // One lifecycle transition: the path suffix, the statuses it may start from, the status it
    // sets and whether it needs an administrator.
    struct Step {
        const char* path;
        QStringList from;
        const char* to;
        bool administrator;
    };
    // ARCHIVED appears in no starting list, so nothing leaves that state, and archiving twice
    // answers 409.
    const QList<Step> steps {
        { "/activate", { QStringLiteral("DRAFT") }, "ACTIVE", false },
        { "/lock", { QStringLiteral("ACTIVE") }, "LOCKED", false },
        { "/unlock", { QStringLiteral("LOCKED") }, "ACTIVE", true },
        { "/archive", { QStringLiteral("DRAFT"), QStringLiteral("ACTIVE"), QStringLiteral("LOCKED") },
            "ARCHIVED", false },
    };
    StandinServer& server = api.server();
    for (const Step& step : steps) {
        // The step is captured by copy because the list dies with this function; its char pointers
        // stay valid, being string literals.
        api.post(line + QString::fromLatin1(step.path),
            [&book, &server, lineOf, step](const HttpRequest& request) {
                const std::optional<QJsonObject> stored = lineOf(request);
                if (!stored)
                    return realEstateNotFound(request, QStringLiteral("Ligne budgétaire"));
                if (std::optional<Answer> busy = sharedLineConflict(request, *stored))
                    return *busy;
                // The role is checked before the state, so a non-administrator unlocking a DRAFT
                // line gets 403 and not 409.
                if (step.administrator && !isAdministrator(server, request))
                    return realEstateProblem(request, 403,
                        QStringLiteral("Seul un administrateur peut déverrouiller une ligne budgétaire."),
                        "FORBIDDEN");
                // For example, locking a DRAFT line fails here, since that step starts from ACTIVE
                // alone: the line has to be activated first.
                if (!step.from.contains(text(*stored, "lifecycleStatus")))
                    return realEstateConflict(request,
                        QStringLiteral("Cette action n'est pas possible dans l'état actuel de la ligne."));
                return Answer::json(200,
                    *book.merge(tenantOf(request), Kind::budgetLine, stored->value(key("id")).toInteger(),
                        { { key("lifecycleStatus"), QString::fromLatin1(step.to) } }));
            });
    }
}

} // namespace zantiro::standin::realestate
