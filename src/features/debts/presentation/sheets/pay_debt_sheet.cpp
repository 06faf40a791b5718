/*
 * Runs two payment sheets built on one base: one pays a single debt, the other takes one amount
 * for a customer, which is spread over the open tickets. In both, submit() chooses between the
 * payment still unconfirmed and a request built from the form, and pay() sends it, settles it in
 * the shared unconfirmed writes and reports the outcome. When it turns out that the earlier
 * payment is the one recorded, afterEarlier() updates the amount owed and asks before paying
 * again. The sheet may be gone after a wait, so pay() and afterEarlier() check a QPointer to it
 * before they touch members.
 */
#include "features/debts/presentation/sheets/pay_debt_sheet.h"

#include "common/money/money3.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/debts/controllers/client_debt_payment_controller.h"
#include "features/debts/controllers/debt_controller.h"
#include "features/debts/controllers/debt_payment_intents.h"
#include "features/debts/presentation/public/pay_debt_sheet.h"
#include "features/debts/presentation/sheets/payment_context.h"
#include "features/debts/public/debt_use_case.h"
#include "features/debts/public/providers.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace zantiro {

namespace {

const QString kPaymentUnconfirmed = QStringLiteral("Le paiement n'est pas confirmé");

} // namespace

PayDebtSheet::PayDebtSheet(ProviderContainer& container, const Debt& debt, QWidget* parent)
    : DebtPaymentSheet(container, debt.remainingAmount, parent)
    , m_debt(debt)
{
    setObjectName(QStringLiteral("payDebtSheet"));
    retitle();
    // Opened again over a payment whose outcome is unknown: that payment, not a fresh form.
    showPending(pendingPayment(container.read(unconfirmedWritesProvider), debtPaymentTarget(debt.id)));
}

// The title carries the amount owed, so this has to run again after setOwed().
void PayDebtSheet::retitle()
{
    setTitle(QStringLiteral("Payer crédit — %1 (Reste %2)").arg(m_debt.saleCode, money3(owed())));
}

QString PayDebtSheet::helpText() const
{
    // With 50 owed, 20 typed is partial, 60 leaves change to give back and 50 pays it all.
    if (partial())
        return QStringLiteral("Paiement partiel");
    if (input() > owed())
        return QStringLiteral("Montant > reste : monnaie à rendre");
    return QStringLiteral("Paiement complet");
}

// The amount to record is applied(), while what was typed goes apart to putCash(), so cash handed
// over is not mistaken for the amount paid.
DebtPaymentRequest PayDebtSheet::typedRequest(const PaymentContext& context) const
{
    DebtPaymentRequest request;
    request.amount = debtAmountText(applied());
    request.paymentType = paymentType();
    putContext(request, context);
    putCash(request, paymentType(), input(), applied());
    return request;
}

void PayDebtSheet::submit()
{
    // Without a context nothing is sent and the form stays as typed.
    const std::optional<PaymentContext> context = paymentContextFor(this, container());
    if (!context)
        return;
    const std::optional<PendingDebtPayment> earlier
        = pendingPayment(container().read(unconfirmedWritesProvider), debtPaymentTarget(m_debt.id));
    // The form still shows the unconfirmed payment: it goes again as it was sent.
    if (earlier && earlier->debtRequest && shows(*earlier))
        fireAndForget(pay(*earlier->debtRequest));
    else
        fireAndForget(pay(typedRequest(*context)));
}

QCoro::Task<WriteResult<Debt>> PayDebtSheet::send(const PendingDebtPayment& payment)
{
    return writeDebtPayment(container().notifier(debtControllerProvider), m_debt.id, payment);
}

