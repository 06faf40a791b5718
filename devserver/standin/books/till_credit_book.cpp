/*
 * Adds two customers to the client book and one open debt to the debt book, so that a till credit
 * sale can be tried close to its ceiling and also refused. seedTillCreditDemo fetches the books
 * from the server and seedDemo fills them, keeping the ids the client book answered for the
 * accessors in the header.
 */
#include "standin/books/till_credit_book.h"

#include "standin/books/client_book.h"
#include "standin/books/debt_book.h"
#include "standin/demo_data.h"
#include "standin/standin_server.h"

#include <QJsonObject>

namespace zantiro::standin {

namespace {

QJsonObject individual(const QString& firstName, const QString& lastName, bool creditAllowed, double limit)
{
    return QJsonObject {
        { QStringLiteral("customerType"), QStringLiteral("INDIVIDUAL") },
        { QStringLiteral("walkIn"), false },
        { QStringLiteral("invoiceRequired"), false },
        { QStringLiteral("receiptOnly"), false },
        { QStringLiteral("active"), true },
        { QStringLiteral("firstName"), firstName },
        { QStringLiteral("lastName"), lastName },
        { QStringLiteral("creditAllowed"), creditAllowed },
        { QStringLiteral("creditLimit"), limit },
        { QStringLiteral("billingAddress"), QStringLiteral("8 avenue Habib Bourguiba, Tunis") },
        { QStringLiteral("phone"), QStringLiteral("+216 71 950 100") },
    };
}

} // namespace

void TillCreditBook::seedDemo(ClientBook& clients, DebtBook& debts)
{
    // The id kept by the first call doubles as the "already done" mark, which relies on the client
    // book giving ids above 0.
    if (m_allowedClientId > 0)
        return;
    const QString demo = demo::companyCode.toString();
    const QJsonObject allowed = clients.create(
        demo, individual(QStringLiteral("Kamel"), QStringLiteral("Crédit"), true, kAllowedLimit));
    const QJsonObject refused
        = clients.create(demo, individual(QStringLiteral("Nadia"), QStringLiteral("Comptant"), false, 0));
    m_allowedClientId = allowed.value(QStringLiteral("id")).toInteger();
    m_refusedClientId = refused.value(QStringLiteral("id")).toInteger();

    DebtRecord debt;
    debt.saleCode = QStringLiteral("TCK-CREDIT-1");
    debt.documentNumber = debt.saleCode;
    debt.saleDate = QStringLiteral("2026-11-02T10:15:00");
    debt.customerId = m_allowedClientId;
    debt.customerName = ClientBook::nameOf(allowed);
    // Nothing is paid yet, so the remaining amount equals the total: 950 owed under a limit of
    // 1000 leaves 50 of credit, and a sale of 60 would pass the ceiling.
    debt.totalAmount = kAllowedOutstanding;
    debt.remainingAmount = kAllowedOutstanding;
    debts.openDebt(demo, debt);
}

TillCreditBook& seedTillCreditDemo(StandinServer& server)
{
    TillCreditBook& book = server.book<TillCreditBook>();
    book.seedDemo(server.book<ClientBook>(), server.book<DebtBook>());
    return book;
}

} // namespace zantiro::standin
