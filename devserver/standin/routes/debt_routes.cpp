/*
 * Answers the debt requests: paged lists, totals by customer, the payments of a debt, and new
 * payments against one debt or a whole customer. Handlers read their parameters first, refuse what
 * they cannot parse, and then ask DebtBook for the request's tenant; a DebtRefusal becomes a
 * problem answer. Registration also ties the books together: sales validated or cancelled in
 * SalesBook open or cancel debts, and ClientBook gets its outstanding amounts from DebtBook.
 */
#include "standin/routes/debt_routes.h"
#include "common/money/decimal_money.h"

#include "standin/books/client_book.h"
#include "standin/books/debt_book.h"
#include "standin/books/sales_book.h"
#include "standin/routes/route_helpers.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <variant>

namespace zantiro::standin {

namespace {

const QStringList kStatuses { QStringLiteral("OPEN"), QStringLiteral("PARTIAL"), QStringLiteral("PAID"),
    QStringLiteral("CANCELED") };

Answer refused(const HttpRequest& request, const DebtRefusal& refusal)
{
    const QString title = refusal.status == 404 ? QStringLiteral("Not Found")
        : refusal.status == 409                 ? QStringLiteral("Conflict")
                                                : QStringLiteral("Bad Request");
    return Answer::problem(refusal.status, title, refusal.message, {}, request.rawPath);
}

// The whole text must be a number that fits in qint64: "12" gives 12, while "", "12a" and "1.5"
// give nothing. Callers can thus tell a bad value from a real 0.
std::optional<qint64> wholeNumberOfText(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The statuses asked for (every one when none), or nothing when one is unknown.
std::optional<QStringList> askedStatuses(const HttpRequest& request)
{
    QStringList asked;
    for (const auto& [key, value] : request.queryItems) {
        if (key != u"status")
            continue;
        // One unknown value refuses the whole request. Several statuses come as repeated items,
        // and the comparison is exact, so "open" or "OPEN,PARTIAL" is unknown.
        if (!kStatuses.contains(value))
            return std::nullopt;
        asked << value;
    }
    return asked.isEmpty() ? kStatuses : asked;
}

Answer listDebts(StandinServer& server, const HttpRequest& request)
{
    const std::optional<qint64> page = wholeNumberOfText(request.queryValue(QStringLiteral("page")));
    const std::optional<qint64> size = wholeNumberOfText(request.queryValue(QStringLiteral("size")));
    // Pages count from 0, and a size of at least 1 keeps the totalPages division below from
    // dividing by zero.
    if (!page || !size || *page < 0 || *size < 1)
        return badRequest(
            request, QStringLiteral("Les paramètres page et size doivent être des entiers positifs."));
    std::optional<qint64> customerId;
    // Absent means every customer; present but not a whole number is refused, as ignoring it would
    // list everyone's debts.
    if (request.hasQueryItem(QStringLiteral("customerId"))) {
        customerId = wholeNumberOfText(request.queryValue(QStringLiteral("customerId")));
        if (!customerId)
            return badRequest(request, QStringLiteral("Le paramètre customerId doit être un entier."));
    }
    const std::optional<QStringList> statuses = askedStatuses(request);
    if (!statuses)
        return badRequest(request, QStringLiteral("Statut de dette inconnu."));

    QList<DebtRecord> kept;
    for (const DebtRecord& debt : server.book<DebtBook>().debts(tenantOf(request))) {
        if ((!customerId || debt.customerId == *customerId) && statuses->contains(debt.status))
            kept.append(debt);
    }
    QJsonArray content;
    // With 45 kept debts and size 20, page 2 covers indexes 40 to 44, since min(45, 60) stops the
    // loop. Page 3 starts at 60, beyond the end, and gives an empty content, still with status
    // 200.
    for (qint64 i = *page * *size; i < std::min<qint64>(kept.size(), (*page + 1) * *size); ++i)
        content.append(kept.at(i).toJson());
    // The page count rounds up: (45 + 19) / 20 is 3, and no debts give 0 pages.
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("content"), content },
            { QStringLiteral("totalElements"), kept.size() },
            { QStringLiteral("totalPages"), (kept.size() + *size - 1) / *size },
            { QStringLiteral("number"), *page },
            { QStringLiteral("size"), *size },
        });
}

