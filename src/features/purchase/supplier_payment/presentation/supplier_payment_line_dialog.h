#pragma once

#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zantiro {

// "Ajouter un mode de paiement": the type and what it needs (the cash received and its change; a
// cheque's or bill's bank, number and due date), checked as one types. "Ajouter" stays off while a
// rule fails; the line it gives has no key and its amounts to 3 decimals.
class SupplierPaymentLineDialog final : public QDialog {
    Q_OBJECT

public:
    SupplierPaymentLineDialog(std::optional<double> initialAmount, QWidget* parent);

    // Opens the dialog over the window of `context` (it deletes itself once closed); onClosed gets
    // the line, or none for "Fermer" and every other close, while `context` exists.
    static void ask(QWidget* context, std::optional<double> initialAmount,
        std::function<void(std::optional<SupplierPaymentLineRequestModel>)> onClosed);

    // Every "," read as "."; 0 for what is no number.
    static double parse(const QString& text);

    QString paymentType() const { return m_type; }
    void setPaymentType(const QString& code);
    void setDueDate(std::optional<QDate> day);
    bool canSubmit() const;
    double change() const;
    SupplierPaymentLineRequestModel line() const;

    QComboBox* typeBox() const { return m_typeBox; }
    QLineEdit* amountField() const { return m_amount; }
    QLineEdit* receivedField() const { return m_received; }
    QLineEdit* bankField() const { return m_bank; }
    QLineEdit* numberField() const { return m_number; }
    QPushButton* dueDateButton() const { return m_dueButton; }
    QLabel* changeLabel() const { return m_change; }
    QPushButton* addButton() const { return m_add; }

private:
    bool requiresInstrument() const;
    void refresh();
    void pickDueDate();

    QString m_type = QStringLiteral("CASH");
    std::optional<QDate> m_dueDate;
    QComboBox* m_typeBox = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_received = nullptr;
    QLabel* m_change = nullptr;
    QLineEdit* m_bank = nullptr;
    QLineEdit* m_number = nullptr;
    QLabel* m_numberLabel = nullptr;
    QPushButton* m_dueButton = nullptr;
    QPushButton* m_add = nullptr;
    QList<QWidget*> m_cashRows;
    QList<QWidget*> m_instrumentRows;
};

} // namespace zantiro
