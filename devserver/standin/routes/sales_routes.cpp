/*
 * Answers the sales-document endpoints under /api/sales from the server's SalesBook. Reads go
 * through search, or through withDocument, which finds one document and applies a shaping
 * function: the plain header, the full document or the ticket summary. Changes to an existing
 * document go through onDocument, which reads the id, runs one book action and lets answerOf
 * choose the HTTP answer. Bodies that create, update or correct a document first pass through the
 * fiscal settings' withStamp. Clients are looked up through a reader set on the book at
 * registration.
 */
#include "common/money/decimal_money.h"
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/client_book.h"
#include "standin/books/fiscal_settings_book.h"
#include "standin/books/sale_editor_articles.h"
#include "standin/books/sales_book.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

Answer saleNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Document de vente introuvable."),
        QStringLiteral("SALE_NOT_FOUND"), request.rawPath);
}

// `status` applies to the done outcome alone. A refusal is reported as a 409 with the code
// SALE_STATE and the book's reason, and a missing document falls out of the switch to the 404.
Answer answerOf(const SalesBook::Result& result, const HttpRequest& request, int status)
{
    switch (result.outcome) {
    case SalesBook::Outcome::done:
        return Answer::json(status, result.document);
    case SalesBook::Outcome::refused:
        return Answer::problem(
            409, QStringLiteral("Conflict"), result.reason, QStringLiteral("SALE_STATE"), request.rawPath);
    case SalesBook::Outcome::notFound:
        break;
    }
    return saleNotFound(request);
}

// Tests one filter key against one document. An absent or null filter value lets the document
// through, so an empty filter keeps everything.
bool matches(const QJsonObject& document, const QJsonObject& filter, const char* key)
{
    const QJsonValue wanted = filter.value(QLatin1StringView(key));
    if (wanted.isUndefined() || wanted.isNull())
        return true;
    const QJsonValue held = document.value(QLatin1StringView(key));
    // The type of the filter value picks the comparison. Integers use different fallbacks, -1 for
    // the document and -2 for the filter, so a missing field and a filter of 2.5 do not count as
    // equal. A numeric field reads as an empty text when the filter is a string, so "3" does not
    // match 3.
    return wanted.isString() ? held.toString() == wanted.toString()
                             : held.toInteger(-1) == wanted.toInteger(-2);
}

Answer search(SalesBook& book, const HttpRequest& request)
{
    const std::optional<PageQuery> asked = pageQueryOf(request);
    if (!asked)
        return badPageQuery(request);
    const QJsonObject filter = request.jsonObject();
    QList<QJsonObject> found;
    // The three keys below are combined with AND, and other keys in the body have no effect.
    // Matches keep the order in which the book lists the documents.
    for (const QJsonObject& document : book.documents(tenantOf(request))) {
        if (matches(document, filter, "cashRegisterId") && matches(document, filter, "cashRegisterSessionId")
            && matches(document, filter, "paymentStatus"))
            found.append(document);
    }
    // The page is cut from the filtered list, whose full size is passed as the total. The lambda
    // refers to the local list, so it must be used before this function returns.
    return pageAnswer(*asked, found.size(), [&found](qsizetype i) { return QJsonValue(found[i]); });
}

// `shape` is a plain function pointer, so a shaping function can't capture anything and works from
// the document alone. A malformed id and an unknown one both end in the same 404.
Answer withDocument(SalesBook& book, const HttpRequest& request, QJsonObject (*shape)(const QJsonObject&))
{
    const std::optional<qint64> id = pathId(request);
    const std::optional<QJsonObject> document = id ? book.find(tenantOf(request), *id) : std::nullopt;
    if (!document)
        return saleNotFound(request);
    return Answer::json(200, shape(*document));
}

// Lets the full read share withDocument with the reads that do reshape the document.
QJsonObject asIs(const QJsonObject& document) { return document; }

// The plain read leaves the lines' cart and payments to the full one.
QJsonObject header(const QJsonObject& document)
{
    QJsonObject out = document;
    // Sets the cart to null instead of removing it, so the key is still present in the answer. The
    // change is made on a copy and leaves the document passed in as it was.
    out.insert(QStringLiteral("shoppingCart"), QJsonValue());
    return out;
}

// A client that is null or missing is read as an empty object; when no display name comes out of
// it, the ticket shows the counter customer.
QString customerName(const QJsonValue& client)
{
    const QString name = customerDisplayName(client.toObject());
    return name.isEmpty() ? QStringLiteral("Client comptoir") : name;
}