// The request is taken by value: submit() passes one that lives in its own local and returns while
// this coroutine is still waiting, so a reference would dangle.
QCoro::Task<> PayDebtSheet::pay(DebtPaymentRequest request)
{
    UnconfirmedWrites writes = container().read(unconfirmedWritesProvider);
    const QString target = debtPaymentTarget(m_debt.id);
    // Read before take(), so it holds the payment that was pending when this one began. It is
    // needed after the answer too, to tell whether the server kept that payment instead of this
    // one.
    const std::optional<PendingDebtPayment> earlier = pendingPayment(writes, target);
    const PendingDebtPayment payment
        = sending(writes.take(target), earlier, request, &PendingDebtPayment::debtRequest);
    // Worded before the wait, from the form and the amount owed as they were at the time of
    // sending.
    const QString done
        = partial() ? QStringLiteral("Paiement partiel enregistré") : QStringLiteral("Paiement enregistré");
    QPointer<PayDebtSheet> self = this;
    setSubmitting(true);
    QCoro::Task<WriteResult<Debt>> writing = send(payment);
    const WriteResult<Debt> result = co_await writing;
    // Settled before the check on the sheet, and with locals alone: the outcome must reach the
    // unconfirmed writes even when the sheet was closed meanwhile.
    settlePayment(writes, target, payment);
    if (!self)
        co_return;
    setSubmitting(false);
    // The sheet closes on success, so the notice goes to its parent; the sheet shows it itself
    // when it has none.
    QWidget* opener = parentWidget();
    // The unconfirmed payment went in place of what the form asks now: it is on the server, and
    // what is typed since is another payment, made only if the operator says so.
    if (result.earlierIsSaved() && earlier) {
        QCoro::Task<> deciding = afterEarlier(*earlier, result);
        co_await deciding;
        co_return;
    }
    // Refused as done, yet found in the history: the first attempt paid it.
    if (result.isSaved() || (result.found && !result.earlier)) {
        setUnconfirmed(std::nullopt);
        accept();
        SnackbarUtil::showSuccess(opener ? opener : this, done);
        co_return;
    }
    // Unconfirmed (the form as typed waits for it), or refused as done by another payment:
    // leaving, the opener reads the debt again.
    const std::optional<PendingDebtPayment> unsettled = pendingPayment(writes, target);
    // settlePayment() has already run, so what is still pending here is really unsettled. None
    // clears the mark on the form.
    setUnconfirmed(unsettled ? std::optional<QString>(unsettled->amount()) : std::nullopt);
    if (result.status == WriteStatus::alreadyDone)
        reloadOnLeave();
    // An unknown outcome is worded as not confirmed rather than as a failure, since the payment
    // may have reached the server.
    if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(this, writeFailureWords(result, kPaymentUnconfirmed));
    else
        failed(result.failure);
}

// Ends in one of three ways: it closes because nothing is left to pay, closes because the operator
// declines, or goes back into pay() with what is typed. With 100 owed and an earlier payment of 40
// recorded, the sheet goes on with 60 owed. If the context is missing it stays open instead.
QCoro::Task<> PayDebtSheet::afterEarlier(PendingDebtPayment earlier, WriteResult<Debt> result)
{
    QPointer<PayDebtSheet> self = this;
    setUnconfirmed(std::nullopt);
    // pay() has just unlocked the form; it is locked again because reading the remaining amount
    // can take another trip to the server.
    setSubmitting(true);
    // What the debt owes now that the earlier payment is on it.
    std::optional<double> left;
    if (result.record)
        left = result.record->remainingAmount;
    else {
        QCoro::Task<std::optional<double>> reading = remainingOnServer();
        left = co_await reading;
    }
    if (!self)
        co_return;
    setSubmitting(false);
    // When the amount could not be read, the sheet keeps the one it had, and the question below is
    // still asked.
    if (left) {
        setOwed(*left);
        retitle();
    }
    QWidget* opener = parentWidget();
    const QString stored = QStringLiteral("Le paiement de %1 est enregistré.").arg(earlier.amount());
    // The amounts are doubles, so a remainder such as 0.0004 counts as nothing rather than being
    // compared with zero.
    if (owed() < 0.0005) { // nothing left to pay
        accept();
        SnackbarUtil::showSuccess(opener ? opener : this, stored);
        co_return;
    }
    const std::optional<PaymentContext> context = paymentContextFor(this, container());
    if (!context)
        co_return;
    // Built after setOwed(), so the question and the payment rest on the new amount owed and not
    // on the one from before the earlier payment.
    const DebtPaymentRequest asked = typedRequest(*context);
    QCoro::Task<bool> asking = askAnotherPayment(earlier.amount(), asked.amount);
    const bool again = co_await asking;
    if (!self)
        co_return;
    if (!again) {
        // Only the earlier payment: the opener shows the debt as the server holds it.
        showPayment(earlier.typed, earlier.paymentType);
        accept();
        SnackbarUtil::showSuccess(opener ? opener : this, stored);
        co_return;
    }
    // The earlier payment was settled before this coroutine began, so pay() treats this one as a
    // payment of its own.
    QCoro::Task<> paying = pay(asked);
    co_await paying;
}

