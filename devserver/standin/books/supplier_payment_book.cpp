/*
 * Keeps each company's supplier payments as JSON records, moves them from draft to validated to
 * cancelled, and derives supplier balances from them. A creation body goes through refusalOf, then
 * create, which has stored() build the draft. Validate and cancel share applyAllocations, which
 * moves money on the receipt orders through the reader callbacks and records the totals per
 * supplier in the company's moves. Those totals are what balance adds to the opening figures.
 * Readers may be unset, and the code then skips that callback or answers with null or empty
 * values.
 */
#include "standin/books/supplier_payment_book.h"

#include "standin/books/book_helpers.h"
#include "standin/books/records.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

// The codes refusalOf accepts for a payment line. The match is exact, so "cash" in lower case is
// refused.
const QStringList kPaymentTypes { QStringLiteral("CASH"), QStringLiteral("CHECK"), QStringLiteral("TRAITE"),
    QStringLiteral("BANK_TRANSFER"), QStringLiteral("CREDIT_CARD") };

// A missing key, or one that holds something else than an array, reads as an empty array, so
// callers can loop over the result without testing it.
QJsonArray arrayOf(const QJsonObject& record, const char* name) { return record.value(key(name)).toArray(); }

// One line of a demo payment.
struct PaymentDemoLine {
    const char* type;
    // Not used for the last line of a payment, which takes whatever the lines before it left.
    double share; // of the payment's amount
};

} // namespace

// The pointer leads into the stored list, so the status that validate and cancel write through it
// changes the record itself. It must not be kept once a payment is appended, because the list may
// move its elements.
QJsonObject* SupplierPaymentBook::findStored(const QString& tenant, qint64 id)
{
    return tenantRecordWithId(m_companies, tenant, &Company::payments, id);
}

std::optional<QJsonObject> SupplierPaymentBook::find(const QString& tenant, qint64 id) const
{
    return tenantRecordWithId(m_companies, tenant, &Company::payments, id);
}

// Each criterion left out of the filter lets everything through. The result is a list of copies,
// so changing one does not touch the stored payment.
QList<QJsonObject> SupplierPaymentBook::search(
    const QString& tenant, const QJsonObject& filter, bool ascending) const
{
    const QString status = filter.value(key("status")).toString().trimmed().toUpper();
    const QString keyword = filter.value(key("keyword")).toString().trimmed();
    // A bound that is absent, or that momentOf cannot read, is no bound at all.
    const std::optional<QDateTime> from
        = filter.contains(key("dateFrom")) ? momentOf(filter.value(key("dateFrom"))) : std::nullopt;
    const std::optional<QDateTime> to
        = filter.contains(key("dateTo")) ? momentOf(filter.value(key("dateTo"))) : std::nullopt;
    const bool excludeCanceled = filter.value(key("excludeCanceled")).toBool(false);

    QList<QJsonObject> found;
    // An unknown tenant yields an empty Company here and adds none to the hash. The loop binds to
    // a member of that temporary, which keeps the copy alive until the loop ends.
    for (const QJsonObject& payment : m_companies.value(tenant).payments) {
        if (!status.isEmpty() && statusOf(payment) != status)
            continue;
        if (excludeCanceled && statusOf(payment) == kCanceled)
            continue;
        const std::optional<QDateTime> date = momentOf(payment.value(key("paymentDate")));
        // Both bounds are inclusive. A payment without a readable date is dropped as soon as
        // either bound is set, since it cannot be placed in the range.
        if ((from && (!date || *date < *from)) || (to && (!date || *date > *to)))
            continue;
        // The line break keeps a keyword from matching across the end of the code and the start of
        // the name.
        const QString haystack = payment.value(key("code")).toString() + QLatin1Char('\n')
            + payment.value(key("supplierName")).toString();
        if (!keyword.isEmpty() && !haystack.contains(keyword, Qt::CaseInsensitive))
            continue;
        found.append(payment);
    }
    std::sort(found.begin(), found.end(), [ascending](const QJsonObject& a, const QJsonObject& b) {
        const QDateTime da = momentOf(a.value(key("paymentDate"))).value_or(QDateTime());
        const QDateTime db = momentOf(b.value(key("paymentDate"))).value_or(QDateTime());
        if (da != db)
            return ascending ? da < db : da > db;
        // std::sort does not keep equal elements in order, so the id settles payments of the same
        // moment, in the same direction as the date.
        return ascending ? idOf(a) < idOf(b) : idOf(a) > idOf(b);
    });
    return found;
}