// Adds up the debts of each customer in one pass, with the same status filter as the list but
// without paging. Customers come out in the order in which their first kept debt appears; the
// separate id list is there because QHash has no stable order.
Answer summaryByClient(StandinServer& server, const HttpRequest& request)
{
    const std::optional<QStringList> statuses = askedStatuses(request);
    if (!statuses)
        return badRequest(request, QStringLiteral("Statut de dette inconnu."));
    QList<qint64> order;
    QHash<qint64, QJsonObject> totals;
    for (const DebtRecord& debt : server.book<DebtBook>().debts(tenantOf(request))) {
        if (!statuses->contains(debt.status))
            continue;
        if (!totals.contains(debt.customerId)) {
            order.append(debt.customerId);
            totals.insert(debt.customerId,
                QJsonObject { { QStringLiteral("customerId"), debt.customerId },
                    { QStringLiteral("customerName"), debt.customerName } });
        }
        // Taken after the insertion above, because inserting into the hash can move its rows and
        // leave a reference dangling.
        QJsonObject& row = totals[debt.customerId];
        const auto add = [&row](const char* key, double amount) {
            const QString name = QString::fromLatin1(key);
            // The sum goes through Money and back to double. A key not there yet reads as 0, so
            // two debts of 100 and 50.5 take totalDebt from 0 to 100 and then to 150.5.
            row.insert(name, (Money::of(row.value(name).toDouble()) + Money::of(amount)).toDouble());
        };
        add("totalDebt", debt.totalAmount);
        add("totalPaid", debt.paidAmount);
        add("totalRemaining", debt.remainingAmount);
        row.insert(QStringLiteral("debtsCount"), row.value(QStringLiteral("debtsCount")).toInt() + 1);
    }
    QJsonArray rows;
    for (const qint64 id : order)
        rows.append(totals.value(id));
    return Answer::json(200, rows);
}

Answer paymentsOf(StandinServer& server, const HttpRequest& request)
{
    const std::optional<qint64> id = wholeNumberOfText(request.pathParams.value(QStringLiteral("id")));
    const QString tenant = tenantOf(request);
    // Checked apart from the payments, so that an unknown debt gets a 404 instead of an empty
    // list.
    if (!id || !server.book<DebtBook>().debt(tenant, *id))
        return refused(request, DebtRefusal { 404, QStringLiteral("Dette introuvable.") });
    QJsonArray rows;
    for (const DebtPaymentRecord& payment : server.book<DebtBook>().payments(tenant, *id))
        rows.append(payment.toJson());
    return Answer::json(200, rows);
}

std::optional<double> amountOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double amount = value.toString().trimmed().toDouble(&ok);
    // Texts such as "inf" and "nan" convert without error; isfinite keeps them out of the sums.
    return ok && std::isfinite(amount) ? std::optional<double>(amount) : std::nullopt;
}

// Stricter than amountOf: only a JSON number counts, and a text such as "5" is treated as absent.
std::optional<double> optionalNumber(const QJsonValue& value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

std::optional<qint64> optionalId(const QJsonValue& value)
{
    return value.isDouble() ? std::optional<qint64>(qint64(value.toDouble())) : std::nullopt;
}

// The payment a body asks for, or why it cannot be one.
std::variant<DebtPaymentInput, QString> paymentInput(StandinServer& server, const HttpRequest& request)
{
    const QJsonObject body = request.jsonObject();
    const std::optional<double> amount = amountOf(body.value(QStringLiteral("amount")));
    if (!amount)
        return QStringLiteral("Le montant est obligatoire.");
    DebtPaymentInput input;
    input.amount = *amount;
    input.paymentType = body.value(QStringLiteral("paymentType")).toString();
    // A missing cashier becomes 0 and is then refused below unless the tenant has a user with id
    // 0.
    input.cashierUserId = optionalId(body.value(QStringLiteral("cashierUserId"))).value_or(0);
    bool knownCashier = false;
    for (const User& user : server.store().users(tenantOf(request)))
        knownCashier = knownCashier || user.id == input.cashierUserId;
    if (!knownCashier)
        return QStringLiteral("Caissier inconnu : %1.").arg(input.cashierUserId);
    input.cashRegisterId = optionalId(body.value(QStringLiteral("cashRegisterId")));
    input.cashRegisterSessionId = optionalId(body.value(QStringLiteral("cashRegisterSessionId")));
    input.givenAmount = optionalNumber(body.value(QStringLiteral("givenAmount")));
    input.renderedAmount = optionalNumber(body.value(QStringLiteral("renderedAmount")));
    // Both or neither: the next check dereferences renderedAmount whenever givenAmount is set, and
    // relies on this one.
    if (input.givenAmount.has_value() != input.renderedAmount.has_value())
        return QStringLiteral("Le montant remis et le rendu vont ensemble.");
    // What was given less the amount must equal the change. 50 given for 42.5 with 7.5 back leaves
    // 0 and passes; 7.499 back leaves 0.001 and is refused. The tolerance of 0.0005 absorbs the
    // rounding of doubles without letting a thousandth through.
    if (input.givenAmount && std::abs(*input.givenAmount - *amount - *input.renderedAmount) > 0.0005)
        return QStringLiteral("Le rendu ne correspond pas au montant remis.");
    return input;
}

} // namespace

