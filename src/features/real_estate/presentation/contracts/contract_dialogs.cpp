/*
 * Asks for an instalment count, a payment or a leasing detail in dialogs that share the same small
 * builders for titles, labelled fields, error line and buttons. Confirming reads the fields,
 * stores the outcome in a member of the dialog and only then calls accept(), so a handler of the
 * closing signal can already fetch it. Input that the count or payment check refuses leaves the
 * dialog open, with the message both inside it and in a snackbar. Nothing is sent from here: the
 * outcome is left to the code that opened the dialog.
 */
#include "features/real_estate/presentation/contracts/contract_dialogs.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/widgets/form_helpers.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <utility>

namespace zantiro {

namespace {

QLabel* titleOf(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    setRole(title, Role::dialogTitle);
    keepAlignedToLayout(title, Qt::AlignLeft);
    return title;
}

// The label doubles as accessible name and placeholder, so a screen reader announces the field and
// an emptied field still says what it expects.
QLineEdit* fieldOf(const QString& label, const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(label);
    field->setPlaceholderText(label);
    return field;
}

// A label over its field.
QWidget* labelledInDialog(const QString& label, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* name = new QLabel(label, box);
    setRole(name, Role::fieldLabel);
    // Ties the label to its field for assistive tools and for mnemonic keys.
    name->setBuddy(field);
    keepAlignedToLayout(name, Qt::AlignLeft);
    column->addWidget(name);
    // Callers create the field as a child of the dialog; here it moves under the box, which owns
    // it from then on. It stays a descendant of the dialog, so a recursive search by object name
    // still finds it.
    field->setParent(box);
    column->addWidget(field);
    return box;
}

// Starts hidden, so it takes no room in the layout until refuse() gives it a message.
QLabel* errorLine(QWidget* parent)
{
    auto* error = new QLabel(parent);
    error->setObjectName(QStringLiteral("dialog_error"));
    error->setWordWrap(true);
    keepAlignedToLayout(error, Qt::AlignLeft);
    setTone(error, Tone::danger);
    error->hide();
    return error;
}

// Turns a blank field into "no value" rather than an empty string. A null pointer is accepted too,
// because the payment dialog has number and bank fields only for some instalments and save()
// passes them without checking.
std::optional<QString> fieldTextOrNone(const QLineEdit* field)
{
    if (!field)
        return std::nullopt;
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// "Annuler" then the confirming button, Enter pressing the latter.
QDialogButtonBox* buttonsOf(
    QDialog* dialog, const QString& confirmLabel, QPushButton** cancel, QPushButton** confirm)
{
    // The confirm button has the action role, for which the box emits no accepted() signal, so
    // nothing closes the dialog by itself. Each dialog must connect the button to its own slot,
    // which can then check the input before calling accept(). Only cancelling is wired here.
    auto* buttons = new QDialogButtonBox(dialog);
    *cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    (*cancel)->setObjectName(QStringLiteral("dialog_cancel"));
    (*cancel)->setProperty("variant", QStringLiteral("text"));
    (*cancel)->setAutoDefault(false);
    *confirm = new QPushButton(confirmLabel, buttons);
    (*confirm)->setObjectName(QStringLiteral("dialog_confirm"));
    (*confirm)->setDefault(true);
    buttons->addButton(*confirm, QDialogButtonBox::ActionRole);
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

// Reports refused input without closing the dialog. The caller must return right after it, before
// storing a result.
void refuse(QDialog* dialog, QLabel* error, const QString& message)
{
    error->setText(message);
    error->show();
    // A dialog already shown does not grow by itself for a wrapped line: its fields were squashed.
    if (QLayout* layout = dialog->layout()) {
        // The error label wraps, so the height needed depends on the present width and the plain
        // size hint would not account for it. The dialog only ever grows: if 320 is needed and it
        // is 290 high it becomes 320, but at 400 it is left alone.
        const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(dialog->width())
                                                       : layout->totalSizeHint().height();
        if (needed > dialog->height())
            dialog->resize(dialog->width(), needed);
    }
    // The snackbar goes to the window behind when there is one, and to the dialog itself
    // otherwise.
    SnackbarUtil::showError(dialog->parentWidget() ? dialog->parentWidget() : dialog, message);
}

// 7.5 for 7.500: no trailing zeros, a point.
QString plainDecimal(double value)
{
    // Three decimals come first, then zeros go, then a bare point: 7 becomes "7.000", "7." and
    // "7". The point is what stops the loop, so 100 gives "100" and does not lose its own zeros.
    QString text = fixedDecimals(value, 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

// --- Instalment count -------------------------------------------------------------------------

InstallmentCountDialog::InstallmentCountDialog(const Params& params, QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr)
{
    // The dialog is parented to the top-level window of the given widget, not to the widget
    // itself, so it survives if only that widget is rebuilt. A null parent is allowed.
    setObjectName(QStringLiteral("installment_count_dialog"));
    setWindowTitle(params.title);
    setMinimumWidth(360);
    auto* column = new QVBoxLayout(this);
    column->addWidget(titleOf(params.title, this));
    m_field = fieldOf(params.fieldLabel, QStringLiteral("installment_count_field"), this);
    m_field->setInputMethodHints(Qt::ImhPreferNumbers);
    m_field->setText(params.initialText);
    // The suggested count is selected so that typing replaces it at once.
    m_field->selectAll();
    column->addWidget(labelledInDialog(params.fieldLabel, m_field, this));
    if (!params.help.isEmpty()) {
        auto* help = new QLabel(params.help, this);
        help->setObjectName(QStringLiteral("installment_count_help"));
        help->setWordWrap(true);
        keepAlignedToLayout(help, Qt::AlignLeft);
        setRole(help, Role::caption);
        column->addWidget(help);
    }
    m_error = errorLine(this);
    column->addWidget(m_error);
    column->addWidget(buttonsOf(this, params.confirmLabel, &m_cancel, &m_confirm));
    connect(m_confirm, &QPushButton::clicked, this, &InstallmentCountDialog::confirm);
    m_field->setFocus();
}

void InstallmentCountDialog::confirm()
{
    // The reading of the text is left to readInstallmentCount(); this slot only maps its outcome
    // to closing, refusing or accepting.
    const InstallmentCountReading reading = readInstallmentCount(m_field->text());
    switch (reading.outcome) {
    // A reading with no count counts as cancelling: the dialog closes with no message and m_count
    // is not set, so askInstallmentCount() does not call back.
    case InstallmentCountReading::Outcome::none:
        reject();
        return;
    case InstallmentCountReading::Outcome::negative:
    case InstallmentCountReading::Outcome::tooMany:
        refuse(this, m_error, reading.message());
        return;
    case InstallmentCountReading::Outcome::count:
        // Must be set before accept(), since the finished handler reads it during that call.
        m_count = reading.count;
        accept();
        return;
    }
}

// Returns at once; the answer arrives later through onCount, which runs only when a count was
// confirmed. Callers must not expect a result on the next line.
void askInstallmentCount(
    QWidget* context, const InstallmentCountDialog::Params& params, std::function<void(int)> onCount)
{
    // The context may be destroyed while the dialog is open, as its parent is the window and not
    // the context. The guarded pointer then turns null and onCount, which may well use that
    // widget, is not called. A null context has the same effect from the start.
    QPointer<QWidget> guard = context;
    auto* dialog = new InstallmentCountDialog(params, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // finished is emitted for acceptance and rejection alike, so the presence of a count is what
    // tells them apart. The dialog can still be read here although it deletes itself on closing,
    // because Qt defers that deletion to the event loop.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, guard, onCount = std::move(onCount)] {
        if (guard && dialog->count())
            onCount(*dialog->count());
    });
    dialog->open();
}

// --- Payment ----------------------------------------------------------------------------------

RecordPaymentDialog::RecordPaymentDialog(
    RealEstatePaymentSchedule installment, QString currency, const Clock& clock, QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr)
    , m_installment(std::move(installment))
    , m_clock(clock)
    , m_date(clock.now())
{
    // Starts from the most likely case, the whole remaining amount paid now, so that confirming at
    // once records a full settlement.
    setObjectName(QStringLiteral("record_payment_dialog"));
    setWindowTitle(QStringLiteral("Enregistrer un paiement"));
    setMinimumWidth(420);
    auto* column = new QVBoxLayout(this);
    column->addWidget(titleOf(QStringLiteral("Enregistrer un paiement"), this));
    auto* remaining = new QLabel(QStringLiteral("Reste à payer sur cette échéance : ")
            + contractMoney(m_installment.remainingAmount, currency),
        this);
    remaining->setObjectName(QStringLiteral("payment_remaining"));
    remaining->setWordWrap(true);
    keepAlignedToLayout(remaining, Qt::AlignLeft);
    setRole(remaining, Role::caption);
    column->addWidget(remaining);

    const QString amountLabel = QStringLiteral("Montant payé (TND)");
    m_amount = fieldOf(amountLabel, QStringLiteral("payment_amount"), this);
    // Amounts are entered with up to three decimals, the same precision as the financed amount and
    // monthly payment of the leasing form.
    AmountInput::attach(m_amount, AmountRule { .decimals = 3 });
    m_amount->setText(fieldAmount(m_installment.remainingAmount));
    column->addWidget(labelledInDialog(amountLabel, m_amount, this));

    m_dateButton = new QPushButton(
        kit::icon(QStringLiteral("calendar_today"), AppTheme::colors().primary), QString(), this);
    m_dateButton->setObjectName(QStringLiteral("payment_date"));
    m_dateButton->setProperty("variant", QStringLiteral("text"));
    connect(m_dateButton, &QPushButton::clicked, this, &RecordPaymentDialog::pickDate);
    column->addWidget(m_dateButton, 0, Qt::AlignLeft);
    // Called for the button's text, so it must come after the button is created. It also moves
    // m_date back to midnight, which the next line undoes.
    setPaidDay(m_date.date());
    // Restores the present moment as the default date. If the user never opens the picker, the
    // payment carries its time of day; a picked day carries midnight instead.
    m_date = clock.now();

    // Number and bank exist only for a cheque or a traite. For other modes both pointers stay
    // unset, which is why showUnconfirmed() tests them before writing.
    if (m_installment.isCheckOrTraite()) {
        const bool cheque = m_installment.plannedMode == QStringLiteral("CHECK");
        const QString numberLabel = cheque ? QStringLiteral("N° chèque") : QStringLiteral("N° traite");
        m_number = fieldOf(numberLabel, QStringLiteral("payment_number"), this);
        m_bank = fieldOf(QStringLiteral("Banque"), QStringLiteral("payment_bank"), this);
        auto* row = new QHBoxLayout;
        row->addWidget(labelledInDialog(numberLabel, m_number, this), 1);
        row->addWidget(labelledInDialog(QStringLiteral("Banque"), m_bank, this), 1);
        column->addLayout(row);
    }
    const QString attachmentLabel = QStringLiteral("Référence pièce jointe (optionnel)");
    m_attachment = fieldOf(attachmentLabel, QStringLiteral("payment_attachment"), this);
    column->addWidget(labelledInDialog(attachmentLabel, m_attachment, this));

    m_error = errorLine(this);
    column->addWidget(m_error);
    column->addWidget(buttonsOf(this, QStringLiteral("Enregistrer"), &m_cancel, &m_save));
    connect(m_save, &QPushButton::clicked, this, &RecordPaymentDialog::save);
    m_amount->setFocus();
    m_amount->selectAll();
}

// Also the path for a day chosen in the picker. For example, today picked at 15:30 is stored as
// today 00:00, which is earlier than the clock's time when save() compares the two.
void RecordPaymentDialog::setPaidDay(const QDate& day)
{
    // A day picked is taken from its start, so today is never in the future.
    m_date = QDateTime(day, QTime(0, 0));
    m_dateButton->setText(QStringLiteral("Date : ") + contractDay(m_date));
}

// Puts the values of an earlier entry back into the fields, so the user finds what was sent and
// not the defaults of a new dialog.
void RecordPaymentDialog::showUnconfirmed(const PaymentInput& sent)
{
    m_amount->setText(fieldAmount(sent.amount));
    // Assigned directly and not through setPaidDay(), which would drop the time of day and make a
    // repeated entry differ from the one sent.
    m_date = sent.paidDate;
    m_dateButton->setText(QStringLiteral("Date : ") + contractDay(m_date));
    if (m_number)
        m_number->setText(sent.paymentReference.value_or(QString()));
    if (m_bank)
        m_bank->setText(sent.paymentBank.value_or(QString()));
    m_attachment->setText(sent.attachmentReference.value_or(QString()));
    m_amount->selectAll();
}

void RecordPaymentDialog::pickDate()
{
    // The picker answers through a callback, by which time this dialog may be gone; the guarded
    // pointer makes a late answer do nothing.
    QPointer<RecordPaymentDialog> self = this;
    pickDay(this, DayPickerOptions { .initial = m_date.date(), .first = kFirstDay, .last = kLastDay },
        [self](QDate day) {
            if (self)
                self->setPaidDay(day);
        });
}

void RecordPaymentDialog::save()
{
    const double amount = parseAmount(m_amount->text());
    // The clock is read afresh, not reused from the constructor, so a dialog opened at 10:00 and
    // confirmed at 10:05 checks its 10:00 date against 10:05. The amount is checked against the
    // remaining amount of the instalment as it was when the dialog was built.
    const PaymentProblem problem = checkPayment(amount, m_installment.remainingAmount, m_date, m_clock.now());
    if (problem != PaymentProblem::none) {
        refuse(this, m_error, paymentProblemMessage(problem));
        return;
    }
    // The values follow the field order of PaymentInput. The last three have the same type, so
    // swapping attachment, number and bank would still compile and silently file them under the
    // wrong heading.
    m_result = PaymentInput { amount, m_date, fieldTextOrNone(m_attachment), fieldTextOrNone(m_number),
        fieldTextOrNone(m_bank) };
    accept();
}

// --- Leasing ----------------------------------------------------------------------------------

LeasingFormDialog::LeasingFormDialog(
    std::optional<RealEstateLeasingDetail> current, const QDate& today, QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr)
    , m_start(today)
{
    // Serves both to create and to edit: the fields are built empty first, then filled if a
    // current detail was given. Without one, the start date is the day passed as today.
    setObjectName(QStringLiteral("leasing_form_dialog"));
    setWindowTitle(QStringLiteral("Détails leasing"));
    setMinimumWidth(440);
    auto* column = new QVBoxLayout(this);
    column->addWidget(titleOf(QStringLiteral("Détails leasing"), this));

    m_company = fieldOf(QStringLiteral("Société de leasing"), QStringLiteral("leasing_company"), this);
    column->addWidget(labelledInDialog(QStringLiteral("Société de leasing"), m_company, this));
    m_fileNumber
        = fieldOf(QStringLiteral("N° dossier (optionnel)"), QStringLiteral("leasing_file_number"), this);
    column->addWidget(labelledInDialog(QStringLiteral("N° dossier (optionnel)"), m_fileNumber, this));

    m_financed = fieldOf(QStringLiteral("Montant financé"), QStringLiteral("leasing_financed"), this);
    AmountInput::attach(m_financed, AmountRule { .decimals = 3 });
    m_duration = fieldOf(QStringLiteral("Durée (mois)"), QStringLiteral("leasing_duration"), this);
    // Whole months only, up to 1200; the kind marks the field as a quantity and not as money.
    AmountInput::attach(
        m_duration, AmountRule { .decimals = 0, .maximum = 1200, .kind = AmountKind::quantity });
    auto* first = new QHBoxLayout;
    first->addWidget(labelledInDialog(QStringLiteral("Montant financé"), m_financed, this), 1);
    first->addWidget(labelledInDialog(QStringLiteral("Durée (mois)"), m_duration, this), 1);
    column->addLayout(first);

    m_monthly = fieldOf(QStringLiteral("Mensualité"), QStringLiteral("leasing_monthly"), this);
    AmountInput::attach(m_monthly, AmountRule { .decimals = 3 });
    m_rate = fieldOf(QStringLiteral("Taux annuel % (optionnel)"), QStringLiteral("leasing_rate"), this);
    // The rate is typed as a percentage, so 7.5 means 7.5 % and 100 is the ceiling.
    AmountInput::attach(m_rate, AmountRule { .decimals = 3, .maximum = 100, .kind = AmountKind::rate });
    auto* second = new QHBoxLayout;
    second->addWidget(labelledInDialog(QStringLiteral("Mensualité"), m_monthly, this), 1);
    second->addWidget(labelledInDialog(QStringLiteral("Taux annuel % (optionnel)"), m_rate, this), 1);
    column->addLayout(second);

    m_startButton = new QPushButton(
        kit::icon(QStringLiteral("calendar_today"), AppTheme::colors().primary), QString(), this);
    m_startButton->setObjectName(QStringLiteral("leasing_start"));
    m_startButton->setProperty("variant", QStringLiteral("text"));
    connect(m_startButton, &QPushButton::clicked, this, &LeasingFormDialog::pickStartDate);
    column->addWidget(m_startButton, 0, Qt::AlignLeft);

    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("leasing_status"));
    m_status->setAccessibleName(QStringLiteral("Statut"));
    // Each code is put through a throwaway detail to get its wording, so the list uses the same
    // labels as the leasing card. The code itself is kept as item data, which save() reads back;
    // the visible text is never parsed.
    for (const char* code : { "ACTIVE", "COMPLETED", "DEFAULTED" }) {
        RealEstateLeasingDetail probe;
        probe.status = QString::fromLatin1(code);
        m_status->addItem(probe.statusLabel(), probe.status);
    }
    column->addWidget(labelledInDialog(QStringLiteral("Statut"), m_status, this));

    if (current) {
        // Carried through to save(), so that an edited detail keeps the identity of the one it
        // came from.
        m_id = current->id;
        m_company->setText(current->leasingCompany);
        m_fileNumber->setText(current->fileNumber.value_or(QString()));
        m_financed->setText(fieldAmount(current->financedAmount));
        m_duration->setText(QString::number(current->durationMonths));
        m_monthly->setText(fieldAmount(current->monthlyPayment));
        // An absent rate leaves the field empty, which differs from a rate of zero, shown as "0".
        if (current->annualRate)
            m_rate->setText(plainDecimal(*current->annualRate));
        // An invalid stored date is ignored and the start stays at today.
        if (current->startDate.isValid())
            m_start = current->startDate.date();
        // findData() gives -1 for a status outside the three listed; the selection then stays on
        // the first entry, ACTIVE.
        const int index = m_status->findData(current->status);
        if (index >= 0)
            m_status->setCurrentIndex(index);
    }
    // Runs once for both cases, after m_start has its final value, because the button has no text
    // until then.
    setStartDay(m_start);

    column->addWidget(buttonsOf(this, QStringLiteral("Enregistrer"), &m_cancel, &m_save));
    connect(m_save, &QPushButton::clicked, this, &LeasingFormDialog::save);
    m_company->setFocus();
}

// Keeps the stored day and the button's text in step; changing m_start alone would leave the old
// date on display.
void LeasingFormDialog::setStartDay(const QDate& day)
{
    m_start = day;
    m_startButton->setText(QStringLiteral("Début : ") + day.toString(QStringLiteral("yyyy-MM-dd")));
}

void LeasingFormDialog::pickStartDate()
{
    // Same protection as in the payment dialog: a day picked after this form is gone is ignored.
    QPointer<LeasingFormDialog> self = this;
    pickDay(this, DayPickerOptions { .initial = m_start, .first = kFirstDay, .last = kLastDay },
        [self](QDate day) {
            if (self)
                self->setStartDay(day);
        });
}

// Gathers the fields into a new detail and accepts in every case. Unlike the payment dialog it has
// no refusal step, so whoever receives the result must be ready for an empty company or a duration
// of 0.
void LeasingFormDialog::save()
{
    RealEstateLeasingDetail detail;
    detail.id = m_id;
    detail.leasingCompany = m_company->text().trimmed();
    detail.fileNumber = fieldTextOrNone(m_fileNumber);
    detail.financedAmount = parseAmount(m_financed->text());
    const std::optional<double> months = parseAmountOrNull(m_duration->text());
    // Only a whole number is taken: "24" gives 24, while 12.5 differs from its floor of 12 and
    // gives 0, as does text that cannot be read. The bound of one million is tested before the
    // conversion because casting a double too large for an int is undefined.
    detail.durationMonths
        = months && *months == std::floor(*months) && std::abs(*months) < 1e6 ? int(*months) : 0;
    detail.monthlyPayment = parseAmount(m_monthly->text());
    // Uses the variant that can return nothing, so a blank rate stays absent and is not turned
    // into a number.
    detail.annualRate = parseAmountOrNull(m_rate->text());
    // The form knows only a day, so the time is fixed at local midnight.
    detail.startDate = QDateTime(m_start, QTime(0, 0));
    detail.status = m_status->currentData().toString();
    // The detail is moved from here and must not be read afterwards; as in the other dialogs, it
    // is stored before accept() lets the caller look.
    m_result = std::move(detail);
    accept();
}

} // namespace zantiro
