/*
 * Runs the form the payment sheets are built on: amount, mode, change to give back and the two
 * buttons. Edits of the amount or mode go through refresh(), which rewrites the texts from the
 * current input, and "Valider" or Enter goes through validate(), which lets a positive amount
 * reach the derived sheet's submit(). The flag set by setSubmitting() holds back a second
 * validation and reject() while a payment runs. A derived sheet has to call setTitle() or another
 * method that refreshes once it is built, because the constructor leaves the labels that depend on
 * helpText() unfilled.
 */
#include "features/debts/presentation/sheets/debt_payment_sheet.h"

#include "common/widgets/amount_input.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/state/async_value.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/debts/public/debt_payment_request.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

// Rethrows the stored exception to learn its type, so the pointer must not be null.
QString paymentFailureMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        // A blank detail counts as missing: a detail of spaces with the title "Refusé" gives
        // "Refusé". The detail is dereferenced only once it is known to hold text.
        const QString text = apiError.detail().value_or(QString()).trimmed().isEmpty()
            ? apiError.title().value_or(QString())
            : *apiError.detail();
        return text.trimmed().isEmpty() ? QStringLiteral("Erreur paiement") : text.trimmed();
    } catch (const std::exception&) {
        return QStringLiteral("Erreur paiement: ") + failureWords(error);
    }
}

DebtPaymentSheet::DebtPaymentSheet(ProviderContainer& container, double owed, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_owed(owed)
{
    // Blocks the opener's window but not the application's other windows.
    setWindowModality(Qt::WindowModal);
    if (parent)
        resize(parent->width(), parent->height());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_title->setWordWrap(true);
    setRole(m_title, Role::dialogTitle);
    head->addWidget(m_title, 1);
    column->addLayout(head);

    m_amountLabel = new QLabel;
    m_amountLabel->setObjectName(QStringLiteral("amountLabel"));
    column->addWidget(m_amountLabel);
    m_amount = new QLineEdit(debtAmountText(owed));
    m_amount->setObjectName(QStringLiteral("amountField"));
    // This only suggests a keyboard layout to on-screen input; what the field accepts is set by
    // the amount rule attached next.
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AmountInput::attach(m_amount, kPaymentAmountRule);
    // "Payer tout" fills the amount: it stands beside it, the next stop after it.
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(m_amount, 1);
    m_payAll = new QPushButton(QStringLiteral("Payer tout"));
    m_payAll->setObjectName(QStringLiteral("payAll"));
    m_payAll->setFlat(true);
    amountRow->addWidget(m_payAll);
    column->addLayout(amountRow);
    m_invalid = new QLabel(QStringLiteral("Montant invalide"));
    m_invalid->setObjectName(QStringLiteral("amountInvalid"));
    QPalette red = m_invalid->palette();
    red.setColor(QPalette::WindowText, AppTheme::colors().error);
    m_invalid->setPalette(red);
    m_invalid->hide();
    column->addWidget(m_invalid);
    m_help = new QLabel;
    m_help->setObjectName(QStringLiteral("amountHelp"));
    column->addWidget(m_help);
    m_unconfirmedNote = new QLabel;
    m_unconfirmedNote->setObjectName(QStringLiteral("unconfirmedNote"));
    m_unconfirmedNote->setWordWrap(true);
    // Shows the inserted amount literally, never as markup.
    m_unconfirmedNote->setTextFormat(Qt::PlainText);
    setRole(m_unconfirmedNote, Role::notice);
    setTone(m_unconfirmedNote, Tone::warning);
    m_unconfirmedNote->hide();
    column->addWidget(m_unconfirmedNote);

    column->addWidget(new QLabel(QStringLiteral("Type paiement")));
    m_mode = new QComboBox;
    m_mode->setObjectName(QStringLiteral("paymentType"));
    // The type is kept as an int in the item data, which paymentType() and showPayment() both rely
    // on.
    for (const PaymentType type : kPaymentTypes)
        m_mode->addItem(PaymentTypeBackend::label(type), int(type));
    column->addWidget(m_mode);

    m_changeBox = new QLabel;
    m_changeBox->setObjectName(QStringLiteral("changeBox"));
    // Needed for the bold tags that refresh() puts around the change.
    m_changeBox->setTextFormat(Qt::RichText);
    setRole(m_changeBox, Role::notice);
    setTone(m_changeBox, Tone::success);
    column->addWidget(m_changeBox);
    column->addStretch();

    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Annuler"));
    m_cancel->setObjectName(QStringLiteral("cancelPayment"));
    buttons->addWidget(m_cancel, 1);
    m_validate = new QPushButton(AppIcons::icon(AppIcon::wallet), QStringLiteral("Valider"));
    m_validate->setObjectName(QStringLiteral("validatePayment"));
    m_validate->setDefault(true);
    buttons->addWidget(m_validate, 1);
    m_progress = new CircularProgressIndicator;
    m_progress->setFixedSize(16, 16);
    m_progress->hide();
    buttons->addWidget(m_progress);
    column->addLayout(buttons);

    // Runs after the last control is in place, so that the tab order covers the whole form.
    tabInReadingOrder(this);

    // Connected last on purpose: filling the amount and the modes above would otherwise call
    // refresh(), and through it helpText(), which is still pure virtual while this constructor
    // runs.
    connect(m_payAll, &QPushButton::clicked, this, [this] { m_amount->setText(debtAmountText(m_owed)); });
    connect(m_amount, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_amount, &QLineEdit::returnPressed, this, [this] { validate(); });
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_validate, &QPushButton::clicked, this, [this] { validate(); });
}

void DebtPaymentSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restored window. Selecting again
    // then would let the next key wipe what was typed.
    if (event->spontaneous())
        return;
    m_amount->setFocus(Qt::OtherFocusReason);
    m_amount->selectAll();
}