QCoro::Task<std::optional<double>> PayDebtSheet::remainingOnServer()
{
    // Without a controller the answer is none, which afterEarlier() takes as no news and not as a
    // debt of zero.
    QPointer<DebtController> controller = container().notifier(debtControllerProvider);
    if (!controller)
        co_return std::nullopt;
    QCoro::Task<std::optional<double>> reading = controller->remainingOf(m_debt);
    co_return co_await reading;
}

PayClientDebtSheet::PayClientDebtSheet(ProviderContainer& container, qint64 customerId,
    const QString& customerName, double totalRemaining, QWidget* parent)
    : DebtPaymentSheet(container, totalRemaining, parent)
    , m_customerId(customerId)
    , m_customerName(customerName)
{
    setObjectName(QStringLiteral("payClientDebtSheet"));
    retitle();
    showPending(pendingPayment(container.read(unconfirmedWritesProvider), clientPaymentTarget(customerId)));
}

void PayClientDebtSheet::retitle()
{
    // A customer without a name is shown by number: id 12 gives "Client #12".
    const QString who
        = m_customerName.isEmpty() ? QStringLiteral("Client #%1").arg(m_customerId) : m_customerName;
    setTitle(QStringLiteral("Encaisser client — %1\nReste total: %2").arg(who, money3(owed())));
}

QString PayClientDebtSheet::helpText() const
{
    // Change is mentioned for cash alone; an excess in another mode gets the plain text below.
    if (paymentType() == PaymentType::CASH && input() > owed())
        return QStringLiteral("Monnaie: %1 (répartition FIFO automatique)").arg(money3(change()));
    return QStringLiteral("Répartition FIFO automatique sur les tickets");
}

// Names the customer and one amount but no tickets: the shares come back in the result.
ClientDebtPaymentRequest PayClientDebtSheet::typedRequest(const PaymentContext& context) const
{
    ClientDebtPaymentRequest request;
    request.customerId = m_customerId;
    request.amount = debtAmountText(applied());
    request.paymentType = paymentType();
    putContext(request, context);
    putCash(request, paymentType(), input(), applied());
    return request;
}

void PayClientDebtSheet::submit()
{
    const std::optional<PaymentContext> context = paymentContextFor(this, container());
    if (!context)
        return;
    const std::optional<PendingDebtPayment> earlier
        = pendingPayment(container().read(unconfirmedWritesProvider), clientPaymentTarget(m_customerId));
    // The unconfirmed payment is sent again as it was only while the form still shows it. Once
    // something else is typed, a new request goes to pay(), which sorts out the two.
    if (earlier && earlier->clientRequest && shows(*earlier))
        fireAndForget(pay(*earlier->clientRequest));
    else
        fireAndForget(pay(typedRequest(*context)));
}

