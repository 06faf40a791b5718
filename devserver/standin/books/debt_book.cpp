/*
 * Tracks what customers owe on credit sales and settles it, in memory and per tenant. A debt
 * enters through openDebt, called directly or by openSaleDebt once a sale document qualifies. pay
 * and payClient check the request, change the debt with apply, append a payment with record and
 * then tell the listener, so paid amount, remaining amount and status move together. Refusals come
 * back as values, with nothing changed. seedDemo fills the demo company through openDebt and
 * record, so the listener hears nothing of those payments.
 */
#include "standin/books/debt_book.h"

#include "standin/books/book_helpers.h"
#include "standin/books/client_book.h"
#include "standin/demo_data.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

// An absent value is written as an explicit null, so the key is present in the answer either way.
template <class T> QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The accepted wire names; refusalOf turns down any other. seedDemo picks from the list by index,
// so reordering it changes the demo payments.
const QStringList& paymentTypes()
{
    static const QStringList names { QStringLiteral("CASH"), QStringLiteral("CREDIT_CARD"),
        QStringLiteral("BANK_TRANSFER"), QStringLiteral("CHECK"), QStringLiteral("ON_ACCOUNT") };
    return names;
}

// The wall-clock part of a date text, for ordering; undated sorts after every date.
QString sortKey(const DebtRecord& debt)
{
    // Nineteen characters cover "2025-01-11T10:15:00" and drop a fraction, "Z" or offset. Texts
    // then compare in date order, but two sales written in different zones compare by their local
    // times.
    return debt.saleDate.isEmpty() ? QStringLiteral("9999") : debt.saleDate.left(19);
}

} // namespace

QJsonObject DebtRecord::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("saleId"), saleId },
        { QStringLiteral("saleCode"), saleCode },
        { QStringLiteral("documentNumber"), textOrNull(documentNumber) },
        { QStringLiteral("saleDate"), textOrNull(saleDate) },
        { QStringLiteral("customerId"), customerId },
        { QStringLiteral("customerName"), customerName },
        { QStringLiteral("totalAmount"), totalAmount },
        { QStringLiteral("paidAmount"), paidAmount },
        { QStringLiteral("remainingAmount"), remainingAmount },
        { QStringLiteral("status"), status },
        { QStringLiteral("dueDate"), textOrNull(dueDate) },
    };
}

// The cash register and its session are kept on the record but not written to the answer.
QJsonObject DebtPaymentRecord::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("debtId"), debtId },
        { QStringLiteral("amount"), amount },
        { QStringLiteral("paymentType"), paymentType },
        { QStringLiteral("givenAmount"), orNull(givenAmount) },
        { QStringLiteral("renderedAmount"), orNull(renderedAmount) },
        { QStringLiteral("status"), status },
        { QStringLiteral("createdAt"), createdAt },
        { QStringLiteral("cashierUserId"), cashierUserId },
    };
}

QJsonObject ClientPaymentOutcome::toJson() const
{
    QJsonArray shares;
    for (const DebtAllocation& allocation : allocations)
        shares.append(QJsonObject {
            { QStringLiteral("debtId"), allocation.debtId },
            { QStringLiteral("saleCode"), allocation.saleCode },
            { QStringLiteral("appliedAmount"), allocation.appliedAmount },
        });
    return QJsonObject {
        { QStringLiteral("customerId"), customerId },
        { QStringLiteral("requestedAmount"), requestedAmount },
        { QStringLiteral("appliedTotal"), appliedTotal },
        { QStringLiteral("leftover"), leftover },
        { QStringLiteral("allocations"), shares },
    };
}

// The list is a copy, and an unknown tenant gives an empty one without being added to the book.
QList<DebtRecord> DebtBook::debts(const QString& tenant) const { return m_companies.value(tenant).debts; }

std::optional<DebtRecord> DebtBook::debt(const QString& tenant, qint64 id) const
{
    for (const DebtRecord& debt : m_companies.value(tenant).debts) {
        if (debt.id == id)
            return debt;
    }
    return std::nullopt;
}

