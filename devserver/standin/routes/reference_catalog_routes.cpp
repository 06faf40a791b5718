/*
 * Serves a product catalogue shared between shops: a lookup by barcode for shops, and its
 * administration for the root role. The administrative handlers are wrapped by rootOnly, which
 * checks the caller's role before the handler runs. A product starts its review as PENDING, can be
 * corrected only in that state, and leaves it through approve or reject; reference prices are
 * accepted only once it is APPROVED. Handlers change a product through the pointer that productOf
 * gets from the ReferenceCatalogBook, whose lookups also take the ArticleBook.
 */
#include "standin/routes/routes.h"

#include "standin/answer.h"
#include "standin/books/article_book.h"
#include "standin/books/reference_catalog_book.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace zantiro::standin {

namespace {

// Codes a shop prints for its own goods (prefix 2) are never in the shared catalogue.
bool isShopOwnCode(const QString& barcode) { return barcode.startsWith(QLatin1Char('2')); }

// Shops find only what the root user approved.
Answer byBarcode(StandinServer& server, const HttpRequest& request)
{
    const QString barcode = request.pathParams.value(QStringLiteral("barcode"));
    // Tested before the book is asked, so a code such as 2001234 gets a 400 that says it can never
    // be found, not the 404 of a code that is merely unknown.
    if (isShopOwnCode(barcode))
        return Answer::problem(400, QStringLiteral("Bad Request"),
            QStringLiteral("Ce code n'est pas éligible au catalogue de référence."),
            QStringLiteral("BARCODE_NOT_ELIGIBLE"), request.rawPath);
    const StandinReferenceProduct* p
        = server.book<ReferenceCatalogBook>().byBarcode(server.book<ArticleBook>(), barcode);
    // A pending or rejected product falls through to the same 404 as an unknown code, so the shop
    // cannot tell that it exists.
    if (p && p->status == QLatin1String("APPROVED"))
        return Answer::json(200, ReferenceCatalogBook::productJson(*p));
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Code-barres inconnu."),
        QStringLiteral("REFERENCE_PRODUCT_NOT_FOUND"), request.rawPath);
}

// The role decides, never the user name.
std::optional<Answer> refusedUnlessRoot(const StandinServer& server, const HttpRequest& request)
{
    // The user is read from the store on each request rather than trusting roles kept in the
    // session, so a change of roles there counts from the next call. A user who is no longer found
    // is refused.
    const std::optional<User> caller
        = server.store().user(request.session->tenant, request.session->username);
    if (caller) {
        for (const QString& role : caller->roles) {
            // Spaces and case are levelled first, so " role_root " is accepted like ROLE_ROOT.
            const QString normal = role.trimmed().toUpper();
            if (normal == QLatin1String("ROOT") || normal == QLatin1String("ROLE_ROOT"))
                return std::nullopt;
        }
    }
    return Answer::problem(403, QStringLiteral("Forbidden"),
        QStringLiteral("Accès réservé au super-administrateur."), QStringLiteral("ACCESS_DENIED"),
        request.rawPath);
}

// Filters the whole catalogue, then pages over the matches. An empty status or name does not
// filter; when both are given, a product must satisfy both.
Answer searchReferenceProducts(StandinServer& server, const HttpRequest& request)
{
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    const QString status = request.queryValue(QStringLiteral("status"));
    const QString name = request.queryValue(QStringLiteral("name")).trimmed();
    QList<const StandinReferenceProduct*> found;
    for (const StandinReferenceProduct& p :
        server.book<ReferenceCatalogBook>().products(server.book<ArticleBook>())) {
        // The status is compared exactly, so pending does not match PENDING.
        if (!status.isEmpty() && p.status != status)
            continue;
        // One text searches two members: "619" keeps a product with 619 anywhere in its name or
        // its barcode.
        if (!name.isEmpty() && !p.name.contains(name, Qt::CaseInsensitive) && !p.barcode.contains(name))
            continue;
        // The pointers are used after the loop, so this needs products() to return a list that
        // lives in the book, not a temporary copy.
        found.append(&p);
    }
    return pageAnswer(*query, found.size(),
        [&found](qsizetype i) { return ReferenceCatalogBook::productJson(*found.at(i)); });
}