// Checks run in a fixed order and the first failure is the answer. The lines come before the
// allocations because those are checked against the line keys and the amount gathered on the way.
// Nothing is stored or paid here.
QString SupplierPaymentBook::refusalOf(const QString& tenant, const QJsonObject& body) const
{
    const QJsonValue supplier = body.value(key("supplierId"));
    if (!supplier.isDouble() || supplier.toInteger() <= 0
        || (m_readers.supplierName && !m_readers.supplierName(tenant, supplier.toInteger())))
        return QStringLiteral("Le fournisseur est obligatoire.");
    const QJsonArray lines = arrayOf(body, "paymentLines");
    if (lines.isEmpty())
        return QStringLiteral("Ajoutez au moins une ligne de paiement.");
    double linesTotal = 0;
    QSet<QString> lineKeys;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = lines.at(i).toObject();
        if (!kPaymentTypes.contains(line.value(key("paymentType")).toString()))
            return QStringLiteral("Ligne %1 : mode de paiement inconnu.").arg(i + 1);
        const double amount = line.value(key("amount")).toDouble();
        // Written as a negation so that a missing amount, read as 0, is refused along with
        // negative ones.
        if (!(amount > 0))
            return QStringLiteral("Ligne %1 : le montant doit être supérieur à 0.").arg(i + 1);
        linesTotal += amount;
        // The key is the body's own label for a line, there so that allocations can point at it
        // before the line has an id. It is optional.
        if (line.value(key("lineKey")).isString())
            lineKeys.insert(line.value(key("lineKey")).toString());
    }
    const double amount = body.value(key("amount")).toDouble();
    // Lines of 40 and 60 need an amount of 100. The tolerance absorbs the rounding of the sum.
    if (std::abs(amount - linesTotal) > kTolerance * 2)
        return QStringLiteral("Le montant du règlement doit être égal au total de ses lignes.");

    // What each open order can still take, counted down as the allocations are read, so that
    // several allocations to one order are judged together. Without the validatedOrders reader it
    // stays empty and each receipt order is refused as not open.
    QHash<qint64, double> remaining;
    for (const QJsonValue& order : openReceiptOrders(tenant, supplier.toInteger()))
        remaining.insert(idOf(order.toObject()), order.toObject().value(key("remainingAmount")).toDouble());
    double allocated = 0;
    for (const QJsonValue& value : arrayOf(body, "allocations")) {
        const QJsonObject allocation = value.toObject();
        const double part = allocation.value(key("allocatedAmount")).toDouble();
        if (!(part > 0))
            return QStringLiteral("Une affectation doit être supérieure à 0.");
        const QJsonValue line = allocation.value(key("paymentLineKey"));
        // An allocation without a line key is accepted and belongs to no line in particular; a key
        // that is given has to match one of the lines above.
        if (line.isString() && !lineKeys.contains(line.toString()))
            return QStringLiteral("Ligne de paiement inconnue : %1.").arg(line.toString());
        allocated += part;
        // The expense reader judges this allocation, not the receipt-order table. Its part was
        // already added to the total, so it still counts against the payment's amount.
        if (allocation.value(key("serviceExpenseId")).isDouble()) {
            if (!m_readers.expenseRefusal)
                continue;
            const QString refusal = m_readers.expenseRefusal(
                tenant, allocation.value(key("serviceExpenseId")).toInteger(), supplier.toInteger(), part);
            if (!refusal.isEmpty())
                return refusal;
            continue;
        }
        const qint64 orderId = allocation.value(key("receiptOrderId")).toInteger();
        if (!remaining.contains(orderId))
            return QStringLiteral("Le BE %1 n'est pas ouvert pour ce fournisseur.").arg(orderId);
        // With 100 left on an order, allocations of 60 and 50 take it to 40 and then to -10, and
        // the second one is refused.
        remaining[orderId] -= part;
        if (remaining.value(orderId) < -kTolerance)
            return QStringLiteral("L'affectation au BE %1 dépasse son reste à payer.").arg(orderId);
    }
    // Allocating less than the amount is fine: the difference becomes the payment's unallocated
    // part.
    if (allocated > amount + kTolerance)
        return QStringLiteral("Les affectations dépassent le montant du règlement.");
    return {};
}

