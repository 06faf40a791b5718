/*
 * Answers the HTTP routes for bills of materials: list, read, create, replace, delete and
 * activate, with the bills held per tenant in BomBook. Create and replace share fill(), which
 * checks the body against the tenant's article catalogue and hands back either a problem answer or
 * nothing. After a bill becomes active by any of the three writing paths, switchOthersOff() runs
 * over the tenant's list, so a product ends up with at most that one active bill.
 * registerBomRoutes() also gives BomBook its access to the catalogues.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/bom_book.h"
#include "standin/books/book_helpers.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

Answer bomNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Nomenclature introuvable."),
        QStringLiteral("BOM_NOT_FOUND"), request.rawPath);
}

// Gives an empty string for a missing or non-text value, so callers test isEmpty() once for
// absent, blank and wrongly typed fields alike.
QString textOf(const QJsonValue& value) { return value.isString() ? value.toString().trimmed() : QString(); }

// Only one bill of a product is active: the others are switched off (an "ACTIVE" one goes back to
// draft, so that flag and status stay in step).
void switchOthersOff(QList<StandinBom>& boms, const StandinBom& kept)
{
    // Works on the list in place and recognises the kept bill by its id, so that id must be set
    // before the call. A status other than "ACTIVE", in whatever letter case, survives; such a
    // bill only loses its flag.
    for (StandinBom& other : boms) {
        if (other.id == kept.id || other.productId != kept.productId)
            continue;
        other.active = false;
        if (other.status.toUpper() == QLatin1StringView("ACTIVE"))
            other.status = QStringLiteral("DRAFT");
    }
}

// Reads the body of a create or an update into bill; the problem answer when it does not hold.
std::optional<Answer> fill(StandinServer& server, const HttpRequest& request, StandinBom& bill)
{
    // Nothing is written to bill until every check has passed, so a refused request leaves it as
    // the caller made it. An empty optional means success. The bill's own id is left to the
    // caller.
    const QJsonObject body = request.jsonObject();
    const QString tenant = tenantOf(request);
    Catalogue& catalogue = server.book<ArticleBook>().catalogue(tenant);
    const std::optional<qint64> productId = wholeNumber(body.value(QStringLiteral("productId")));
    const StandinProduct* product = productId ? catalogue.product(*productId) : nullptr;
    if (!product)
        return badRequest(request, QStringLiteral("Produit fini introuvable."));
    const QJsonArray lines = body.value(QStringLiteral("lines")).toArray();
    if (lines.isEmpty())
        return badRequest(request, QStringLiteral("La nomenclature doit contenir au moins un composant."));
    BomBook& book = server.book<BomBook>();
    QList<StandinBomLine> read;
    for (const QJsonValue& value : lines) {
        const QJsonObject line = value.toObject();
        const std::optional<qint64> componentId
            = wholeNumber(line.value(QStringLiteral("componentProductId")));
        const StandinProduct* component = componentId ? catalogue.product(*componentId) : nullptr;
        if (!component)
            return badRequest(request, QStringLiteral("Composant introuvable."));
        if (component->id == product->id)
            return badRequest(request, QStringLiteral("Un produit ne peut pas être son propre composant."));
        const double quantity = line.value(QStringLiteral("quantity")).toDouble();
        if (!(quantity > 0))
            return badRequest(request, QStringLiteral("Chaque quantité doit être supérieure à zéro."));
        StandinBomLine kept;
        // Line ids come from the book, not from the client, so an update gives its lines new ids.
        // Ids drawn before a later line is refused are not handed back.
        kept.id = book.nextLineId();
        kept.componentProductId = component->id;
        kept.componentProductCode = component->code;
        kept.componentProductName = component->name;
        kept.quantity = quantity;
        kept.unit = textOf(line.value(QStringLiteral("unit")));
        kept.wasteRate = line.value(QStringLiteral("wasteRate")).toDouble();
        kept.lineIndex = wholeNumber(line.value(QStringLiteral("lineIndex"))).value_or(0);
        kept.note = textOf(line.value(QStringLiteral("note")));
        read.append(kept);
    }
    bill.productId = product->id;
    bill.productCode = product->code;
    bill.productName = product->name;
    const QString version = textOf(body.value(QStringLiteral("version")));
    bill.version = version.isEmpty() ? QStringLiteral("V1") : version;
    const QString status = textOf(body.value(QStringLiteral("status")));
    // The status is stored as typed, only trimmed, while the flag compares it without regard to
    // case: " active " is kept as "active" and sets the flag, "draft" does not.
    bill.status = status.isEmpty() ? QStringLiteral("DRAFT") : status;
    // The client never sends the flag: the status decides it.
    bill.active = bill.status.toUpper() == QLatin1StringView("ACTIVE");
    bill.description = textOf(body.value(QStringLiteral("description")));
    bill.lines = read;
    return std::nullopt;
}

// Returns 201 with the stored bill, or fill()'s answer with the list unchanged.
Answer createBom(StandinServer& server, const HttpRequest& request)
{
    StandinBom bill;
    if (std::optional<Answer> refused = fill(server, request, bill))
        return *refused;
    BomBook& book = server.book<BomBook>();
    QList<StandinBom>& boms = book.boms(tenantOf(request));
    // The id has to be there before the append: switchOthersOff() skips the new bill by id, and
    // would otherwise treat the stored copy as one of the others and switch it off.
    bill.id = book.nextId();
    boms.append(bill);
    if (bill.active)
        switchOthersOff(boms, bill);
    return Answer::json(201, bill.toJson());
}

// Replaces the whole bill under its old id; an unknown id gives 404 before the body is looked at.
// Setting the active bill to another status leaves its product without an active one, since no
// other bill is switched on in its place.
Answer updateBom(StandinServer& server, const HttpRequest& request)
{
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong();
    BomBook& book = server.book<BomBook>();
    if (!book.bom(tenantOf(request), id))
        return bomNotFound(request);
    // Starts from a blank bill rather than the stored one, so an optional field left out of the
    // body falls back to its default: no version gives "V1", no status gives "DRAFT". The stored
    // bill is overwritten only once fill() has accepted the body.
    StandinBom bill;
    bill.id = id;
    if (std::optional<Answer> refused = fill(server, request, bill))
        return *refused;
    QList<StandinBom>& boms = book.boms(tenantOf(request));
    *book.bom(tenantOf(request), id) = bill;
    if (bill.active)
        switchOthersOff(boms, bill);
    return Answer::json(200, bill.toJson());
}

// Changes the stored bill through the book's pointer and needs no body. Flag and status are set
// together, as fill() would derive them.
Answer activate(StandinServer& server, const HttpRequest& request)
{
    BomBook& book = server.book<BomBook>();
    StandinBom* bill
        = book.bom(tenantOf(request), request.pathParams.value(QStringLiteral("id")).toLongLong());
    if (!bill)
        return bomNotFound(request);
    bill->active = true;
    bill->status = QStringLiteral("ACTIVE");
    // The copy keeps the id, the product and the reply independent of the list, which
    // switchOthersOff() goes through and modifies.
    const StandinBom kept = *bill;
    switchOthersOff(book.boms(tenantOf(request)), kept);
    return Answer::json(200, kept.toJson());
}

// Deletes by position and returns at once, so the shift of the later entries cannot upset the
// loop. Removing an active bill activates no other.
Answer removeBom(StandinServer& server, const HttpRequest& request)
{
    QList<StandinBom>& boms = server.book<BomBook>().boms(tenantOf(request));
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong();
    for (qsizetype i = 0; i < boms.size(); ++i) {
        if (boms.at(i).id == id) {
            boms.removeAt(i);
            return Answer::empty(204);
        }
    }
    return bomNotFound(request);
}

} // namespace

void registerBomRoutes(StandinServer& server)
{
    // The handlers below and the catalogue lookup keep this pointer after the function returns, so
    // the server must outlive them. The lookup fetches the catalogue anew at each call.
    StandinServer* s = &server;
    server.book<BomBook>().setCatalogues(
        [s](const QString& tenant) -> Catalogue& { return s->book<ArticleBook>().catalogue(tenant); });
    const QString boms = QStringLiteral("/api/manufacturing/boms");
    const QString one = boms + QStringLiteral("/{id}");
    server.route("GET", boms, [s](const HttpRequest& r) {
        QJsonArray all;
        for (const StandinBom& bill : s->book<BomBook>().boms(tenantOf(r)))
            all.append(bill.toJson());
        return Answer::json(200, all);
    });
    server.route("POST", boms, [s](const HttpRequest& r) { return createBom(*s, r); });
    server.route("GET", one, [s](const HttpRequest& r) {
        const StandinBom* found
            = s->book<BomBook>().bom(tenantOf(r), r.pathParams.value(QStringLiteral("id")).toLongLong());
        return found ? Answer::json(200, found->toJson()) : bomNotFound(r);
    });
    server.route("PUT", one, [s](const HttpRequest& r) { return updateBom(*s, r); });
    server.route("DELETE", one, [s](const HttpRequest& r) { return removeBom(*s, r); });
    server.route(
        "PUT", one + QStringLiteral("/activate"), [s](const HttpRequest& r) { return activate(*s, r); });
}

} // namespace zantiro::standin
