/*
 * Lists, creates, changes and deletes the product families of a catalogue, and stores and serves
 * their images. The family handlers work directly on the Catalogue that catalogueOf returns,
 * without a copy of it. Creating and updating share applyBody, which checks the whole body before
 * it writes a field; images go through ArticleBook instead.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/multipart.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonObject>

namespace zantiro::standin {

namespace {

// Knows two titles only, one for 404 and one for the rest. A 409 passed here would be titled Bad
// Request, so removeFamily builds its conflict answer itself.
Answer refused(const HttpRequest& request, int status, const QString& detail, const QString& code)
{
    return Answer::problem(status,
        status == 404 ? QStringLiteral("Not Found") : QStringLiteral("Bad Request"), detail, code,
        request.rawPath);
}

// The list holds pointers into the catalogue, so it must be used up before any family is added or
// removed; here the answer is built within the same request.
Answer pageOf(const HttpRequest& request, const QList<const StandinFamily*>& found)
{
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    return pageAnswer(*query, found.size(), [&](qsizetype i) { return ArticleBook::familyJson(*found[i]); });
}

Answer search(StandinServer& server, const HttpRequest& request, const QString& text)
{
    QList<const StandinFamily*> found;
    // An empty text keeps every family, which is how the /search route lists them all.
    for (const StandinFamily& f : catalogueOf(server, request).families)
        if (text.isEmpty() || f.code.contains(text, Qt::CaseInsensitive)
            || f.name.contains(text, Qt::CaseInsensitive))
            found.append(&f);
    return pageOf(request, found);
}

// Code and name from the body; a code another family holds is refused.
std::optional<Answer> applyBody(const Catalogue& catalogue, const HttpRequest& request, StandinFamily& family)
{
    const QJsonObject body = request.jsonObject();
    const QString code = body.value(QStringLiteral("code")).toString().trimmed();
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    if (code.isEmpty() || name.isEmpty())
        return refused(request, 400, QStringLiteral("Le code et le libellé sont obligatoires."),
            QStringLiteral("VALIDATION_ERROR"));
    // Skipping the family's own id lets an update keep its code. Case is ignored, so "fam1"
    // clashes with an existing "FAM1".
    for (const StandinFamily& other : catalogue.families)
        if (other.id != family.id && other.code.compare(code, Qt::CaseInsensitive) == 0)
            return refused(request, 400, QStringLiteral("Le code %1 existe déjà.").arg(code),
                QStringLiteral("DUPLICATE_CODE"));
    // Nothing is written before this point, so a refused body leaves the family as it was.
    family.code = code;
    family.name = name;
    // A field left out is not kept: without active the family becomes inactive, and without
    // imageUrl it loses its image address. An update must send the full family.
    family.active = body.value(QStringLiteral("active")).toBool(false);
    family.imageUrl = body.value(QStringLiteral("imageUrl")).toString();
    return std::nullopt;
}

Answer createFamily(StandinServer& server, const HttpRequest& request)
{
    Catalogue& catalogue = catalogueOf(server, request);
    StandinFamily family;
    if (std::optional<Answer> refusal = applyBody(catalogue, request, family))
        return *refusal;
    // The number is taken only after the body has passed, so a refused request uses none up.
    family.id = catalogue.nextFamilyId++;
    catalogue.families.append(family);
    return Answer::json(201, ArticleBook::familyJson(family));
}

// Returns a pointer into catalogue.families, or null when no family has the id. It is valid only
// until the list changes.
StandinFamily* familyOf(Catalogue& catalogue, const HttpRequest& request)
{
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong();
    for (StandinFamily& f : catalogue.families)
        if (f.id == id)
            return &f;
    return nullptr;
}

Answer updateFamily(StandinServer& server, const HttpRequest& request)
{
    Catalogue& catalogue = catalogueOf(server, request);
    StandinFamily* family = familyOf(catalogue, request);
    if (!family)
        return refused(
            request, 404, QStringLiteral("Famille introuvable."), QStringLiteral("CATEGORY_NOT_FOUND"));
    // The copy keeps the same id, which applyBody needs to tell this family from the others when
    // it looks for a duplicate code.
    StandinFamily changed = *family;
    if (std::optional<Answer> refusal = applyBody(catalogue, request, changed))
        return *refusal;
    *family = changed;
    return Answer::json(200, ArticleBook::familyJson(*family));
}

// A family that still holds products stays.
Answer removeFamily(StandinServer& server, const HttpRequest& request)
{
    Catalogue& catalogue = catalogueOf(server, request);
    const StandinFamily* family = familyOf(catalogue, request);
    if (!family)
        return refused(
            request, 404, QStringLiteral("Famille introuvable."), QStringLiteral("CATEGORY_NOT_FOUND"));
    // Copied because removeIf destroys the element that family points to, while its predicate
    // still needs the id.
    const qint64 id = family->id;
    for (const StandinProduct& p : catalogue.products)
        if (p.familyId == id)
            return Answer::problem(409, QStringLiteral("Conflict"),
                QStringLiteral("Cette famille contient des articles et ne peut pas être supprimée."),
                QStringLiteral("CATEGORY_IN_USE"), request.rawPath);
    catalogue.families.removeIf([id](const StandinFamily& f) { return f.id == id; });
    return Answer::empty(204);
}

Answer upload(StandinServer& server, const HttpRequest& request)
{
    const std::optional<FormPart> file = formPart(formParts(request), QStringLiteral("file"));
    // The part must exist, carry a file name and hold at least one byte; the call below
    // dereferences both optionals without checking.
    if (!file || !file->fileName || file->data.isEmpty())
        return refused(
            request, 400, QStringLiteral("Aucun fichier reçu."), QStringLiteral("VALIDATION_ERROR"));
    const QString path = server.book<ArticleBook>().storeImage(*file->fileName, file->data);
    return Answer::json(200, QJsonObject { { QStringLiteral("url"), path } });
}

Answer image(StandinServer& server, const HttpRequest& request)
{
    // Looked up by the whole request path, not by the {name} parameter, so the url that upload
    // returns has to match that path.
    const std::optional<QByteArray> bytes = server.book<ArticleBook>().image(request.path);
    if (!bytes)
        return refused(request, 404, QStringLiteral("Image introuvable."), QStringLiteral("NOT_FOUND"));
    return Answer::raw(200, *bytes, "application/octet-stream");
}

} // namespace

void registerFamilyRoutes(StandinServer& server)
{
    StandinServer* s = &server;
    const QString families = QStringLiteral("/api/categories");
    server.route("POST", families + QStringLiteral("/search"),
        [s](const HttpRequest& r) { return search(*s, r, QString()); });
    server.route("GET", families + QStringLiteral("/searchByCodeOrName"),
        [s](const HttpRequest& r) { return search(*s, r, r.queryValue(QStringLiteral("value")).trimmed()); });
    server.route("GET", families + QStringLiteral("/nextCode"),
        [s](const HttpRequest& r) { return Answer::json(200, catalogueOf(*s, r).nextFamilyCode()); });
    server.route("POST", families, [s](const HttpRequest& r) { return createFamily(*s, r); });
    server.route(
        "PUT", families + QStringLiteral("/{id}"), [s](const HttpRequest& r) { return updateFamily(*s, r); });
    server.route("DELETE", families + QStringLiteral("/{id}"),
        [s](const HttpRequest& r) { return removeFamily(*s, r); });
    server.route("POST", QStringLiteral("/api/uploads/images/familles"),
        [s](const HttpRequest& r) { return upload(*s, r); });
    server.route("GET", QStringLiteral("/uploads/images/familles/{name}"),
        [s](const HttpRequest& r) { return image(*s, r); });
}

} // namespace zantiro::standin