// Hands writeOnce() two ways to reach the server: one posts the payment under the key it is given,
// the other looks for it among the recorded ones from its sending time. payment.clientRequest must
// be set, as it is dereferenced unchecked; pay() builds the payment around it.
QCoro::Task<WriteResult<ClientDebtPaymentResult>> PayClientDebtSheet::send(const PendingDebtPayment& payment)
{
    QPointer<ClientDebtPaymentController> controller
        = container().notifier(clientDebtPaymentControllerProvider);
    // Copied, along with the time, because the two lambdas capture by value: they may run after
    // this function has returned, when the reference to the payment can no longer be relied on.
    const ClientDebtPaymentRequest request = *payment.clientRequest;
    const QDateTime sentAt = payment.sentAt;
    return writeOnce(
        payment.intent,
        [controller, request](IdempotencyKey key) -> QCoro::Task<ClientDebtPaymentResult> {
            // The controller can go away while the write waits. There is no result to make up in
            // that case, so it ends as an exception.
            if (!controller)
                throw std::runtime_error("Session terminée");
            // The captured request is const inside the lambda, so the key goes into a fresh copy
            // at each call and the original stays as it was for the search.
            ClientDebtPaymentRequest sending = request;
            sending.idempotencyKey = key.value;
            QCoro::Task<ClientDebtPaymentResult> paying = controller->payClientDebts(std::move(sending));
            co_return co_await paying;
        },
        [controller, request, sentAt]() -> QCoro::Task<std::optional<ClientDebtPaymentResult>> {
            if (!controller)
                co_return std::nullopt;
            QCoro::Task<std::optional<ClientDebtPaymentResult>> reading
                = controller->findRecorded(request, sentAt);
            co_return co_await reading;
        });
}

QCoro::Task<> PayClientDebtSheet::pay(ClientDebtPaymentRequest request)
{
    UnconfirmedWrites writes = container().read(unconfirmedWritesProvider);
    const QString target = clientPaymentTarget(m_customerId);
    const std::optional<PendingDebtPayment> earlier = pendingPayment(writes, target);
    const PendingDebtPayment payment
        = sending(writes.take(target), earlier, request, &PendingDebtPayment::clientRequest);
    QPointer<PayClientDebtSheet> self = this;
    setSubmitting(true);
    QCoro::Task<WriteResult<ClientDebtPaymentResult>> writing = send(payment);
    const WriteResult<ClientDebtPaymentResult> result = co_await writing;
    // Comes before the check on the sheet for the same reason as in PayDebtSheet::pay(): the
    // outcome counts even if nobody is looking at the form any more.
    settlePayment(writes, target, payment);
    if (!self)
        co_return;
    // The form is still locked here; afterEarlier() unlocks it once it has read the new total.
    if (result.earlierIsSaved() && earlier) {
        QCoro::Task<> deciding = afterEarlier(*earlier, result);
        co_await deciding;
        co_return;
    }
    const std::optional<PendingDebtPayment> unsettled = pendingPayment(writes, target);
    setUnconfirmed(unsettled ? std::optional<QString>(unsettled->amount()) : std::nullopt);
    // The form stays locked on this path: the result dialog is on top of it, and closing that
    // dialog accepts the sheet.
    if (result.isSaved() && result.record) {
        showResult(*result.record);
        co_return;
    }
    setSubmitting(false);
    if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(this, writeFailureWords(result, kPaymentUnconfirmed));
    else
        failed(result.failure);
}

// Same course as for a single debt, with one difference: the result tells how the amount was
// spread but not what the customer still owes in all, so the total is always read from the server.
QCoro::Task<> PayClientDebtSheet::afterEarlier(
    PendingDebtPayment earlier, WriteResult<ClientDebtPaymentResult> result)
{
    QPointer<PayClientDebtSheet> self = this;
    setUnconfirmed(std::nullopt);
    // What the customer owes now that the earlier payment is spread.
    QCoro::Task<std::optional<double>> reading = remainingOnServer();
    const std::optional<double> left = co_await reading;
    if (!self)
        co_return;
    setSubmitting(false);
    if (left) {
        setOwed(*left);
        retitle();
    }
    const std::optional<ClientDebtPaymentResult> stored = result.record;
    // Shows how the earlier payment was spread when the record is known, and closes at once when
    // it is not. It captures this, so it may be called only after the check on self.
    const auto showStored = [this, stored] {
        if (stored)
            showResult(*stored);
        else
            accept();
    };
    if (owed() < 0.0005) {
        showStored();
        co_return;
    }
    const std::optional<PaymentContext> context = paymentContextFor(this, container());
    if (!context)
        co_return;
    const ClientDebtPaymentRequest asked = typedRequest(*context);
    QCoro::Task<bool> asking = askAnotherPayment(earlier.amount(), asked.amount);
    const bool again = co_await asking;
    if (!self)
        co_return;
    if (!again) {
        // The form goes back to the earlier payment before its result is shown, as the amount
        // typed since is not being paid.
        showPayment(earlier.typed, earlier.paymentType);
        showStored();
        co_return;
    }
    QCoro::Task<> paying = pay(asked);
    co_await paying;
}