// Builds the record but does not append it; that is left to create and seedDemo. Each call uses up
// ids and a payment number, so a record that is built and dropped leaves a gap. The status is
// draft whatever the body says.
QJsonObject SupplierPaymentBook::stored(
    Company& company, const QString& tenant, const QJsonObject& body, const QString& date)
{
    const qint64 supplierId = body.value(key("supplierId")).toInteger();
    // Translates the body's line keys into the ids given here. The keys themselves are not stored.
    QHash<QString, qint64> lineIds;
    QJsonArray lines;
    for (const QJsonValue& value : arrayOf(body, "paymentLines")) {
        const QJsonObject in = value.toObject();
        const qint64 lineId = company.nextLineId++;
        if (in.value(key("lineKey")).isString())
            lineIds.insert(in.value(key("lineKey")).toString(), lineId);
        QJsonObject line { { key("id"), lineId }, { key("paymentType"), in.value(key("paymentType")) },
            { key("amount"), r3(in.value(key("amount")).toDouble()) } };
        // Absent fields are written as null, so each stored line has the same set of keys.
        for (const char* name : { "givenAmount", "renderedAmount", "bank", "numberInstrument", "dueDate" })
            line.insert(key(name), in.contains(key(name)) ? in.value(key(name)) : QJsonValue());
        lines.append(line);
    }
    // Receipt order numbers by id. An order the reader does not list ends up with an empty number
    // in its allocation.
    QHash<qint64, QString> numbers;
    if (m_readers.validatedOrders)
        for (const QJsonObject& order : m_readers.validatedOrders(tenant, supplierId))
            numbers.insert(idOf(order), order.value(key("numberBE")).toString());
    QJsonArray allocations;
    double allocated = 0;
    for (const QJsonValue& value : arrayOf(body, "allocations")) {
        const QJsonObject in = value.toObject();
        const QJsonValue line = in.value(key("paymentLineKey"));
        const double part = in.value(key("allocatedAmount")).toDouble();
        QJsonObject allocation { { key("id"), company.nextAllocationId++ },
            { key("supplierPaymentLineId"),
                line.isString() && lineIds.contains(line.toString())
                    ? QJsonValue(lineIds.value(line.toString()))
                    : QJsonValue() },
            { key("allocatedAmount"), part }, { key("note"), QJsonValue() } };
        // An allocation carries either the expense id or the receipt order's id and number, not
        // both. applyAllocations relies on this to tell which ones to pay.
        if (in.value(key("serviceExpenseId")).isDouble()) {
            allocation.insert(key("serviceExpenseId"), in.value(key("serviceExpenseId")));
        } else {
            const qint64 orderId = in.value(key("receiptOrderId")).toInteger();
            allocation.insert(key("receiptOrderId"), orderId);
            allocation.insert(key("receiptOrderNumber"), numbers.value(orderId));
        }
        allocated += part;
        allocations.append(allocation);
    }
    const double amount = body.value(key("amount")).toDouble();
    const QJsonValue note = body.value(key("note"));
    // The allocated sum is kept as it is and only the difference goes through r3. The counter is
    // raised before use, so a new company's first payment is RGF-2025-0001; past 9999 the number
    // simply grows wider.
    return QJsonObject {
        { key("id"), company.nextId++ },
        { key("code"), QStringLiteral("RGF-2025-%1").arg(++company.lastNumber, 4, 10, QLatin1Char('0')) },
        { key("supplierId"), supplierId },
        { key("supplierName"),
            m_readers.supplierName
                ? QJsonValue(m_readers.supplierName(tenant, supplierId).value_or(QString()))
                : QJsonValue() },
        { key("status"), kDraft },
        { key("paymentDate"), date },
        { key("amount"), r3(amount) },
        { key("allocatedAmount"), allocated },
        { key("unallocatedAmount"), r3(amount - allocated) },
        { key("note"), note.isString() ? note : QJsonValue() },
        { key("allocations"), allocations },
        { key("paymentLines"), lines },
    };
}

