/*
 * Answers the cash register routes: list, create, activate, deactivate, issue a pairing code and
 * pair a device. Registers live in CashRegisterBook under the tenant of the request's session,
 * which the handlers expect to be present. Pairing takes two calls: an active register first gets
 * a code from pairingCode(), then pair() finds the register by that code and binds the device sent
 * with it. Deactivating a register in between clears its code, so the pairing has to start again.
 */
#include "standin/books/cash_register_book.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

const QString kRegistersRoot = QStringLiteral("/pos/api/cash-registers");

// The shape shared by the list, create and activation replies. The store is a nested object
// holding just its id, and "deviceUuid" stays present as JSON null while no device is bound, so
// clients can count on the key.
QJsonObject registerJson(const StandinCashRegister& r)
{
    return QJsonObject {
        { QStringLiteral("id"), r.id },
        { QStringLiteral("code"), r.code },
        { QStringLiteral("name"), r.name },
        { QStringLiteral("store"), QJsonObject { { QStringLiteral("id"), r.storeId } } },
        { QStringLiteral("active"), r.active },
        { QStringLiteral("deviceUuid"), r.deviceUuid ? QJsonValue(*r.deviceUuid) : QJsonValue() },
    };
}

Answer registerBadRequest(const HttpRequest& request, const QString& detail, const QString& code)
{
    return Answer::problem(400, QStringLiteral("Requête invalide"), detail, code, request.rawPath);
}

// Looks up the register named by the path within the session's tenant. Returns null both for an id
// that is not a number and for an unknown one, and callers turn either into a 404. The ok flag
// keeps a malformed id from being looked up as 0.
StandinCashRegister* registerOf(StandinServer& server, const HttpRequest& request)
{
    bool ok = false;
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
    return ok ? server.book<CashRegisterBook>().find(request.session->tenant, id) : nullptr;
}

Answer registerNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Introuvable"), QStringLiteral("Caisse introuvable."),
        QStringLiteral("CASH_REGISTER_NOT_FOUND"), request.rawPath);
}

Answer list(StandinServer& server, const HttpRequest& request)
{
    QJsonArray out;
    for (const StandinCashRegister& r : server.book<CashRegisterBook>().registers(request.session->tenant))
        out.append(registerJson(r));
    return Answer::json(200, out);
}

// Checks run in a fixed order, which decides the answer when several things are wrong: code and
// name first (400), then a code already taken (409), then the store (400). Nothing is added until
// all have passed.
Answer createRegister(StandinServer& server, const HttpRequest& request)
{
    const QJsonObject body = request.jsonObject();
    const QString code = body.value(QStringLiteral("code")).toString().trimmed();
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    if (code.isEmpty() || name.isEmpty())
        return registerBadRequest(
            request, QStringLiteral("Code et nom obligatoires."), QStringLiteral("VALIDATION_ERROR"));
    CashRegisterBook& book = server.book<CashRegisterBook>();
    const QString tenant = request.session->tenant;
    // The code was trimmed above, so " C1 " collides with an existing "C1". The search covers this
    // tenant only.
    if (book.findByCode(tenant, code))
        return Answer::problem(409, QStringLiteral("Conflit"),
            QStringLiteral("Une caisse porte déjà le code %1.").arg(code),
            QStringLiteral("CASH_REGISTER_CODE_TAKEN"), request.rawPath);
    // As a real server: a register belongs to a store that the client names.
    const qint64 store
        = body.value(QStringLiteral("store")).toObject().value(QStringLiteral("id")).toInteger();
    // toObject() and toInteger() give an empty object and 0 for missing or wrongly typed values,
    // so this one test covers an absent store, a store without id and a zero or negative id.
    if (store < 1)
        return registerBadRequest(
            request, QStringLiteral("Magasin obligatoire."), QStringLiteral("VALIDATION_ERROR"));
    // A register starts active unless the body says false; a missing or non-boolean value counts
    // as true.
    const bool active = body.value(QStringLiteral("active")).toBool(true);
    return Answer::json(201, registerJson(book.add(tenant, code, name, store, active)));
}

