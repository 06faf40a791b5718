/*
 * Holds the two entry forms of the cash tab, one for an expense and one for a cash count. Each
 * constructor builds its fields, sets the tab order and then refills the form if the controller
 * still has an unconfirmed entry of that kind. On acceptance, request() turns the fields into a
 * closure that posts the entry through the controller, or into nothing when the amount cannot be
 * read. The closure also supplies the text for an entry that comes back stored, built from the
 * stored amount and the typed one.
 */
#include "features/finance/presentation/tabs/finance_cash_dialogs.h"

#include "common/money/fixed_decimals.h"
#include "common/money/money3.h"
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

namespace {

// A drop-down of an enumeration's names set to the name given, when it is one of them.
void choose(QComboBox* box, const QJsonValue& name)
{
    // An unknown or missing name gives -1 and leaves the box on its default choice. The search
    // needs the exact text, since the names in the JSON are the ones the box lists.
    const int index = box->findText(name.toString());
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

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
    // Set by hand so that the keyboard follows the fields from top to bottom, then cancel, then
    // accept. The text fields are wrappers, so their inner line edits are the ones linked.
    setTabOrder(m_type, m_account);
    setTabOrder(m_account, m_amount->lineEdit());
    setTabOrder(m_amount->lineEdit(), m_note->lineEdit());
    setTabOrder(m_note->lineEdit(), cancelButton());
    setTabOrder(cancelButton(), acceptButton());
    // The amount is the first field although the type opens the tab order: both drop-downs already
    // have a default.
    setFirstField(m_amount->lineEdit());
    // The expense left unconfirmed, as it was sent, rather than a fresh form.
    if (const std::optional<QJsonObject> earlier
        = controller.unconfirmed(FinanceController::slotOf(FinanceController::EntryKind::expense))) {
        choose(m_type, earlier->value(QStringLiteral("expenseType")));
        choose(m_account, earlier->value(QStringLiteral("accountType")));
        // A key missing from the object reads as 0 here and as an empty text for the note.
        m_amount->setText(fixedDecimals(earlier->value(QStringLiteral("amount")).toDouble(), 3));
        m_note->setText(earlier->value(QStringLiteral("note")).toString());
        showUnconfirmedEarlier();
    }
}

std::optional<FinanceFormDialog::Request> FinanceExpenseDialog::request()
{
    // An amount that cannot be read gives no request, so nothing is sent to the controller.
    const std::optional<double> amount = finance_ui::amountOf(m_amount->text());
    if (!amount)
        return std::nullopt;
    const CompanyExpenseType type = chosen(m_type, CompanyExpenseType::OTHER);
    const CashAccountType account = chosen(m_account, CashAccountType::CASHBOX);
    const std::optional<QString> note = finance_ui::noteOf(m_note->text());
    // The closure takes copies of the values read here and does not go back to the widgets, so
    // what is sent is what the form held when request() was called.
    QPointer<FinanceController> controller(&m_controller);
    const double typed = *amount;
    return [controller, type, typed, account, note]() {
        return sentOf(controller->createExpense(type, typed, account, note),
            [typed](const CompanyExpenseModel& stored) {
                // The sentence carries the stored amount and the second argument the typed one,
                // because the two can differ when the stored expense comes from an earlier
                // sending.
                return secondQuestion(QStringLiteral("La dépense de ") + money3(stored.amount)
                        + QStringLiteral(" est enregistrée"),
                    money3(typed));
            });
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
    // Left unchecked on a fresh form, so an adjustment is asked for only when the user ticks it.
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
    // The slot is that of the cash count, so an unconfirmed expense does not fill this form, nor
    // the reverse.
    if (const std::optional<QJsonObject> earlier
        = controller.unconfirmed(FinanceController::slotOf(FinanceController::EntryKind::cashCount))) {
        choose(m_account, earlier->value(QStringLiteral("accountType")));
        m_amount->setText(fixedDecimals(earlier->value(QStringLiteral("countedAmount")).toDouble(), 3));
        m_adjustment->setChecked(earlier->value(QStringLiteral("applyAdjustment")).toBool());
        m_note->setText(earlier->value(QStringLiteral("note")).toString());
        showUnconfirmedEarlier();
    }
}

std::optional<FinanceFormDialog::Request> FinanceCashCountDialog::request()
{
    const std::optional<double> amount = finance_ui::amountOf(m_amount->text());
    if (!amount)
        return std::nullopt;
    const CashAccountType account = chosen(m_account, CashAccountType::CASHBOX);
    const std::optional<QString> note = finance_ui::noteOf(m_note->text());
    // Read with the other fields, before the closure is made, so a later click on the box does not
    // change the count being sent.
    const bool adjust = m_adjustment->isChecked();
    QPointer<FinanceController> controller(&m_controller);
    const double counted = *amount;
    return [controller, account, counted, note, adjust]() {
        return sentOf(controller->createCashCount(account, counted, note, adjust),
            [counted](const CashCountModel& stored) {
                // Built from countedAmount, the field of the stored count that matches the typed
                // figure.
                return secondQuestion(QStringLiteral("Le comptage de ") + money3(stored.countedAmount)
                        + QStringLiteral(" est enregistré"),
                    money3(counted));
            });
    };
}

} // namespace zantiro
