#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "features/purchase/supplier_payment/public/supplier_payment.h"
#include "features/real_estate/domain/real_estate_site_costs.h"

#include <QCoroTask>
#include <QDate>
#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace zantiro {

class NumberField;
class ProviderContainer;

// Records a payment of a service expense as a draft supplier payment allocated to it; closes
// accepted once the server took it. A refusal or a failure keeps it open as typed. Opened again
// while a payment of the expense is unconfirmed, it shows that payment as it was sent; a payment
// changed since is not sent before that one is settled, and once it is stored the dialog asks
// before paying a second time.
class ServiceExpensePaymentDialog final : public QDialog {
    Q_OBJECT

public:
    ServiceExpensePaymentDialog(
        ProviderContainer& container, RealEstateProjectServiceExpense expense, QWidget* parent = nullptr);

    // The remainder with three decimals and a point: 1234.5 -> "1234.500".
    static QString prefilledAmount(double remaining);
    // The draft's body: one line "l1" and one allocation to the expense from it. CASH gives the
    // amount and renders 0; a cheque or a bill carries its bank, number and due day at midnight.
    static SupplierPaymentRequestModel requestFor(const RealEstateProjectServiceExpense& expense,
        double amount, const QString& mode, const QString& bank, const QString& number,
        std::optional<QDate> due);

    QLineEdit* amountField() const;
    QComboBox* modeBox() const { return m_mode; }
    QLineEdit* bankField() const { return m_bank; }
    QLineEdit* numberField() const { return m_number; }
    QPushButton* dueButton() const { return m_due; }
    QPushButton* saveButton() const { return m_save; }
    void setDueDate(std::optional<QDate> due);
    QCoro::Task<> submit();
    // An attempt's outcome stayed unknown: what the expense holds is to be read again.
    bool leftUnconfirmed() const { return m_unconfirmed; }

private:
    // What was sent, as typed, kept with the expense's unconfirmed payment.
    struct Typed {
        SupplierPaymentRequestModel request;
        double amount = 0;
        int mode = 0;
        QString bank, number;
        std::optional<QDate> due;
        double coveredBefore = 0; // the expense's paid amount before it
    };
    QString slot() const;
    // One payment of `typed`; true when the dialog is done.
    QCoro::Task<bool> pay(Typed typed);
    bool isCheckOrTraite() const;
    void showMode();
    void setSaving(bool saving);

    ProviderContainer& m_container;
    // Kept while an answer is lost, for the session: "Enregistrer" pressed again, even in the
    // dialog opened anew, pays once.
    UnconfirmedWrites m_slots;
    RealEstateProjectServiceExpense m_expense;
    QWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    NumberField* m_amount = nullptr;
    QComboBox* m_mode = nullptr;
    QWidget* m_instrument = nullptr;
    QLineEdit* m_bank = nullptr;
    QLineEdit* m_number = nullptr;
    QPushButton* m_due = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    std::optional<QDate> m_dueDate;
    bool m_saving = false;
    bool m_unconfirmed = false;
};

// True once a payment was recorded, or may have been (its answer lost): the caller reads the
// expense again; false when the dialog was closed otherwise.
QCoro::Task<bool> showRealEstateServiceExpensePaymentDialog(
    QWidget* context, ProviderContainer& container, RealEstateProjectServiceExpense expense);

} // namespace zantiro