// Serves both activation routes, and repeating a call is harmless: the flag is simply set again. A
// bound device stays bound when the register is switched off.
Answer setActive(StandinServer& server, const HttpRequest& request, bool active)
{
    StandinCashRegister* r = registerOf(server, request);
    if (!r)
        return registerNotFound(request);
    r->active = active;
    // Drops a code that was issued but not yet used, so it does not come back to life when the
    // register is activated again. pair() refuses an empty code, so the cleared value cannot be
    // matched either.
    if (!active)
        r->pairingCode.clear();
    return Answer::json(200, registerJson(*r));
}

// Issues a code for an active register. An inactive one gets 409 before any code is made, because
// pair() would turn that code down anyway.
Answer pairingCode(StandinServer& server, const HttpRequest& request)
{
    StandinCashRegister* r = registerOf(server, request);
    if (!r)
        return registerNotFound(request);
    if (!r->active)
        return Answer::problem(409, QStringLiteral("Conflit"),
            QStringLiteral("La caisse %1 est désactivée : activez-la avant de l'appairer.").arg(r->code),
            QStringLiteral("CASH_REGISTER_INACTIVE"), request.rawPath);
    // Code and expiry are both read from the register the book hands back, so the reply shows the
    // pair that was just stored.
    const StandinCashRegister& coded
        = server.book<CashRegisterBook>().newPairingCode(*r, QDateTime::currentDateTimeUtc());
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("cashRegisterId"), coded.id },
            { QStringLiteral("pairingCode"), coded.pairingCode },
            { QStringLiteral("expiresAt"), coded.pairingExpiresAt.toString(Qt::ISODateWithMs) },
        });
}

// Binds the device named in the body to the register of the code; the code serves once.
Answer pair(StandinServer& server, const HttpRequest& request)
{
    const QJsonObject body = request.jsonObject();
    const QString device = body.value(QStringLiteral("deviceUuid")).toString().trimmed();
    const QString code = body.value(QStringLiteral("pairingCode")).toString().trimmed();
    // An empty code must stop here: registers whose code was cleared hold an empty one, and the
    // lookup below should not be asked for it.
    if (device.isEmpty() || code.isEmpty())
        return registerBadRequest(request, QStringLiteral("Appareil et code d'appairage obligatoires."),
            QStringLiteral("VALIDATION_ERROR"));
    if (body.value(QStringLiteral("storeId")).toInteger() < 1)
        return registerBadRequest(
            request, QStringLiteral("Magasin obligatoire."), QStringLiteral("VALIDATION_ERROR"));
    CashRegisterBook& book = server.book<CashRegisterBook>();
    // One instant serves both the lookup and the pairing, so a code cannot be valid for the first
    // and expired for the second.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    StandinCashRegister* r = book.byPairingCode(request.session->tenant, code, now);
    // No matching register and an inactive one give the same answer, so the client cannot tell
    // from it which of the two applied.
    if (!r || !r->active)
        return registerBadRequest(request, QStringLiteral("Code d'appairage invalide ou expiré."),
            QStringLiteral("PAIRING_CODE_INVALID"));
    // Must come before the reply is built, which reads pairedAt from the register as the book
    // leaves it.
    book.pair(*r, device, now);
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("cashRegisterId"), r->id },
            { QStringLiteral("code"), r->code },
            { QStringLiteral("name"), r->name },
            { QStringLiteral("storeId"), r->storeId },
            { QStringLiteral("deviceUuid"), device },
            { QStringLiteral("pairedAt"), r->pairedAt },
        });
}

} // namespace

void registerCashRegisterRoutes(StandinServer& server)
{
    // Captured by value in each handler, so the server must outlive its routes. The tenant is not
    // captured: it is taken from the session at each request.
    StandinServer* s = &server;
    server.route("GET", kRegistersRoot, [s](const HttpRequest& request) { return list(*s, request); });
    server.route(
        "POST", kRegistersRoot, [s](const HttpRequest& request) { return createRegister(*s, request); });
    server.route("PUT", kRegistersRoot + QStringLiteral("/{id}/activate"),
        [s](const HttpRequest& request) { return setActive(*s, request, true); });
    server.route("PUT", kRegistersRoot + QStringLiteral("/{id}/deactivate"),
        [s](const HttpRequest& request) { return setActive(*s, request, false); });
    server.route("POST", kRegistersRoot + QStringLiteral("/{id}/pairing-code"),
        [s](const HttpRequest& request) { return pairingCode(*s, request); });
    server.route("POST", kRegistersRoot + QStringLiteral("/pair"),
        [s](const HttpRequest& request) { return pair(*s, request); });
}

} // namespace zantiro::standin
