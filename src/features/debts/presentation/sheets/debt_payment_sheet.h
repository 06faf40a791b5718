#pragma once

#include "common/money/parse_amount.h"
#include "features/debts/public/payment_type.h"

#include <QDialog>
#include <QString>

#include <exception>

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
// whose outcome is unknown keeps its key for the target (debtPaymentIntentsProvider): "Valider"
// again, here or in the sheet opened again later, cannot pay twice.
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

protected:
    DebtPaymentSheet(ProviderContainer& container, double owed, QWidget* parent);

    // The title line, the help line under the amount, and the payment itself.
    void setTitle(const QString& title);
    virtual QString helpText() const = 0;
    virtual void submit() = 0;
    void reject() override;

    ProviderContainer& container() const { return m_container; }
    // After the payment: the sheet stays open, its form enabled again, with the failure shown.
    void failed(const std::exception_ptr& error);
    void setSubmitting(bool submitting);
    // The target's payment is unconfirmed: said under the amount, and leaving reloads the opener.
    void setUnconfirmed(bool unconfirmed);

private:
    void refresh();
    void validate();

    ProviderContainer& m_container;
    double m_owed;
    bool m_submitting = false;
    bool m_unconfirmed = false;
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