// Returns a pointer through which handlers modify the product, or null for an id that is not a
// number or is unknown. Callers test it before anything else they do with the product.
StandinReferenceProduct* productOf(StandinServer& server, const HttpRequest& request)
{
    bool ok = false;
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
    return ok ? server.book<ReferenceCatalogBook>().byId(server.book<ArticleBook>(), id) : nullptr;
}

Answer unknownProduct(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Référence introuvable."),
        QStringLiteral("REFERENCE_PRODUCT_NOT_FOUND"), request.rawPath);
}

// A decision is taken once: the second reviewer learns that it was already taken.
std::optional<Answer> refusedUnlessPending(const StandinReferenceProduct& p, const HttpRequest& request)
{
    // correct also goes through this check, so a product's data can no longer be corrected here
    // once it has been approved or rejected.
    if (p.status == QLatin1String("PENDING"))
        return std::nullopt;
    return Answer::problem(409, QStringLiteral("Conflict"),
        QStringLiteral("Cette référence a déjà été traitée."), QStringLiteral("REFERENCE_ALREADY_REVIEWED"),
        request.rawPath);
}

// A member that is a text, null or absent; false when it is of another type.
bool optionalText(const QJsonObject& body, const char* key, QString* out)
{
    const QJsonValue value = body.value(QLatin1StringView(key));
    // out is written only for a text. With null or an absent key it keeps what the caller put
    // there, so callers pass a string that already holds the wanted default.
    if (value.isString())
        *out = value.toString().trimmed();
    else if (!value.isNull() && !value.isUndefined())
        return false;
    return true;
}

Answer detail(StandinServer& server, const HttpRequest& request)
{
    const StandinReferenceProduct* p = productOf(server, request);
    return p ? Answer::json(200, ReferenceCatalogBook::productJson(*p)) : unknownProduct(request);
}