QList<DebtPaymentRecord> DebtBook::payments(const QString& tenant, qint64 debtId) const
{
    QList<DebtPaymentRecord> found;
    for (const DebtPaymentRecord& payment : m_companies.value(tenant).payments) {
        if (payment.debtId == debtId)
            found.append(payment);
    }
    return found;
}

DebtRecord DebtBook::openDebt(const QString& tenant, DebtRecord debt)
{
    Company& company = m_companies[tenant];
    if (debt.id == 0)
        debt.id = company.nextDebtId;
    // Keeps the counter above each id seen: after a debt brought in with id 10 the next free one
    // is 11, and a later id 4 leaves it there. A caller that brings its own id must pick an unused
    // one, since lookups stop at the first match.
    company.nextDebtId = std::max(company.nextDebtId, debt.id + 1);
    company.debts.append(debt);
    return debt;
}

std::optional<DebtRecord> DebtBook::openSaleDebt(
    const QString& tenant, const QJsonObject& document, const QString& customerName)
{
    const QString type = document.value(QStringLiteral("documentType")).toString();
    const double remaining = document.value(QStringLiteral("remainingAmount")).toDouble();
    const qint64 customerId = document.value(QStringLiteral("clientId")).toInteger();
    // Fields missing from the document read as 0 or empty text, so one without a client or a
    // remaining amount opens nothing. Returns are left out even when they are invoices.
    if ((type != u"INVOICE" && type != u"DELIVERY_NOTE") || customerId <= 0 || !(remaining > 0)
        || document.value(QStringLiteral("type")).toString() == u"RETURN")
        return std::nullopt;
    DebtRecord debt;
    debt.saleId = document.value(QStringLiteral("id")).toInteger();
    const QString code = document.value(QStringLiteral("code")).toString();
    // A sale without a code gets one from its id, padded to five digits: 42 gives "VTE-00042".
    debt.saleCode
        = code.isEmpty() ? QStringLiteral("VTE-%1").arg(debt.saleId, 5, 10, QLatin1Char('0')) : code;
    debt.documentNumber = document.value(QStringLiteral("documentNumber")).toString();
    debt.saleDate = document.value(QStringLiteral("saleDate")).toString();
    debt.customerId = customerId;
    debt.customerName = customerName;
    debt.totalAmount = document.value(QStringLiteral("totalAmount")).toDouble();
    debt.paidAmount = document.value(QStringLiteral("paidAmount")).toDouble();
    debt.remainingAmount = remaining;
    // A sale of 100 with 30 already paid starts as PARTIAL. That first 30 has no payment record
    // here; it shows only in paidAmount.
    debt.status = debt.paidAmount > 0 ? QStringLiteral("PARTIAL") : QStringLiteral("OPEN");
    return openDebt(tenant, debt);
}

// Debts already PAID are left alone, and a PARTIAL one keeps its paidAmount and payments. Once
// CANCELED, a debt no longer counts in outstanding and pay refuses it.
void DebtBook::cancelSaleDebts(const QString& tenant, qint64 saleId)
{
    for (DebtRecord& debt : m_companies[tenant].debts) {
        if (debt.saleId == saleId && debt.owing()) {
            debt.status = QStringLiteral("CANCELED");
            debt.remainingAmount = 0;
        }
    }
}

double DebtBook::outstanding(const QString& tenant, qint64 customerId) const
{
    double owed = 0;
    for (const DebtRecord& debt : m_companies.value(tenant).debts) {
        if (debt.customerId == customerId && debt.owing())
            owed += debt.remainingAmount;
    }
    return r3(owed);
}

// The pointer leads into the tenant's debt list and holds only until a debt is added there. Adding
// a payment does not disturb it, which pay relies on.
DebtRecord* DebtBook::find(const QString& tenant, qint64 id)
{
    const auto it = m_companies.find(tenant);
    if (it == m_companies.end())
        return nullptr;
    for (DebtRecord& debt : it->debts) {
        if (debt.id == id)
            return &debt;
    }
    return nullptr;
}