void DebtPaymentSheet::setTitle(const QString& title)
{
    m_title->setText(title);
    // Also gives the amount label, the help line and the change box their first content.
    refresh();
}

// Uses the same rule as the field, so a stored typing and the current input can be compared as
// numbers.
double typedAmount(const QString& text) { return readAmount(text, kPaymentAmountRule).value.value_or(0.0); }

// Nothing while a refused typing stands: the text left is not the amount typed.
double DebtPaymentSheet::input() const
{
    return AmountInput::read(m_amount, kPaymentAmountRule).value.value_or(0.0);
}

// With 5 owed, an input of 7 applies 5 and an input of 3 applies 3.
double DebtPaymentSheet::applied() const { return std::min(input(), m_owed); }

PaymentType DebtPaymentSheet::paymentType() const
{
    const QVariant chosen = m_mode->currentData();
    // Falls back on cash when no item is selected.
    return chosen.isValid() ? PaymentType(chosen.toInt()) : PaymentType::CASH;
}

double DebtPaymentSheet::change() const
{
    // With 7.5 owed, 10 in cash gives 2.5 back. In the other modes the excess gives no change,
    // though applied() still caps it.
    return paymentType() == PaymentType::CASH && input() > m_owed ? input() - m_owed : 0;
}

void DebtPaymentSheet::refresh()
{
    m_amountLabel->setText(paymentType() == PaymentType::CASH ? QStringLiteral("Montant donné (cash)")
                                                              : QStringLiteral("Montant à payer"));
    m_help->setText(helpText());
    // The same condition as in change(), so the box is visible exactly when there is something to
    // give back.
    const bool showChange = paymentType() == PaymentType::CASH && input() > m_owed;
    m_changeBox->setText(QStringLiteral("Monnaie à rendre : <b>%1</b>").arg(debtAmountText(change())));
    m_changeBox->setVisible(showChange);
}

void DebtPaymentSheet::validate()
{
    // The guard rests on m_submitting, so submit() must call setSubmitting(true) before it first
    // suspends; otherwise a second press would submit again.
    if (m_submitting)
        return;
    // An empty, unreadable or refused amount reads as 0 and ends here with "Montant invalide"
    // shown.
    const bool valid = input() > 0;
    m_invalid->setVisible(!valid);
    if (valid)
        submit();
}

void DebtPaymentSheet::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* control : { static_cast<QWidget*>(m_payAll), static_cast<QWidget*>(m_mode),
             static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_validate) })
        control->setEnabled(!submitting);
    // The progress circle stands in for the icon while the payment runs.
    m_validate->setIcon(submitting ? QIcon() : AppIcons::icon(AppIcon::wallet));
    m_progress->setVisible(submitting);
}

void DebtPaymentSheet::setUnconfirmed(const std::optional<QString>& amount)
{
    // Once set, the flag stays set: settling the payment hides the note, but the opener's figures
    // may be out of date all the same.
    m_reload = m_reload || amount.has_value();
    if (amount)
        m_unconfirmedNote->setText(
            QStringLiteral("Le paiement de %1 n'est pas confirmé par le serveur : « Valider » le renvoie tel "
                           "qu'il était, sans le compter deux fois.")
                .arg(*amount));
    m_unconfirmedNote->setVisible(amount.has_value());
}

QString DebtPaymentSheet::typedText() const { return m_amount->text(); }

void DebtPaymentSheet::showPayment(const QString& typed, PaymentType type)
{
    m_amount->setText(typed);
    // findData gives -1 for a mode that is not listed; the first one is then chosen rather than
    // none.
    m_mode->setCurrentIndex(std::max(0, m_mode->findData(int(type))));
    // Called directly because the signals stay silent when neither the text nor the mode changes.
    refresh();
}

void DebtPaymentSheet::showPending(const std::optional<PendingDebtPayment>& earlier)
{
    // Without an earlier payment the form keeps the amount owed that the constructor filled in.
    if (!earlier)
        return;
    showPayment(earlier->typed, earlier->paymentType);
    setUnconfirmed(earlier->amount());
}

bool DebtPaymentSheet::shows(const PendingDebtPayment& earlier) const
{
    // Compares the amounts as read, so two typings of the same value match. A refused typing reads
    // as 0 and does not match a positive payment.
    return paymentType() == earlier.paymentType && input() == typedAmount(earlier.typed);
}

// Leaves the typed amount alone; what derives from it moves. With 10 typed in cash, going from 8
// owed to 5 changes the applied amount from 8 to 5 and the change from 2 to 5.
void DebtPaymentSheet::setOwed(double owed)
{
    m_owed = owed;
    refresh();
}

// The texts are taken by value because the coroutine outlives the call: references could dangle
// while the question is open.
QCoro::Task<bool> DebtPaymentSheet::askAnotherPayment(QString earlierAmount, QString askedAmount)
{
    QCoro::Task<bool> asking = askSecondWrite(this,
        QStringLiteral("Le paiement de %1 est enregistré. Enregistrer aussi %2 ?")
            .arg(earlierAmount, askedAmount));
    co_return co_await asking;
}

// "Annuler" and Escape both end here. A running payment keeps the sheet open, so its outcome still
// has a form to come back to.
void DebtPaymentSheet::reject()
{
    if (m_submitting)
        return;
    // The server may hold the payment: the opener reads what it holds.
    if (m_reload)
        QDialog::accept();
    else
        QDialog::reject();
}

void DebtPaymentSheet::failed(const std::exception_ptr& error)
{
    // Frees the form before the message appears. The amount and mode are left as they were, ready
    // for another "Valider".
    setSubmitting(false);
    SnackbarUtil::showError(this, paymentFailureMessage(error));
}

} // namespace zantiro
