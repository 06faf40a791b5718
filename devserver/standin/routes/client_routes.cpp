/*
 * Serves the customer endpoints under /api/clients: create, search, update, delete, credit status
 * and purchase history. Handlers take the tenant from the request and work through ClientBook;
 * those with an {id} in the path settle that the customer exists before anything else, so an
 * unknown id is a 404 even when the body or query is also bad. Create and update share one body
 * check, which hands back either a refusal or the cleaned record. History also reads the sales and
 * debt books and joins them to the customer by id. The registered lambdas hold references to the
 * server and the book, so both must outlive the routes.
 */
#include "standin/books/client_book.h"
#include "standin/books/debt_book.h"
#include "standin/books/sales_book.h"
#include "standin/routes/routes.h"

#include "standin/books/book_helpers.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zantiro::standin {

namespace {

const QString kClientsPath = QStringLiteral("/api/clients");

Answer clientNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Client introuvable."),
        QStringLiteral("CLIENT_NOT_FOUND"), request.rawPath);
}

QString member(const QJsonObject& record, const char* key)
{
    // A missing key or a value that is not a string gives an empty string, so callers compare and
    // trim without testing first.
    return record.value(QString::fromLatin1(key)).toString();
}

// The query in a name, the e-mail, the telephone, the card or the tax id; or the id itself.
bool matches(const QJsonObject& record, const QString& query)
{
    // The id must equal the whole query, while the fields below match on any part: "12" does not
    // find customer 112 by its id, but does find a telephone containing 12.
    if (QString::number(record.value(QStringLiteral("id")).toInteger()) == query)
        return true;
    // First and last name are joined so that a query can span both: "jean dup" finds Jean Dupont,
    // which neither field alone would match.
    const QString fullName = member(record, "firstName") + QLatin1Char(' ') + member(record, "lastName");
    for (const QString& field : { fullName, member(record, "companyName"), member(record, "email"),
             member(record, "phone"), member(record, "loyaltyCardNo"), member(record, "taxIdentifier") }) {
        if (field.contains(query, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A counter customer is known by its flag or by its type alone.
bool isWalkIn(const QJsonObject& record)
{
    // An absent or non-boolean flag reads as false, which leaves the type to decide.
    return record.value(QStringLiteral("walkIn")).toBool()
        || member(record, "customerType") == QLatin1String("WALK_IN");
}

Answer search(ClientBook& book, const HttpRequest& request)
{
    const std::optional<PageQuery> asked = pageQueryOf(request);
    if (!asked)
        return badPageQuery(request);
    const QJsonObject filter = request.jsonObject();
    // Kept as a raw JSON value because it has three states: true keeps counter customers, false
    // keeps the others, and anything that is not a boolean, absence included, keeps both.
    const QJsonValue walkIn = filter.value(QStringLiteral("walkIn"));
    // Trimmed first, so a query of blanks counts as no query and filters nothing out.
    const QString query = filter.value(QStringLiteral("query")).toString().trimmed();

    QList<QJsonObject> found;
    for (const QJsonObject& record : book.clients(tenantOf(request))) {
        if (walkIn.isBool() && isWalkIn(record) != walkIn.toBool())
            continue;
        if (!query.isEmpty() && !matches(record, query))
            continue;
        found.append(record);
    }
    // A query that is a customer's id puts that customer first, so a page of one finds it.
    std::stable_partition(found.begin(), found.end(), [&query](const QJsonObject& r) {
        // The partition is stable, so the other customers keep the order the book gave them. With
        // an empty query no id can equal it and the order does not change.
        return QString::number(r.value(QStringLiteral("id")).toInteger()) == query;
    });
    // The total passed is the count after filtering, so page numbers follow the search. The lambda
    // reads a local list and must not be kept beyond this call.
    return pageAnswer(*asked, found.size(), [&found](qsizetype i) { return QJsonValue(found.at(i)); });
}

// The name the customer's type asks for; the message of what is missing, or none.
std::optional<QString> missingName(const QJsonObject& record)
{
    // A company is judged by its company name alone; a first or last name does not make up for a
    // blank one.
    if (member(record, "customerType") == QLatin1String("COMPANY")) {
        if (member(record, "companyName").trimmed().isEmpty())
            return QStringLiteral("La raison sociale est obligatoire pour une société.");
        return std::nullopt;
    }
    // For the other types, one of the two names is enough, and blanks count as missing. Only the
    // WALK_IN type lifts the rule: the walkIn flag is not looked at here. A record without a
    // customerType is treated as a person and needs a name.
    if (member(record, "firstName").trimmed().isEmpty() && member(record, "lastName").trimmed().isEmpty()
        && member(record, "customerType") != QLatin1String("WALK_IN"))
        return QStringLiteral("Le nom du client est obligatoire.");
    return std::nullopt;
}

// Returns the refusal, or nothing when the body is accepted. The record is filled before the name
// check, so callers may use it only when nothing is returned.
std::optional<Answer> refusedBody(const HttpRequest& request, QJsonObject& record)
{
    if (!request.json().isObject())
        return badRequest(request, QStringLiteral("Le corps doit être un objet JSON."));
    record = request.jsonObject();
    // An id sent in the body is dropped, so it can neither choose the id of a new customer nor
    // contradict the one in the path on update.
    record.remove(QStringLiteral("id"));
    if (const std::optional<QString> missing = missingName(record))
        return badRequest(request, *missing);
    return std::nullopt;
}

Answer create(ClientBook& book, const HttpRequest& request)
{
    QJsonObject record;
    if (const std::optional<Answer> refusal = refusedBody(request, record))
        return *refusal;
    return Answer::json(201, book.create(tenantOf(request), record));
}

Answer update(ClientBook& book, const HttpRequest& request)
{
    const std::optional<qint64> id = pathId(request);
    // Short-circuit order matters: the id is dereferenced only once it is known to have been read
    // from the path.
    if (!id || !book.find(tenantOf(request), *id))
        return clientNotFound(request);
    QJsonObject record;
    if (const std::optional<Answer> refusal = refusedBody(request, record))
        return *refusal;
    // The result is dereferenced without a test, which relies on the lookup above having found
    // this same tenant and id.
    return Answer::json(200, *book.update(tenantOf(request), *id, record));
}

// A customer who still owes on credit is kept.
Answer remove(ClientBook& book, const HttpRequest& request)
{
    const std::optional<qint64> id = pathId(request);
    if (!id || !book.find(tenantOf(request), *id))
        return clientNotFound(request);
    // Any amount above zero blocks the deletion with a 409; a balance of exactly zero does not.
    // The check has to come before the removal.
    if (book.outstanding(tenantOf(request), *id) > 0)
        return Answer::problem(409, QStringLiteral("Conflict"),
            QStringLiteral("Ce client a un encours de crédit : suppression impossible."),
            QStringLiteral("CLIENT_HAS_DEBT"), request.rawPath);
    book.remove(tenantOf(request), *id);
    return Answer::empty(204);
}

Answer creditStatus(ClientBook& book, const HttpRequest& request)
{
    const std::optional<qint64> id = pathId(request);
    // An unreadable id and an unknown customer both end as an empty record, and so as the same
    // 404.
    const std::optional<QJsonObject> record = id ? book.find(tenantOf(request), *id) : std::nullopt;
    if (!record)
        return clientNotFound(request);
    return Answer::json(200, book.creditStatus(tenantOf(request), *record));
}

// The accepted values of paymentFilter, compared case-sensitively. ALL is not a status: it
// switches the filter off.
const QStringList kPaymentFilters { QStringLiteral("ALL"), QStringLiteral("PAID"), QStringLiteral("UNPAID"),
    QStringLiteral("PARTIAL_PAID"), QStringLiteral("CANCELED") };

// One sales document as the client file lists it.
QJsonObject purchaseOf(const QJsonObject& document)
{
    // The sale code is worked out by a helper; the other fields are copied as they stand, with the
    // document's id renamed to saleId.
    return QJsonObject {
        { QStringLiteral("saleId"), document.value(QStringLiteral("id")) },
        { QStringLiteral("saleCode"), saleCodeOf(document) },
        { QStringLiteral("documentNumber"), document.value(QStringLiteral("documentNumber")) },
        { QStringLiteral("saleDate"), document.value(QStringLiteral("saleDate")) },
        { QStringLiteral("totalAmount"), document.value(QStringLiteral("totalAmount")) },
        { QStringLiteral("paidAmount"), document.value(QStringLiteral("paidAmount")) },
        { QStringLiteral("remainingAmount"), document.value(QStringLiteral("remainingAmount")) },
        { QStringLiteral("paymentStatus"), document.value(QStringLiteral("paymentStatus")) },
    };
}

// What the customer bought: its documents past the draft, newest first; the summary counts those
// not cancelled, whatever the filter.
QJsonObject summaryOf(qint64 id, const QString& name, const QList<QJsonObject>& documents)
{
    double purchased = 0;
    double paid = 0;
    double remaining = 0;
    int count = 0;
    QString last;
    for (const QJsonObject& document : documents) {
        // A cancelled document adds nothing to the sums, the count or the last date. With one
        // document of 100, paid 40, remaining 60, and a cancelled one of 50, the summary gives
        // 100, 40, 60 and a count of 1.
        if (member(document, "paymentStatus") == u"CANCELED")
            continue;
        ++count;
        purchased += document.value(QStringLiteral("totalAmount")).toDouble();
        paid += document.value(QStringLiteral("paidAmount")).toDouble();
        remaining += document.value(QStringLiteral("remainingAmount")).toDouble();
        // Dates are compared as text, which yields the latest only while they share one format
        // that starts with the year.
        last = std::max(last, member(document, "saleDate"));
    }
    // With no document counted, the sums and the count are 0 and the last purchase date is null
    // instead of an empty string.
    return QJsonObject {
        { QStringLiteral("clientId"), id },
        { QStringLiteral("customerName"), name },
        { QStringLiteral("totalPurchase"), r3(purchased) },
        { QStringLiteral("totalPaid"), r3(paid) },
        { QStringLiteral("totalRemaining"), r3(remaining) },
        { QStringLiteral("salesCount"), count },
        { QStringLiteral("lastPurchaseDate"), last.isEmpty() ? QJsonValue() : QJsonValue(last) },
    };
}

// The client file: a page of the customer's documents of the asked payment status (10 a page unless
// asked otherwise), with every debt of the customer and every payment on them.
Answer history(StandinServer& server, ClientBook& book, const HttpRequest& request)
{
    const QString tenant = tenantOf(request);
    const std::optional<qint64> id = pathId(request);
    const std::optional<QJsonObject> record = id ? book.find(tenant, *id) : std::nullopt;
    if (!record)
        return clientNotFound(request);
    std::optional<PageQuery> asked = pageQueryOf(request);
    if (!asked)
        return badPageQuery(request);
    // This list has its own default size, set only when the caller named none; an explicit size
    // stays as pageQueryOf read it.
    if (!request.hasQueryItem(QStringLiteral("size")))
        asked->size = 10;
    // Leaving the parameter out means ALL, whereas a value outside the list is refused with a 400
    // instead of being ignored.
    const QString filter = request.hasQueryItem(QStringLiteral("paymentFilter"))
        ? request.queryValue(QStringLiteral("paymentFilter"))
        : QStringLiteral("ALL");
    if (!kPaymentFilters.contains(filter))
        return badRequest(request, QStringLiteral("Filtre de paiement inconnu : %1.").arg(filter));

    // Holds the customer's documents before the payment filter, because the summary needs them
    // whole; the filter applies only to the purchases built from them.
    QList<QJsonObject> documents;
    // Nothing here sorts, so the purchases come out in the order the sales book returns its
    // documents.
    for (const QJsonObject& document : server.book<SalesBook>().documents(tenant)) {
        if (document.value(QStringLiteral("clientId")).toInteger() == *id
            && member(document, "docStatus") != u"DRAFT")
            documents.append(document);
    }
    QJsonArray purchases;
    for (const QJsonObject& document : documents) {
        if (filter == u"ALL" || member(document, "paymentStatus") == filter)
            purchases.append(purchaseOf(document));
    }
    QJsonArray debts;
    QJsonArray payments;
    DebtBook& debtBook = server.book<DebtBook>();
    // Debts and their payments ignore both the payment filter and the page: they are sent in full
    // with each page asked for.
    for (const DebtRecord& debt : debtBook.debts(tenant)) {
        if (debt.customerId != *id)
            continue;
        QJsonObject written = debt.toJson();
        // Renames the key: take removes "id" and returns its value, which goes back in as
        // "debtId".
        written.insert(QStringLiteral("debtId"), written.take(QStringLiteral("id")));
        debts.append(written);
        // Payments of different debts go into one flat array, grouped in the order of the debts.
        for (const DebtPaymentRecord& payment : debtBook.payments(tenant, debt.id))
            payments.append(payment.toJson());
    }
    // Paging comes after filtering, so the total counts the purchases that match the filter.
    const QJsonObject page
        = pageJson(*asked, purchases.size(), [&purchases](qsizetype i) { return purchases.at(i); });
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("summary"), summaryOf(*id, ClientBook::nameOf(*record), documents) },
            { QStringLiteral("purchases"), page },
            { QStringLiteral("debts"), debts },
            { QStringLiteral("debtPayments"), payments },
        });
}

} // namespace

void registerClientRoutes(StandinServer& server)
{
    // Fetched once and captured by reference, so the handlers work on one shared book and see each
    // other's changes.
    ClientBook& book = server.book<ClientBook>();
    server.route("POST", kClientsPath, [&book](const HttpRequest& request) { return create(book, request); });
    server.route("POST", kClientsPath + QStringLiteral("/search"),
        [&book](const HttpRequest& request) { return search(book, request); });
    server.route("PUT", kClientsPath + QStringLiteral("/{id}"),
        [&book](const HttpRequest& request) { return update(book, request); });
    server.route("DELETE", kClientsPath + QStringLiteral("/{id}"),
        [&book](const HttpRequest& request) { return remove(book, request); });
    server.route("GET", kClientsPath + QStringLiteral("/{id}/credit-status"),
        [&book](const HttpRequest& request) { return creditStatus(book, request); });
    server.route("GET", kClientsPath + QStringLiteral("/{id}/history"),
        [&server, &book](const HttpRequest& request) { return history(server, book, request); });
}

} // namespace zantiro::standin
