#include "features/debts/presentation/sheets/pay_invoice_debt_sheet.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/debts/controllers/debt_controller.h"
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
    value = new QLabel(row);
    value->setObjectName(valueName);
    line->addWidget(value);
    return row;
}

// Posts the payments one after the other, counting those recorded; stops at the first refused.
// Each line is a payment of its own, under a key of its own; a line whose answer is lost is looked
// for in the debt's history, and the next lines go on once it is found. Ends with the first line
// that did not end recorded, or a saved end.
QCoro::Task<WriteResult<void>> postInTurn(QPointer<DebtController> controller, qint64 debtId,
    QList<DebtPaymentRequest> payments, std::shared_ptr<int> posted)
{
    for (const DebtPaymentRequest& payment : payments) {
        const QDateTime sentAt = QDateTime::currentDateTime();
        QCoro::Task<WriteResult<void>> writing = writeOnce(
            WriteIntent(),
            [controller, debtId, payment](IdempotencyKey key) -> QCoro::Task<> {
                if (!controller)
                    throw std::runtime_error("Session terminée");
                DebtPaymentRequest sending = payment;
                sending.idempotencyKey = key.value;
                QCoro::Task<Debt> paying = controller->payDebt(debtId, std::move(sending));
                co_await paying;
            },
            [controller, debtId, payment, sentAt]() -> QCoro::Task<bool> {
                if (!controller)
                    co_return false;
                QCoro::Task<bool> reading = controller->holdsPayment(debtId, payment, sentAt);
                co_return co_await reading;
            });
        const WriteResult<void> line = co_await writing;
        if (!line.isSaved())
            co_return line;
        ++*posted;
    }
    co_return WriteResult<void> {};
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

    auto* title = new QLabel(QStringLiteral("Encaisser — ")
            + (debt.documentNumber.isEmpty() ? debt.saleCode : debt.documentNumber),
        this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setWordWrap(true);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    auto* remaining = new QLabel(QStringLiteral("Reste à payer : ") + tnd(debt.remainingAmount), this);
    remaining->setObjectName(QStringLiteral("sheetRemaining"));
    QFont bold = remaining->font();
    bold.setBold(true);
    remaining->setFont(bold);
    column->addWidget(remaining);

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

    connect(m_addMode, &QPushButton::clicked, this, [this] {
        addLine(PaymentType::CARD, settlementStillOpen(m_debt.remainingAmount, lines()));
        refresh();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &PayInvoiceDebtSheet::submit);

    addLine(PaymentType::CASH, debt.remainingAmount);
    refresh();
    if (parent)
        resize(parent->width(), sizeHint().height());
}

QList<SettlementLine> PayInvoiceDebtSheet::lines() const
{
    QList<SettlementLine> values;
    for (const PayLine* line : m_lines)
        values.append(line->value());
    return values;
}

PayLine* PayInvoiceDebtSheet::addLine(PaymentType type, double amount)
{
    auto* line = new PayLine(type, debtAmountText(amount), this);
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
    if (m_submitting || m_lines.size() < 2)
        return;
    m_lines.removeOne(line);
    // Out of the sheet at once; deleted once its own click is over.
    line->hide();
    line->setParent(nullptr);
    line->deleteLater();
    refresh();
}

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
    calendar->setDateRange(QDate(today.year() - 1, 1, 1), QDate(today.year() + 5, 1, 1));
    calendar->setSelectedDate(line->value().day.value_or(today));
    column->addWidget(calendar);
    QPointer<PayLine> target = line;
    const auto chosen = [dialog, target](QDate day) {
        if (target)
            target->setDay(day);
        dialog->accept();
    };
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
    m_changeRow->setVisible(figures.change > 0);
    for (PayLine* line : m_lines)
        line->setRemovable(m_lines.size() >= 2);
}

void PayInvoiceDebtSheet::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    for (PayLine* line : m_lines)
        line->setSubmitting(submitting);
    for (QPushButton* button : { m_addMode, m_cancel, m_submit })
        button->setEnabled(!submitting);
    m_submit->setIcon(submitting ? QIcon() : AppIcons::icon(AppIcon::wallet));
    m_progress->setVisible(submitting);
}

void PayInvoiceDebtSheet::submit()
{
    if (m_submitting)
        return;
    const QList<SettlementLine> typed = lines();
    if (const std::optional<QString> error = settlementError(m_debt.remainingAmount, typed)) {
        SnackbarUtil::showError(this, *error);
        return;
    }
    const std::optional<PaymentContext> context = paymentContextFor(this, m_container);
    if (!context)
        return;
    const SettlementPlan plan = settlementPlan(m_debt.remainingAmount, typed, *context);
    setSubmitting(true);
    auto posted = std::make_shared<int>(0);
    const QString done = plan.leftOpen > 0 ? QStringLiteral("Paiement partiel enregistré.")
                                           : QStringLiteral("Facture encaissée.");
    QPointer<DebtController> controller = m_container.notifier(debtControllerProvider);
    startTask(this, postInTurn(controller, m_debt.id, plan.payments, posted),
        [this, done, posted](WriteResult<void> end) {
            if (end.isSaved()) {
                finish(true, [done](QWidget* opener) { SnackbarUtil::showSuccess(opener, done); });
                return;
            }
            // A line unconfirmed, or refused as done and found recorded, stands on the server or may:
            // the editor reads the document again.
            const bool unknown = end.status == WriteStatus::unknown;
            finish(*posted > 0 || unknown || end.found, [end, unknown](QWidget* opener) {
                if (unknown)
                    SnackbarUtil::showError(
                        opener, writeFailureWords(end, QStringLiteral("Le paiement n'est pas confirmé")));
                else
                    SnackbarUtil::showException(opener, end.failure);
            });
        });
}

void PayInvoiceDebtSheet::reject()
{
    if (!m_submitting)
        QDialog::reject();
}

void PayInvoiceDebtSheet::finish(bool paid, const std::function<void(QWidget* opener)>& say)
{
    m_submitting = false;
    QWidget* opener = parentWidget();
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