// Checks the id, then the body, and asks the book last. A bad body is therefore refused as such
// even when the debt does not exist.
Answer answerDebtPayment(StandinServer& server, const HttpRequest& request)
{
    DebtBook& book = server.book<DebtBook>();
    const QString tenant = tenantOf(request);
    const std::optional<qint64> id = wholeNumberOfText(request.pathParams.value(QStringLiteral("id")));
    if (!id)
        return refused(request, DebtRefusal { 404, QStringLiteral("Dette introuvable.") });
    const std::variant<DebtPaymentInput, QString> input = paymentInput(server, request);
    if (const QString* problem = std::get_if<QString>(&input))
        return badRequest(request, *problem);
    const auto outcome = book.pay(tenant, *id, std::get<DebtPaymentInput>(input));
    if (const DebtRefusal* refusal = std::get_if<DebtRefusal>(&outcome))
        return refused(request, *refusal);
    return Answer::json(200, std::get<DebtRecord>(outcome).toJson());
}

Answer answerClientDebtPayment(StandinServer& server, const HttpRequest& request)
{
    DebtBook& book = server.book<DebtBook>();
    const QString tenant = tenantOf(request);
    const QJsonObject body = request.jsonObject();
    const std::optional<qint64> customerId = optionalId(body.value(QStringLiteral("customerId")));
    if (!customerId)
        return badRequest(request, QStringLiteral("Le client est obligatoire."));
    // The mode must be sent: a missing one reads as empty text and is refused like any value other
    // than FIFO.
    if (body.value(QStringLiteral("allocationMode")).toString() != u"FIFO")
        return badRequest(request, QStringLiteral("Seule la répartition FIFO est prise en charge."));
    const std::variant<DebtPaymentInput, QString> input = paymentInput(server, request);
    if (const QString* problem = std::get_if<QString>(&input))
        return badRequest(request, *problem);
    const auto outcome = book.payClient(tenant, *customerId, std::get<DebtPaymentInput>(input));
    if (const DebtRefusal* refusal = std::get_if<DebtRefusal>(&outcome))
        return refused(request, *refusal);
    return Answer::json(200, std::get<ClientPaymentOutcome>(outcome).toJson());
}

void registerDebtRoutes(StandinServer& server)
{
    // The route handlers and the book callbacks keep this pointer, so the server must outlive
    // them.
    StandinServer* s = &server;
    server.seed([&] { server.book<DebtBook>().seedDemo(server.book<ClientBook>()); });
    // What the customers owe is what their debts leave to pay.
    server.book<ClientBook>().setOutstandingReader([s](const QString& tenant, qint64 clientId) {
        return s->book<DebtBook>().outstanding(tenant, clientId);
    });
    // An invoice or delivery note validated unpaid leaves its customer a debt.
    server.book<SalesBook>().setValidationListener([s](const QString& tenant, const QJsonObject& document) {
        const qint64 customerId = document.value(QStringLiteral("clientId")).toInteger();
        // A client missing from the book leaves an empty object for nameOf, and the debt is still
        // opened.
        const QString name
            = ClientBook::nameOf(s->book<ClientBook>().find(tenant, customerId).value_or(QJsonObject {}));
        s->book<DebtBook>().openSaleDebt(tenant, document, name);
    });
    // Cancelling the document, or correcting it, cancels what it left owed.
    server.book<SalesBook>().setCancellationListener([s](const QString& tenant, const QJsonObject& document) {
        s->book<DebtBook>().cancelSaleDebts(tenant, document.value(QStringLiteral("id")).toInteger());
    });
    server.route("GET", QStringLiteral("/api/debts"), [s](const HttpRequest& r) { return listDebts(*s, r); });
    server.route("GET", QStringLiteral("/api/debts/summary/by-client"),
        [s](const HttpRequest& r) { return summaryByClient(*s, r); });
    server.route("GET", QStringLiteral("/api/debts/{id}/payments"),
        [s](const HttpRequest& r) { return paymentsOf(*s, r); });
    server.route("POST", QStringLiteral("/api/debts/{id}/payments"),
        [s](const HttpRequest& r) { return answerDebtPayment(*s, r); });
    server.route("POST", QStringLiteral("/api/debts/payments/by-client"),
        [s](const HttpRequest& r) { return answerClientDebtPayment(*s, r); });
}

} // namespace zantiro::standin
