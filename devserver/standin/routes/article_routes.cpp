/*
 * Serves the product catalogue over HTTP: searches, suggestions, details, create, update, delete
 * and two fixed lists of choices. Each product handler works on the catalogue that catalogueOf
 * gives for its request, and ArticleBook turns products into JSON. The two searches collect
 * pointers into that catalogue and hand them to pageOf, which cuts the page. Create and update
 * share applyBody, which checks the whole body before it writes anything, so a refused request
 * leaves the catalogue as it was.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

// Any status other than the three named ones lets every product through. That is how the "ALL"
// default of searchArticles works, and a misspelt status behaves the same way.
bool matchesStock(const StandinProduct& p, const QString& status)
{
    if (status == u"POSITIVE")
        return p.quantity > 0;
    if (status == u"ZERO")
        return p.quantity == 0;
    if (status == u"NEGATIVE")
        return p.quantity < 0;
    return true;
}

Answer productNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Produit introuvable."),
        QStringLiteral("PRODUCT_NOT_FOUND"), request.rawPath);
}

// Shared end of both searches. The pointers in found aim into the catalogue's own product list, so
// nothing may add or remove products between the search and this call. A bad page query is refused
// here, after the search has already run.
Answer pageOf(StandinServer& server, const HttpRequest& request, const QList<const StandinProduct*>& found)
{
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    const Catalogue& catalogue = catalogueOf(server, request);
    ArticleBook& book = server.book<ArticleBook>();
    // The page is built through an index callback, so the JSON of a product is made from its
    // position in found and the total is the size of the whole result, not of the page.
    return pageAnswer(
        *query, found.size(), [&](qsizetype i) { return book.productJson(catalogue, *found[i]); });
}

Answer searchArticles(StandinServer& server, const HttpRequest& request)
{
    // Filters add up: a product must pass the name, type and stock tests. An absent or empty name
    // or type switches its test off, so an empty body lists the whole catalogue.
    const QJsonObject filter = request.jsonObject();
    const QString name = filter.value(QStringLiteral("name")).toString().trimmed();
    const QString type = filter.value(QStringLiteral("productType")).toString();
    const QString status = filter.value(QStringLiteral("stockStatus")).toString(QStringLiteral("ALL"));
    QList<const StandinProduct*> found;
    for (const StandinProduct& p : catalogueOf(server, request).products) {
        if (!name.isEmpty() && !p.name.contains(name, Qt::CaseInsensitive))
            continue;
        if (!type.isEmpty() && p.productType != type)
            continue;
        if (matchesStock(p, status))
            found.append(&p);
    }
    return pageOf(server, request, found);
}

// An exact reference or code first, then the names holding the text.
Answer searchByReferenceOrName(StandinServer& server, const HttpRequest& request)
{
    // With no text to look for, every product lands in named and the answer is the full catalogue,
    // paged.
    const QString value = request.queryValue(QStringLiteral("value")).trimmed();
    QList<const StandinProduct*> exact;
    QList<const StandinProduct*> named;
    for (const StandinProduct& p : catalogueOf(server, request).products) {
        if (value.isEmpty())
            named.append(&p);
        else if (p.reference == value || p.code.compare(value, Qt::CaseInsensitive) == 0)
            exact.append(&p);
        else if (p.name.contains(value, Qt::CaseInsensitive))
            named.append(&p);
    }
    return pageOf(server, request, exact + named);
}

Answer matchSuggestions(StandinServer& server, const HttpRequest& request)
{
    // A product is suggested when its name holds at least one word of three characters or more.
    // For "vis de 8" only "vis" counts, since "de" and "8" are too short. Suggestions follow
    // catalogue order and are not ranked by how many words match.
    const QStringList words
        = request.queryValue(QStringLiteral("query")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A missing, unreadable or negative limit becomes 0, and the loop then stops at once with an
    // empty array.
    const int limit = qMax(0, request.queryValue(QStringLiteral("limit")).toInt());
    const Catalogue& catalogue = catalogueOf(server, request);
    QJsonArray answer;
    for (const StandinProduct& p : catalogue.products) {
        if (answer.size() >= limit)
            break;
        for (const QString& word : words) {
            if (word.size() >= 3 && p.name.contains(word, Qt::CaseInsensitive)) {
                answer.append(server.book<ArticleBook>().productJson(catalogue, p));
                // Leaves the word loop at the first hit, so a product matching several words is
                // added once.
                break;
            }
        }
    }
    return Answer::json(200, answer);
}

Answer byFamily(StandinServer& server, const HttpRequest& request)
{
    // An id that is not a number reads as 0. A family without products, known or not, gives an
    // empty array with 200 rather than a 404.
    const qint64 familyId = request.pathParams.value(QStringLiteral("id")).toLongLong();
    const Catalogue& catalogue = catalogueOf(server, request);
    QJsonArray answer;
    for (const StandinProduct& p : catalogue.products)
        if (p.familyId == familyId)
            answer.append(server.book<ArticleBook>().productJson(catalogue, p));
    return Answer::json(200, answer);
}

// The members of a write body; the family by its code.
std::optional<Answer> applyBody(const Catalogue& catalogue, const HttpRequest& request, StandinProduct& p)
{
    // Returns nothing on success and the refusal otherwise. All checks come before the first
    // assignment to p, so callers can return the refusal without undoing anything.
    const QJsonObject body = request.jsonObject();
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        return Answer::problem(400, QStringLiteral("Bad Request"),
            QStringLiteral("Le libellé est obligatoire."), QStringLiteral("VALIDATION_ERROR"),
            request.rawPath);
    const QString familyCode = body.value(QStringLiteral("codeCategory")).toString();
    const StandinFamily* family = nullptr;
    // The family is looked up by code but stored by id, so the code must exist in this catalogue
    // before the product can point to it.
    for (const StandinFamily& f : catalogue.families)
        if (f.code == familyCode)
            family = &f;
    if (!family)
        return Answer::problem(400, QStringLiteral("Bad Request"), QStringLiteral("Famille introuvable."),
            QStringLiteral("CATEGORY_NOT_FOUND"), request.rawPath);
    // A barcode names one product.
    const QString reference = body.value(QStringLiteral("reference")).toString().trimmed();
    // Comparing ids lets a product keep its own reference on update. An empty reference is never a
    // conflict, so many products may go without one.
    for (const StandinProduct& other : catalogue.products)
        if (!reference.isEmpty() && other.id != p.id && other.reference == reference)
            return Answer::problem(409, QStringLiteral("Conflict"),
                QStringLiteral("Ce code-barres est déjà associé à un autre article."),
                QStringLiteral("PRODUCT_REFERENCE_CONFLICT"), request.rawPath);
    // A full replacement, not a merge: a member left out of the body resets its field to an empty
    // text, 0 or an empty array. A client that updates one price must therefore send the others
    // again.
    p.name = name;
    p.familyId = family->id;
    p.reference = body.value(QStringLiteral("reference")).toString();
    p.description = body.value(QStringLiteral("description")).toString();
    p.productUnit = body.value(QStringLiteral("productUnit")).toString();
    p.productType = body.value(QStringLiteral("productType")).toString();
    p.manufacturingPolicy = body.value(QStringLiteral("manufacturingPolicy")).toString();
    p.tva = body.value(QStringLiteral("tva")).toDouble();
    p.fodec = body.value(QStringLiteral("fodec")).toDouble();
    p.sellingPriceHt = body.value(QStringLiteral("sellingPriceHt")).toDouble();
    p.sellingPriceTtc = body.value(QStringLiteral("sellingPriceTtc")).toDouble();
    p.standardCostHt = body.value(QStringLiteral("standardCostHt")).toDouble();
    p.standardCostTtc = body.value(QStringLiteral("standardCostTtc")).toDouble();
    p.imageUrl = body.value(QStringLiteral("imageUrl")).toString();
    // The two flags are the exception to the empty defaults: left out, or not a boolean, they
    // become true.
    p.sellable = body.value(QStringLiteral("sellable")).toBool(true);
    p.active = body.value(QStringLiteral("active")).toBool(true);
    p.tierPrices = body.value(QStringLiteral("tierPrices")).toArray();
    return std::nullopt;
}

Answer createArticle(StandinServer& server, const HttpRequest& request)
{
    Catalogue& catalogue = catalogueOf(server, request);
    StandinProduct p;
    if (std::optional<Answer> refused = applyBody(catalogue, request, p))
        return *refused;
    // The id is drawn only once the body is accepted, so refused requests use up no numbers. The
    // code is derived from it and padded to four digits: 7 gives ART0007, and 12345 gives ART12345
    // without being cut.
    p.id = catalogue.nextProductId++;
    p.code = QStringLiteral("ART%1").arg(p.id, 4, 10, QLatin1Char('0'));
    catalogue.products.append(p);
    return Answer::json(201, server.book<ArticleBook>().productJson(catalogue, p));
}

Answer updateArticle(StandinServer& server, const HttpRequest& request)
{
    Catalogue& catalogue = catalogueOf(server, request);
    StandinProduct* p = catalogue.product(request.pathParams.value(QStringLiteral("id")).toLongLong());
    if (!p)
        return productNotFound(request);
    // Works on a copy and writes it back only after applyBody accepts it. The id, code and
    // quantity are not among the members applyBody sets, so an update keeps them.
    StandinProduct changed = *p;
    if (std::optional<Answer> refused = applyBody(catalogue, request, changed))
        return *refused;
    *p = changed;
    return Answer::json(200, server.book<ArticleBook>().productJson(catalogue, *p));
}

Answer removeArticle(StandinServer& server, const HttpRequest& request)
{
    Catalogue& catalogue = catalogueOf(server, request);
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong();
    // The number of removed entries decides the answer, so deleting the same id a second time
    // gives a 404.
    const qsizetype removed
        = catalogue.products.removeIf([id](const StandinProduct& p) { return p.id == id; });
    return removed ? Answer::empty(204) : productNotFound(request);
}

Answer details(StandinServer& server, const HttpRequest& request)
{
    Catalogue& catalogue = catalogueOf(server, request);
    const StandinProduct* p = catalogue.product(request.pathParams.value(QStringLiteral("id")).toLongLong());
    if (!p)
        return productNotFound(request);
    QJsonObject answer = server.book<ArticleBook>().detailsJson(catalogue, *p);
    // The costBasis parameter adjusts the pricing snapshot of this one answer and leaves the
    // stored product alone. The requested basis is echoed back as the applied one, whatever its
    // text.
    if (request.hasQueryItem(QStringLiteral("costBasis"))) {
        QJsonObject snapshot = answer.value(QStringLiteral("pricingSnapshot")).toObject();
        const QString basis = request.queryValue(QStringLiteral("costBasis"));
        snapshot.insert(QStringLiteral("requestedCostBasis"), basis);
        snapshot.insert(QStringLiteral("appliedCostBasis"), basis);
        // Only this basis changes the cost; with another one the amount from detailsJson stays.
        if (basis == u"STANDARD_COST")
            snapshot.insert(QStringLiteral("selectedCostHt"), p->standardCostHt);
        // The snapshot above is a copy, so it has to be put back or the changes would be lost.
        answer.insert(QStringLiteral("pricingSnapshot"), snapshot);
    }
    return Answer::json(200, answer);
}

// Builds the value and label pairs a choice list needs. Both go through fromUtf8 because the
// labels carry accents, as in "Matière première".
QJsonArray options(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QJsonArray array;
    for (const auto& [value, label] : pairs)
        array.append(QJsonObject { { QStringLiteral("value"), QString::fromUtf8(value) },
            { QStringLiteral("label"), QString::fromUtf8(label) } });
    return array;
}

} // namespace

void registerArticleRoutes(StandinServer& server)
{
    // The handlers keep this pointer, so the server must outlive its routes.
    StandinServer* s = &server;
    const QString products = QStringLiteral("/api/products");
    server.route("POST", products + QStringLiteral("/search"),
        [s](const HttpRequest& r) { return searchArticles(*s, r); });
    server.route("GET", products + QStringLiteral("/searchByReferenceOrName"),
        [s](const HttpRequest& r) { return searchByReferenceOrName(*s, r); });
    server.route("GET", products + QStringLiteral("/match-suggestions"),
        [s](const HttpRequest& r) { return matchSuggestions(*s, r); });
    server.route("GET", products + QStringLiteral("/category/{id}"),
        [s](const HttpRequest& r) { return byFamily(*s, r); });
    // "/{id}" could also fit the one-segment fixed paths such as "/match-suggestions". Those are
    // registered ahead of it; keep that order unless the router is known to prefer fixed segments.
    server.route(
        "GET", products + QStringLiteral("/{id}"), [s](const HttpRequest& r) { return details(*s, r); });
    server.route("POST", products, [s](const HttpRequest& r) { return createArticle(*s, r); });
    server.route("PUT", products + QStringLiteral("/{id}"),
        [s](const HttpRequest& r) { return updateArticle(*s, r); });
    server.route("DELETE", products + QStringLiteral("/{id}"),
        [s](const HttpRequest& r) { return removeArticle(*s, r); });

    server.route("GET", QStringLiteral("/api/product-enums/types"), [](const HttpRequest&) {
        return Answer::json(200,
            options({ { "RAW_MATERIAL", "Matière première" }, { "FINISHED_PRODUCT", "Produit fini" },
                { "SEMI_FINISHED_PRODUCT", "Produit semi-fini" }, { "SERVICE", "Service" } }));
    });
    server.route("GET", QStringLiteral("/api/product-enums/units"), [](const HttpRequest&) {
        return Answer::json(200,
            options({ { "PIECE", "Pièce" }, { "QUANTITY", "Quantité" }, { "KG", "Kilogramme" },
                { "LITRE", "Litre" }, { "METRE", "Mètre" } }));
    });
}

} // namespace zantiro::standin