QCoro::Task<std::optional<double>> PayClientDebtSheet::remainingOnServer()
{
    // The shared pointer held here keeps the use case alive during the wait, and the customer's id
    // is copied next to it, so nothing is read from the sheet once it may be gone.
    const std::shared_ptr<DebtUseCase> useCase = container().read(debtUseCaseProvider);
    const qint64 customerId = m_customerId;
    try {
        // Asks for open and partly paid debts only. A customer missing from the rows therefore
        // owes nothing, which is why the search ends in 0.0 and not in none.
        QCoro::Task<QList<ClientDebtSummary>> reading
            = useCase->getClientDebtSummary({ DebtStatus::OPEN, DebtStatus::PARTIAL });
        const QList<ClientDebtSummary> rows = co_await reading;
        for (const ClientDebtSummary& row : rows) {
            if (row.customerId == customerId)
                co_return row.totalRemaining;
        }
        co_return 0.0; // owes nothing any more
    } catch (const std::exception&) {
    }
    // A failed read ends here. None must stay distinct from 0.0: the caller keeps the old amount
    // on none but closes the sheet on zero.
    co_return std::nullopt;
}

void PayClientDebtSheet::showResult(const ClientDebtPaymentResult& result)
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("clientPaymentResult"));
    dialog->setWindowTitle(QStringLiteral("Paiement enregistré"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Paiement enregistré"));
    title->setObjectName(QStringLiteral("resultTitle"));
    column->addWidget(title);
    auto* text = new QLabel(clientPaymentResultText(result));
    text->setObjectName(QStringLiteral("resultText"));
    column->addWidget(text);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("resultOk"));
    column->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // finished is emitted for the OK button as well as for Escape or closing the window, so the
    // sheet is accepted however the dialog is left: the payment is recorded in any case.
    connect(dialog, &QDialog::finished, this, [this] { accept(); });
    // open() returns at once, so the coroutine that called this ends while the dialog is still on
    // screen; the dialog deletes itself when closed.
    dialog->open();
}

QString clientPaymentResultText(const ClientDebtPaymentResult& result)
{
    constexpr qsizetype kShown = 6;
    QString text = QStringLiteral("Demandé: %1\nAppliqué: %2\nReste non utilisé: %3\n\nRépartition FIFO:")
                       .arg(debtAmountText(result.requestedAmount), debtAmountText(result.appliedTotal),
                           debtAmountText(result.leftover));
    // With 8 shares the first 6 are listed and the last line says "+2 autres"; with 6 or fewer
    // that line is left out.
    for (qsizetype i = 0; i < std::min(kShown, result.allocations.size()); ++i) {
        const ClientDebtPaymentAllocation& share = result.allocations.at(i);
        text += QStringLiteral("\n- %1: %2").arg(share.saleCode, debtAmountText(share.appliedAmount));
    }
    if (result.allocations.size() > kShown)
        text += QStringLiteral("\n… +%1 autres").arg(result.allocations.size() - kShown);
    return text;
}

QWidget* openPayDebtSheet(
    ProviderContainer& container, const Debt& debt, QWidget* parent, std::function<void(bool paid)> done)
{
    return openPaymentSheet(new PayDebtSheet(container, debt, parent), std::move(done));
}

QWidget* openPayClientDebtSheet(ProviderContainer& container, qint64 customerId, const QString& customerName,
    double totalRemaining, QWidget* parent, std::function<void(bool paid)> done)
{
    return openPaymentSheet(
        new PayClientDebtSheet(container, customerId, customerName, totalRemaining, parent), std::move(done));
}

} // namespace zantiro
