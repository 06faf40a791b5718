/*
 * Runs the cash session of a till: its status, opening, preview and closing, and the context a
 * device starts from. The session is found again on each request from the tenant, the device
 * header and the register the device is paired with. Expected amounts are not kept anywhere; they
 * are added up from the session's sales whenever a preview or a closing needs them. A session must
 * be opened before it can be previewed or closed, and closing marks it closed in the book and
 * answers with the differences.
 */
#include "standin/books/book_helpers.h"
#include "standin/books/cash_register_book.h"
#include "standin/books/till_book.h"
#include "standin/routes/route_helpers.h"
#include "standin/routes/routes.h"
#include "standin/routes/till_route_helpers.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>

#include <cmath>
#include <optional>

namespace zantiro::standin {

namespace till {

namespace {

const QString kCashRoot = QStringLiteral("/pos/api/me/cash");

// What the drawer should hold: the float in cash, plus what the session's sales took by mode.
struct Expected {
    // Signed amounts by payment type. CASH starts from the opening float and goes down with each
    // return, so it can fall below zero.
    QMap<QString, double> byType;
    double salesIn = 0;
    // Sold on account: reported, but not part of byType, as no money came in.
    double creditOut = 0;
    double refundOut = 0;
};

// Example: a float of 100, a sale paid 50 CASH, 30 CARD and 20 ON_ACCOUNT, then a return of 10.
// byType ends as CASH 140 and CARD 30, salesIn as 80, creditOut as 20 and refundOut as 10.
Expected expectedOf(const TillBook& book, const TillSession& session)
{
    Expected e;
    e.byType.insert(QStringLiteral("CASH"), session.openingCashAmount);
    for (const TillSale& sale : book.sessionSales(session.tenant, session.id)) {
        // A return is taken out of the cash whatever its payments say, and they are not read. fabs
        // makes the result the same whether the total was stored negative or positive.
        if (sale.type == QLatin1StringView("RETURN")) {
            e.refundOut += std::fabs(sale.totalAmount);
            e.byType[QStringLiteral("CASH")] -= std::fabs(sale.totalAmount);
            continue;
        }
        for (const QJsonValue& value : sale.payments) {
            const QJsonObject payment = value.toObject();
            const QString type = payment.value(QStringLiteral("paymentType")).toString();
            const double amount = payment.value(QStringLiteral("amount")).toDouble();
            if (type == QLatin1StringView("ON_ACCOUNT")) {
                e.creditOut += amount;
                continue;
            }
            // A type seen for the first time starts at 0, since operator[] inserts a zero value.
            e.byType[type] += amount;
            e.salesIn += amount;
        }
    }
    // Applied once the sums are complete, so that the steps before do not add up rounding.
    for (double& amount : e.byType)
        amount = r3(amount);
    return e;
}

QJsonObject amountsJson(const QMap<QString, double>& amounts)
{
    QJsonObject out;
    for (auto it = amounts.begin(); it != amounts.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

double sum(const QMap<QString, double>& amounts)
{
    double total = 0;
    for (double amount : amounts)
        total += amount;
    return r3(total);
}

// expectedTotal and netExpectedTotal reach the same figure by two ways, the first from the types
// and the second from the totals. With a float of 100, 80 taken in and 10 refunded, both give 170;
// the part on account enters neither.
QJsonObject previewJson(const TillBook& book, const TillSession& session)
{
    const Expected e = expectedOf(book, session);
    return QJsonObject {
        { QStringLiteral("sessionId"), session.id },
        { QStringLiteral("cashRegisterId"), session.cashRegisterId },
        { QStringLiteral("expectedByType"), amountsJson(e.byType) },
        { QStringLiteral("expectedTotal"), sum(e.byType) },
        { QStringLiteral("openingCashAmount"), session.openingCashAmount },
        { QStringLiteral("salesInTotal"), r3(e.salesIn) },
        { QStringLiteral("creditOutTotal"), r3(e.creditOut) },
        { QStringLiteral("creditInTotal"), 0 },
        { QStringLiteral("refundOutTotal"), r3(e.refundOut) },
        { QStringLiteral("netExpectedTotal"), r3(session.openingCashAmount + e.salesIn - e.refundOut) },
    };
}

Answer noSession(const HttpRequest& request)
{
    return conflict(request, QStringLiteral("Aucune session de caisse ouverte."),
        QStringLiteral("CASH_SESSION_NOT_OPEN"));
}

Answer cashStatus(StandinServer& server, const HttpRequest& request)
{
    if (std::optional<Answer> refusal = refuseWithoutDevice(request))
        return *refusal;
    const TillSession* s = currentSession(server, request);
    // No open session is a normal answer here, a 200 with "open" false, while preview and close
    // answer it with a 409.
    if (!s)
        return Answer::json(200, QJsonObject { { QStringLiteral("open"), false } });
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("open"), true },
            { QStringLiteral("sessionId"), s->id },
            { QStringLiteral("cashRegisterId"), s->cashRegisterId },
            { QStringLiteral("openedAt"), s->openedAt.toString(Qt::ISODate) },
            { QStringLiteral("openedByUserId"), s->openedByUserId },
        });
}

Answer cashOpen(StandinServer& server, const HttpRequest& request)
{
    if (std::optional<Answer> refusal = refuseWithoutDevice(request))
        return *refusal;
    TillBook& book = server.book<TillBook>();
    const QString tenant = request.session->tenant;
    // Checked before the body is read, so a device that already has a session gets the conflict
    // even when its body is incomplete.
    if (currentSession(server, request))
        return conflict(request, QStringLiteral("Une session de caisse est déjà ouverte sur cet appareil."),
            QStringLiteral("CASH_SESSION_ALREADY_OPEN"));
    const QJsonObject body = request.jsonObject();
    const qint64 userId = body.value(QStringLiteral("openedByUserId")).toInteger();
    // The default of -1 tells a missing or non-numeric float from a real 0: a drawer may open
    // empty, but the amount must be given.
    const double opening = body.value(QStringLiteral("openingCashAmount")).toDouble(-1);
    if (userId < 1 || opening < 0)
        return Answer::problem(400, QStringLiteral("Bad Request"),
            QStringLiteral("Utilisateur et fond de caisse obligatoires."), QStringLiteral("VALIDATION_ERROR"),
            request.rawPath);
    // A paired device works on its register; a device never paired on register 1 of store 1.
    const StandinCashRegister* bound
        = server.book<CashRegisterBook>().registerOfDevice(tenant, deviceOf(request));
    if (bound && !bound->active)
        return conflict(request, QStringLiteral("La caisse %1 est désactivée.").arg(bound->code),
            QStringLiteral("CASH_REGISTER_INACTIVE"));
    TillSession& s = book.startSession(tenant, deviceOf(request), userId, opening,
        body.value(QStringLiteral("notes")).toString(), QDateTime::currentDateTime());
    // currentSession looks for the paired register's id, so the session must carry it for the next
    // requests to find it. The reference returned by startSession lets the book's own session be
    // changed here.
    if (bound) {
        s.cashRegisterId = bound->id;
        s.storeId = bound->storeId;
    }
    return Answer::json(201, previewJson(book, s));
}

Answer cashPreview(StandinServer& server, const HttpRequest& request)
{
    if (std::optional<Answer> refusal = refuseWithoutDevice(request))
        return *refusal;
    TillBook& book = server.book<TillBook>();
    const TillSession* s = currentSession(server, request);
    return s ? Answer::json(200, previewJson(book, *s)) : noSession(request);
}

Answer cashClose(StandinServer& server, const HttpRequest& request)
{
    if (std::optional<Answer> refusal = refuseWithoutDevice(request))
        return *refusal;
    TillBook& book = server.book<TillBook>();
    TillSession* s = currentSession(server, request);
    if (!s)
        return noSession(request);
    const QJsonObject body = request.jsonObject();
    const qint64 userId = body.value(QStringLiteral("closedByUserId")).toInteger();
    if (userId < 1)
        return Answer::problem(400, QStringLiteral("Bad Request"), QStringLiteral("Utilisateur obligatoire."),
            QStringLiteral("VALIDATION_ERROR"), request.rawPath);
    // Worked out before the session is changed, from its float and its sales.
    const Expected e = expectedOf(book, *s);
    QMap<QString, double> counted;
    const QJsonObject countedJson = body.value(QStringLiteral("countedByType")).toObject();
    for (auto it = countedJson.begin(); it != countedJson.end(); ++it)
        counted.insert(it.key(), r3(it->toDouble()));
    QMap<QString, double> difference;
    QMap<QString, double> every = e.byType;
    // Merged for the keys alone: a type counted but not expected, or expected but not counted,
    // must still get a difference. The merged amounts are not used.
    every.insert(counted);
    // A type missing on one side counts as 0. With CASH 140 and CARD 30 expected and only CASH 138
    // counted, the differences are CASH -2 and CARD -30, and differenceTotal is -32. Negative
    // means money is missing.
    for (auto it = every.begin(); it != every.end(); ++it)
        difference.insert(it.key(), r3(counted.value(it.key()) - e.byType.value(it.key())));
    s->open = false;
    s->closedByUserId = userId;
    s->countedByType = counted;
    // The preview can still be built after closing, because it reads the float and the sales and
    // not the open flag.
    QJsonObject reply = previewJson(book, *s);
    reply.insert(QStringLiteral("countedByType"), amountsJson(counted));
    reply.insert(QStringLiteral("differenceByType"), amountsJson(difference));
    reply.insert(QStringLiteral("countedTotal"), sum(counted));
    reply.insert(QStringLiteral("differenceTotal"), r3(sum(counted) - sum(e.byType)));
    return Answer::json(200, reply);
}

// Unlike the cash calls, this one answers without a device header too: it then looks up neither
// session nor register and gives the default ones.
Answer meContext(StandinServer& server, const HttpRequest& request)
{
    const QString device = deviceOf(request);
    const TillSession* s = device.isEmpty() ? nullptr : currentSession(server, request);
    const StandinCashRegister* bound = device.isEmpty()
        ? nullptr
        : server.book<CashRegisterBook>().registerOfDevice(request.session->tenant, device);
    // Each register field falls back on its own default when the device is not paired. The store's
    // code and name are fixed, even when storeId comes from a paired register.
    QJsonObject json {
        { QStringLiteral("storeId"), bound ? bound->storeId : TillBook::kDefaultStoreId },
        { QStringLiteral("storeCode"), QStringLiteral("MAG-001") },
        { QStringLiteral("storeName"), QStringLiteral("Magasin principal") },
        { QStringLiteral("cashRegisterId"), bound ? bound->id : TillBook::kDefaultCashRegisterId },
        { QStringLiteral("cashRegisterCode"), bound ? bound->code : QStringLiteral("CAISSE-1") },
        { QStringLiteral("cashRegisterName"), bound ? bound->name : QStringLiteral("Caisse 1") },
        { QStringLiteral("cashRegisterActive"), bound ? bound->active : true },
        { QStringLiteral("deviceUuid"), device },
        { QStringLiteral("sessionOpen"), s != nullptr },
    };
    // The session keys are left out when there is none, so a client must read sessionOpen first.
    if (s) {
        json.insert(QStringLiteral("sessionId"), s->id);
        json.insert(QStringLiteral("openedAt"), s->openedAt.toString(Qt::ISODate));
        json.insert(QStringLiteral("openedByUserId"), s->openedByUserId);
    }
    return Answer::json(200, json);
}

} // namespace

} // namespace till

// withServer keeps the server's address in each handler, so the server must outlive its routes.
void registerTillCashRoutes(StandinServer& server)
{
    using namespace till;
    server.route("GET", kCashRoot + QStringLiteral("/status"), withServer(server, &cashStatus));
    server.route("POST", kCashRoot + QStringLiteral("/open"), withServer(server, &cashOpen));
    server.route("GET", kCashRoot + QStringLiteral("/preview"), withServer(server, &cashPreview));
    server.route("POST", kCashRoot + QStringLiteral("/close"), withServer(server, &cashClose));
    server.route("GET", QStringLiteral("/pos/api/me/context"), withServer(server, &meContext));
}

} // namespace zantiro::standin
