/*
 * Settles one debt through several lines, each with its own mode, and posts them as separate
 * payments. The constructor starts from a cash line for the whole amount or from the payment still
 * unconfirmed, and refresh() derives the figures from the lines whenever they change. submit()
 * checks the lines and starts settle(), which first resolves an unconfirmed payment that differs
 * from what is typed, then gives the plan to postInTurn() and closes through finish().
 * m_debt.remainingAmount is the amount that checks, figures and plan all measure against. While
 * m_submitting is set the sheet can be neither edited nor dismissed.
 */
#include "features/debts/presentation/sheets/pay_invoice_debt_sheet.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/debts/controllers/debt_controller.h"
#include "features/debts/controllers/debt_payment_intents.h"
#include "features/debts/presentation/public/pay_invoice_debt_sheet.h"
#include "features/debts/presentation/sheets/pay_line.h"
#include "features/debts/public/providers.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace zantiro {

namespace {

QString tnd(double amount) { return debtAmountText(amount) + QStringLiteral(" TND"); }

// A summary row: the label on the left, the amount on the right.
QWidget* summaryRow(const QString& label, QLabel*& value, const QString& valueName, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(label, row), 1);
    // Sets the caller's pointer through the reference, so members such as m_total point at the
    // label that refresh() fills later.
    value = new QLabel(row);
    value->setObjectName(valueName);
    line->addWidget(value);
    return row;
}

// A payment as a line shows it: the cash handed over, else what it applies.
QString typedOf(const DebtPaymentRequest& payment)
{
    return payment.givenAmount ? debtAmountText(*payment.givenAmount) : payment.amount;
}

// Posts the payments one after the other, counting those recorded; stops at the first that did not
// end recorded. Each line is a payment of its own, under a key of its own, the first under
// `firstIntent` (the unconfirmed payment it sends again as it was); a line whose answer is lost is
// looked for in the debt's history, and left unknown it stays the debt's pending payment, which
// the sheet opened again shows and sends again under its key.
QCoro::Task<WriteResult<Debt>> postInTurn(QPointer<DebtController> controller, qint64 debtId,
    QList<DebtPaymentRequest> payments, std::optional<PendingDebtPayment> firstIntent,
    UnconfirmedWrites writes, std::shared_ptr<int> posted)
{
    const QString target = debtPaymentTarget(debtId);
    for (qsizetype i = 0; i < payments.size(); ++i) {
        PendingDebtPayment payment;
        if (i == 0 && firstIntent) {
            // Taken whole, with its intent and its sending time, so it goes out as the same
            // payment and not as a second one.
            payment = *firstIntent;
        } else {
            // The line before is settled: the debt's target gives a new intent.
            payment.intent = writes.take(target);
            // The sending time is that of this line, not of the whole settlement, since the lines
            // before it have had their own waits.
            payment.sentAt = QDateTime::currentDateTime();
            payment.typed = typedOf(payments.at(i));
            payment.paymentType = payments.at(i).paymentType;
            payment.debtRequest = payments.at(i);
        }
        QCoro::Task<WriteResult<Debt>> writing = writeDebtPayment(controller, debtId, payment);
        const WriteResult<Debt> line = co_await writing;
        settlePayment(writes, target, payment);
        // Stopping here keeps at most one line pending under the debt's target; the lines after it
        // are not sent at all.
        if (!line.isSaved())
            co_return line;
        // Counted as soon as a line is recorded, so the caller knows about it even if a later one
        // fails: with three lines and the second refused, the count is 1.
        ++*posted;
    }
    // The default result stands for everything recorded; settle() reads it with isSaved().
    co_return WriteResult<Debt> {};
}

} // namespace

