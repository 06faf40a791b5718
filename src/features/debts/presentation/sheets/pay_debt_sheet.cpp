#include "features/debts/presentation/sheets/pay_debt_sheet.h"

#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/state/provider_container.h"
#include "features/debts/controllers/client_debt_payment_controller.h"
#include "features/debts/controllers/debt_controller.h"
#include "features/debts/presentation/public/pay_debt_sheet.h"
#include "features/debts/presentation/sheets/payment_context.h"
#include "features/debts/public/providers.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// The submission already sent when nothing of it changed (so its key is reused), else this one.
template <class Request> Request resubmitted(std::optional<Request>& sent, const Request& request)
{
    if (!sent || !sent->samePaymentAs(request))
        sent = request;
    return *sent;
}

} // namespace

PayDebtSheet::PayDebtSheet(ProviderContainer& container, const Debt& debt, QWidget* parent)
    : DebtPaymentSheet(container, debt.remainingAmount, parent)
    , m_debt(debt)
{
    setObjectName(QStringLiteral("payDebtSheet"));
    setTitle(QStringLiteral("Payer crédit — %1 (Reste %2)")
                 .arg(debt.saleCode, debtAmountText(debt.remainingAmount)));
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
    const DebtPaymentRequest sending = resubmitted(m_sent, request);

    setSubmitting(true);
    const QString done
        = partial() ? QStringLiteral("Paiement partiel enregistré") : QStringLiteral("Paiement enregistré");
    DebtController* controller = container().notifier(debtControllerProvider);
    startTask(
        this, controller->payDebt(m_debt.id, sending),
        [this, done] {
            QWidget* opener = parentWidget();
            accept();
            SnackbarUtil::showSuccess(opener ? opener : this, done);
        },
        [this](const std::exception_ptr& error) { failed(error); });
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
    const ClientDebtPaymentRequest sending = resubmitted(m_sent, request);

    setSubmitting(true);
    ClientDebtPaymentController* controller = container().notifier(clientDebtPaymentControllerProvider);
    startTask(
        this, controller->payClientDebts(sending),
        [this](const ClientDebtPaymentResult& result) { showResult(result); },
        [this](const std::exception_ptr& error) { failed(error); });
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
