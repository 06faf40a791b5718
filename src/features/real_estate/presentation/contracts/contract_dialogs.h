#pragma once

#include "features/real_estate/domain/real_estate_sale.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zantiro {

class Clock;

// One numeric field asking how many instalments a signature makes. "Annuler" and a text that is
// not a whole number close it with nothing; a count below 0 or above 360 is refused (the dialog
// stays with what was typed); a count from 0 to 360 closes it with that count.
class InstallmentCountDialog final : public QDialog {
    Q_OBJECT

public:
    struct Params {
        QString title {};
        QString fieldLabel {};
        QString help {}; // under the field; empty for none
        QString initialText {};
        QString confirmLabel {};
    };

    InstallmentCountDialog(const Params& params, QWidget* parent);

    QLineEdit* field() const { return m_field; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* errorLabel() const { return m_error; }
    // Set once the dialog closed with a count.
    std::optional<int> count() const { return m_count; }

private:
    void confirm();

    QLineEdit* m_field = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<int> m_count;
};

// Opens the dialog over `context`; onCount runs with an accepted count while `context` exists.
void askInstallmentCount(
    QWidget* context, const InstallmentCountDialog::Params& params, std::function<void(int)> onCount);

// What the payment dialog closes with.
struct PaymentInput {
    double amount = 0;
    QDateTime paidDate;
    std::optional<QString> attachmentReference;
    std::optional<QString> paymentReference; // the cheque's or traite's number
    std::optional<QString> paymentBank;
};

// A payment on one instalment: the amount (the remaining one at first), the day, the cheque's or
// traite's number and bank when it is planned so, and the attachment's reference. "Enregistrer"
// checks the amount and the day first; a refusal is said and keeps what was typed.
class RecordPaymentDialog final : public QDialog {
    Q_OBJECT

public:
    RecordPaymentDialog(
        RealEstatePaymentSchedule installment, QString currency, const Clock& clock, QWidget* parent);

    QLineEdit* amountField() const { return m_amount; }
    QPushButton* dateButton() const { return m_dateButton; }
    // Null unless the instalment is planned by cheque or traite.
    QLineEdit* numberField() const { return m_number; }
    QLineEdit* bankField() const { return m_bank; }
    QLineEdit* attachmentField() const { return m_attachment; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* errorLabel() const { return m_error; }
    QDateTime paidDate() const { return m_date; }
    void setPaidDay(const QDate& day);
    // Opened over a payment whose outcome is unknown: its fields hold that payment as it went.
    void showUnconfirmed(const PaymentInput& sent);
    // Set once the dialog closed with a payment.
    const std::optional<PaymentInput>& result() const { return m_result; }

private:
    void pickDate();
    void save();

    RealEstatePaymentSchedule m_installment;
    const Clock& m_clock;
    QDateTime m_date;
    QLineEdit* m_amount = nullptr;
    QPushButton* m_dateButton = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_bank = nullptr;
    QLineEdit* m_attachment = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<PaymentInput> m_result;
};

// The leasing file of a contract, new (every text empty, today, "En cours") or the one read.
// "Enregistrer" checks nothing.
class LeasingFormDialog final : public QDialog {
    Q_OBJECT

public:
    LeasingFormDialog(std::optional<RealEstateLeasingDetail> current, const QDate& today, QWidget* parent);

    QLineEdit* companyField() const { return m_company; }
    QLineEdit* fileNumberField() const { return m_fileNumber; }
    QLineEdit* financedField() const { return m_financed; }
    QLineEdit* durationField() const { return m_duration; }
    QLineEdit* monthlyField() const { return m_monthly; }
    QLineEdit* rateField() const { return m_rate; }
    QPushButton* startButton() const { return m_startButton; }
    QComboBox* statusBox() const { return m_status; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QDate startDay() const { return m_start; }
    void setStartDay(const QDate& day);
    const std::optional<RealEstateLeasingDetail>& result() const { return m_result; }

private:
    void pickStartDate();
    void save();

    std::optional<qint64> m_id;
    QDate m_start;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_fileNumber = nullptr;
    QLineEdit* m_financed = nullptr;
    QLineEdit* m_duration = nullptr;
    QLineEdit* m_monthly = nullptr;
    QLineEdit* m_rate = nullptr;
    QPushButton* m_startButton = nullptr;
    QComboBox* m_status = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<RealEstateLeasingDetail> m_result;
};

} // namespace zantiro
