/*
 * Builds the row of widgets for one settlement line and turns what is typed there into a
 * SettlementLine. Its captions, visibility and enabled states are worked out in one place,
 * refresh(), which runs at the end of construction, on a mode change and after the setters for the
 * day, removability and submission. The row decides nothing about the settlement: the rest, remove
 * and day buttons just emit signals, and the owner answers through setters such as setAmountText()
 * and setDay(). The amount stays raw text, so whoever reads value() has to parse it.
 */
#include "features/debts/presentation/sheets/pay_line.h"

#include "common/widgets/amount_input.h"
#include "core/theme/app_icons.h"
#include "features/debts/presentation/sheets/debt_payment_sheet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// The modes a settlement offers: no payment on account here.
const QList<PaymentType> kSettlementModes
    = { PaymentType::CASH, PaymentType::CARD, PaymentType::TRANSFER, PaymentType::CHEQUE };

// The name is the object name, not the wording: the label starts empty and refresh() fills it,
// because its text depends on the mode.
QLabel* caption(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

PayLine::PayLine(PaymentType type, const QString& amountText, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("payLine"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);

    auto* row = new QHBoxLayout;
    auto* amountColumn = new QVBoxLayout;
    m_amountLabel = caption(QStringLiteral("lineAmountLabel"), this);
    amountColumn->addWidget(m_amountLabel);
    auto* amountRow = new QHBoxLayout;
    m_amount = new QLineEdit(amountText, this);
    m_amount->setObjectName(QStringLiteral("lineAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AmountInput::attach(m_amount, kPaymentAmountRule);
    amountRow->addWidget(m_amount, 1);
    m_rest = new QToolButton(this);
    m_rest->setObjectName(QStringLiteral("lineRest"));
    m_rest->setIcon(AppIcons::icon(AppIcon::wallet));
    m_rest->setToolTip(QStringLiteral("Reste"));
    amountRow->addWidget(m_rest);
    amountColumn->addLayout(amountRow);
    row->addLayout(amountColumn, 2);

    auto* modeColumn = new QVBoxLayout;
    modeColumn->addWidget(new QLabel(QStringLiteral("Mode"), this));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("lineMode"));
    // Each entry carries its enum value as item data, which value() casts back, so neither the
    // labels nor their order matter to the result.
    for (const PaymentType mode : kSettlementModes)
        m_mode->addItem(PaymentTypeBackend::label(mode), int(mode));
    // A type missing from kSettlementModes gives index -1 and leaves the box without a selection;
    // value() then reports CASH. offers() lets a caller check beforehand.
    m_mode->setCurrentIndex(m_mode->findData(int(type)));
    modeColumn->addWidget(m_mode);
    row->addLayout(modeColumn, 1);

    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("lineRemove"));
    m_remove->setIcon(AppIcons::icon(AppIcon::remove));
    m_remove->setToolTip(QStringLiteral("Retirer"));
    row->addWidget(m_remove, 0, Qt::AlignBottom);
    column->addLayout(row);

    // The instrument fields share one container, so a single setVisible() in refresh() shows or
    // hides them together.
    m_details = new QWidget(this);
    m_details->setObjectName(QStringLiteral("lineDetails"));
    auto* grid = new QGridLayout(m_details);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Banque"), m_details), 0, 0);
    m_bank = new QLineEdit(m_details);
    m_bank->setObjectName(QStringLiteral("lineBank"));
    grid->addWidget(m_bank, 1, 0);
    m_numberLabel = caption(QStringLiteral("lineNumberLabel"), m_details);
    grid->addWidget(m_numberLabel, 0, 1);
    m_number = new QLineEdit(m_details);
    m_number->setObjectName(QStringLiteral("lineNumber"));
    grid->addWidget(m_number, 1, 1);
    m_dayLabel = caption(QStringLiteral("lineDayLabel"), m_details);
    grid->addWidget(m_dayLabel, 2, 0, 1, 2);
    m_dayButton = new QPushButton(m_details);
    m_dayButton->setObjectName(QStringLiteral("lineDay"));
    grid->addWidget(m_dayButton, 3, 0, 1, 2);
    column->addWidget(m_details);

    // Connected after the amount is filled in, so the initial text emits nothing. Later changes
    // do, including those made through setAmountText().
    connect(m_amount, &QLineEdit::textChanged, this, &PayLine::amountChanged);
    connect(m_rest, &QToolButton::clicked, this, &PayLine::restRequested);
    connect(m_remove, &QToolButton::clicked, this, &PayLine::removeRequested);
    connect(m_dayButton, &QPushButton::clicked, this, &PayLine::dayRequested);
    // This must come after the initial selection above: refresh() touches labels and buttons that
    // did not exist yet at that point.
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] {
        refresh();
        emit amountChanged(); // the cash figures follow the mode
    });
    refresh();
}

// Bank, number and day are returned whatever the mode, even while their fields are hidden. A line
// switched from cheque to cash still carries them, so a reader must look at the mode before using
// them.
SettlementLine PayLine::value() const
{
    const QVariant chosen = m_mode->currentData();
    return { chosen.isValid() ? PaymentType(chosen.toInt()) : PaymentType::CASH, m_amount->text(),
        m_bank->text(), m_number->text(), m_day };
}

void PayLine::setAmountText(const QString& text) { m_amount->setText(text); }

bool PayLine::offers(PaymentType type) { return kSettlementModes.contains(type); }

void PayLine::setInstrument(const QString& bank, const QString& number)
{
    m_bank->setText(bank);
    m_number->setText(number);
}

void PayLine::setDay(QDate day)
{
    m_day = day;
    refresh();
}

// A line starts as not removable, so its remove button stays disabled until the owner calls this
// with true.
void PayLine::setRemovable(bool removable)
{
    m_removable = removable;
    refresh();
}

void PayLine::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    refresh();
}

// Reads the mode back through value() and derives everything from it and the stored flags. It
// emits no signal of its own and can be repeated freely.
void PayLine::refresh()
{
    const SettlementLine line = value();
    const bool cheque = line.paymentType == PaymentType::CHEQUE;
    m_amountLabel->setText(line.paymentType == PaymentType::CASH ? QStringLiteral("Montant (espèces)")
                                                                 : QStringLiteral("Montant"));
    // Hiding does not clear: going from cheque to card and back shows the same bank and number
    // again.
    m_details->setVisible(line.hasInstrument());
    m_numberLabel->setText(cheque ? QStringLiteral("N° chèque") : QStringLiteral("Référence virement"));
    m_dayLabel->setText(cheque ? QStringLiteral("Échéance") : QStringLiteral("Date"));
    m_dayButton->setText(
        m_day ? m_day->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("Sélectionner une date"));
    m_rest->setEnabled(!m_submitting);
    m_mode->setEnabled(!m_submitting);
    // Both conditions count, so the end of a submission does not make a line removable that was
    // not so before.
    m_remove->setEnabled(!m_submitting && m_removable);
    m_dayButton->setEnabled(!m_submitting);
}

} // namespace zantiro
