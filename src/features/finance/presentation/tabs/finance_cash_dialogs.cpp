#include "features/finance/presentation/tabs/finance_cash_dialogs.h"

#include "common/widgets/custom_form_text_field_form.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/finance_ui.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace zantiro {

namespace {

// A drop-down of an enumeration's names, on `initial`.
template <class E>
QComboBox* enumChoice(const QString& label, const QString& name, E initial, FinanceFormDialog* dialog)
{
    auto* caption = new QLabel(label, dialog);
    caption->setProperty("themeRole", QStringLiteral("fieldLabel"));
    auto* box = new QComboBox(dialog);
    box->setObjectName(name);
    for (const E value : enumValues<E>())
        box->addItem(apiName(value), int(value));
    box->setCurrentIndex(int(initial));
    caption->setBuddy(box);
    dialog->fields()->addWidget(caption);
    dialog->fields()->addWidget(box);
    return box;
}

template <class E> E chosen(const QComboBox* box, E fallback)
{
    return box->currentIndex() < 0 ? fallback : static_cast<E>(box->currentData().toInt());
}

CustomFormTextFieldForm* noteField(const QString& name, FinanceFormDialog* dialog)
{
    auto* note = new CustomFormTextFieldForm({ .label = QStringLiteral("Note") }, dialog);
    note->setObjectName(name);
    dialog->fields()->addWidget(note);
    return note;
}

} // namespace

FinanceExpenseDialog::FinanceExpenseDialog(FinanceController& controller, QWidget* parent)
    : FinanceFormDialog(QStringLiteral("Nouvelle dépense"), QStringLiteral("Enregistrer"),
        QStringLiteral("finance_expense_dialog"), parent)
    , m_controller(controller)
{
    m_type = enumChoice(
        QStringLiteral("Type dépense"), QStringLiteral("expense_type"), CompanyExpenseType::OTHER, this);
    m_account = enumChoice(
        QStringLiteral("Compte"), QStringLiteral("expense_account"), CashAccountType::CASHBOX, this);
    m_amount = finance_ui::amountField(QStringLiteral("Montant"), QStringLiteral("expense_amount"), this);
    fields()->addWidget(m_amount);
    m_note = noteField(QStringLiteral("expense_note"), this);
    setTabOrder(m_type, m_account);
    setTabOrder(m_account, m_amount->lineEdit());
    setTabOrder(m_amount->lineEdit(), m_note->lineEdit());
    setTabOrder(m_note->lineEdit(), cancelButton());
    setTabOrder(cancelButton(), acceptButton());
    setFirstField(m_amount->lineEdit());
}

std::optional<std::function<QCoro::Task<>()>> FinanceExpenseDialog::request()
{
    const std::optional<double> amount = finance_ui::amountOf(m_amount->text());
    if (!amount)
        return std::nullopt;
    const CompanyExpenseType type = chosen(m_type, CompanyExpenseType::OTHER);
    const CashAccountType account = chosen(m_account, CashAccountType::CASHBOX);
    const std::optional<QString> note = finance_ui::noteOf(m_note->text());
    QPointer<FinanceController> controller(&m_controller);
    return [controller, type, amount, account, note]() -> QCoro::Task<> {
        return controller->createExpense(type, *amount, account, note);
    };
}

FinanceCashCountDialog::FinanceCashCountDialog(FinanceController& controller, QWidget* parent)
    : FinanceFormDialog(QStringLiteral("Comptage cash"), QStringLiteral("Valider"),
        QStringLiteral("finance_cash_count_dialog"), parent)
    , m_controller(controller)
{
    m_account = enumChoice(
        QStringLiteral("Compte"), QStringLiteral("count_account"), CashAccountType::CASHBOX, this);
    m_amount
        = finance_ui::amountField(QStringLiteral("Montant compté"), QStringLiteral("count_amount"), this);
    fields()->addWidget(m_amount);
    m_adjustment = new QCheckBox(QStringLiteral("Créer ajustement automatiquement"), this);
    m_adjustment->setObjectName(QStringLiteral("count_adjustment"));
    fields()->addWidget(m_adjustment);
    m_note = noteField(QStringLiteral("count_note"), this);
    setTabOrder(m_account, m_amount->lineEdit());
    setTabOrder(m_amount->lineEdit(), m_adjustment);
    setTabOrder(m_adjustment, m_note->lineEdit());
    setTabOrder(m_note->lineEdit(), cancelButton());
    setTabOrder(cancelButton(), acceptButton());
    setFirstField(m_amount->lineEdit());
}

std::optional<std::function<QCoro::Task<>()>> FinanceCashCountDialog::request()
{
    const std::optional<double> amount = finance_ui::amountOf(m_amount->text());
    if (!amount)
        return std::nullopt;
    const CashAccountType account = chosen(m_account, CashAccountType::CASHBOX);
    const std::optional<QString> note = finance_ui::noteOf(m_note->text());
    const bool adjust = m_adjustment->isChecked();
    QPointer<FinanceController> controller(&m_controller);
    return [controller, account, amount, note, adjust]() -> QCoro::Task<> {
        return controller->createCashCount(account, *amount, note, adjust);
    };
}

} // namespace zantiro