// Takes the body as it comes, since refusalOf is a separate call. No receipt order or balance
// moves until validate.
QJsonObject SupplierPaymentBook::create(const QString& tenant, const QJsonObject& body)
{
    Company& company = m_companies[tenant];
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    company.payments.append(stored(company, tenant, body, now));
    // A copy, taken so that the callback and the caller do not depend on a reference into the
    // list.
    const QJsonObject created = company.payments.last();
    if (m_readers.expenseChanged)
        m_readers.expenseChanged(tenant, created);
    return created;
}

// Orders are paid one by one, and the supplier's totals change only once they have all accepted.
// Expense allocations are not paid here, yet they count in the totals, which use the payment's
// whole allocated amount.
QString SupplierPaymentBook::applyAllocations(const QString& tenant, const QJsonObject& payment, int sign)
{
    QList<std::pair<qint64, double>> done;
    for (const QJsonValue& value : arrayOf(payment, "allocations")) {
        const QJsonObject allocation = value.toObject();
        if (!allocation.value(key("receiptOrderId")).isDouble() || !m_readers.pay)
            continue;
        const qint64 orderId = allocation.value(key("receiptOrderId")).toInteger();
        const double part = sign * allocation.value(key("allocatedAmount")).toDouble();
        const QString refusal = m_readers.pay(tenant, orderId, part);
        if (!refusal.isEmpty()) {
            // With three orders and a refusal on the third, the first two get the opposite amount,
            // which restores them whichever sign was asked for.
            for (const auto& [id, paid] : done)
                m_readers.pay(tenant, id, -paid);
            return refusal;
        }
        done.append({ orderId, part });
    }
    // Validating a payment of 100 with 60 allocated adds 100 to paid and 60 to allocated;
    // cancelling it subtracts the same figures.
    Moves& moves = m_companies[tenant].moves[payment.value(key("supplierId")).toInteger()];
    moves.paid = r3(moves.paid + sign * payment.value(key("amount")).toDouble());
    moves.allocated = r3(moves.allocated + sign * payment.value(key("allocatedAmount")).toDouble());
    return {};
}

// The default Result means not found. The status changes only after the orders have accepted the
// money, so a refusal leaves the draft as it was and it can be validated again later.
SupplierPaymentBook::Result SupplierPaymentBook::validate(const QString& tenant, qint64 id)
{
    QJsonObject* payment = findStored(tenant, id);
    if (!payment)
        return {};
    if (statusOf(*payment) != kDraft)
        return { Outcome::conflict, {}, QStringLiteral("Seul un règlement en brouillon peut être validé.") };
    if (const QString refusal = applyAllocations(tenant, *payment, 1); !refusal.isEmpty())
        return { Outcome::conflict, {}, refusal };
    // Marks the payment as one whose money cancel has to take back. The company already exists, so
    // this lookup adds nothing to the hash and the payment pointer stays valid.
    m_companies[tenant].paidIn.insert(id);
    payment->insert(key("status"), kValidated);
    if (m_readers.expenseChanged)
        m_readers.expenseChanged(tenant, *payment);
    return { Outcome::done, *payment, {} };
}

// A draft has moved no money, so only its status changes. For a payment validated in this run the
// orders come first: if one refuses, the payment remains validated and in paidIn.
SupplierPaymentBook::Result SupplierPaymentBook::cancel(const QString& tenant, qint64 id)
{
    QJsonObject* payment = findStored(tenant, id);
    if (!payment)
        return {};
    if (statusOf(*payment) == kCanceled)
        return { Outcome::conflict, {}, QStringLiteral("Ce règlement est déjà annulé.") };
    // The demo's history is already in the receipt orders' figures: only what this run paid in
    // is taken back.
    if (statusOf(*payment) == kValidated && m_companies[tenant].paidIn.contains(id)) {
        if (const QString refusal = applyAllocations(tenant, *payment, -1); !refusal.isEmpty())
            return { Outcome::conflict, {}, refusal };
        m_companies[tenant].paidIn.remove(id);
    }
    payment->insert(key("status"), kCanceled);
    if (m_readers.expenseChanged)
        m_readers.expenseChanged(tenant, *payment);
    return { Outcome::done, *payment, {} };
}

