#include "features/finance/presentation/tabs/finance_cash_dialogs.h"

#include "common/widgets/custom_form_text_field_form.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/finance_ui.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace zantiro {

FinanceExpenseDialog::FinanceExpenseDialog(FinanceController& controller, QWidget* parent)
    : FinanceFormDialog(QStringLiteral("Nouvelle dépense"), QStringLiteral("Enregistrer"),
        QStringLiteral("finance_expense_dialog"), parent)
    , m_controller(controller)
{
    m_type = addChoice(
        QStringLiteral("Type dépense"), QStringLiteral("expense_type"), CompanyExpenseType::OTHER);
    m_account
        = addChoice(QStringLiteral("Compte"), QStringLiteral("expense_account"), CashAccountType::CASHBOX);
    m_amount = finance_ui::amountField(QStringLiteral("Montant"), QStringLiteral("expense_amount"), this);
    fields()->addWidget(m_amount);
    m_note = addNote(QStringLiteral("expense_note"));
    setTabOrder(m_type, m_account);
    setTabOrder(m_account, m_amount->lineEdit());
    setTabOrder(m_amount->lineEdit(), m_note->lineEdit());
    setTabOrder(m_note->lineEdit(), cancelButton());
    setTabOrder(cancelButton(), acceptButton());
    setFirstField(m_amount->lineEdit());
}

std::optional<FinanceFormDialog::Request> FinanceExpenseDialog::request()
{
    const std::optional<double> amount = finance_ui::amountOf(m_amount->text());
    if (!amount)
        return std::nullopt;
    const CompanyExpenseType type = chosen(m_type, CompanyExpenseType::OTHER);
    const CashAccountType account = chosen(m_account, CashAccountType::CASHBOX);
    const std::optional<QString> note = finance_ui::noteOf(m_note->text());
    QPointer<FinanceController> controller(&m_controller);
    return [controller, type, amount, account, note](WriteIntent intent) {
        return endOf(controller->createExpense(intent, type, *amount, account, note));
    };
}

FinanceCashCountDialog::FinanceCashCountDialog(FinanceController& controller, QWidget* parent)
    : FinanceFormDialog(QStringLiteral("Comptage cash"), QStringLiteral("Valider"),
        QStringLiteral("finance_cash_count_dialog"), parent)
    , m_controller(controller)
{
    m_account
        = addChoice(QStringLiteral("Compte"), QStringLiteral("count_account"), CashAccountType::CASHBOX);
    m_amount
        = finance_ui::amountField(QStringLiteral("Montant compté"), QStringLiteral("count_amount"), this);
    fields()->addWidget(m_amount);
    m_adjustment = new QCheckBox(QStringLiteral("Créer ajustement automatiquement"), this);
    m_adjustment->setObjectName(QStringLiteral("count_adjustment"));
    fields()->addWidget(m_adjustment);
    m_note = addNote(QStringLiteral("count_note"));
    setTabOrder(m_account, m_amount->lineEdit());
    setTabOrder(m_amount->lineEdit(), m_adjustment);
    setTabOrder(m_adjustment, m_note->lineEdit());
    setTabOrder(m_note->lineEdit(), cancelButton());
    setTabOrder(cancelButton(), acceptButton());
    setFirstField(m_amount->lineEdit());
}

std::optional<FinanceFormDialog::Request> FinanceCashCountDialog::request()
{
    const std::optional<double> amount = finance_ui::amountOf(m_amount->text());
    if (!amount)
        return std::nullopt;
    const CashAccountType account = chosen(m_account, CashAccountType::CASHBOX);
    const std::optional<QString> note = finance_ui::noteOf(m_note->text());
    const bool adjust = m_adjustment->isChecked();
    QPointer<FinanceController> controller(&m_controller);
    return [controller, account, amount, note, adjust](WriteIntent intent) {
        return endOf(controller->createCashCount(intent, account, *amount, note, adjust));
    };
}

} // namespace zantiro
