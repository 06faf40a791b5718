/*
 * Builds the dialogs for a new advance and a new contract, with the amount field and button row
 * that other payroll dialogs share. In both, the constructor lays out the fields, and the accept
 * button runs a check of the whole form before the values are stored and the dialog closes. The
 * result is therefore empty after a cancel, and a caller reads it once the dialog is accepted.
 * Filling a dialog goes the other way, from values already sent back to the fields, so that
 * accepting again gives the same input.
 */
#include "features/payroll/presentation/dialogs/advance_contract_dialogs.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "core/theme/theme_roles.h"
#include "features/payroll/domain/entities/contract.h"
#include "features/payroll/presentation/pay_amount.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace zantiro {

namespace {

// The order is that of the combo box, and the first code is the one selected at the start.
const char* const kContractTypes[] = { "CDI", "CDD", "STAGE", "FREELANCE" };

} // namespace

namespace payroll_ui {

CustomFormTextFieldForm* amountField(const QString& label, const QString& name, QWidget* parent)
{
    auto* field = new CustomFormTextFieldForm({ .label = label,
                                                  .keyboardType = FieldKeyboard::decimal,
                                                  .validator = payProblem,
                                                  .textAlign = Qt::AlignRight,
                                                  .amount = payRule() },
        parent);
    field->setObjectName(name);
    return field;
}

std::optional<double> amountOf(const CustomFormTextFieldForm* field) { return payOf(field->text()); }

// Cancel is connected to reject here, but the accept button is returned unconnected: the caller
// must connect it to its own check. The name "advance" gives the object names "advance_cancel" and
// "advance_accept".
QPushButton* addDialogButtons(QDialog* dialog, const QString& accept, const QString& name)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), dialog);
    cancel->setObjectName(name + QStringLiteral("_cancel"));
    // Words on the dialog, as every dialog's refusal, so the action stands out.
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* ok = new QPushButton(accept, dialog);
    ok->setObjectName(name + QStringLiteral("_accept"));
    ok->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    // The cast checks nothing, so the dialog must already have a box layout when this is called.
    // Its row lands below whatever was added before.
    static_cast<QBoxLayout*>(dialog->layout())->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

} // namespace payroll_ui

AddAdvanceDialog::AddAdvanceDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("payroll_advance_dialog"));
    setWindowTitle(QStringLiteral("Nouvelle avance"));
    setMinimumWidth(380);
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Nouvelle avance"), this);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    m_amount
        = payroll_ui::amountField(QStringLiteral("Montant (TND)"), QStringLiteral("advance_amount"), this);
    m_reason = new CustomFormTextFieldForm({ .label = QStringLiteral("Motif (optionnel)") }, this);
    m_reason->setObjectName(QStringLiteral("advance_reason"));
    column->addWidget(m_amount);
    column->addWidget(m_reason);
    m_save = payroll_ui::addDialogButtons(this, QStringLiteral("Enregistrer"), QStringLiteral("advance"));
    connect(m_save, &QPushButton::clicked, this, &AddAdvanceDialog::save);
    m_amount->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void AddAdvanceDialog::save()
{
    // A refused field keeps the dialog open and leaves m_input as it was.
    if (!CustomFormTextFieldForm::validateForm(this))
        return;
    const QString reason = m_reason->text().trimmed();
    // The form has passed its check, so a missing amount can only be an empty field, which becomes
    // 0. A reason of spaces alone becomes none.
    m_input = AdvanceInput { payroll_ui::amountOf(m_amount).value_or(0.0),
        reason.isEmpty() ? std::nullopt : std::optional<QString>(reason) };
    accept();
}

AddContractDialog::AddContractDialog(QDate today, QWidget* parent)
    : QDialog(parent)
    , m_today(today)
    , m_start(today)
{
    setObjectName(QStringLiteral("payroll_contract_dialog"));
    setWindowTitle(QStringLiteral("Nouveau contrat"));
    setMinimumWidth(420);
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Nouveau contrat"), this);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);

    column->addWidget(new QLabel(QStringLiteral("Type de contrat"), this));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("contract_type"));
    // The label is what the user reads and the code travels as item data; create and fill both go
    // by that data, so labels can change freely.
    for (const char* code : kContractTypes)
        m_type->addItem(contractTypeLabel(QString::fromLatin1(code)), QString::fromLatin1(code));
    column->addWidget(m_type);

    column->addWidget(new QLabel(QStringLiteral("Date de début"), this));
    m_startButton = new QPushButton(this);
    m_startButton->setObjectName(QStringLiteral("contract_start"));
    column->addWidget(m_startButton);
    connect(m_startButton, &QPushButton::clicked, this, [this] {
        // Built at each click, so the picker opens on the start date chosen last. The bounds stay
        // tied to today: 3650 days is ten years less the two or three leap days.
        pickDay(this, { m_start, m_today.addDays(-3650), m_today.addDays(3650) },
            [this](QDate picked) { setStartDate(picked); });
    });
    // Must follow the creation of the button, whose text it writes.
    setStartDate(today);

    m_baseSalary = payroll_ui::amountField(
        QStringLiteral("Salaire de base (TND)"), QStringLiteral("contract_base_salary"), this);
    m_dailyRate = payroll_ui::amountField(
        QStringLiteral("Tarif journalier (optionnel)"), QStringLiteral("contract_daily_rate"), this);
    column->addWidget(m_baseSalary);
    column->addWidget(m_dailyRate);
    m_create = payroll_ui::addDialogButtons(this, QStringLiteral("Créer"), QStringLiteral("contract"));
    connect(m_create, &QPushButton::clicked, this, &AddContractDialog::create);
    m_type->setFocus(Qt::OtherFocusReason);
}

// Stores the date and writes it on the button together; the constructor, the picker and fill all
// come through here, so what is shown is what create gives.
void AddContractDialog::setStartDate(QDate date)
{
    m_start = date;
    m_startButton->setText(payroll_ui::leftToRight(DayText::slashed(date)));
}

void AddAdvanceDialog::fill(const AdvanceInput& sent)
{
    // Three decimals: 12.5 is written with 500 after the separator.
    m_amount->setText(fixedDecimals(sent.amount, 3));
    m_reason->setText(sent.reason.value_or(QString()));
}

void AddContractDialog::fill(const ContractInput& sent)
{
    // A code the combo does not list gives -1, and the current selection stays. An invalid date
    // below leaves the start date alone in the same way.
    if (const int index = m_type->findData(sent.contractType); index >= 0)
        m_type->setCurrentIndex(index);
    if (sent.startDate.isValid())
        setStartDate(sent.startDate);
    m_baseSalary->setText(fixedDecimals(sent.baseSalary, 3));
    // No daily rate empties the field instead of writing 0, so accepting again gives none again.
    m_dailyRate->setText(sent.dailyRate ? fixedDecimals(*sent.dailyRate, 3) : QString());
}

void AddContractDialog::create()
{
    if (!CustomFormTextFieldForm::validateForm(this))
        return;
    // An empty base salary becomes 0, while an empty daily rate stays none: the two are different
    // answers for the optional field.
    m_input = ContractInput { m_type->currentData().toString(), m_start,
        payroll_ui::amountOf(m_baseSalary).value_or(0.0), payroll_ui::amountOf(m_dailyRate) };
    accept();
}

} // namespace zantiro
