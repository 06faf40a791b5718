#include "features/debts/presentation/sheets/pay_debt_sheet.h"

#include "common/widgets/failure_words.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/debts/controllers/client_debt_payment_controller.h"
#include "features/debts/controllers/debt_controller.h"
#include "features/debts/controllers/debt_payment_intents.h"
#include "features/debts/presentation/public/pay_debt_sheet.h"
#include "features/debts/presentation/sheets/payment_context.h"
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
    setTitle(QStringLiteral("Payer crédit — %1 (Reste %2)")
                 .arg(debt.saleCode, debtAmountText(debt.remainingAmount)));
    setUnconfirmed(
        container.read(debtPaymentIntentsProvider)->isPending(DebtPaymentIntents::debtTarget(debt.id)));
}

QString PayDebtSheet::helpText() const
{
    if (partial())
        return QStringLiteral("Paiement partiel");
    if (input() > owed())
        return QStringLiteral("Montant > reste : monnaie à rendre");
    return QStringLiteral("Paiement complet");
}

void PayDebtSheet::submit()
{
    const std::optional<PaymentContext> context = paymentContextFor(this, container());
    if (!context)
        return;
    DebtPaymentRequest request;
    request.amount = debtAmountText(applied());
    request.paymentType = paymentType();
    putContext(request, *context);
    putCash(request, paymentType(), input(), applied());
    fireAndForget(pay(std::move(request)));
}

QCoro::Task<> PayDebtSheet::pay(DebtPaymentRequest request)
{
    const std::shared_ptr<DebtPaymentIntents> intents = container().read(debtPaymentIntentsProvider);
    const QString target = DebtPaymentIntents::debtTarget(m_debt.id);
    const WriteIntent intent = intents->intentFor(target);
    const QDateTime sentAt = intents->since(target);
    const qint64 debtId = m_debt.id;
    const QString done
        = partial() ? QStringLiteral("Paiement partiel enregistré") : QStringLiteral("Paiement enregistré");
    QPointer<DebtController> controller = container().notifier(debtControllerProvider);
    QPointer<PayDebtSheet> self = this;
    setSubmitting(true);
    QCoro::Task<WriteResult<void>> writing = writeOnce(
        intent,
        [controller, debtId, request](IdempotencyKey key) -> QCoro::Task<> {
            if (!controller)
                throw std::runtime_error("Session terminée");
            DebtPaymentRequest sending = request;
            sending.idempotencyKey = key.value;
            QCoro::Task<Debt> paying = controller->payDebt(debtId, std::move(sending));
            co_await paying;
        },
        [controller, debtId, request, sentAt]() -> QCoro::Task<bool> {
            if (!controller)
                co_return false;
            QCoro::Task<bool> reading = controller->holdsPayment(debtId, request, sentAt);
            co_return co_await reading;
        });
    const WriteResult<void> result = co_await writing;
    intents->settle(target, intent, sentAt);
    if (!self)
        co_return;
    setSubmitting(false);
    QWidget* opener = parentWidget();
    // Refused as done, yet found in the history: the first attempt paid it.
    if (result.isSaved() || result.found) {
        setUnconfirmed(false);
        accept();
        SnackbarUtil::showSuccess(opener ? opener : this, done);
        co_return;
    }
    // Unconfirmed, or refused as done by another payment: leaving, the opener reads the debt again.
    setUnconfirmed(result.status == WriteStatus::unknown || result.status == WriteStatus::alreadyDone);
    if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(this, writeFailureWords(result, kPaymentUnconfirmed));
    else
        failed(result.failure);
}

PayClientDebtSheet::PayClientDebtSheet(ProviderContainer& container, qint64 customerId,
    const QString& customerName, double totalRemaining, QWidget* parent)
    : DebtPaymentSheet(container, totalRemaining, parent)
    , m_customerId(customerId)
{
    setObjectName(QStringLiteral("payClientDebtSheet"));
    const QString who = customerName.isEmpty() ? QStringLiteral("Client #%1").arg(customerId) : customerName;
    setTitle(
        QStringLiteral("Encaisser client — %1\nReste total: %2").arg(who, debtAmountText(totalRemaining)));
    setUnconfirmed(
        container.read(debtPaymentIntentsProvider)->isPending(DebtPaymentIntents::clientTarget(customerId)));
}

QString PayClientDebtSheet::helpText() const
{
    if (paymentType() == PaymentType::CASH && input() > owed())
        return QStringLiteral("Monnaie: %1 (répartition FIFO automatique)").arg(debtAmountText(change()));
    return QStringLiteral("Répartition FIFO automatique sur les tickets");
}

void PayClientDebtSheet::submit()
{
    const std::optional<PaymentContext> context = paymentContextFor(this, container());
    if (!context)
        return;
    ClientDebtPaymentRequest request;
    request.customerId = m_customerId;
    request.amount = debtAmountText(applied());
    request.paymentType = paymentType();
    putContext(request, *context);
    putCash(request, paymentType(), input(), applied());
    fireAndForget(pay(std::move(request)));
}

// The server spreads the amount over several debts: nothing tells one spread from another once
// its answer is lost, so a payment whose outcome is unknown is settled by its retry under the
// same key, which gives back the first spread.
QCoro::Task<> PayClientDebtSheet::pay(ClientDebtPaymentRequest request)
{
    const std::shared_ptr<DebtPaymentIntents> intents = container().read(debtPaymentIntentsProvider);
    const QString target = DebtPaymentIntents::clientTarget(m_customerId);
    const WriteIntent intent = intents->intentFor(target);
    const QDateTime sentAt = intents->since(target);
    QPointer<ClientDebtPaymentController> controller
        = container().notifier(clientDebtPaymentControllerProvider);
    QPointer<PayClientDebtSheet> self = this;
    setSubmitting(true);
    QCoro::Task<WriteResult<ClientDebtPaymentResult>> writing
        = writeOnce(intent, [controller, request](IdempotencyKey key) {
              if (!controller)
                  throw std::runtime_error("Session terminée");
              ClientDebtPaymentRequest sending = request;
              sending.idempotencyKey = key.value;
              return controller->payClientDebts(std::move(sending));
          });
    const WriteResult<ClientDebtPaymentResult> result = co_await writing;
    intents->settle(target, intent, sentAt);
    if (!self)
        co_return;
    setUnconfirmed(result.status == WriteStatus::unknown);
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
    connect(dialog, &QDialog::finished, this, [this] { accept(); });
    dialog->open();
}

QString clientPaymentResultText(const ClientDebtPaymentResult& result)
{
    constexpr qsizetype kShown = 6;
    QString text = QStringLiteral("Demandé: %1\nAppliqué: %2\nReste non utilisé: %3\n\nRépartition FIFO:")
                       .arg(debtAmountText(result.requestedAmount), debtAmountText(result.appliedTotal),
                           debtAmountText(result.leftover));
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
