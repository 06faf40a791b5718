#pragma once

#include "features/debts/presentation/sheets/debt_payment_sheet.h"
#include "features/debts/public/debt.h"
#include "features/debts/public/debt_payment_request.h"

#include <QCoroTask>

#include <optional>

namespace zantiro {

// One payment on one debt, through the debts list's controller (which reloads its list after).
class PayDebtSheet final : public DebtPaymentSheet {
    Q_OBJECT

public:
    PayDebtSheet(ProviderContainer& container, const Debt& debt, QWidget* parent);

protected:
    QString helpText() const override;
    void submit() override;

private:
    bool partial() const { return input() > 0 && input() < owed(); }
    QCoro::Task<> pay(DebtPaymentRequest request);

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
    QCoro::Task<> pay(ClientDebtPaymentRequest request);
    void showResult(const ClientDebtPaymentResult& result);

    qint64 m_customerId;
};

// The result dialog's text: requested, applied, unused, then the first six shares.
QString clientPaymentResultText(const ClientDebtPaymentResult& result);

} // namespace zantiro