// A document's payments as its ticket lists them: the cash received and the change given back
// (the amount and nothing when not recorded), the flow, and the sale's date when undated.
QJsonArray ticketPayments(const QJsonObject& d)
{
    // A return document makes REFUND the flow of payments that don't record one; other documents
    // make it SALE. A recorded flow wins over both.
    const bool refund = d.value(QLatin1StringView("type")).toString() == QLatin1StringView("RETURN");
    QJsonArray out;
    for (const QJsonValue& value : d.value(QLatin1StringView("payments")).toArray()) {
        const QJsonObject p = value.toObject();
        const double amount = p.value(QLatin1StringView("amount")).toDouble();
        const QJsonValue given = p.value(QLatin1StringView("givenAmount"));
        // Without a numeric givenAmount the customer is taken to have paid the exact amount, which
        // then makes the computed change zero.
        const double received = given.isDouble() ? given.toDouble() : amount;
        const QJsonValue rendered = p.value(QLatin1StringView("renderedAmount"));
        // A recorded renderedAmount is used as it is; otherwise the change is received minus
        // amount, floored at zero. For an amount of 80, receiving 100 gives 20, while receiving 50
        // gives 0 and not -30. The subtraction is done on Money values, not on raw doubles.
        QJsonObject line {
            { QStringLiteral("paymentType"), p.value(QLatin1StringView("paymentType")) },
            { QStringLiteral("status"),
                p.value(QLatin1StringView("status")).toString(QStringLiteral("COMPLETED")) },
            { QStringLiteral("flow"),
                p.value(QLatin1StringView("flow"))
                    .toString(refund ? QStringLiteral("REFUND") : QStringLiteral("SALE")) },
            { QStringLiteral("amount"), amount },
            { QStringLiteral("givenAmount"), received },
            { QStringLiteral("renderedAmount"),
                rendered.isDouble() ? rendered.toDouble()
                                    : std::max(Money::of(received) - Money::of(amount), Money()).toDouble() },
            { QStringLiteral("createdAt"),
                p.value(QLatin1StringView("createdAt")).isString() ? p.value(QLatin1StringView("createdAt"))
                                                                   : d.value(QLatin1StringView("saleDate")) },
        };
        // Added only when it is a number, so a payment without an id has no such key at all.
        if (p.value(QLatin1StringView("paymentId")).isDouble())
            line.insert(QStringLiteral("paymentId"), p.value(QLatin1StringView("paymentId")));
        out.append(line);
    }
    return out;
}

// The ticket's summary of a document: its figures, lines and payments, and what was returned.
QJsonObject ticketDetails(const QJsonObject& d)
{
    QJsonArray lines;
    // Incremented before use, so numbering starts at 1 and follows the order of saleDetails,
    // independent of the lines' own ids.
    int lineNo = 0;
    for (const QJsonValue& value : d.value(QLatin1StringView("saleDetails")).toArray()) {
        const QJsonObject l = value.toObject();
        QJsonObject line { { QStringLiteral("lineNo"), ++lineNo },
            { QStringLiteral("lineType"), QStringLiteral("PRODUCT") } };
        // These fields are copied unchanged. Inserting an undefined value into a QJsonObject
        // leaves the key out, so a field the sale line lacks is also missing from the ticket line.
        for (const char* key : { "id", "productId", "productName", "quantity", "unitPriceHt", "totalHt",
                 "totalTva", "totalFodec", "totalTtc" })
            line.insert(QLatin1StringView(key), l.value(QLatin1StringView(key)));
        lines.append(line);
    }
    // Adds up the related returns, counting one without a numeric total as 0. With a total of 250
    // and returns of 40 and 10, returnedAmount is 50 and netAmount is 200.
    double returned = 0;
    for (const QJsonValue& r : d.value(QLatin1StringView("relatedReturns")).toArray())
        returned += r.toObject().value(QLatin1StringView("totalAmount")).toDouble();
    const double total = d.value(QLatin1StringView("totalAmount")).toDouble();
    const QJsonValue client = d.value(QLatin1StringView("client"));
    const QJsonValue warehouse = d.value(QLatin1StringView("warehouse"));
    // Values taken straight from the document drop out when it lacks them, whereas computed ones
    // such as canceled, totalAmount and netAmount are present in any case. totalAmount and
    // saleAmount carry the same figure.
    return QJsonObject {
        { QStringLiteral("saleId"), d.value(QLatin1StringView("id")) },
        { QStringLiteral("code"), d.value(QLatin1StringView("code")) },
        { QStringLiteral("documentNumber"), d.value(QLatin1StringView("documentNumber")) },
        { QStringLiteral("saleDate"), d.value(QLatin1StringView("saleDate")) },
        { QStringLiteral("customerName"), customerName(client) },
        { QStringLiteral("customerPhone"), client.toObject().value(QLatin1StringView("phone")) },
        { QStringLiteral("warehouseName"), warehouse.toObject().value(QLatin1StringView("name")) },
        { QStringLiteral("storeName"), QStringLiteral("Boutique Démo") },
        { QStringLiteral("documentType"), d.value(QLatin1StringView("documentType")) },
        { QStringLiteral("docStatus"), d.value(QLatin1StringView("docStatus")) },
        { QStringLiteral("saleType"), d.value(QLatin1StringView("type")) },
        { QStringLiteral("paymentStatus"), d.value(QLatin1StringView("paymentStatus")) },
        { QStringLiteral("canceled"), d.value(QLatin1StringView("canceled")).toBool() },
        { QStringLiteral("totalAmount"), total },
        { QStringLiteral("paidAmount"), d.value(QLatin1StringView("paidAmount")) },
        { QStringLiteral("remainingAmount"), d.value(QLatin1StringView("remainingAmount")) },
        { QStringLiteral("renderedAmount"), d.value(QLatin1StringView("renderedAmount")) },
        { QStringLiteral("saleAmount"), total },
        { QStringLiteral("returnedAmount"), returned },
        { QStringLiteral("netAmount"), total - returned },
        { QStringLiteral("lines"), lines },
        { QStringLiteral("payments"), ticketPayments(d) },
    };
}