// Only appends the payment: the debt is not changed and the input is not checked, so callers run
// refusalOf and apply first. The returned record is a copy of the one kept.
DebtPaymentRecord DebtBook::record(
    Company& company, const DebtRecord& debt, double amount, const DebtPaymentInput& input)
{
    DebtPaymentRecord payment;
    payment.id = company.nextPaymentId++;
    payment.debtId = debt.id;
    payment.amount = amount;
    payment.paymentType = input.paymentType;
    payment.givenAmount = input.givenAmount;
    payment.renderedAmount = input.renderedAmount;
    payment.createdAt = QDateTime::currentDateTime().toString(Qt::ISODate);
    payment.cashierUserId = input.cashierUserId;
    payment.cashRegisterId = input.cashRegisterId;
    payment.cashRegisterSessionId = input.cashRegisterSessionId;
    company.payments.append(payment);
    return payment;
}

namespace {

std::optional<DebtRefusal> refusalOf(const DebtPaymentInput& input)
{
    // Written as a negation so that a NaN amount is refused too.
    if (!(input.amount > 0))
        return DebtRefusal { 400, QStringLiteral("Le montant doit être supérieur à zéro.") };
    if (!paymentTypes().contains(input.paymentType))
        return DebtRefusal { 400, QStringLiteral("Mode de paiement inconnu : %1.").arg(input.paymentType) };
    return std::nullopt;
}

// The remainder is worked out again from the total: with 100 due and 40 paid, 20 more leaves 40
// and PARTIAL, and 60 more leaves 0 and PAID. The floor at 0 matters because pay accepts an amount
// slightly above the remainder.
void apply(DebtRecord& debt, double amount)
{
    debt.paidAmount = r3(debt.paidAmount + amount);
    debt.remainingAmount = r3(std::max(0.0, debt.totalAmount - debt.paidAmount));
    debt.status = debt.remainingAmount > 0 ? QStringLiteral("PARTIAL") : QStringLiteral("PAID");
}

} // namespace

std::variant<DebtRecord, DebtRefusal> DebtBook::pay(
    const QString& tenant, qint64 debtId, const DebtPaymentInput& input)
{
    DebtRecord* debt = find(tenant, debtId);
    if (!debt)
        return DebtRefusal { 404, QStringLiteral("Dette introuvable.") };
    // The debt's state is checked before the input, so a wrong amount on a settled debt answers
    // 409, not 400.
    if (!debt->owing())
        return DebtRefusal { 409, QStringLiteral("Cette dette n'est plus à régler (%1).").arg(debt->status) };
    if (const std::optional<DebtRefusal> refusal = refusalOf(input))
        return *refusal;
    const double amount = r3(input.amount);
    // The small margin keeps floating-point noise from refusing a payment of exactly what is left.
    if (amount > debt->remainingAmount + 0.0005)
        return DebtRefusal { 400, QStringLiteral("Le montant dépasse le reste à payer.") };
    apply(*debt, amount);
    told(tenant, *debt, record(m_companies[tenant], *debt, amount, input));
    return *debt;
}

