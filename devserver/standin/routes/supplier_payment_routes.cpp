/*
 * Serves supplier payments over HTTP: search, read, create, validate and cancel, plus a supplier's
 * open receipt orders and balance. The SupplierPaymentBook does the work and reaches suppliers,
 * receipt orders and site expenses only through callbacks wired here, so paying an order changes
 * the ReceiptOrderBook itself. Registration sets those callbacks before it hands over the demo
 * seeding. A separate function builds a supplier with partly paid orders and an unfinished
 * payment.
 */
#include "standin/books/real_estate_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/site_expense_payments.h"
#include "standin/books/supplier_book.h"
#include "standin/books/supplier_payment_book.h"
#include "standin/routes/routes.h"

#include "standin/demo_data.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace zantiro::standin {

namespace {

Answer paymentNotFound(const HttpRequest& request)
{
    return notFound(request, QStringLiteral("Règlement fournisseur introuvable."));
}

// Conflict carries the book's reason to the client as a 409. The notFound case leaves the switch
// to reach the shared 404, which also ends the function for the compiler.
Answer answerOf(const SupplierPaymentBook::Result& result, const HttpRequest& request)
{
    switch (result.outcome) {
    case SupplierPaymentBook::Outcome::done:
        return Answer::json(200, result.payment);
    case SupplierPaymentBook::Outcome::conflict:
        return Answer::problem(409, QStringLiteral("Conflict"), result.reason,
            QStringLiteral("SUPPLIER_PAYMENT_STATE"), request.rawPath);
    case SupplierPaymentBook::Outcome::notFound:
        break;
    }
    return paymentNotFound(request);
}

// The callbacks keep references to the supplier, receipt order and real estate books, so those
// must outlive the payment book's use of them. Each call reads the books' current state; nothing
// is copied here in advance.
SupplierPaymentBook::Readers supplierPaymentReaders(StandinServer& server)
{
    SupplierBook& suppliers = server.book<SupplierBook>();
    ReceiptOrderBook& orders = server.book<ReceiptOrderBook>();
    SupplierPaymentBook::Readers r;
    // An empty optional tells the payment book that the tenant has no such supplier, which differs
    // from a supplier whose name is empty.
    r.supplierName = [&suppliers](const QString& tenant, qint64 id) -> std::optional<QString> {
        const std::optional<QJsonObject> supplier = suppliers.find(tenant, id);
        return supplier ? std::optional<QString>(SupplierBook::nameOf(*supplier)) : std::nullopt;
    };
    // Only validated orders are offered, and the reversal hands them over oldest first.
    r.validatedOrders = [&orders](const QString& tenant, qint64 supplierId) {
        QList<QJsonObject> found = orders.search(tenant,
            QJsonObject { { QStringLiteral("status"), QStringLiteral("VALIDATED") },
                { QStringLiteral("supplierId"), supplierId } });
        std::reverse(found.begin(), found.end()); // the search gives the newest first
        return found;
    };
    r.pay = [&orders](const QString& tenant, qint64 id, double amount) {
        const ReceiptOrderBook::Result result = orders.addPayment(tenant, id, amount);
        // An empty string means the payment was accepted. A failure that comes without a reason
        // therefore needs the fallback text, or it would read as a success.
        return result.outcome == ReceiptOrderBook::Outcome::done
            ? QString()
            : (result.reason.isEmpty() ? QStringLiteral("Bon d'entrée introuvable.") : result.reason);
    };
    r.openingBalance
        = [&suppliers](const QString& tenant, qint64 id) { return suppliers.balance(tenant, id); };
    RealEstateBook& sites = server.book<RealEstateBook>();
    r.expenseRefusal = [&sites](const QString& tenant, qint64 expenseId, qint64 supplierId, double amount) {
        return siteExpensePaymentRefusal(sites, tenant, expenseId, supplierId, amount);
    };
    // Receives the whole payment, not just an expense id, and leaves it to the sync function to
    // bring the site expenses in line with it.
    r.expenseChanged = [&sites](const QString& tenant, const QJsonObject& payment) {
        syncSiteExpensePayment(sites, tenant, payment);
    };
    return r;
}

Answer search(const SupplierPaymentBook& book, const HttpRequest& request)
{
    const std::optional<PageQuery> asked = pageQueryOf(request);
    if (!asked)
        return badPageQuery(request);
    const QString sort = request.queryValue(QStringLiteral("sort"));
    // Only the exact text "paymentDate,asc" asks for ascending order; any other sort value, or
    // none, gets the book's other order without an error.
    const QList<QJsonObject> found
        = book.search(tenantOf(request), request.jsonObject(), sort == u"paymentDate,asc");
    // The row callback refers to the local list and is valid only during this call.
    return pageAnswer(*asked, found.size(), [&found](qsizetype i) { return QJsonValue(found.at(i)); });
}

Answer create(SupplierPaymentBook& book, const HttpRequest& request)
{
    // Checked first so that a body which is an array, a plain value or not JSON gets its own
    // message instead of being judged as a payment with missing fields.
    if (!request.json().isObject())
        return Answer::problem(400, QStringLiteral("Bad Request"),
            QStringLiteral("Le corps doit être un objet JSON."), QStringLiteral("VALIDATION_ERROR"),
            request.rawPath);
    // An empty text means no objection. The book is changed only after this passes, so a refused
    // body leaves no payment behind.
    const QString refusal = book.refusalOf(tenantOf(request), request.jsonObject());
    if (!refusal.isEmpty())
        return Answer::problem(
            400, QStringLiteral("Bad Request"), refusal, QStringLiteral("VALIDATION_ERROR"), request.rawPath);
    return Answer::json(201, book.create(tenantOf(request), request.jsonObject()));
}

// A supplier of the company, or the 404 to answer.
std::optional<Answer> unknownSupplier(const SupplierBook& suppliers, const HttpRequest& request)
{
    // An id that cannot be read and a supplier of another tenant get the same 404. An empty result
    // thus also tells the caller that the path id is readable.
    const std::optional<qint64> id = pathId(request);
    if (id && suppliers.find(tenantOf(request), *id))
        return std::nullopt;
    return notFound(request, QStringLiteral("Fournisseur introuvable."));
}

} // namespace