// Runs `action(tenant, id)` and answers its SalesBook::Result, with `status` for success. The
// action is called before this returns, so callers can capture their request by reference. When
// the id is malformed the action is not run.
template <typename Action> Answer onDocument(const HttpRequest& request, int status, Action action)
{
    const std::optional<qint64> id = pathId(request);
    if (!id)
        return saleNotFound(request);
    return answerOf(action(tenantOf(request), *id), request, status);
}

} // namespace

void registerSalesRoutes(StandinServer& server)
{
    SalesBook& book = server.book<SalesBook>();
    ClientBook& clients = server.book<ClientBook>();
    // Lets the sales book look up clients by tenant and id without depending on ClientBook itself.
    book.setClientReader([&clients](const QString& tenant, qint64 id) { return clients.find(tenant, id); });
    const FiscalSettingsBook& fiscal = server.book<FiscalSettingsBook>();
    server.seed([&] { seedSaleEditorArticles(server.book<ArticleBook>()); });
    const QString base = QStringLiteral("/api/sales");

    server.route("POST", base + QStringLiteral("/search"),
        [&book](const HttpRequest& request) { return search(book, request); });
    server.route("GET", base + QStringLiteral("/{id}"),
        [&book](const HttpRequest& request) { return withDocument(book, request, &header); });
    server.route("GET", base + QStringLiteral("/{id}/full"),
        [&book](const HttpRequest& request) { return withDocument(book, request, &asIs); });
    server.route("GET", base + QStringLiteral("/{id}/ticket-details"),
        [&book](const HttpRequest& request) { return withDocument(book, request, &ticketDetails); });

    // The server applies the company's stamp to the invoices it stores.
    server.route("POST", base, [&book, &fiscal](const HttpRequest& request) {
        // Creation does not pass through answerOf: whatever addDraft returns is answered with 201.
        const QString tenant = tenantOf(request);
        return Answer::json(201, book.addDraft(tenant, fiscal.withStamp(tenant, request.jsonObject())));
    });
    server.route("PUT", base + QStringLiteral("/{id}"), [&book, &fiscal](const HttpRequest& request) {
        return onDocument(request, 200, [&](const QString& tenant, qint64 id) {
            // The stamp is applied again on the new body, so an edited draft doesn't rely on the
            // one from its creation.
            return book.updateDraft(tenant, id, fiscal.withStamp(tenant, request.jsonObject()));
        });
    });
    server.route("POST", base + QStringLiteral("/{id}/validate"), [&book](const HttpRequest& request) {
        return onDocument(
            request, 200, [&](const QString& tenant, qint64 id) { return book.validate(tenant, id); });
    });
    server.route("PATCH", base + QStringLiteral("/{id}/cancel"), [&book](const HttpRequest& request) {
        return onDocument(
            request, 200, [&](const QString& tenant, qint64 id) { return book.cancel(tenant, id); });
    });
    // Answers 201, unlike validate and cancel, as the invoice is treated as a newly created
    // document.
    server.route("POST", base + QStringLiteral("/{id}/issue-invoice"), [&book](const HttpRequest& request) {
        return onDocument(
            request, 201, [&](const QString& tenant, qint64 id) { return book.issueInvoice(tenant, id); });
    });
    server.route(
        "POST", base + QStringLiteral("/{id}/correction"), [&book, &fiscal](const HttpRequest& request) {
            return onDocument(request, 201, [&](const QString& tenant, qint64 id) {
                // The correcting document gets its stamp the same way as a new draft, before the
                // book sees it.
                return book.correct(tenant, id, fiscal.withStamp(tenant, request.jsonObject()));
            });
        });
    // A correction cancels the document it corrects: both take the right to cancel.
    server.requirePermission("PATCH", base + QStringLiteral("/{id}/cancel"), QStringLiteral("SALE_CANCEL"));
    server.requirePermission(
        "POST", base + QStringLiteral("/{id}/correction"), QStringLiteral("SALE_CANCEL"));
}

} // namespace zantiro::standin