std::variant<ClientPaymentOutcome, DebtRefusal> DebtBook::payClient(
    const QString& tenant, qint64 customerId, const DebtPaymentInput& input)
{
    if (const std::optional<DebtRefusal> refusal = refusalOf(input))
        return *refusal;
    Company& company = m_companies[tenant];
    QList<DebtRecord*> owing;
    // The pointers collected here stay valid because the loop below adds payments but no debts.
    for (DebtRecord& debt : company.debts) {
        if (debt.customerId == customerId && debt.owing() && debt.remainingAmount > 0)
            owing.append(&debt);
    }
    if (owing.isEmpty())
        return DebtRefusal { 409, QStringLiteral("Ce client n'a aucune dette à régler.") };
    // A stable sort keeps debts with the same date, and all the undated ones, in the order they
    // were opened.
    std::stable_sort(owing.begin(), owing.end(),
        [](const DebtRecord* a, const DebtRecord* b) { return sortKey(*a) < sortKey(*b); });

    ClientPaymentOutcome outcome { customerId, r3(input.amount), 0, 0, {} };
    double left = outcome.requestedAmount;
    // A payment of 30 over debts of 12.5 each pays two in full and puts 5 on the third, leaving
    // 7.5 there. Each share becomes its own payment record, and each record repeats the given and
    // rendered amounts of the whole payment.
    for (DebtRecord* debt : owing) {
        if (left <= 0)
            break;
        const double share = r3(std::min(left, debt->remainingAmount));
        apply(*debt, share);
        told(tenant, *debt, record(company, *debt, share, input));
        outcome.allocations.append(DebtAllocation { debt->id, debt->saleCode, share });
        outcome.appliedTotal = r3(outcome.appliedTotal + share);
        left = r3(left - share);
    }
    // Money beyond the customer's debts is not refused, as pay would do, but reported here; the
    // book keeps no credit for it.
    outcome.leftover = left;
    return outcome;
}

void DebtBook::told(const QString& tenant, const DebtRecord& debt, const DebtPaymentRecord& payment) const
{
    // Calling an empty std::function throws, hence the test. pay and payClient still hold pointers
    // into the debts while the listener runs, so it must not open debts in this book.
    if (m_paymentListener)
        m_paymentListener(tenant, debt, payment);
}

// ---- The demo company's debts ----------------------------------------------------------------

namespace {

// The demo customers who bought on credit besides the two of DebtBook, all of the client book and
// none a counter customer: fifteen with debts in every state, then seven with one open debt.
constexpr qint64 kOtherDebtors[]
    = { 9, 13, 17, 29, 35, 37, 41, 53, 55, 57, 7, 21, 25, 28, 33, 15, 42, 45, 49, 56, 4, 6 };

// The name a customer's debts carry: the company's, else first and last names.
QString customerName(const ClientBook& clients, const QString& tenant, qint64 id)
{
    // An unknown customer gives an empty name instead of failing. The trim removes the joining
    // space when the first or last name is missing.
    const QJsonObject record = clients.find(tenant, id).value_or(QJsonObject {});
    const QString company = record.value(QStringLiteral("companyName")).toString();
    if (!company.isEmpty())
        return company;
    return QStringList { record.value(QStringLiteral("firstName")).toString(),
        record.value(QStringLiteral("lastName")).toString() }
        .join(QLatin1Char(' '))
        .trimmed();
}

// A sale date written the ways servers write them: plain, with a fraction, in UTC, with an offset.
QString writtenDate(const QDateTime& at, int style)
{
    // Only the ending differs; the clock time is not converted between zones. The first nineteen
    // characters are the same in all four styles, which is what sortKey compares.
    switch (style % 4) {
    case 0:
        return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case 1:
        return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case 2:
        return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
    default:
        return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("+01:00");
    }
}

} // namespace

