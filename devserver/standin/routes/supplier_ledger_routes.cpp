/*
 * Computes a supplier's account statement afresh on each request, storing nothing. Payments are
 * read first, because their allocations are needed to tell how much of a receipt order was paid
 * directly. Orders, direct payments, allocations and advances become dated debit or credit
 * entries, which are sorted and given a running balance over the whole history. Only then do the
 * period and the cancelled-lines choice decide which lines are shown and totalled.
 */
#include "standin/books/receipt_order_book.h"
#include "standin/books/supplier_book.h"
#include "standin/books/supplier_payment_book.h"
#include "standin/routes/routes.h"

#include "standin/books/book_helpers.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zantiro::standin {

namespace {

// One line before its running balance: when, in which order on the same instant, and its amounts.
struct LedgerEntry {
    // Left invalid when the document's date cannot be read. Qt orders an invalid date before every
    // valid one, so such an entry sorts first and drops out as soon as a valid dateFrom is given.
    QDateTime when;
    // 0 is a receipt order, 1 a direct payment, 2 an allocation and 3 an advance. The totals are
    // also sorted into purchases, settled and advance by this number, so renumbering changes more
    // than the sort.
    int order = 0;
    bool canceled = false;
    // A purchase is a debit and raises the balance; a payment is a credit and lowers it. Each
    // entry fills one of the two and leaves the other at 0.
    double debit = 0;
    double credit = 0;
    // Gets its amounts and balance only after the sort, when the running balance is known.
    QJsonObject line;
};

QJsonObject ledgerLine(const char* type, const QJsonValue& date, const QJsonValue& documentId,
    const QJsonValue& code, const QString& label, const QString& status)
{
    return QJsonObject { { key("date"), date }, { key("type"), QString::fromLatin1(type) },
        { key("documentId"), documentId }, { key("documentCode"), code }, { key("label"), label },
        { key("status"), status } };
}

// The supplier's receipt orders (with what they were paid at the counter), its payments'
// allocations and what those left over as advances, oldest first with the running balance over
// every line not cancelled; then the period and the cancelled lines as asked.
QJsonObject ledgerOf(
    StandinServer& server, const QString& tenant, qint64 supplierId, const QJsonObject& filter)
{
    QList<LedgerEntry> entries;
    QHash<qint64, double> allocatedTo; // by receipt order, from payments not cancelled
    for (const QJsonObject& payment : server.book<SupplierPaymentBook>().search(tenant, {}, true)) {
        if (payment.value(key("supplierId")).toInteger() != supplierId)
            continue;
        const QString status = payment.value(key("status")).toString().toUpper();
        // Payments in any other state stay out of the ledger altogether, and their allocations do
        // not count in allocatedTo either.
        if (status != u"VALIDATED" && status != u"CANCELED")
            continue;
        const bool canceled = status == u"CANCELED";
        const std::optional<QDateTime> when = momentOf(payment.value(key("paymentDate")));
        // Only the first payment line describes the instrument, even if the payment has several.
        // With no lines this is an empty object, and inserting its undefined values leaves the
        // four keys out of the ledger line.
        const QJsonObject firstLine = payment.value(key("paymentLines")).toArray().first().toObject();
        auto withPayment = [&](QJsonObject line) {
            line.insert(key("supplierPaymentId"), payment.value(key("id")));
            line.insert(key("supplierPaymentCode"), payment.value(key("code")));
            for (const char* name : { "paymentType", "bank", "numberInstrument", "dueDate" })
                line.insert(key(name), firstLine.value(key(name)));
            return line;
        };
        for (const QJsonValue& value : payment.value(key("allocations")).toArray()) {
            const QJsonObject allocation = value.toObject();
            // An allocation without a numeric receipt order id gives no ledger line and is not
            // counted against any order.
            if (!allocation.value(key("receiptOrderId")).isDouble())
                continue;
            const double amount = r3(allocation.value(key("allocatedAmount")).toDouble());
            // A cancelled allocation still gets its line below, but must not count here: it would
            // lower the direct payment worked out for the order.
            if (!canceled)
                allocatedTo[allocation.value(key("receiptOrderId")).toInteger()] += amount;
            QJsonObject line = withPayment(ledgerLine("SUPPLIER_PAYMENT_ALLOCATION",
                payment.value(key("paymentDate")), payment.value(key("id")), payment.value(key("code")),
                QStringLiteral("Règlement %1 → %2")
                    .arg(payment.value(key("code")).toString(),
                        allocation.value(key("receiptOrderNumber")).toString()),
                status));
            line.insert(key("receiptOrderId"), allocation.value(key("receiptOrderId")));
            line.insert(key("numberBE"), allocation.value(key("receiptOrderNumber")));
            entries.append({ when.value_or(QDateTime()), 2, canceled, 0, amount, line });
        }
        const double rest = r3(payment.value(key("unallocatedAmount")).toDouble());
        // The tolerance keeps a rounding residue from showing up as an advance.
        if (rest > kTolerance)
            entries.append({ when.value_or(QDateTime()), 3, canceled, 0, rest,
                withPayment(ledgerLine("SUPPLIER_ADVANCE", payment.value(key("paymentDate")),
                    payment.value(key("id")), payment.value(key("code")),
                    QStringLiteral("Avance fournisseur"), status)) });
    }
    const QJsonObject bySupplier { { key("supplierId"), supplierId } };
    for (const QJsonObject& order : server.book<ReceiptOrderBook>().search(tenant, bySupplier)) {
        const QString status = order.value(key("status")).toString().toUpper();
        if (status != u"VALIDATED" && status != u"CANCELED")
            continue;
        const bool canceled = status == u"CANCELED";
        const std::optional<QDateTime> when = momentOf(order.value(key("orderDate")));
        const bool paid = order.value(key("paymentStatus")).toString().toUpper() == u"PAID";
        QString label = QStringLiteral("Bon d'entrée");
        if (const QString invoice = order.value(key("invoiceNumber")).toString(); !invoice.isEmpty())
            label += QStringLiteral(" - facture ") + invoice;
        // A validated order that is fully paid shows PAID, but a cancelled one keeps its cancelled
        // status whatever its payment status says.
        QJsonObject line = ledgerLine("RECEIPT_ORDER", order.value(key("orderDate")), order.value(key("id")),
            order.value(key("numberBE")), label,
            canceled ? status : (paid ? QStringLiteral("PAID") : status));
        line.insert(key("receiptOrderId"), order.value(key("id")));
        line.insert(key("numberBE"), order.value(key("numberBE")));
        // The debit is the full net amount even when the order is paid; what was paid appears as
        // separate credit lines.
        entries.append({ when.value_or(QDateTime()), 0, canceled,
            r3(order.value(key("totalNetToPay")).toDouble()), 0, line });
        // Paid on the receipt order itself: what its payments' allocations do not explain.
        const double direct = canceled ? 0
                                       : r3(order.value(key("paidAmount")).toDouble()
                                           - allocatedTo.value(order.value(key("id")).toInteger()));
        // With 118 paid on the order and 40 of it allocated by payments, 78 was paid directly and
        // becomes a credit at the order's own date. When allocations explain the whole paid
        // amount, no line is added.
        if (direct > kTolerance) {
            QJsonObject payment = ledgerLine("DIRECT_PAYMENT", order.value(key("orderDate")),
                order.value(key("id")), order.value(key("numberBE")),
                QStringLiteral("Paiement à la réception"), QStringLiteral("VALIDATED"));
            payment.insert(key("receiptOrderId"), order.value(key("id")));
            payment.insert(key("numberBE"), order.value(key("numberBE")));
            entries.append({ when.value_or(QDateTime()), 1, false, 0, direct, payment });
        }
    }
    // On the same instant a purchase comes before its payments, so the balance rises before it
    // falls. The stable sort keeps entries that tie on both keys in the order they were collected.
    std::stable_sort(entries.begin(), entries.end(), [](const LedgerEntry& a, const LedgerEntry& b) {
        return a.when != b.when ? a.when < b.when : a.order < b.order;
    });

    const std::optional<QDateTime> from
        = filter.contains(key("dateFrom")) ? momentOf(filter.value(key("dateFrom"))) : std::nullopt;
    const std::optional<QDateTime> to
        = filter.contains(key("dateTo")) ? momentOf(filter.value(key("dateTo"))) : std::nullopt;
    const bool includeCanceled = filter.value(key("includeCanceled")).toBool(false);
    double running = 0, debit = 0, credit = 0, purchases = 0, advance = 0, settled = 0;
    QJsonArray lines;
    for (LedgerEntry& entry : entries) {
        // Runs before the period filter so that earlier movements carry into the balance. With a
        // purchase of 100 in January and a payment of 40 in February, a ledger from February shows
        // one line with credit 40 and balance 60.
        if (!entry.canceled)
            running = r3(running + entry.debit - entry.credit);
        // Both bounds are inclusive, and a missing bound leaves that side open.
        if ((from && entry.when < *from) || (to && entry.when > *to) || (entry.canceled && !includeCanceled))
            continue;
        entry.line.insert(key("debitAmount"), entry.debit);
        entry.line.insert(key("creditAmount"), entry.credit);
        entry.line.insert(key("balance"), running);
        lines.append(entry.line);
        // A cancelled line that was asked for shows the balance unchanged and stays out of all
        // totals.
        if (entry.canceled)
            continue;
        debit += entry.debit;
        credit += entry.credit;
        if (entry.order == 0)
            purchases += entry.debit;
        else if (entry.order == 3)
            advance += entry.credit;
        else
            settled += entry.credit;
    }
    // Covers the shown lines only and never goes below zero. Purchases of 200 with 150 settled
    // leave 50 due; an advance of 30 is not deducted here but in netBalance, which gives 20.
    const double due = std::max(0.0, r3(purchases - settled));
    // The balance is that of the last shown line, or 0 when no line is shown, so it can include
    // movements from before the period while the totals cannot. The total paid equals the total
    // credit, advances included.
    return QJsonObject {
        { key("supplierId"), supplierId },
        { key("supplierName"),
            SupplierBook::nameOf(
                server.book<SupplierBook>().find(tenant, supplierId).value_or(QJsonObject())) },
        { key("totalDebit"), r3(debit) },
        { key("totalCredit"), r3(credit) },
        { key("balance"), lines.isEmpty() ? 0.0 : lines.last().toObject().value(key("balance")).toDouble() },
        { key("totalPurchases"), r3(purchases) },
        { key("totalPaid"), r3(credit) },
        { key("advanceAvailable"), r3(advance) },
        { key("remainingDue"), due },
        { key("netBalance"), r3(due - advance) },
        { key("lines"), lines },
    };
}

} // namespace

void registerSupplierLedgerRoutes(StandinServer& server)
{
    server.route("POST", QStringLiteral("/api/suppliers/{id}/ledger"), [&server](const HttpRequest& request) {
        bool ok = false;
        const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
        // The conversion flag rejects an id that is not a number, and the lookup by tenant gives
        // the same 404 for a supplier this tenant does not have.
        if (!ok || !server.book<SupplierBook>().find(tenantOf(request), id))
            return Answer::problem(404, QStringLiteral("Not Found"),
                QStringLiteral("Fournisseur introuvable."), QStringLiteral("NOT_FOUND"), request.rawPath);
        return Answer::json(200, ledgerOf(server, tenantOf(request), id, request.jsonObject()));
    });
}

} // namespace zantiro::standin