// Builds one supplier with two validated, partly paid receipt orders and a payment that is created
// but not validated. The steps depend on each other: the orders need the supplier's id, the
// opening balance needs the orders' totals, and the payment needs an order to allocate to. The
// book's readers are not set here but in registerSupplierPaymentRoutes.
void seedSupplierPaymentEditorDemo(StandinServer& server)
{
    SupplierPaymentBook& book = server.book<SupplierPaymentBook>();
    const QString tenant = demo::companyCode.toString();
    SupplierBook& suppliers = server.book<SupplierBook>();
    ReceiptOrderBook& orders = server.book<ReceiptOrderBook>();
    const qint64 supplierId
        = suppliers
              .create(tenant,
                  QJsonObject { { QStringLiteral("code"), QStringLiteral("FRS-090") },
                      { QStringLiteral("raisonSociale"), QStringLiteral("Atlas Emballages") },
                      { QStringLiteral("active"), true } })
              .value(QStringLiteral("id"))
              .toInteger();
    double purchases = 0;
    double paid = 0;
    QList<qint64> ids;
    // Each pair is a day of March 2025 and the amount to leave unpaid on that day's order. Day 3
    // gives invoice FA-903 dated 2025-03-03, the day being padded to two digits, and day 10 gives
    // FA-910.
    const QList<std::pair<int, double>> rests { { 3, 120.0 }, { 10, 80.0 } };
    for (const auto& [day, rest] : rests) {
        const QJsonObject body {
            { QStringLiteral("invoiceNumber"), QStringLiteral("FA-%1").arg(900 + day) },
            { QStringLiteral("orderDate"),
                QStringLiteral("2025-03-%1T09:00:00.000").arg(day, 2, 10, QLatin1Char('0')) },
            { QStringLiteral("supplierId"), supplierId },
            { QStringLiteral("warehouseId"), 1 },
            { QStringLiteral("applyStamp"), false },
            { QStringLiteral("orderDetails"),
                QJsonArray { QJsonObject { { QStringLiteral("productId"), 1 },
                    { QStringLiteral("quantity"), 10 }, { QStringLiteral("grossPurchasePriceHt"), 20 },
                    { QStringLiteral("discountRate"), 0 }, { QStringLiteral("fodecRate"), 0 } } } },
        };
        const qint64 id = orders.create(tenant, body).value(QStringLiteral("id")).toInteger();
        // The net total is taken from the validated order instead of being worked out here, so the
        // payment below fits whatever the order book computes.
        const double net
            = orders.validate(tenant, id).order.value(QStringLiteral("totalNetToPay")).toDouble();
        // Paying the net less the rest leaves exactly the rest open. If the net were 200, the two
        // orders would be paid 80 and 120, leaving 120 and 80.
        orders.addPayment(tenant, id, net - rest);
        purchases += net;
        paid += net - rest;
        ids.append(id);
    }
    // Purchases less paid is 200 whatever the net totals are, the sum of the two rests, so the
    // opening balance agrees with the open orders.
    suppliers.setOpeningBalance(tenant, supplierId, purchases, paid, int(ids.size()));
    // The two lines add up to the payment's amount: 30 in cash and 20 by cheque make 50. The cash
    // line gives 30 with no change returned.
    const QJsonArray lines {
        QJsonObject { { QStringLiteral("lineKey"), QStringLiteral("ln-0") },
            { QStringLiteral("paymentType"), QStringLiteral("CASH") }, { QStringLiteral("amount"), 30 },
            { QStringLiteral("givenAmount"), 30 }, { QStringLiteral("renderedAmount"), 0 } },
        QJsonObject { { QStringLiteral("lineKey"), QStringLiteral("ln-1") },
            { QStringLiteral("paymentType"), QStringLiteral("CHECK") }, { QStringLiteral("amount"), 20 },
            { QStringLiteral("bank"), QStringLiteral("STB") },
            { QStringLiteral("numberInstrument"), QStringLiteral("CHQ-9001") },
            { QStringLiteral("dueDate"), QStringLiteral("2025-04-30T00:00:00.000") } },
    };
    // Allocates 40 of the 50 to the last order, the one of 10 March with 80 open, so 10 stays
    // unallocated and the order would not be fully settled.
    book.create(tenant,
        QJsonObject { { QStringLiteral("supplierId"), supplierId }, { QStringLiteral("amount"), 50 },
            { QStringLiteral("note"), QStringLiteral("Brouillon à reprendre") },
            { QStringLiteral("paymentLines"), lines },
            { QStringLiteral("allocations"),
                QJsonArray { QJsonObject { { QStringLiteral("receiptOrderId"), ids.last() },
                    { QStringLiteral("allocatedAmount"), 40 } } } } });
}