// The client book must already hold its customers and seeded amounts: names and sums are copied
// from it now, and later calls return at once.
void DebtBook::seedDemo(const ClientBook& clients)
{
    if (m_demoSeeded)
        return;
    m_demoSeeded = true;
    const QString tenant = demo::companyCode.toString();
    const QDateTime start(QDate(2025, 1, 6), QTime(9, 0));
    int n = 0; // every demo debt, for the sale numbers and the spread of dates and amounts

    // `owed`: what is left to pay on an OPEN or PARTIAL debt, the sale's amount on the others.
    const auto open = [&](qint64 customerId, double owed, const QString& status, bool dated, int dueStyle) {
        // Raised first, so the first debt is sale 5001, "VTE-2025-0001". Dates, numbers and
        // payment modes derive from it, so a debt added to an early group shifts all those opened
        // after it through this lambda.
        ++n;
        // For n = 1 this is 11 January 2025 at 10:15: five days after the start, then an hour and
        // a quarter.
        const QDateTime sold = start.addDays(n * 5).addSecs((n % 9) * 3600 + (n % 4) * 900);
        DebtRecord debt;
        debt.saleId = 5000 + n;
        debt.saleCode = QStringLiteral("VTE-2025-%1").arg(n, 4, 10, QLatin1Char('0'));
        // Each third debt has no document number; the others alternate between FAC for odd n and
        // BL for even n.
        if (n % 3 != 0)
            debt.documentNumber = QStringLiteral("%1-2025-%2")
                                      .arg(n % 2 ? QStringLiteral("FAC") : QStringLiteral("BL"))
                                      .arg(n, 4, 10, QLatin1Char('0'));
        debt.saleDate = dated ? writtenDate(sold, n) : QString();
        debt.customerId = customerId;
        debt.customerName = customerName(clients, tenant, customerId);
        debt.status = status;
        // A PARTIAL debt has 60% left to pay: 30 owed means a total of 50 with 20 paid.
        debt.totalAmount = r3(status == u"PARTIAL" ? owed / 0.6 : owed);
        if (status == u"PARTIAL")
            debt.paidAmount = r3(debt.totalAmount - owed);
        else if (status == u"PAID")
            debt.paidAmount = debt.totalAmount;
        debt.remainingAmount = status == u"CANCELED" ? 0 : r3(debt.totalAmount - debt.paidAmount);
        // Due a month after the sale (overdue by now), some next year, some with no due date.
        const QDate due = dueStyle == 2 ? QDate(2027, 6, 30).addDays(n) : sold.date().addDays(30);
        // Style 0 leaves the due date empty, 1 writes a plain date, and 2 and 3 add a time and
        // offset, with 2 falling in 2027 or later.
        if (dueStyle == 1)
            debt.dueDate = due.toString(Qt::ISODate);
        else if (dueStyle >= 2)
            debt.dueDate = due.toString(Qt::ISODate) + QStringLiteral("T00:00:00+01:00");
        // The debt is opened before its payments because they need the id it gets here.
        const DebtRecord kept = openDebt(tenant, debt);

        // What was paid so far, in every mode.
        Company& company = m_companies[tenant];
        const int payments = status == u"PAID" ? 2 : status == u"PARTIAL" ? 1 : 0;
        double paidLeft = kept.paidAmount;
        for (int p = 0; p < payments; ++p) {
            // The last payment takes whatever is left, so the payments add up to paidAmount
            // however the half was cut.
            const double amount = p + 1 == payments ? paidLeft : r3(kept.paidAmount / 2);
            paidLeft = r3(paidLeft - amount);
            DebtPaymentInput input;
            input.amount = amount;
            input.paymentType = paymentTypes().at((n + p) % paymentTypes().size());
            input.cashierUserId = 2;
            if (input.paymentType == u"CASH") {
                // Cash is handed over in whole tens: for 33.5 the customer gives 40 and gets 6.5
                // back.
                input.givenAmount = std::ceil(amount / 10) * 10;
                input.renderedAmount = r3(*input.givenAmount - amount);
            }
            // record stamps the current time, so the copy is redated to 3 days after the sale (10
            // for a second payment) and written back over the entry just appended.
            DebtPaymentRecord payment = record(company, kept, amount, input);
            payment.createdAt = sold.addDays(3 + p * 7).toString(Qt::ISODate);
            company.payments.last() = payment;
        }
    };

    // One customer with many debts still owed, some sales undated.
    for (int k = 0; k < 45; ++k)
        open(kManyDebtsCustomer, 20 + (k % 9) * 5.5,
            k % 4 == 1 ? QStringLiteral("PARTIAL") : QStringLiteral("OPEN"), k % 7 != 3, k % 3);
    // One whose payment of 100 spreads over eight small debts.
    for (int k = 0; k < 10; ++k)
        open(kSmallDebtsCustomer, 12.5, QStringLiteral("OPEN"), true, 1);
    // Fifteen customers with debts in every state. Those the client book says owe something owe
    // exactly that over their debts still open.
    const int perCustomer[] = { 3, 3, 2, 3, 2, 3, 2, 2, 3, 2, 2, 3, 2, 2, 2 };
    // A customer's debts after the first take their state from here, shifted by the customer's
    // position: the first customer gets PARTIAL, then OPEN, then CANCELED.
    const QString later[] = { QStringLiteral("PAID"), QStringLiteral("OPEN"), QStringLiteral("CANCELED"),
        QStringLiteral("PARTIAL") };
    // Covers the first fifteen entries of kOtherDebtors, one for each count in perCustomer; the
    // three must change together.
    for (int c = 0; c < 15; ++c) {
        const qint64 customer = kOtherDebtors[c];
        QStringList statuses;
        for (int j = 0; j < perCustomer[c]; ++j)
            statuses << (j == 0 ? (c % 2 ? QStringLiteral("OPEN") : QStringLiteral("PARTIAL"))
                                : later[(c + j) % 4]);
        // At least 1, since the first debt of each customer is OPEN or PARTIAL, so the division
        // below never meets zero.
        const qsizetype owing
            = statuses.count(QStringLiteral("OPEN")) + statuses.count(QStringLiteral("PARTIAL"));
        const double target = clients.seededOutstanding(tenant, customer);
        double left = target;
        qsizetype owingLeft = owing;
        for (int j = 0; j < perCustomer[c]; ++j) {
            double amount = 40 + ((c * 7 + j * 13) % 23) * 7.25;
            const bool owes = statuses.at(j) == u"OPEN" || statuses.at(j) == u"PARTIAL";
            if (owes && target > 0) {
                // A seeded 90 over two owing debts gives 45 each. The last one takes the rest, so
                // the sum matches the client book; PAID and CANCELED debts keep the spread amount.
                amount = --owingLeft == 0 ? left : r3(target / double(owing));
                left = r3(left - amount);
            }
            open(customer, amount, statuses.at(j), true, (c + j) % 4);
        }
    }
    // Seven more customers with one open debt each.
    for (int c = 15; c < int(std::size(kOtherDebtors)); ++c) {
        // Without a seeded amount the debt follows the position in the list: index 15 gives 71.25.
        const double seeded = clients.seededOutstanding(tenant, kOtherDebtors[c]);
        open(kOtherDebtors[c], seeded > 0 ? seeded : 30 + c * 2.75, QStringLiteral("OPEN"), true, c % 3);
    }
    // A customer whose open debts fill more than one page of 200: a year of daily deliveries.
    const QString ledgerName = customerName(clients, tenant, kLongLedgerCustomer);
    // These bypass the lambda, so n does not move, and sale ids from 7000 stay clear of the 5000
    // range. All are left OPEN with nothing paid, one a day from 2 January to 24 July 2024.
    for (int k = 0; k < kLongLedgerDebts; ++k) {
        const QDateTime sold(QDate(2024, 1, 2).addDays(k), QTime(8, 30));
        DebtRecord debt;
        debt.saleId = 7000 + k;
        debt.saleCode = QStringLiteral("VTE-2024-%1").arg(k + 1, 4, 10, QLatin1Char('0'));
        debt.documentNumber = QStringLiteral("BL-2024-%1").arg(k + 1, 4, 10, QLatin1Char('0'));
        debt.saleDate = writtenDate(sold, 0);
        debt.customerId = kLongLedgerCustomer;
        debt.customerName = ledgerName;
        debt.totalAmount = 15 + (k % 11) * 3.5;
        debt.remainingAmount = debt.totalAmount;
        debt.dueDate = sold.date().addDays(30).toString(Qt::ISODate);
        openDebt(tenant, debt);
    }
}

} // namespace zantiro::standin
