#include "standin/routes/routes.h"

#include "standin/answer.h"
#include "standin/books/article_book.h"
#include "standin/books/reference_catalog_book.h"
#include "standin/page_query.h"
#include "standin/standin_server.h"

#include <QJsonObject>

namespace zantiro::standin {

namespace {

// Codes a shop prints for its own goods (prefix 2) are never in the shared catalogue.
bool isShopOwnCode(const QString& barcode) { return barcode.startsWith(QLatin1Char('2')); }

// Shops find only what the root user approved.
Answer byBarcode(StandinServer& server, const HttpRequest& request)
{
    const QString barcode = request.pathParams.value(QStringLiteral("barcode"));
    if (isShopOwnCode(barcode))
        return Answer::problem(400, QStringLiteral("Bad Request"),
            QStringLiteral("Ce code n'est pas éligible au catalogue de référence."),
            QStringLiteral("BARCODE_NOT_ELIGIBLE"), request.rawPath);
    const StandinReferenceProduct* p
        = server.book<ReferenceCatalogBook>().byBarcode(server.book<ArticleBook>(), barcode);
    if (p && p->status == QLatin1String("APPROVED"))
        return Answer::json(200, ReferenceCatalogBook::productJson(*p));
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Code-barres inconnu."),
        QStringLiteral("REFERENCE_PRODUCT_NOT_FOUND"), request.rawPath);
}

// The role decides, never the user name.
std::optional<Answer> refusedUnlessRoot(const StandinServer& server, const HttpRequest& request)
{
    const std::optional<User> caller
        = server.store().user(request.session->tenant, request.session->username);
    if (caller) {
        for (const QString& role : caller->roles) {
            const QString normal = role.trimmed().toUpper();
            if (normal == QLatin1String("ROOT") || normal == QLatin1String("ROLE_ROOT"))
                return std::nullopt;
        }
    }
    return Answer::problem(403, QStringLiteral("Forbidden"),
        QStringLiteral("Accès réservé au super-administrateur."), QStringLiteral("ACCESS_DENIED"),
        request.rawPath);
}

Answer search(StandinServer& server, const HttpRequest& request)
{
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    const QString status = request.queryValue(QStringLiteral("status"));
    const QString name = request.queryValue(QStringLiteral("name")).trimmed();
    QList<const StandinReferenceProduct*> found;
    for (const StandinReferenceProduct& p :
        server.book<ReferenceCatalogBook>().products(server.book<ArticleBook>())) {
        if (!status.isEmpty() && p.status != status)
            continue;
        if (!name.isEmpty() && !p.name.contains(name, Qt::CaseInsensitive) && !p.barcode.contains(name))
            continue;
        found.append(&p);
    }
    return pageAnswer(*query, found.size(),
        [&found](qsizetype i) { return ReferenceCatalogBook::productJson(*found.at(i)); });
}

using RootHandler = Answer (*)(StandinServer&, const HttpRequest&);

StandinServer::Handler rootOnly(StandinServer& server, RootHandler handler)
{
    return [&server, handler](const HttpRequest& request) {
        if (std::optional<Answer> refused = refusedUnlessRoot(server, request))
            return *refused;
        return handler(server, request);
    };
}

} // namespace

void registerReferenceCatalogRoutes(StandinServer& server)
{
    server.route("GET", QStringLiteral("/api/reference/products/by-barcode/{barcode}"),
        [&server](const HttpRequest& request) { return byBarcode(server, request); });
    server.route("GET", QStringLiteral("/api/admin/reference/products"), rootOnly(server, &search));
    server.route("POST", QStringLiteral("/api/admin/reference/products/import"),
        rootOnly(server, [](StandinServer& s, const HttpRequest& request) {
            return Answer::json(200,
                s.book<ReferenceCatalogBook>().import(
                    s.book<ArticleBook>(), request.session->tenant, request.jsonObject()));
        }));
    server.route("GET", QStringLiteral("/api/admin/reference/bootstrap-from-current-tenant/preview"),
        rootOnly(server, [](StandinServer& s, const HttpRequest& request) {
            return Answer::json(200,
                s.book<ReferenceCatalogBook>().bootstrap(
                    s.book<ArticleBook>(), request.session->tenant, false));
        }));
    server.route("POST", QStringLiteral("/api/admin/reference/bootstrap-from-current-tenant"),
        rootOnly(server, [](StandinServer& s, const HttpRequest& request) {
            return Answer::json(200,
                s.book<ReferenceCatalogBook>().bootstrap(
                    s.book<ArticleBook>(), request.session->tenant, true));
        }));
}

} // namespace zantiro::standin
