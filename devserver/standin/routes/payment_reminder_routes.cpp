/*
 * Serves the reminder endpoints for supplier payments: a search, a summary and four actions on one
 * instrument. A handler passes the tenant, the request body where there is one and today's date to
 * the PaymentReminderBook, then turns what comes back into an HTTP answer. Search and the actions
 * first refuse a body they cannot read. The demo seeding gathers names and ids from the supplier
 * and receipt order books and hands them to the reminder book.
 */
#include "standin/routes/routes.h"

#include "standin/books/payment_reminder_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/supplier_book.h"
#include "standin/demo_data.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QDate>
#include <QJsonDocument>

namespace zantiro::standin {

namespace {

// The validated demo receipt orders some instruments pay.
constexpr qint64 kPaidReceiptOrders[] = { 4, 5, 6 };

Answer problem(
    const HttpRequest& request, int status, const QString& title, const QString& detail, const QString& code)
{
    return Answer::problem(status, title, detail, code, request.rawPath);
}

// The server reads a JSON object, sent as such.
std::optional<Answer> refusedBody(const HttpRequest& request)
{
    // Matching only the start lets parameters through, so "application/json; charset=utf-8"
    // passes, and lowering the text first makes the case irrelevant. This test comes first, so a
    // form post gets 415 and not the 400 below.
    if (!request.header("Content-Type").toLower().startsWith("application/json"))
        return problem(request, 415, QStringLiteral("Unsupported Media Type"),
            QStringLiteral("Le corps de la requête doit être du JSON."),
            QStringLiteral("UNSUPPORTED_MEDIA_TYPE"));
    // A well-formed JSON array is refused here as well, because the callers go on to read the body
    // as an object.
    if (!request.json().isObject())
        return problem(request, 400, QStringLiteral("Bad Request"),
            QStringLiteral("Le corps de la requête est illisible."), QStringLiteral("VALIDATION_ERROR"));
    return std::nullopt;
}

Answer search(const PaymentReminderBook& book, const HttpRequest& request)
{
    if (const std::optional<Answer> refused = refusedBody(request))
        return *refused;
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    // The matches are collected before paging, so found.size() is the total over all pages and not
    // the length of one page.
    const QList<QJsonObject> found
        = book.search(tenantOf(request), request.jsonObject(), QDate::currentDate());
    return pageAnswer(*query, found.size(), [&found](qsizetype i) { return found.at(i); });
}

Answer act(PaymentReminderBook& book, const HttpRequest& request, const QString& action)
{
    if (const std::optional<Answer> refused = refusedBody(request))
        return *refused;
    bool ok = false;
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
    // An id such as "abc", or one too large for 64 bits, leaves ok false. The book is then not
    // called, and the switch works on a value-initialised Result instead.
    const PaymentReminderBook::Result result = ok
        ? book.act(tenantOf(request), id, action, request.jsonObject(), QDate::currentDate())
        : PaymentReminderBook::Result {};
    switch (result.outcome) {
    case PaymentReminderBook::Outcome::done:
        return Answer::json(200, result.line);
    case PaymentReminderBook::Outcome::finalized:
        return problem(request, 409, QStringLiteral("Conflict"),
            QStringLiteral("Ce règlement est déjà finalisé : aucune action n'est plus possible."),
            QStringLiteral("REMINDER_FINALIZED"));
    case PaymentReminderBook::Outcome::invalid:
        return problem(request, 400, QStringLiteral("Bad Request"),
            QStringLiteral("La date indiquée est invalide."), QStringLiteral("VALIDATION_ERROR"));
    // Leaves the switch for the 404 below, which also gives the function an answer after the last
    // case.
    case PaymentReminderBook::Outcome::notFound:
        break;
    }
    return problem(request, 404, QStringLiteral("Not Found"), QStringLiteral("Règlement introuvable."),
        QStringLiteral("REMINDER_NOT_FOUND"));
}

// What this finds depends on the supplier and receipt order books being filled before it runs. The
// lists may be shorter than planned, or empty, and are handed over as they are.
void seedDemo(StandinServer& server, PaymentReminderBook& book)
{
    const QString tenant = demo::companyCode.toString();
    QList<PaymentReminderBook::DemoSupplier> suppliers;
    for (const QJsonObject& record : server.book<SupplierBook>().suppliers(tenant))
        suppliers.append({ record.value(QStringLiteral("id")).toInteger(), SupplierBook::nameOf(record) });
    QList<PaymentReminderBook::DemoReceiptOrder> orders;
    for (const qint64 id : kPaidReceiptOrders) {
        // An order that the book does not have is left out, and the seeding goes on with the
        // others.
        const std::optional<QJsonObject> order = server.book<ReceiptOrderBook>().find(tenant, id);
        if (!order)
            continue;
        const QJsonObject supplier = order->value(QStringLiteral("supplier")).toObject();
        // The supplier's name comes from the object embedded in the order, while the id comes from
        // the order's own supplierId field.
        orders.append({ id,
            { order->value(QStringLiteral("supplierId")).toInteger(), SupplierBook::nameOf(supplier) } });
    }
    book.seedDemo(tenant, suppliers, orders, QDate::currentDate());
}

} // namespace

void registerPaymentReminderRoutes(StandinServer& server)
{
    const QString kBase = QStringLiteral("/api/supplier-payments/reminders");
    PaymentReminderBook& book = server.book<PaymentReminderBook>();
    server.seed([&] { seedDemo(server, book); });
    // The supplier payments' rights: to see them, to make them (an instrument's state), to cancel.
    const QString view = QStringLiteral("SUPPLIER_PAYMENT_VIEW");
    server.route("POST", kBase + QStringLiteral("/search"),
        [&book](const HttpRequest& request) { return search(book, request); });
    server.requirePermission("POST", kBase + QStringLiteral("/search"), view);
    server.route("GET", kBase + QStringLiteral("/summary"), [&book](const HttpRequest& request) {
        return Answer::json(200, book.summary(tenantOf(request), QDate::currentDate()));
    });
    server.requirePermission("GET", kBase + QStringLiteral("/summary"), view);
    // The action is both the last part of the path and the word given to the book, so renaming one
    // here changes the other too. Each handler copies it, because the loop variable is gone by the
    // time a request arrives.
    for (const QString& action : { QStringLiteral("cancel"), QStringLiteral("reschedule"),
             QStringLiteral("mark-rejected"), QStringLiteral("mark-cleared") }) {
        const QString path = kBase + QStringLiteral("/{id}/") + action;
        server.route(
            "POST", path, [&book, action](const HttpRequest& request) { return act(book, request, action); });
        // Cancelling has a right of its own; the other three actions share the right to create
        // payments.
        server.requirePermission("POST", path,
            action == u"cancel" ? QStringLiteral("SUPPLIER_PAYMENT_CANCEL")
                                : QStringLiteral("SUPPLIER_PAYMENT_CREATE"));
    }
}

} // namespace zantiro::standin
