/*
 * Links debt payments to sales and fills the demo customer's file with debts. Registration
 * installs a listener on the debt book that passes a payment on to the sale it belongs to, then
 * hands the server a seeding step. That step opens one debt per non-draft sale of the customer and
 * pays some of them through the same debt book, so the seeded payments reach the sales as well.
 */
#include "standin/books/book_helpers.h"
#include "standin/books/client_book.h"
#include "standin/books/debt_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

// A debt payment as the sale's ticket lists it.
QJsonObject ticketPayment(const DebtPaymentRecord& payment)
{
    // A payment without given or returned cash is shown as the exact amount given and 0 returned.
    return QJsonObject {
        { QStringLiteral("paymentId"), payment.id },
        { QStringLiteral("paymentType"), payment.paymentType },
        { QStringLiteral("status"), payment.status },
        { QStringLiteral("flow"), QStringLiteral("DEBT_PAYMENT") },
        { QStringLiteral("amount"), payment.amount },
        { QStringLiteral("givenAmount"), payment.givenAmount.value_or(payment.amount) },
        { QStringLiteral("renderedAmount"), payment.renderedAmount.value_or(0) },
        { QStringLiteral("createdAt"), payment.createdAt },
    };
}

// Only cash has a given amount, rounded up to the next multiple of 10, and change: 43.5 gives 50
// and 6.5 back, while 40 gives 40 and 0. Other types leave both unset.
DebtPaymentInput paymentOf(double amount, const QString& type)
{
    DebtPaymentInput input;
    input.amount = r3(amount);
    input.paymentType = type;
    input.cashierUserId = 2;
    if (type == u"CASH") {
        input.givenAmount = std::ceil(input.amount / 10) * 10;
        input.renderedAmount = r3(*input.givenAmount - input.amount);
    }
    return input;
}

// The due date a month after the sale, a year later for some, none for every fifth.
QString dueDateOf(const QJsonObject& document, int k)
{
    if (k % 5 == 2)
        return {};
    const QDate sold
        = QDateTime::fromString(document.value(QStringLiteral("saleDate")).toString(), Qt::ISODate).date();
    // Odd positions give a bare date, even ones add a midnight time. For a sale on 2024-03-01, k =
    // 0 gives 2024-03-31T00:00:00, k = 1 gives 2024-03-31 and k = 3 gives 2025-03-01.
    const QDate due = sold.addDays(k % 4 == 3 ? 365 : 30);
    return k % 2 ? due.toString(Qt::ISODate) : due.toString(Qt::ISODate) + QStringLiteral("T00:00:00");
}

// The client file's demo customer: a debt for each of its 25 purchases, open when unpaid (some
// without due date), cancelled with its sale; one paid in two payments and nine partly paid, in
// every mode.
void seedClientFileDemo(SalesBook& sales, DebtBook& debts, const ClientBook& clients)
{
    const QString tenant = demo::companyCode.toString();
    const qint64 customer = demo::clientFileCustomer;
    // The sales are copied out before any payment is made, since the payments below write to the
    // sales book through the listener. Their order matters: due dates and payments depend on the
    // position.
    QList<QJsonObject> bought;
    for (const QJsonObject& document : sales.documents(tenant)) {
        if (document.value(QStringLiteral("clientId")).toInteger() == customer
            && document.value(QStringLiteral("docStatus")).toString() != u"DRAFT")
            bought.prepend(document); // oldest first
    }
    const QString name = ClientBook::nameOf(clients.find(tenant, customer).value_or(QJsonObject {}));
    const QStringList modes { QStringLiteral("CASH"), QStringLiteral("CREDIT_CARD"),
        QStringLiteral("BANK_TRANSFER"), QStringLiteral("CHECK"), QStringLiteral("ON_ACCOUNT") };
    int owed = 0;
    for (int k = 0; k < bought.size(); ++k) {
        const QJsonObject& document = bought.at(k);
        const bool canceled = document.value(QStringLiteral("canceled")).toBool();
        DebtRecord debt;
        debt.saleId = document.value(QStringLiteral("id")).toInteger();
        debt.saleCode = saleCodeOf(document);
        debt.documentNumber = document.value(QStringLiteral("documentNumber")).toString();
        debt.saleDate = document.value(QStringLiteral("saleDate")).toString();
        debt.customerId = customer;
        debt.customerName = name;
        debt.totalAmount = document.value(QStringLiteral("totalAmount")).toDouble();
        debt.remainingAmount = canceled ? 0 : debt.totalAmount;
        debt.status = canceled ? QStringLiteral("CANCELED") : QStringLiteral("OPEN");
        debt.dueDate = dueDateOf(document, k);
        const DebtRecord kept = debts.openDebt(tenant, debt);
        if (canceled)
            continue;
        // Counts only debts that are not cancelled, so cancelled sales do not shift the payment
        // pattern, whereas the due date follows k, which counts them all.
        const int n = owed++;
        if (n == 0) {
            debts.pay(tenant, kept.id, paymentOf(kept.totalAmount / 2, modes.at(0)));
            // Subtracting the rounded first half makes the two payments add up to the total, which
            // two separately rounded halves might miss.
            debts.pay(tenant, kept.id, paymentOf(kept.totalAmount - r3(kept.totalAmount / 2), modes.at(1)));
        } else if (n % 2 == 1 && n < 19) {
            // Takes n = 1, 3, ... 17, nine debts paid at 40%. The mode index n / 2 % 5 runs 0, 1,
            // 2, 3, 4, 0, 1, 2, 3, so each mode occurs. The remaining debts stay unpaid.
            debts.pay(tenant, kept.id, paymentOf(kept.totalAmount * 0.4, modes.at(n / 2 % modes.size())));
        }
    }
}

} // namespace

void registerClientFileRoutes(StandinServer& server)
{
    // The listener keeps this reference, so the sales book must stay in place while debts can be
    // paid. It is installed before the seeding is handed over; otherwise seeded payments could
    // miss their sales.
    SalesBook& sales = server.book<SalesBook>();
    // A payment on a sale's debt pays the sale, so the client file and the ticket show it.
    server.book<DebtBook>().setPaymentListener(
        [&sales](const QString& tenant, const DebtRecord& debt, const DebtPaymentRecord& payment) {
            sales.recordDebtPayment(tenant, debt.saleId, payment.amount, ticketPayment(payment));
        });
    server.seed([&] { seedClientFileDemo(sales, server.book<DebtBook>(), server.book<ClientBook>()); });
}

} // namespace zantiro::standin