PayInvoiceDebtSheet::PayInvoiceDebtSheet(ProviderContainer& container, const Debt& debt, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_debt(debt)
{
    setObjectName(QStringLiteral("payInvoiceDebtSheet"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    // The sale code stands in when the debt has no document number.
    const QString named = QStringLiteral("Encaisser — ")
        + (debt.documentNumber.isEmpty() ? debt.saleCode : debt.documentNumber);
    // The name a notice gives the sheet when what was typed in it is lost.
    setWindowTitle(named);
    auto* title = new QLabel(named, this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setWordWrap(true);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    m_remaining = new QLabel(QStringLiteral("Reste à payer : ") + tnd(debt.remainingAmount), this);
    m_remaining->setObjectName(QStringLiteral("sheetRemaining"));
    QFont bold = m_remaining->font();
    bold.setBold(true);
    m_remaining->setFont(bold);
    column->addWidget(m_remaining);

    m_lineColumn = new QVBoxLayout;
    column->addLayout(m_lineColumn);
    m_addMode = new QPushButton(AppIcons::icon(AppIcon::add), QStringLiteral("Ajouter un mode"), this);
    m_addMode->setObjectName(QStringLiteral("addMode"));
    m_addMode->setFlat(true);
    column->addWidget(m_addMode, 0, Qt::AlignLeft);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    column->addWidget(separator);
    column->addWidget(
        summaryRow(QStringLiteral("Total saisi"), m_total, QStringLiteral("totalEntered"), this));
    column->addWidget(summaryRow(
        QStringLiteral("Imputé sur la facture"), m_applied, QStringLiteral("appliedAmount"), this));
    m_changeRow
        = summaryRow(QStringLiteral("Monnaie à rendre"), m_change, QStringLiteral("changeAmount"), this);
    m_changeRow->setObjectName(QStringLiteral("changeRow"));
    QFont heaviest = m_change->font();
    heaviest.setWeight(QFont::Black);
    m_change->setFont(heaviest);
    column->addWidget(m_changeRow);

    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("cancelSettlement"));
    buttons->addWidget(m_cancel, 1);
    m_submit = new QPushButton(AppIcons::icon(AppIcon::wallet), QStringLiteral("Encaisser"), this);
    m_submit->setObjectName(QStringLiteral("submitSettlement"));
    m_submit->setDefault(true);
    buttons->addWidget(m_submit, 1);
    m_progress = new CircularProgressIndicator(this);
    m_progress->setFixedSize(16, 16);
    m_progress->hide();
    buttons->addWidget(m_progress);
    column->addLayout(buttons);

    // The new line proposes what the others leave open: with 100 owed and 70 on the first line it
    // starts at 30. refresh() must follow, because addLine() does not update the figures itself.
    connect(m_addMode, &QPushButton::clicked, this, [this] {
        addLine(PaymentType::CARD, debtAmountText(settlementStillOpen(m_debt.remainingAmount, lines())));
        refresh();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &PayInvoiceDebtSheet::submit);

    m_unconfirmedNote = new QLabel(this);
    m_unconfirmedNote->setObjectName(QStringLiteral("unconfirmedNote"));
    m_unconfirmedNote->setWordWrap(true);
    m_unconfirmedNote->setTextFormat(Qt::PlainText);
    setRole(m_unconfirmedNote, Role::notice);
    setTone(m_unconfirmedNote, Tone::warning);
    m_unconfirmedNote->hide();
    // Position 2 comes right after the title and the remaining amount, above the lines. A widget
    // added before these would shift it.
    column->insertWidget(2, m_unconfirmedNote);

    // Opened again over a payment whose outcome is unknown: that payment, not a fresh form.
    const std::optional<PendingDebtPayment> earlier
        = pendingPayment(container.read(unconfirmedWritesProvider), debtPaymentTarget(debt.id));
    // The line is filled from the stored request so that, left untouched, it yields the same
    // payment again and settle() can recognise it. A mode that PayLine does not offer falls back
    // to a fresh cash line, while the note below still tells of the unconfirmed payment.
    if (earlier && earlier->debtRequest && PayLine::offers(earlier->paymentType)) {
        PayLine* line = addLine(earlier->paymentType, earlier->typed);
        line->setInstrument(earlier->debtRequest->bank.value_or(QString()),
            earlier->debtRequest->numberInstrument.value_or(QString()));
        if (earlier->debtRequest->dueDate)
            line->setDay(QDateTime::fromString(*earlier->debtRequest->dueDate, Qt::ISODateWithMs).date());
    } else {
        addLine(PaymentType::CASH, debtAmountText(debt.remainingAmount));
    }
    if (earlier)
        showUnconfirmed(earlier->amount());
    // Needed once at the end: it fills the figures, hides the change row when there is no change
    // and sets whether the first line can be removed.
    refresh();
    if (parent)
        resize(parent->width(), sizeHint().height());
}

// A snapshot of what is typed, in the order of m_lines. fillRest() passes an index from m_lines
// along with this list, so the two must keep the same order.
QList<SettlementLine> PayInvoiceDebtSheet::lines() const
{
    QList<SettlementLine> values;
    for (const PayLine* line : m_lines)
        values.append(line->value());
    return values;
}

// The sheet owns the line as its parent, and m_lines holds it for reading. Callers run refresh()
// afterwards, as adding a line changes both the totals and whether lines can be removed.
PayLine* PayInvoiceDebtSheet::addLine(PaymentType type, const QString& amountText)
{
    auto* line = new PayLine(type, amountText, this);
    m_lines.append(line);
    m_lineColumn->addWidget(line);
    connect(line, &PayLine::amountChanged, this, &PayInvoiceDebtSheet::refresh);
    connect(line, &PayLine::restRequested, this, [this, line] { fillRest(line); });
    connect(line, &PayLine::removeRequested, this, [this, line] { removeLine(line); });
    connect(line, &PayLine::dayRequested, this, [this, line] { pickDay(line); });
    return line;
}

void PayInvoiceDebtSheet::removeLine(PayLine* line)
{
    // The last line stays, so the sheet never ends up without one; while payments are going out
    // the lines are left alone.
    if (m_submitting || m_lines.size() < 2)
        return;
    m_lines.removeOne(line);
    // Out of the sheet at once; deleted once its own click is over.
    line->hide();
    line->setParent(nullptr);
    line->deleteLater();
    refresh();
}

// The line's own amount is left out of the count: with 100 owed and 30 on the other lines it gets
// 70, whatever it held before.
void PayInvoiceDebtSheet::fillRest(PayLine* line)
{
    line->setAmountText(
        debtAmountText(settlementStillOpen(m_debt.remainingAmount, lines(), m_lines.indexOf(line))));
}

void PayInvoiceDebtSheet::pickDay(PayLine* line)
{
    if (m_submitting)
        return;
    const QDate today = m_container.read(clockProvider)->now().date();
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("settlementDayPicker"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    // From 1 January of last year to 1 January five years on: in 2030 that is 2029 to 2035.
    calendar->setDateRange(QDate(today.year() - 1, 1, 1), QDate(today.year() + 5, 1, 1));
    calendar->setSelectedDate(line->value().day.value_or(today));
    column->addWidget(calendar);
    // Guarded, because the dialog belongs to the sheet and not to the line, so the line could be
    // deleted before a day is chosen.
    QPointer<PayLine> target = line;
    const auto chosen = [dialog, target](QDate day) {
        if (target)
            target->setDay(day);
        dialog->accept();
    };
    // clicked covers the mouse and activated the Return key. A double click may run the handler
    // twice, which just sets the same day again.
    connect(calendar, &QCalendarWidget::activated, dialog, chosen);
    connect(calendar, &QCalendarWidget::clicked, dialog, chosen);
    dialog->open();
}

void PayInvoiceDebtSheet::refresh()
{
    const SettlementFigures figures = settlementFigures(m_debt.remainingAmount, lines());
    m_total->setText(tnd(figures.total));
    m_applied->setText(tnd(figures.applied));
    m_change->setText(tnd(figures.change));
    // The row shows only when there is change to give back, which takes a cash line and a total
    // above what is owed.
    m_changeRow->setVisible(figures.change > 0);
    // Follows the rule that removeLine() enforces: with a single line left, it cannot be removed.
    for (PayLine* line : m_lines)
        line->setRemovable(m_lines.size() >= 2);
}

void PayInvoiceDebtSheet::setSubmitting(bool submitting)
{
    // The flag is needed besides the disabled buttons: reject() can also come from Escape or the
    // window's close button, and removeLine() and pickDay() test it too.
    m_submitting = submitting;
    for (PayLine* line : m_lines)
        line->setSubmitting(submitting);
    for (QPushButton* button : { m_addMode, m_cancel, m_submit })
        button->setEnabled(!submitting);
    m_submit->setIcon(submitting ? QIcon() : AppIcons::icon(AppIcon::wallet));
    m_progress->setVisible(submitting);
}

void PayInvoiceDebtSheet::showUnconfirmed(const std::optional<QString>& amount)
{
    if (amount)
        m_unconfirmedNote->setText(QStringLiteral(
            "Le paiement de %1 n'est pas confirmé par le serveur : « Encaisser » le renvoie tel "
            "qu'il était, sans le compter deux fois.")
                                       .arg(*amount));
    // None only hides the note; its old text stays in the label unseen.
    m_unconfirmedNote->setVisible(amount.has_value());
}

void PayInvoiceDebtSheet::submit()
{
    if (m_submitting)
        return;
    const QList<SettlementLine> typed = lines();
    // Checked before anything else, since the plan would silently cap lines that go beyond what is
    // owed instead of reporting them.
    if (const std::optional<QString> error = settlementError(m_debt.remainingAmount, typed)) {
        SnackbarUtil::showError(this, *error);
        return;
    }
    const std::optional<PaymentContext> context = paymentContextFor(this, m_container);
    if (!context)
        return;
    startTask(this, settle(*context), [] {});
}

QCoro::Task<> PayInvoiceDebtSheet::settle(PaymentContext context)
{
    QPointer<PayInvoiceDebtSheet> self = this;
    // These are kept as locals so that the writes can still be settled after a wait during which
    // the sheet was destroyed.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = debtPaymentTarget(m_debt.id);
    const std::optional<PendingDebtPayment> earlier = pendingPayment(writes, target);
    QPointer<DebtController> controller = m_container.notifier(debtControllerProvider);
    // Planned on the amount owed as known now. afterEarlier() replaces the plan if an earlier
    // payment turns out to have lowered it.
    SettlementPlan plan = settlementPlan(m_debt.remainingAmount, lines(), context);
    setSubmitting(true);
    // The lines still say the unconfirmed payment: it goes again as it was, under its key.
    const bool again = earlier && earlier->debtRequest && plan.payments.size() == 1
        && plan.payments.first().samePaymentAs(*earlier->debtRequest);
    if (earlier && earlier->debtRequest && !again) {
        // Another settlement was typed since: the unconfirmed payment is settled first, as it was.
        QCoro::Task<WriteResult<Debt>> settling = writeDebtPayment(controller, m_debt.id, *earlier);
        WriteResult<Debt> first = co_await settling;
        // Settled before looking at self, so the outcome is kept even if the sheet has gone.
        settlePayment(writes, target, *earlier);
        if (!self)
            co_return;
        if (first.status == WriteStatus::unknown) {
            // Nothing of what is typed now went: the lines wait for it.
            setSubmitting(false);
            // Marks the result as concerning the earlier payment and not the lines typed now,
            // before the message is built from it.
            first.earlier = true;
            SnackbarUtil::showError(
                this, writeFailureWords(first, QStringLiteral("Le paiement n'est pas confirmé")));
            co_return;
        }
        // A refusal as already done counts as recorded only if the payment was found too.
        const bool recorded = first.isSaved() || (first.status == WriteStatus::alreadyDone && first.found);
        if (recorded) {
            // The plan goes by reference and may be replaced. That works because this coroutine's
            // frame, which holds it, stays alive while it waits for the answer.
            QCoro::Task<bool> deciding = afterEarlier(*earlier, first, context, plan);
            const bool goOn = co_await deciding;
            // On a no, afterEarlier() has already closed the sheet or unlocked it for correction,
            // so nothing remains to do here.
            if (!self || !goOn)
                co_return;
        }
        // Reached when the operator agrees to pay more, with the new plan, and when the earlier
        // payment was refused and not found, with the plan as first made.
        showUnconfirmed(std::nullopt);
    }
    // Shared with postInTurn(), which raises it line by line, and read here after the wait even
    // when the posting stopped midway.
    auto posted = std::make_shared<int>(0);
    const QString done = plan.leftOpen > 0 ? QStringLiteral("Paiement partiel enregistré.")
                                           : QStringLiteral("Facture encaissée.");
    QCoro::Task<WriteResult<Debt>> posting
        = postInTurn(controller, m_debt.id, plan.payments, again ? earlier : std::nullopt, writes, posted);
    const WriteResult<Debt> end = co_await posting;
    if (!self)
        co_return;
    if (end.isSaved()) {
        finish(true, [done](QWidget* opener) { SnackbarUtil::showSuccess(opener, done); });
        co_return;
    }
    // A line unconfirmed, or refused as done and found recorded, stands on the server or may:
    // the editor reads the document again.
    const bool unknown = end.status == WriteStatus::unknown;
    // The sheet can end as paid despite a failure: if the first of two lines is recorded and the
    // second refused, the count is 1 and the opener is told to reload. If the very first line is
    // refused and not found, it ends as not paid.
    finish(*posted > 0 || unknown || end.found, [end, unknown](QWidget* opener) {
        if (unknown)
            SnackbarUtil::showError(
                opener, writeFailureWords(end, QStringLiteral("Le paiement n'est pas confirmé")));
        else
            SnackbarUtil::showException(opener, end.failure);
    });
}

// Returns true only when the operator wants the typed lines paid as well, and by then the plan has
// been rebuilt. In the other cases the sheet is already closed, unlocked for correction or gone.
QCoro::Task<bool> PayInvoiceDebtSheet::afterEarlier(
    PendingDebtPayment earlier, WriteResult<Debt> first, PaymentContext context, SettlementPlan& plan)
{
    QPointer<PayInvoiceDebtSheet> self = this;
    QPointer<DebtController> controller = m_container.notifier(debtControllerProvider);
    std::optional<double> left;
    // The record that came with the answer spares a second trip; otherwise the amount is read
    // through the controller, and if that gives none the old one stays.
    if (first.record)
        left = first.record->remainingAmount;
    else if (controller) {
        QCoro::Task<std::optional<double>> reading = controller->remainingOf(m_debt);
        left = co_await reading;
    }
    if (!self)
        co_return false;
    showUnconfirmed(std::nullopt);
    if (left) {
        // Stored in m_debt because the check, the new plan, the figures and the fill-rest action
        // all read it from there.
        m_debt.remainingAmount = *left;
        m_remaining->setText(QStringLiteral("Reste à payer : ") + tnd(*left));
        refresh();
    }
    const QString stored = QStringLiteral("Le paiement de %1 est enregistré.").arg(earlier.amount());
    const auto onlyTheFirst = [this, stored] {
        finish(true, [stored](QWidget* opener) { SnackbarUtil::showSuccess(opener, stored); });
    };
    if (m_debt.remainingAmount < 0.0005) { // nothing left to pay
        onlyTheFirst();
        co_return false;
    }
    const QList<SettlementLine> typed = lines();
    // Lines that passed against the old amount may not pass now: with 100 owed, 80 by card was
    // fine, but after an earlier payment of 40 only 60 is left and 80 is refused. The sheet then
    // stays open with the lines as typed.
    if (const std::optional<QString> error = settlementError(m_debt.remainingAmount, typed)) {
        setSubmitting(false);
        SnackbarUtil::showError(this, stored + QLatin1Char(' ') + *error);
        co_return false;
    }
    plan = settlementPlan(m_debt.remainingAmount, typed, context);
    double asked = 0;
    // Adds up the plan and not the typed amounts, so the question names what would be recorded: 80
    // in cash on 60 owed asks about 60.
    for (const DebtPaymentRequest& payment : plan.payments)
        asked += payment.amount.toDouble();
    QCoro::Task<bool> asking = askSecondWrite(this,
        QStringLiteral("Le paiement de %1 est enregistré. Enregistrer aussi %2 ?")
            .arg(earlier.amount(), debtAmountText(asked)));
    const bool yes = co_await asking;
    if (!self)
        co_return false;
    // Declining still ends as paid, because the earlier payment is on the debt.
    if (!yes)
        onlyTheFirst();
    co_return yes;
}

// Cancel, Escape and the window's close button all arrive here. While payments are going out the
// request is ignored, so the sheet is still there to report how they ended.
void PayInvoiceDebtSheet::reject()
{
    if (!m_submitting)
        QDialog::reject();
}

void PayInvoiceDebtSheet::finish(bool paid, const std::function<void(QWidget* opener)>& say)
{
    // Cleared first, otherwise reject() below would refuse to close the sheet.
    m_submitting = false;
    QWidget* opener = parentWidget();
    // Spoken before closing, on the opener when there is one, so that the message outlives the
    // sheet.
    say(opener ? opener : this);
    if (paid)
        accept();
    else
        reject();
}

QWidget* openPayInvoiceDebtSheet(
    ProviderContainer& container, const Debt& debt, QWidget* parent, std::function<void(bool paid)> done)
{
    return openPaymentSheet(new PayInvoiceDebtSheet(container, debt, parent), std::move(done));
}

} // namespace zantiro