// Records the new status with who took the decision and when, in UTC. It checks nothing itself:
// refusedUnlessPending must have passed, or an earlier decision would be overwritten.
void decide(StandinReferenceProduct& p, const HttpRequest& request, const char* status)
{
    p.status = QString::fromLatin1(status);
    p.reviewedBy = request.session->username;
    p.reviewedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

Answer approve(StandinServer& server, const HttpRequest& request)
{
    StandinReferenceProduct* p = productOf(server, request);
    if (!p)
        return unknownProduct(request);
    if (std::optional<Answer> refused = refusedUnlessPending(*p, request))
        return *refused;
    decide(*p, request, "APPROVED");
    return Answer::json(200, ReferenceCatalogBook::productJson(*p));
}

// Runs its checks before the first write, so an invalid reason leaves the product pending and the
// call can be repeated. The state is checked before the body: an already reviewed product gives
// 409 even with a bad reason.
Answer reject(StandinServer& server, const HttpRequest& request)
{
    StandinReferenceProduct* p = productOf(server, request);
    if (!p)
        return unknownProduct(request);
    if (std::optional<Answer> refused = refusedUnlessPending(*p, request))
        return *refused;
    const QJsonObject body = request.jsonObject();
    const QString reason = body.value(QStringLiteral("rejectionReason")).toString();
    static const QStringList kReasons { "INVALID_BARCODE", "INTERNAL_CODE", "DUPLICATE", "NOT_A_PRODUCT",
        "BAD_DATA", "OTHER" };
    QString comment;
    // A missing or non-text reason was read as an empty string, which is not in the list, so it is
    // refused here too. The comment may be left out, but not sent as a number.
    if (!kReasons.contains(reason) || !optionalText(body, "rejectionComment", &comment))
        return badRequest(request, QStringLiteral("Motif de rejet invalide."));
    decide(*p, request, "REJECTED");
    p->rejectionReason = reason;
    p->rejectionComment = comment;
    return Answer::json(200, ReferenceCatalogBook::productJson(*p));
}

// Replaces the name, brand and country as a set: a brandName or country that is left out or null
// ends up empty. The category is different and is touched only when referenceCategoryId is sent.
Answer correct(StandinServer& server, const HttpRequest& request)
{
    StandinReferenceProduct* p = productOf(server, request);
    if (!p)
        return unknownProduct(request);
    if (std::optional<Answer> refused = refusedUnlessPending(*p, request))
        return *refused;
    const QJsonObject body = request.jsonObject();
    QString name, brand, country;
    if (!body.value(QStringLiteral("name")).isString() || !optionalText(body, "brandName", &brand)
        || !optionalText(body, "country", &country))
        return badRequest(request, QStringLiteral("Correction invalide."));
    name = body.value(QStringLiteral("name")).toString();
    if (body.contains(QStringLiteral("referenceCategoryId"))) {
        // Null, a text or a fraction becomes -1, which is then looked up like any other id, so a
        // malformed value and an unknown one share the same refusal.
        const qint64 id = body.value(QStringLiteral("referenceCategoryId")).toInteger(-1);
        const QList<StandinReferenceCategory>& categories
            = server.book<ReferenceCatalogBook>().categories(server.book<ArticleBook>());
        const auto it = std::ranges::find(categories, id, &StandinReferenceCategory::id);
        if (it == categories.end())
            return badRequest(request, QStringLiteral("Catégorie de référence inconnue."));
        // The category lookup is the last step that can refuse. Writing starts only here, so a
        // refused correction leaves the product unchanged.
        p->categoryCode = it->code;
        p->categoryName = it->name;
    }
    p->name = name;
    p->brand = brand;
    p->country = country.toUpper();
    return Answer::json(200, ReferenceCatalogBook::productJson(*p));
}

Answer listCategories(StandinServer& server, const HttpRequest& request)
{
    QJsonArray out;
    // Any other sector, or none, gets an empty array with status 200 rather than an error.
    if (request.queryValue(QStringLiteral("sector")) == QLatin1String("FOOD")) {
        for (const StandinReferenceCategory& c :
            server.book<ReferenceCatalogBook>().categories(server.book<ArticleBook>()))
            out.append(ReferenceCatalogBook::categoryJson(c));
    }
    return Answer::json(200, out);
}

Answer createCategory(StandinServer& server, const HttpRequest& request)
{
    const QJsonObject body = request.jsonObject();
    const QString code = body.value(QStringLiteral("code")).toString().trimmed();
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    if (body.value(QStringLiteral("sector")).toString() != QLatin1String("FOOD") || code.isEmpty()
        || name.isEmpty())
        return badRequest(request, QStringLiteral("Le secteur, le code et le nom sont obligatoires."));
    // No value back is reported as a code already in use, so addCategory must return nullopt for
    // that case alone.
    const std::optional<StandinReferenceCategory> created
        = server.book<ReferenceCatalogBook>().addCategory(server.book<ArticleBook>(), code, name);
    if (!created)
        return Answer::problem(409, QStringLiteral("Conflict"),
            QStringLiteral("Une catégorie porte déjà le code ") + code + QStringLiteral("."),
            QStringLiteral("REFERENCE_CATEGORY_EXISTS"), request.rawPath);
    return Answer::json(201, ReferenceCatalogBook::categoryJson(*created));
}

Answer listPrices(StandinServer& server, const HttpRequest& request)
{
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    const StandinReferenceProduct* p = productOf(server, request);
    if (!p)
        return unknownProduct(request);
    // Prices are listed whatever the product's status; only adding one requires approval.
    const QList<StandinReferencePrice> prices
        = server.book<ReferenceCatalogBook>().prices(server.book<ArticleBook>(), p->id);
    return pageAnswer(*query, prices.size(),
        [&prices](qsizetype i) { return ReferenceCatalogBook::priceJson(prices.at(i)); });
}

// Reads an optional number and reports a wrong type through ok, which it can clear but never set
// again. With purchasePrice "4.2" as a text and salePrice 6, the first call clears ok and the
// second leaves it false, so the price is refused although one number was usable. The caller must
// start with ok true.
std::optional<double> priceMember(const QJsonObject& body, const char* key, bool* ok)
{
    const QJsonValue value = body.value(QLatin1StringView(key));
    if (value.isDouble())
        return value.toDouble();
    *ok = *ok && (value.isNull() || value.isUndefined());
    return std::nullopt;
}

Answer addPrice(StandinServer& server, const HttpRequest& request)
{
    StandinReferenceProduct* p = productOf(server, request);
    if (!p)
        return unknownProduct(request);
    if (p->status != QLatin1String("APPROVED"))
        return badRequest(request, QStringLiteral("Seul un produit approuvé reçoit des prix de référence."));
    const QJsonObject body = request.jsonObject();
    bool ok = true;
    StandinReferencePrice price;
    price.purchasePrice = priceMember(body, "purchasePrice", &ok);
    price.salePrice = priceMember(body, "salePrice", &ok);
    price.priceBasis = body.value(QStringLiteral("priceBasis")).toString();
    price.currency = body.value(QStringLiteral("currency")).toString().trimmed();
    price.effectiveFrom = body.value(QStringLiteral("effectiveFrom")).toString();
    ok = ok && optionalText(body, "country", &price.country);
    // Either price may be missing, but not both, and a member of a wrong type is refused even when
    // the other price is good.
    if (!ok || (!price.purchasePrice && !price.salePrice))
        return badRequest(request, QStringLiteral("Indiquez au moins un prix d'achat ou de vente."));
    // The date must exist in the calendar: 2025-02-30 has the right form but is not valid. It is
    // stored as the text that was sent.
    if (price.currency.isEmpty()
        || (price.priceBasis != QLatin1String("HT") && price.priceBasis != QLatin1String("TTC"))
        || !QDate::fromString(price.effectiveFrom, Qt::ISODate).isValid())
        return badRequest(request, QStringLiteral("Devise, base ou date d'application invalide."));
    // Time and author are set by the server, so members of those names in the body have no effect.
    price.createdAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    price.createdBy = request.session->username;
    const StandinReferencePrice added
        = server.book<ReferenceCatalogBook>().addPrice(server.book<ArticleBook>(), p->id, price);
    return Answer::json(201, ReferenceCatalogBook::priceJson(added));
}

using RootHandler = Answer (*)(StandinServer&, const HttpRequest&);

// Wraps a handler so that the role check runs first on each request. The handler is a plain
// function pointer, so a lambda passed here cannot capture anything and receives the server as an
// argument instead.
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
    // The one route here without rootOnly; the others below are wrapped where they are registered,
    // and a new administrative route needs the same.
    server.route("GET", QStringLiteral("/api/reference/products/by-barcode/{barcode}"),
        [&server](const HttpRequest& request) { return byBarcode(server, request); });
    server.route(
        "GET", QStringLiteral("/api/admin/reference/products"), rootOnly(server, &searchReferenceProducts));
    server.route("GET", QStringLiteral("/api/admin/reference/products/{id}"), rootOnly(server, &detail));
    server.route("PUT", QStringLiteral("/api/admin/reference/products/{id}"), rootOnly(server, &correct));
    server.route(
        "POST", QStringLiteral("/api/admin/reference/products/{id}/approve"), rootOnly(server, &approve));
    server.route(
        "POST", QStringLiteral("/api/admin/reference/products/{id}/reject"), rootOnly(server, &reject));
    server.route(
        "GET", QStringLiteral("/api/admin/reference/products/{id}/prices"), rootOnly(server, &listPrices));
    server.route(
        "POST", QStringLiteral("/api/admin/reference/products/{id}/prices"), rootOnly(server, &addPrice));
    server.route("GET", QStringLiteral("/api/admin/reference/categories"), rootOnly(server, &listCategories));
    server.route(
        "POST", QStringLiteral("/api/admin/reference/categories"), rootOnly(server, &createCategory));
    server.route("POST", QStringLiteral("/api/admin/reference/products/import"),
        rootOnly(server, [](StandinServer& s, const HttpRequest& request) {
            return Answer::json(200,
                s.book<ReferenceCatalogBook>().import(
                    s.book<ArticleBook>(), request.session->tenant, request.jsonObject()));
        }));
    // Preview and execution call the same bootstrap for the session's tenant and differ only in
    // the last argument, false here and true for the POST.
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
