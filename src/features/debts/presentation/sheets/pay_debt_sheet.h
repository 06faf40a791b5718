#pragma once

#include "core/network/write_once.h"
#include "features/debts/controllers/debt_payment_intents.h"
#include "features/debts/presentation/sheets/debt_payment_sheet.h"
#include "features/debts/public/debt.h"
#include "features/debts/public/debt_payment_request.h"

#include <QCoroTask>

#include <optional>

namespace zantiro {

struct PaymentContext;

// One payment on one debt, through the debts list's controller (which reloads its list after).
class PayDebtSheet final : public DebtPaymentSheet {
    Q_OBJECT

public:
    PayDebtSheet(ProviderContainer& container, const Debt& debt, QWidget* parent);

protected:
    QString helpText() const override;
    void submit() override;

private:
    void retitle();
    bool partial() const { return input() > 0 && input() < owed(); }
    DebtPaymentRequest typedRequest(const PaymentContext& context) const;
    QCoro::Task<WriteResult<Debt>> send(const PendingDebtPayment& payment);
    QCoro::Task<> pay(DebtPaymentRequest request);
    // The earlier payment is recorded: asks before paying what is typed now too.
    QCoro::Task<> afterEarlier(PendingDebtPayment earlier, WriteResult<Debt> result);
    // What the debt owes as the server holds it; none when unread.
    QCoro::Task<std::optional<double>> remainingOnServer();

    Debt m_debt;
};

// One amount for a customer, spread by the server; shows how it was spread before closing.
class PayClientDebtSheet final : public DebtPaymentSheet {
    Q_OBJECT

public:
    PayClientDebtSheet(ProviderContainer& container, qint64 customerId, const QString& customerName,
        double totalRemaining, QWidget* parent);

protected:
    QString helpText() const override;
    void submit() override;

private:
    void retitle();
    ClientDebtPaymentRequest typedRequest(const PaymentContext& context) const;
    QCoro::Task<WriteResult<ClientDebtPaymentResult>> send(const PendingDebtPayment& payment);
    QCoro::Task<> pay(ClientDebtPaymentRequest request);
    QCoro::Task<> afterEarlier(PendingDebtPayment earlier, WriteResult<ClientDebtPaymentResult> result);
    // What the customer owes in all as the server holds it; none when unread.
    QCoro::Task<std::optional<double>> remainingOnServer();
    void showResult(const ClientDebtPaymentResult& result);

    qint64 m_customerId;
    QString m_customerName;
};

// The result dialog's text: requested, applied, unused, then the first six shares.
QString clientPaymentResultText(const ClientDebtPaymentResult& result);

} // namespace zantiro
