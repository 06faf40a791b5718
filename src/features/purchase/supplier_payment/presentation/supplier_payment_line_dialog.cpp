/*
 * Turns what the user types into one payment line. Edits, type changes and due dates all end in
 * refresh(), which works out the visible rows, the captions, the change and the state of "Ajouter"
 * afresh from the fields, m_type and m_dueDate. canSubmit() holds the rules and line() builds the
 * request from the same fields. ask() ties them together: it opens the dialog and hands line() to
 * the caller once accepted. The rules read m_type, not the combo box, so a type change has to pass
 * through setPaymentType().
 */
#include "features/purchase/supplier_payment/presentation/supplier_payment_line_dialog.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/money/receipt_math.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace zantiro {

namespace {

// The code is kept as the item's data and comes back through setPaymentType(); the label is for
// display alone.
struct TypeChoice {
    const char* code;
    const char* label;
};

// CASH has to stay first: the combo box selects its first item while it is filled, before its
// signal is connected, and m_type starts as CASH without being told.
constexpr TypeChoice kTypes[] = { { "CASH", "Espèces" }, { "CHECK", "Chèque" }, { "TRAITE", "Traite" },
    { "BANK_TRANSFER", "Virement" }, { "CREDIT_CARD", "Carte" } };

// A caption above its field, both shown or hidden together.
QWidget* captioned(const QString& caption, QWidget* field, QWidget* parent, QLabel** label = nullptr)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* text = new QLabel(caption, box);
    setRole(text, Role::fieldLabel);
    text->setBuddy(field);
    column->addWidget(text);
    column->addWidget(field);
    // Handed out for the number field, whose caption refresh() changes with the type.
    if (label)
        *label = text;
    return box;
}

} // namespace

SupplierPaymentLineDialog::SupplierPaymentLineDialog(std::optional<double> initialAmount, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("supplier_payment_line_dialog"));
    setWindowTitle(QStringLiteral("Ajouter un mode de paiement"));
    setMinimumWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Ajouter un mode de paiement"), this);
    setRole(title, Role::sectionTitle);
    column->addWidget(title);

    m_typeBox = new QComboBox(this);
    m_typeBox->setObjectName(QStringLiteral("supplier_payment_line_type"));
    for (const TypeChoice& type : kTypes)
        m_typeBox->addItem(QString::fromUtf8(type.label), QString::fromLatin1(type.code));
    column->addWidget(captioned(QStringLiteral("Mode paiement"), m_typeBox, this));

    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("supplier_payment_line_amount"));
    m_amount->setAccessibleName(QStringLiteral("Montant"));
    AmountInput::attach(m_amount);
    // Tested after rounding, so an amount that rounds to zero leaves the field empty instead of
    // showing 0.000.
    if (initialAmount && ReceiptMath::r3(*initialAmount) > 0)
        m_amount->setText(fixedDecimals(ReceiptMath::r3(*initialAmount), 3));
    column->addWidget(captioned(QStringLiteral("Montant"), m_amount, this));

    m_received = new QLineEdit(this);
    m_received->setObjectName(QStringLiteral("supplier_payment_line_received"));
    m_received->setAccessibleName(QStringLiteral("Montant reçu"));
    AmountInput::attach(m_received);
    m_cashRows.append(captioned(QStringLiteral("Montant reçu"), m_received, this));
    m_change = new QLabel(this);
    m_change->setObjectName(QStringLiteral("supplier_payment_line_change"));
    m_cashRows.append(m_change);

    m_bank = new QLineEdit(this);
    m_bank->setObjectName(QStringLiteral("supplier_payment_line_bank"));
    m_bank->setAccessibleName(QStringLiteral("Banque"));
    m_instrumentRows.append(captioned(QStringLiteral("Banque"), m_bank, this));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("supplier_payment_line_number"));
    m_instrumentRows.append(captioned(QStringLiteral("N° chèque"), m_number, this, &m_numberLabel));
    m_dueButton = new QPushButton(QStringLiteral("Choisir"), this);
    m_dueButton->setObjectName(QStringLiteral("supplier_payment_line_due"));
    m_dueButton->setAccessibleName(QStringLiteral("Échéance"));
    m_instrumentRows.append(captioned(QStringLiteral("Échéance"), m_dueButton, this));
    // The rows of both groups stay in the column for good; refresh() shows the group the type
    // needs, and hidden rows take no room.
    for (QWidget* row : m_cashRows + m_instrumentRows)
        column->addWidget(row);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("supplier_payment_line_close"));
    close->setProperty("variant", QStringLiteral("text"));
    // Keeps "Fermer" from becoming the Enter button when it gets the focus; Enter stays with
    // "Ajouter".
    close->setAutoDefault(false);
    m_add = buttons->addButton(QStringLiteral("Ajouter"), QDialogButtonBox::AcceptRole);
    m_add->setObjectName(QStringLiteral("supplier_payment_line_add"));
    m_add->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Accepting hangs on this click, not on the button box's accepted signal, so the rules are
    // checked once more before the dialog closes.
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (canSubmit())
            accept();
    });
    column->addWidget(buttons);

    // Connected after the items were added, so filling the box does not run setPaymentType() on a
    // half-built form.
    connect(m_typeBox, &QComboBox::currentIndexChanged, this,
        [this](int index) { setPaymentType(m_typeBox->itemData(index).toString()); });
    for (QLineEdit* edit : { m_amount, m_received, m_bank, m_number })
        connect(edit, &QLineEdit::textChanged, this, &SupplierPaymentLineDialog::refresh);
    connect(m_dueButton, &QPushButton::clicked, this, &SupplierPaymentLineDialog::pickDueDate);
    // One chain serves every type, since Tab passes over hidden fields.
    setTabOrder(m_typeBox, m_amount);
    setTabOrder(m_amount, m_received);
    setTabOrder(m_received, m_bank);
    setTabOrder(m_bank, m_number);
    setTabOrder(m_number, m_dueButton);
    m_amount->setFocus();
    // The initial amount was set before textChanged was connected, so the first state has to be
    // worked out here.
    refresh();
}