// Reads the orders afresh on each call and keeps the reader's order. An order with no more than
// the tolerance left counts as settled, which is also why refusalOf finds it not open.
QJsonArray SupplierPaymentBook::openReceiptOrders(const QString& tenant, qint64 supplierId) const
{
    QJsonArray open;
    if (!m_readers.validatedOrders)
        return open;
    for (const QJsonObject& order : m_readers.validatedOrders(tenant, supplierId)) {
        if (order.value(key("remainingAmount")).toDouble() <= kTolerance)
            continue;
        open.append(QJsonObject {
            { key("id"), order.value(key("id")) },
            { key("numberBE"), order.value(key("numberBE")) },
            { key("orderDate"), order.value(key("orderDate")) },
            { key("totalAmount"), order.value(key("totalNetToPay")) },
            { key("paidAmount"), order.value(key("paidAmount")) },
            { key("remainingAmount"), order.value(key("remainingAmount")) },
            { key("paymentStatus"), order.value(key("paymentStatus")) },
        });
    }
    return open;
}

// Starts from the opening record, so keys not set below pass through. With 500 due, no advance,
// and a validated payment of 300 of which 200 is allocated, the due is 300, the advance 100 and
// the net balance 200.
QJsonObject SupplierPaymentBook::balance(const QString& tenant, qint64 supplierId) const
{
    QJsonObject balance
        = m_readers.openingBalance ? m_readers.openingBalance(tenant, supplierId) : QJsonObject();
    const Moves moves = m_companies.value(tenant).moves.value(supplierId);
    // Allocations beyond the opening due stop at zero and do not make it negative.
    const double due = std::max(0.0, r3(balance.value(key("remainingDue")).toDouble() - moves.allocated));
    const double advance
        = r3(balance.value(key("advanceAvailable")).toDouble() + moves.paid - moves.allocated);
    balance.insert(key("supplierId"), supplierId);
    balance.insert(key("supplierName"),
        m_readers.supplierName ? QJsonValue(m_readers.supplierName(tenant, supplierId).value_or(QString()))
                               : QJsonValue());
    balance.insert(key("totalPaid"), r3(balance.value(key("totalPaid")).toDouble() + moves.paid));
    balance.insert(key("remainingDue"), due);
    balance.insert(key("advanceAvailable"), advance);
    balance.insert(key("netBalance"), r3(due - advance));
    return balance;
}

