#pragma once

#include "core/session/session_service.h"
#include "core/session/signed_in_user.h"
#include "features/debts/public/debt.h"
#include "features/debts/public/debt_payment_request.h"
#include "standin/books/debt_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"

#include <QJsonObject>
#include <QStringList>

namespace zantiro::test {

// The app's fixture signed in as the demo administrator (user 1), over a manual clock.
struct DebtFixture : AppFixture {
    DebtFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
        preferences.setString(SessionService::kUser, QStringLiteral(R"({"id":1,"username":"admin"})"));
    }

    standin::DebtBook& book() { return server.book<standin::DebtBook>(); }
    QString tenant() const { return standin::demo::companyCode.toString(); }

    QList<standin::HttpRequest> debtLoads() const
    {
        return server.requestsTo(QStringLiteral("/api/debts"), "GET");
    }
    QStringList debtQueries() const
    {
        QStringList queries;
        for (const standin::HttpRequest& request : debtLoads())
            queries << request.rawQuery;
        return queries;
    }
    QList<standin::HttpRequest> paymentsTo(qint64 debtId) const
    {
        return server.requestsTo(QStringLiteral("/api/debts/%1/payments").arg(debtId), "POST");
    }

    // A payment as the sheets build it, on behalf of the signed-in user.
    DebtPaymentRequest payment(double amount, PaymentType type = PaymentType::CARD) const
    {
        DebtPaymentRequest request;
        request.amount = debtAmountText(amount);
        request.paymentType = type;
        request.cashierUserId = requireSignedInUserId(preferences);
        return request;
    }
    ClientDebtPaymentRequest clientPayment(qint64 customerId, double amount) const
    {
        ClientDebtPaymentRequest request;
        request.customerId = customerId;
        request.amount = debtAmountText(amount);
        request.paymentType = PaymentType::TRANSFER;
        request.cashierUserId = requireSignedInUserId(preferences);
        return request;
    }
};

// A debt of the demo company the tests may pay: owed in full, nothing recorded yet.
inline standin::DebtRecord openDemoDebt(standin::DebtBook& book, const QString& tenant, double total)
{
    standin::DebtRecord debt;
    debt.saleId = 900;
    debt.saleCode = QStringLiteral("VTE-TEST");
    debt.customerId = 3;
    debt.customerName = QStringLiteral("Sami Trabelsi");
    debt.totalAmount = total;
    debt.remainingAmount = total;
    return book.openDebt(tenant, debt);
}

// The debt the sheets are given for a debt of the stand-in's book.
inline Debt owed(const standin::DebtRecord& record)
{
    Debt debt;
    debt.id = record.id;
    debt.saleId = record.saleId;
    debt.saleCode = record.saleCode;
    debt.documentNumber = record.documentNumber;
    debt.customerId = record.customerId;
    debt.totalAmount = record.totalAmount;
    debt.remainingAmount = record.remainingAmount;
    return debt;
}

} // namespace zantiro::test