void SupplierPaymentLineDialog::ask(QWidget* context, std::optional<double> initialAmount,
    std::function<void(std::optional<SupplierPaymentLineRequestModel>)> onClosed)
{
    auto* dialog = new SupplierPaymentLineDialog(initialAmount, context->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<QWidget> guard = context;
    // Deletion on close waits for the event loop, so the dialog can still be read here. Having
    // `context` as receiver also drops the connection when that widget is destroyed.
    connect(dialog, &QDialog::finished, context, [dialog, guard, onClosed = std::move(onClosed)](int result) {
        if (!guard)
            return;
        onClosed(result == QDialog::Accepted ? std::optional(dialog->line()) : std::nullopt);
    });
    dialog->open();
    dialog->m_amount->setFocus();
}

// A comma is always a decimal mark, never a thousands separator: "1,250" is read as 1.250, not as
// one thousand two hundred and fifty.
double SupplierPaymentLineDialog::parse(const QString& text)
{
    QString dotted = text;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    return parseAmount(dotted);
}

bool SupplierPaymentLineDialog::requiresInstrument() const
{
    return m_type == u"CHECK" || m_type == u"TRAITE";
}

void SupplierPaymentLineDialog::setPaymentType(const QString& code)
{
    // An empty code is what the combo box gives when no item is selected; the type then stays as
    // it was.
    if (code.isEmpty())
        return;
    // Set before any field is cleared: clear() can fire textChanged, and the refresh() that
    // follows must already see the new type.
    m_type = code;
    const int index = m_typeBox->findData(code);
    if (index >= 0 && index != m_typeBox->currentIndex()) {
        // Needed when the type is set from code: without it, moving the combo box would call this
        // method a second time.
        const QSignalBlocker quiet(m_typeBox);
        m_typeBox->setCurrentIndex(index);
    }
    if (m_type != u"CASH")
        m_received->clear();
    // What belongs to another type is dropped, so it does not return when the user switches back.
    // From CHECK to TRAITE the bank, number and due date are kept.
    if (!requiresInstrument()) {
        m_bank->clear();
        m_number->clear();
        m_dueDate.reset();
    }
    // Still needed when the fields were already empty and no textChanged came.
    refresh();
}

// No day puts "Choisir" back on the button and, for CHECK and TRAITE, turns "Ajouter" off.
void SupplierPaymentLineDialog::setDueDate(std::optional<QDate> day)
{
    m_dueDate = day;
    refresh();
}

// For cash, an amount of 12.5 with 20 received gives 7.5. With 10 received, or for another type,
// it gives 0, so the change is never negative.
double SupplierPaymentLineDialog::change() const
{
    const double amount = parse(m_amount->text());
    const double received = parse(m_received->text());
    return m_type == u"CASH" && amount < received ? received - amount : 0.0;
}

bool SupplierPaymentLineDialog::canSubmit() const
{
    const double amount = parse(m_amount->text());
    // Written as a negation so that a NaN is turned down too.
    if (!(amount > 0))
        return false;
    // The exact sum is enough: 50 for 50 passes with no change. An empty received field counts as
    // 0 and blocks the line.
    if (m_type == u"CASH" && amount > parse(m_received->text()))
        return false;
    if (requiresInstrument())
        return !m_bank->text().trimmed().isEmpty() && !m_number->text().trimmed().isEmpty() && m_dueDate;
    return true;
}

// Does not check the rules itself; ask() calls it after an accepted close. Fields the type does
// not use stay unset in the request.
SupplierPaymentLineRequestModel SupplierPaymentLineDialog::line() const
{
    SupplierPaymentLineRequestModel line;
    line.paymentType = m_type;
    line.amount = ReceiptMath::r3(parse(m_amount->text()));
    if (m_type == u"CASH") {
        line.givenAmount = ReceiptMath::r3(parse(m_received->text()));
        line.renderedAmount = ReceiptMath::r3(change());
    }
    if (requiresInstrument()) {
        line.bank = m_bank->text().trimmed();
        line.numberInstrument = m_number->text().trimmed();
        // Local start of the chosen day, normally T00:00:00.000, written without a zone offset.
        if (m_dueDate)
            line.dueDate = m_dueDate->startOfDay().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    }
    return line;
}

void SupplierPaymentLineDialog::refresh()
{
    const bool cash = m_type == u"CASH";
    for (QWidget* row : std::as_const(m_cashRows))
        row->setVisible(cash);
    for (QWidget* row : std::as_const(m_instrumentRows))
        row->setVisible(requiresInstrument());
    m_numberLabel->setText(m_type == u"TRAITE" ? QStringLiteral("N° traite") : QStringLiteral("N° chèque"));
    m_number->setAccessibleName(m_numberLabel->text());
    m_change->setText(QStringLiteral("Rendu: ") + fixedDecimals(ReceiptMath::r3(change()), 3));
    m_dueButton->setText(
        m_dueDate ? m_dueDate->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("Choisir"));
    m_add->setEnabled(canSubmit());
}

void SupplierPaymentLineDialog::pickDueDate()
{
    const int year = QDate::currentDate().year();
    DayPickerOptions options;
    options.initial = m_dueDate.value_or(QDate::currentDate());
    // In 2030 this runs from 1 January 2025 to 1 January 2040: whole years behind, and no more
    // than the first day of the tenth year ahead.
    options.first = QDate(year - 5, 1, 1);
    options.last = QDate(year + 10, 1, 1);
    // The day comes back through a callback, by which time this dialog may have been closed and
    // deleted.
    QPointer<SupplierPaymentLineDialog> self = this;
    pickDay(this, options, [self](QDate day) {
        if (self)
            self->setDueDate(day);
    });
}

} // namespace zantiro
