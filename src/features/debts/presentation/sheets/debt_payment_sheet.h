#pragma once

#include "common/money/parse_amount.h"
#include "features/debts/controllers/debt_payment_intents.h"
#include "features/debts/public/payment_type.h"

#include <QCoroTask>
#include <QDialog>
#include <QString>

#include <exception>
#include <optional>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace zantiro {

class CircularProgressIndicator;
class ProviderContainer;

// What the two payment sheets share: the amount received (prefilled with what is owed), the
// mode, the change for cash, and "Annuler" / "Valider". Closes with true once a payment is
// recorded, and also when left after a payment whose outcome stayed unknown, so that the opener
// reads the debts again; a refused one keeps the sheet open with its amount and mode. A payment
// whose outcome is unknown keeps its key and its request for the target in the user's unconfirmed
// writes (pendingPayment): the sheet opened again shows that payment, and "Valider" again,
// here or there, sends it as it was and cannot pay twice.
class DebtPaymentSheet : public QDialog {
    Q_OBJECT

public:
    // The amount typed, read by the payment sheets' amount rule; 0 when it does not read.
    double input() const;
    double owed() const { return m_owed; }
    // What goes on the debts: the input, at most what is owed.
    double applied() const;
    PaymentType paymentType() const;
    // Cash handed over beyond what is owed.
    double change() const;
    bool isSubmitting() const { return m_submitting; }
    // The amount field as it reads.
    QString typedText() const;

protected:
    DebtPaymentSheet(ProviderContainer& container, double owed, QWidget* parent);

    // The title line, the help line under the amount, and the payment itself.
    void setTitle(const QString& title);
    virtual QString helpText() const = 0;
    virtual void submit() = 0;
    void reject() override;
    // The caret in the amount, all of it selected: what the cashier types replaces the amount due.
    void showEvent(QShowEvent* event) override;

    ProviderContainer& container() const { return m_container; }
    // After the payment: the sheet stays open, its form enabled again, with the failure shown.
    void failed(const std::exception_ptr& error);
    void setSubmitting(bool submitting);
    // The target's payment of `amount` ("5.000") is unconfirmed: said under the amount, and
    // leaving reloads the opener. None: settled.
    void setUnconfirmed(const std::optional<QString>& amount);
    // Leaving reloads the opener: the server holds something else than it showed.
    void reloadOnLeave() { m_reload = true; }
    // The form shows this payment: its amount as typed, its mode.
    void showPayment(const QString& typed, PaymentType type);
    // What is owed, read again (a payment recorded meanwhile).
    void setOwed(double owed);
    // Opened over the target's unconfirmed payment: the form shows it, and says it is unconfirmed.
    void showPending(const std::optional<PendingDebtPayment>& earlier);
    // The form shows that payment still (its amount and mode): "Valider" sends it as it was.
    bool shows(const PendingDebtPayment& earlier) const;
    // The payment "Valider" sends now, under the target's intent: the earlier's while its outcome
    // is unknown (writeOnce settles the earlier first when the request changed), else a new one.
    template <class Request>
    PendingDebtPayment sending(WriteIntent intent, const std::optional<PendingDebtPayment>& earlier,
        const Request& request, std::optional<Request> PendingDebtPayment::*sent) const
    {
        PendingDebtPayment payment;
        payment.intent = intent;
        const bool again = earlier && ((*earlier).*sent) && ((*earlier).*sent)->samePaymentAs(request);
        payment.sentAt = again ? earlier->sentAt : QDateTime::currentDateTime();
        payment.typed = typedText();
        payment.paymentType = paymentType();
        payment.*sent = request;
        return payment;
    }
    // Says what the earlier payment left and asks before another one: true to pay `asked` too.
    QCoro::Task<bool> askAnotherPayment(QString earlierAmount, QString askedAmount);

private:
    void refresh();
    void validate();

    ProviderContainer& m_container;
    double m_owed;
    bool m_submitting = false;
    bool m_reload = false; // leaving reloads the opener
    QLabel* m_title = nullptr;
    QLabel* m_unconfirmedNote = nullptr;
    QPushButton* m_payAll = nullptr;
    QLabel* m_amountLabel = nullptr;
    QLineEdit* m_amount = nullptr;
    QLabel* m_help = nullptr;
    QLabel* m_invalid = nullptr;
    QComboBox* m_mode = nullptr;
    QLabel* m_changeBox = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_validate = nullptr;
    CircularProgressIndicator* m_progress = nullptr;
};

// What the amount fields of the payment sheets take.
inline constexpr AmountRule kPaymentAmountRule { .decimals = 3 };

// An amount as typed in a payment sheet, by the rule above; 0 when it does not read.
double typedAmount(const QString& text);

// The message of a failed payment: an ApiError's detail, else its title, else "Erreur paiement";
// anything else "Erreur paiement: " and its text.
QString paymentFailureMessage(const std::exception_ptr& error);

} // namespace zantiro
