#pragma once

#include "core/network/write_once.h"
#include "features/debts/controllers/debt_payment_intents.h"
#include "features/debts/presentation/sheets/invoice_settlement.h"
#include "features/debts/public/debt.h"

#include <QCoroTask>

#include <QDialog>
#include <QList>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro {

class CircularProgressIndicator;
class PayLine;
class ProviderContainer;

// Settles the open debt of one document in several lines, each posted as a payment of its own:
// the other modes first, then cash, one after the other. Closes with true once a payment is
// recorded; a refused one ends the run there, the earlier ones stay recorded. A payment left
// unconfirmed stays the debt's in the user's unconfirmed writes: the sheet opened again shows it, and
// what is typed instead goes only once it is settled and the operator has said yes.
class PayInvoiceDebtSheet final : public QDialog {
    Q_OBJECT

public:
    PayInvoiceDebtSheet(ProviderContainer& container, const Debt& debt, QWidget* parent);

    QList<SettlementLine> lines() const;
    bool isSubmitting() const { return m_submitting; }
    // Not while the payments are on their way: the opener must learn what was recorded.
    void reject() override;

private:
    PayLine* addLine(PaymentType type, const QString& amountText);
    void removeLine(PayLine* line);
    void fillRest(PayLine* line);
    void pickDay(PayLine* line);
    void refresh();
    void submit();
    QCoro::Task<> settle(PaymentContext context);
    // The unconfirmed payment is recorded: asks before the lines typed since (the plan, read
    // again against what the debt owes now). False: the sheet is done.
    QCoro::Task<bool> afterEarlier(
        PendingDebtPayment earlier, WriteResult<Debt> first, PaymentContext context, SettlementPlan& plan);
    // The debt's unconfirmed payment of `amount`, said over the lines; none: settled.
    void showUnconfirmed(const std::optional<QString>& amount);
    void setSubmitting(bool submitting);
    // After the run: the message on the page below, and the sheet closed.
    void finish(bool paid, const std::function<void(QWidget* opener)>& say);

    ProviderContainer& m_container;
    Debt m_debt;
    bool m_submitting = false;
    QList<PayLine*> m_lines;
    QVBoxLayout* m_lineColumn = nullptr;
    QLabel* m_remaining = nullptr;
    QLabel* m_unconfirmedNote = nullptr;
    QPushButton* m_addMode = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_applied = nullptr;
    QWidget* m_changeRow = nullptr;
    QLabel* m_change = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
    CircularProgressIndicator* m_progress = nullptr;
};

} // namespace zantiro
