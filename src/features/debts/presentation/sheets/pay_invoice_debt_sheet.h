#pragma once

#include "features/debts/presentation/sheets/invoice_settlement.h"
#include "features/debts/public/debt.h"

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
// recorded; a refused one ends the run there, the earlier ones stay recorded.
class PayInvoiceDebtSheet final : public QDialog {
    Q_OBJECT

public:
    PayInvoiceDebtSheet(ProviderContainer& container, const Debt& debt, QWidget* parent);

    QList<SettlementLine> lines() const;
    bool isSubmitting() const { return m_submitting; }
    // Not while the payments are on their way: the opener must learn what was recorded.
    void reject() override;

private:
    PayLine* addLine(PaymentType type, double amount);
    void removeLine(PayLine* line);
    void fillRest(PayLine* line);
    void pickDay(PayLine* line);
    void refresh();
    void submit();
    void setSubmitting(bool submitting);
    // After the run: the message on the page below, and the sheet closed.
    void finish(bool paid, const std::function<void(QWidget* opener)>& say);

    ProviderContainer& m_container;
    Debt m_debt;
    bool m_submitting = false;
    QList<PayLine*> m_lines;
    QVBoxLayout* m_lineColumn = nullptr;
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