// Does nothing once the company has a payment, so a second call adds no duplicates. The records go
// straight into the list without pay, moves or paidIn, so balances do not change. In a company
// seeded this way the next created payment is RGF-2025-0046.
void SupplierPaymentBook::seedDemo(const QString& tenant)
{
    Company& company = m_companies[tenant];
    if (!company.payments.isEmpty())
        return;
    constexpr qint64 kSuppliers[] = { 3, 7, 23 };
    // Picked by k % 6 while the supplier follows k % 3, so each supplier sees two of the six:
    // supplier 3 has CASH and BANK_TRANSFER, supplier 23 has TRAITE and the split payment.
    static const QList<QList<PaymentDemoLine>> kLines {
        { { "CASH", 1 } },
        { { "CHECK", 1 } },
        { { "TRAITE", 1 } },
        { { "BANK_TRANSFER", 1 } },
        { { "CREDIT_CARD", 1 } },
        { { "CASH", 0.4 }, { "CHECK", 0.6 } },
    };
    const QDateTime first(QDate(2025, 8, 1), QTime(9, 30));
    QHash<qint64, double> draftRoom; // taken by the drafts so far, by receipt order
    for (int k = 0; k < 45; ++k) {
        const qint64 supplierId = kSuppliers[k % 3];
        // Two days and seven minutes apart: the last one, k = 44, falls on 28 October at 14:38.
        const QDateTime when = first.addDays(k * 2).addSecs(k * 7 * 60);
        // One payment sets 100.0004 against a receipt order of 100: nothing is left over.
        const double amount = k == 10 ? 100.0 : r3(150 + (k * 137) % 900 + (k % 4) * 0.25);
        QJsonArray lines;
        double rest = amount;
        const QList<PaymentDemoLine>& kind = kLines.at(k % kLines.size());
        for (qsizetype i = 0; i < kind.size(); ++i) {
            const QString type = QString::fromLatin1(kind.at(i).type);
            // The last line takes the rest, so rounding cannot make the lines differ from the
            // amount. For k = 5, 835.25 splits into 334.1 in cash and 501.15 by cheque.
            const double part = i + 1 == kind.size() ? r3(rest) : r3(amount * kind.at(i).share);
            rest -= part;
            QJsonObject line { { key("lineKey"), QStringLiteral("ln-%1").arg(i) },
                { key("paymentType"), type }, { key("amount"), part } };
            if (type == u"CASH") {
                // Cash is handed over in multiples of 50: 334.1 is paid with 350 and 15.9 is given
                // back.
                const double given = std::ceil(part / 50) * 50;
                line.insert(key("givenAmount"), given);
                line.insert(key("renderedAmount"), r3(given - part));
            } else if (type == u"CHECK" || type == u"TRAITE") {
                line.insert(key("bank"), k % 2 ? QStringLiteral("BIAT") : QStringLiteral("STB"));
                line.insert(key("numberInstrument"),
                    QStringLiteral("%1-%2").arg(type == u"CHECK" ? "CHQ" : "TR").arg(4100 + k));
                line.insert(
                    key("dueDate"), when.date().addDays(type == u"CHECK" ? 30 : 60).toString(Qt::ISODate));
            }
            lines.append(line);
        }
        // Gives five drafts (3, 13, 23, 33, 43), four cancelled (7, 18, 29, 40) and thirty-six
        // validated.
        const QString status = k % 10 == 3 ? kDraft : (k % 11 == 7 ? kCanceled : kValidated);
        // Most payments are allocated whole; some leave an advance, some are not allocated at all.
        double allocated = k == 10 ? 100.0004 : (k % 7 == 3 ? 0.0 : (k % 5 == 1 ? r3(amount * 0.6) : amount));
        std::optional<qint64> orderId;
        if (status == kDraft) {
            // A draft takes only what its receipt orders still owe, so that it can be validated.
            for (const QJsonValue& value : openReceiptOrders(tenant, supplierId)) {
                const qint64 id = idOf(value.toObject());
                // Drafts have paid nothing yet, so the order's own figure does not show what
                // earlier drafts claimed; draftRoom makes up for that.
                const double left
                    = r3(value.toObject().value(key("remainingAmount")).toDouble() - draftRoom.value(id));
                if (left > kTolerance) {
                    orderId = id;
                    // The first order with room is taken, and the allocation shrinks to fit it. If
                    // none has room, the draft gets no allocation.
                    allocated = std::min(allocated, left);
                    draftRoom[id] += allocated;
                    break;
                }
            }
        } else if (const QList<QJsonObject> orders = m_readers.validatedOrders
                       ? m_readers.validatedOrders(tenant, supplierId)
                       : QList<QJsonObject>();
                   !orders.isEmpty()) {
            // Spreads the payments over the supplier's orders without looking at what they still
            // owe, as this history is not paid into them again.
            orderId = idOf(orders.at(k % orders.size()));
        }
        QJsonArray allocations;
        if (orderId && allocated > 0)
            allocations.append(QJsonObject { { key("receiptOrderId"), *orderId },
                { key("allocatedAmount"), allocated }, { key("paymentLineKey"), QStringLiteral("ln-0") } });
        QJsonObject body { { key("supplierId"), supplierId }, { key("amount"), amount },
            { key("paymentLines"), lines }, { key("allocations"), allocations } };
        if (k % 8 == 2)
            body.insert(key("note"), QStringLiteral("Règlement fin de mois"));
        QJsonObject payment = stored(company, tenant, body, when.toString(Qt::ISODate));
        // Replaces the draft status that stored() sets.
        payment.insert(key("status"), status);
        company.payments.append(payment);
    }
}

} // namespace zantiro::standin