void registerSupplierPaymentRoutes(StandinServer& server)
{
    const QString kBase = QStringLiteral("/api/supplier-payments");
    SupplierPaymentBook& book = server.book<SupplierPaymentBook>();
    const SupplierBook& suppliers = server.book<SupplierBook>();
    // Must precede the seeding, so that the seeded payments find the callbacks in place.
    book.setReaders(supplierPaymentReaders(server));
    server.seed([&] { book.seedDemo(demo::companyCode.toString()); });

    server.route("POST", kBase + QStringLiteral("/search"),
        [&book](const HttpRequest& request) { return search(book, request); });
    server.route("GET", kBase + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // An unreadable id never reaches the book and gets the same 404 as an unknown payment.
        const std::optional<QJsonObject> payment = id ? book.find(tenantOf(request), *id) : std::nullopt;
        return payment ? Answer::json(200, *payment) : paymentNotFound(request);
    });
    server.route("POST", kBase, [&book](const HttpRequest& request) { return create(book, request); });
    server.route("POST", kBase + QStringLiteral("/{id}/validate"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        return id ? answerOf(book.validate(tenantOf(request), *id), request) : paymentNotFound(request);
    });
    server.route("POST", kBase + QStringLiteral("/{id}/cancel"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        return id ? answerOf(book.cancel(tenantOf(request), *id), request) : paymentNotFound(request);
    });
    // Making a payment and cancelling one take the rights the payments' page names.
    server.requirePermission("POST", kBase, QStringLiteral("SUPPLIER_PAYMENT_CREATE"));
    // Validation takes the same right as creation, so whoever may enter a payment may also
    // validate it; cancelling takes a right of its own.
    server.requirePermission(
        "POST", kBase + QStringLiteral("/{id}/validate"), QStringLiteral("SUPPLIER_PAYMENT_CREATE"));
    server.requirePermission(
        "POST", kBase + QStringLiteral("/{id}/cancel"), QStringLiteral("SUPPLIER_PAYMENT_CANCEL"));
    server.route("GET", kBase + QStringLiteral("/suppliers/{id}/open-receipt-orders"),
        [&book, &suppliers](const HttpRequest& request) {
            if (std::optional<Answer> refusal = unknownSupplier(suppliers, request))
                return *refusal;
            // The id can be dereferenced without a test because unknownSupplier returns empty only
            // when the same pathId call gave a value. Keep that check ahead of this line.
            return Answer::json(200, book.openReceiptOrders(tenantOf(request), *pathId(request)));
        });
    server.route("GET", kBase + QStringLiteral("/suppliers/{id}/balance"),
        [&book, &suppliers](const HttpRequest& request) {
            if (std::optional<Answer> refusal = unknownSupplier(suppliers, request))
                return *refusal;
            return Answer::json(200, book.balance(tenantOf(request), *pathId(request)));
        });
}

} // namespace zantiro::standin
