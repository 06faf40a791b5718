/*
 * Declares the expense and cash count forms, both built on FinanceFormDialog, which takes from
 * request() what to send on acceptance. Each form adds its own fields and gives read access to
 * them; the controller it receives serves both to refill an unconfirmed entry and to post the new
 * one.
 */
#pragma once

#include "features/finance/presentation/finance_form_dialog.h"

class QCheckBox;
class QComboBox;

namespace zantiro {

class CustomFormTextFieldForm;
class FinanceController;

// "Nouvelle dépense": type, account, amount and note; "Enregistrer" posts the expense.
class FinanceExpenseDialog final : public FinanceFormDialog {
    Q_OBJECT

public:
    FinanceExpenseDialog(FinanceController& controller, QWidget* parent);

    QComboBox* type() const { return m_type; }
    QComboBox* account() const { return m_account; }
    CustomFormTextFieldForm* amount() const { return m_amount; }
    CustomFormTextFieldForm* note() const { return m_note; }

protected:
    // Empty when the amount cannot be read; otherwise a closure over copies of the field values.
    std::optional<Request> request() override;

private:
    // Held by reference and not owned, so the controller has to outlive the form.
    FinanceController& m_controller;
    QComboBox* m_type;
    QComboBox* m_account;
    CustomFormTextFieldForm* m_amount;
    CustomFormTextFieldForm* m_note;
};

// "Comptage cash": account, counted amount, the adjustment switch and note; "Valider" posts the count.
class FinanceCashCountDialog final : public FinanceFormDialog {
    Q_OBJECT

public:
    FinanceCashCountDialog(FinanceController& controller, QWidget* parent);

    QComboBox* account() const { return m_account; }
    CustomFormTextFieldForm* amount() const { return m_amount; }
    QCheckBox* adjustment() const { return m_adjustment; }
    CustomFormTextFieldForm* note() const { return m_note; }

protected:
    std::optional<Request> request() override;

private:
    FinanceController& m_controller;
    QComboBox* m_account;
    CustomFormTextFieldForm* m_amount;
    QCheckBox* m_adjustment;
    CustomFormTextFieldForm* m_note;
};

} // namespace zantiro
