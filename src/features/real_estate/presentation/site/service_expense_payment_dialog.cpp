/*
 * Collects one payment of a service expense, checks it against what is still owed and sends it as
 * a supplier payment with one line and one allocation. submit() checks the fields and builds the
 * request through requestFor(); pay() files it in the expense's slot, sends it through writeOnce
 * and asks before adding a second payment when an earlier one proves to be stored. A lost answer
 * is settled by reading the expense's paid amount, so coveredBefore travels with each payment as
 * its starting point. The free function at the end runs the dialog and tells its caller whether
 * the expense may have changed.
 */
#include "features/real_estate/presentation/site/service_expense_payment_dialog.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"
#include "common/money/money3.h"
#include "common/money/parse_amount.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/number_field.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/purchase/supplier_payment/public/supplier_payment_providers.h"
#include "features/purchase/supplier_payment/public/supplier_payment_repository.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/site/service_expense_texts.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <exception>
#include <memory>

namespace zantiro {

using namespace real_estate_ui;

namespace {

// Joins the allocation to its payment line inside one request. A single constant is enough because
// requestFor() builds exactly one line.
const QString kLineKey = QStringLiteral("l1");
const QString kInstrumentRequired
    = QStringLiteral("Banque, numéro et échéance sont obligatoires pour un chèque ou une traite.");

// The code is sent as the payment type and compared in the rules below; the label is only shown.
struct Mode {
    const char* code;
    const char* label;
};
// Cash comes first, and a combo box selects the first row it receives, so a new payment starts
// without instrument fields. The row index is also what a kept payment remembers.
constexpr Mode kExpensePaymentModes[]
    = { { "CASH", "Espèces" }, { "CREDIT_CARD", "Carte bancaire" }, { "CHECK", "Chèque" },
          { "TRAITE", "Traite" }, { "ON_ACCOUNT", "À crédit" }, { "BANK_TRANSFER", "Virement" } };

// One rule decides which fields show, what submit() demands and what requestFor() sends, so the
// three cannot disagree about a mode.
bool needsInstrument(const QString& mode) { return mode == u"CHECK" || mode == u"TRAITE"; }

} // namespace

// The dialog owns its copy of the expense: pay() changes the paid and remaining amounts in it when
// an earlier payment turns out to be stored.
ServiceExpensePaymentDialog::ServiceExpensePaymentDialog(
    ProviderContainer& container, RealEstateProjectServiceExpense expense, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_slots(container.read(unconfirmedWritesProvider))
    , m_expense(std::move(expense))
{
    setObjectName(QStringLiteral("serviceExpensePaymentDialog"));
    setWindowTitle(QStringLiteral("Enregistrer un paiement"));
    setModal(true);
    setMinimumWidth(420);

    auto* content = new QWidget;
    auto* form = new QVBoxLayout(content);
    auto* title = new QLabel(m_expense.description);
    title->setWordWrap(true);
    setRole(title, Role::emphasis);
    form->addWidget(title);
    auto* remaining = new QLabel(QStringLiteral("Reste dû : ") + moneyTnd(m_expense.remainingAmount));
    // pay() looks this label up by its name to refresh the remainder, so the two strings must stay
    // the same.
    remaining->setObjectName(QStringLiteral("remaining"));
    setRole(remaining, Role::caption);
    form->addWidget(remaining);

    m_amount
        = new NumberField({ .label = QStringLiteral("Montant (TND)"), .isDecimal = true, .decimals = 3 });
    m_amount->lineEdit()->setObjectName(QStringLiteral("amount"));
    // Proposes the whole remainder, so settling the expense in full needs no typing.
    m_amount->lineEdit()->setText(prefilledAmount(m_expense.remainingAmount));
    form->addWidget(m_amount);

    form->addWidget(new QLabel(QStringLiteral("Mode de paiement")));
    m_mode = new QComboBox;
    m_mode->setObjectName(QStringLiteral("mode"));
    for (const Mode& mode : kExpensePaymentModes)
        m_mode->addItem(QString::fromUtf8(mode.label), QString::fromLatin1(mode.code));
    form->addWidget(m_mode);

    m_instrument = new QWidget;
    auto* instrument = new QFormLayout(m_instrument);
    instrument->setContentsMargins(0, 0, 0, 0);
    m_bank = new QLineEdit;
    m_bank->setObjectName(QStringLiteral("bank"));
    m_number = new QLineEdit;
    m_number->setObjectName(QStringLiteral("number"));
    instrument->addRow(QStringLiteral("Banque"), m_bank);
    instrument->addRow(QStringLiteral("Numéro de chèque"), m_number);
    m_due = new QPushButton;
    m_due->setObjectName(QStringLiteral("due"));
    m_due->setProperty("variant", QStringLiteral("outlined"));
    instrument->addRow(m_due);
    form->addWidget(m_instrument);
    form->addStretch(1);

    // Kept so that showMode() can measure the fields themselves; the size hint of a scroll area is
    // capped and does not follow tall content.
    m_content = content;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    m_scroll = scroll;

    m_cancel = new QPushButton(QStringLiteral("Annuler"));
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    m_save = new QPushButton(kSave);
    m_save->setObjectName(QStringLiteral("save"));
    // Lets Enter in a field press Save.
    m_save->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    auto* column = new QVBoxLayout(this);
    column->addWidget(scroll, 1);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { fireAndForget(submit()); });
    // Connected after the rows are added, because showMode() needs the instrument fields and the
    // scroll area, which do not exist while the combo box is being filled.
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { showMode(); });
    connect(m_due, &QPushButton::clicked, this, [this] {
        // Read at each click, so a dialog left open past midnight still refuses days gone by.
        const QDate today = QDate::currentDate();
        QPointer<ServiceExpensePaymentDialog> self = this;
        pickDay(this, { .initial = today.addDays(30), .first = today, .last = QDate(2100, 1, 1) },
            [self](QDate day) {
                if (self)
                    self->setDueDate(day);
            });
    });
    // Puts the invitation on the button. While no day is chosen, submit() refuses a check or a
    // draft.
    setDueDate(std::nullopt);
    // A payment of this expense left unconfirmed is shown as it was sent.
    if (const std::optional<Typed> first = m_slots.first<Typed>(slot())) {
        m_amount->lineEdit()->setText(prefilledAmount(first->amount));
        m_mode->setCurrentIndex(first->mode);
        m_bank->setText(first->bank);
        m_number->setText(first->number);
        setDueDate(first->due);
    }
    // Called outright because the combo box signals only a change of index: a new payment, or a
    // kept one in cash, stays on the first row and would leave the instrument fields visible.
    showMode();
    m_amount->lineEdit()->setFocus();
    // The first digit typed then replaces the proposed amount.
    m_amount->lineEdit()->selectAll();
}

QString ServiceExpensePaymentDialog::prefilledAmount(double remaining) { return fixedDecimals(remaining, 3); }

// Uses nothing but its arguments, so the same fields give the same request. submit() relies on
// this to recognise a payment being sent again unchanged.
SupplierPaymentRequestModel ServiceExpensePaymentDialog::requestFor(
    const RealEstateProjectServiceExpense& expense, double amount, const QString& mode, const QString& bank,
    const QString& number, std::optional<QDate> due)
{
    SupplierPaymentLineRequestModel line;
    line.lineKey = kLineKey;
    line.paymentType = mode;
    line.amount = amount;
    // Cash is taken as the exact sum: for 120, given is 120 and returned is 0.
    if (mode == u"CASH") {
        line.givenAmount = amount;
        line.renderedAmount = 0.0;
    }
    // Hidden fields keep their text, so a bank typed before switching to cash must not reach the
    // request.
    if (needsInstrument(mode)) {
        line.bank = bank.trimmed();
        line.numberInstrument = number.trimmed();
        // Midnight of the chosen day, with milliseconds and without a zone mark.
        if (due)
            line.dueDate = QDateTime(*due, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    SupplierPaymentAllocationRequestModel allocation;
    allocation.serviceExpenseId = expense.id;
    // Line, allocation and request carry the same amount: a payment of 120 is one line of 120,
    // allocated in full to this expense.
    allocation.allocatedAmount = amount;
    allocation.paymentLineKey = kLineKey;

    SupplierPaymentRequestModel request;
    // An expense can have no supplier; 0 then stands in the request.
    request.supplierId = expense.supplierId.value_or(0);
    request.amount = amount;
    request.allocations = { allocation };
    request.paymentLines = { line };
    return request;
}

QLineEdit* ServiceExpensePaymentDialog::amountField() const { return m_amount->lineEdit(); }

void ServiceExpensePaymentDialog::setDueDate(std::optional<QDate> due)
{
    m_dueDate = due;
    m_due->setText(due ? QStringLiteral("Échéance : ") + DayText::slashed(*due)
                       : QStringLiteral("Choisir la date d'échéance"));
}

bool ServiceExpensePaymentDialog::isCheckOrTraite() const
{
    return needsInstrument(m_mode->currentData().toString());
}

void ServiceExpensePaymentDialog::showMode()
{
    m_instrument->setVisible(isCheckOrTraite());
    // The row's label was created by addRow() from a plain string and no pointer to it was kept,
    // so it is reached through its field.
    if (auto* form = qobject_cast<QFormLayout*>(m_instrument->layout()))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(m_number)))
            label->setText(m_mode->currentData().toString() == u"TRAITE"
                    ? QStringLiteral("Numéro de traite")
                    : QStringLiteral("Numéro de chèque"));
    // The dialog grows with the instrument's fields and scrolls only past 560 points.
    m_scroll->setMinimumHeight(std::min(560, m_content->sizeHint().height()));
    // Comes after the new minimum height, which it takes into account: content of 430 gets 430,
    // while content of 700 gets 560 and scrolls.
    adjustSize();
}

// The flag stops submit() itself, so a call that does not come from the disabled button is dropped
// too.
void ServiceExpensePaymentDialog::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setEnabled(!saving);
    m_cancel->setEnabled(!saving);
    m_save->setText(saving ? kSaving : kSave);
}

QCoro::Task<> ServiceExpensePaymentDialog::submit()
{
    if (m_saving)
        co_return;
    const double amount = parseAmount(m_amount->lineEdit()->text());
    if (!(amount > 0)) {
        SnackbarUtil::showError(this, QStringLiteral("Montant invalide."));
        co_return;
    }
    // The prefilled text is rounded to three decimals and can be slightly above the double held
    // here; the tolerance leaves room for that when the expense is settled in full.
    if (amount > m_expense.remainingAmount + kServiceExpenseTolerance) {
        SnackbarUtil::showError(this, QStringLiteral("Le montant dépasse le reste dû."));
        co_return;
    }
    const QString mode = m_mode->currentData().toString();
    // Spaces alone count as empty, in line with the trimming in requestFor().
    if (needsInstrument(mode)
        && (m_bank->text().trimmed().isEmpty() || m_number->text().trimmed().isEmpty() || !m_dueDate)) {
        SnackbarUtil::showError(this, kInstrumentRequired);
        co_return;
    }
    Typed typed;
    typed.request = requestFor(m_expense, amount, mode, m_bank->text(), m_number->text(), m_dueDate);
    typed.amount = amount;
    typed.mode = m_mode->currentIndex();
    typed.bank = m_bank->text();
    typed.number = m_number->text();
    typed.due = m_dueDate;
    // The starting point for the read-back: with 200 paid and 50 sent, it looks for 250. If that
    // 50 was stored and the dialog is opened again on 250, starting from 250 would look for 300
    // and miss it, which is why an unchanged payment takes back its first value below.
    typed.coveredBefore = m_expense.paidAmount;
    // The payment first sent, asked again as it was: read back against what the expense held then.
    if (const std::optional<Typed> first = m_slots.first<Typed>(slot());
        first && first->request.toJson() == typed.request.toJson())
        typed.coveredBefore = first->coveredBefore;
    // The dialog can be destroyed during the wait. A false answer keeps it open with its fields as
    // they are.
    QPointer<ServiceExpensePaymentDialog> self = this;
    QCoro::Task<bool> paying = pay(std::move(typed));
    const bool done = co_await paying;
    if (self && done)
        accept();
}

QString ServiceExpensePaymentDialog::slot() const
{
    // Keyed by the expense, so expense 7 uses expensePayment/7 and finds only its own unconfirmed
    // payment.
    return QStringLiteral("expensePayment/%1").arg(m_expense.id.value_or(0));
}

QCoro::Task<bool> ServiceExpensePaymentDialog::pay(Typed typed)
{
    setSaving(true);
    QPointer<ServiceExpensePaymentDialog> self = this;
    // What the two callbacks below need is copied into locals; they capture no dialog, so they can
    // still run after it is destroyed.
    const std::shared_ptr<SupplierPaymentRepository> repository
        = m_container.read(supplierPaymentRepositoryProvider);
    const std::shared_ptr<RealEstateRepository> expenses = m_container.read(realEstateRepositoryProvider);
    const SupplierPaymentRequestModel request = typed.request;
    // A lost answer: the expense covered by this much more than before this payment is this
    // payment made.
    const std::optional<qint64> expenseId = m_expense.id;
    const qint64 projectId = m_expense.projectId;
    const double coveredBefore = typed.coveredBefore;
    const double amount = typed.amount;
    // A payment of the expense still unconfirmed: the one this press settles first.
    const std::optional<Typed> earlier = m_slots.first<Typed>(slot());
    const WriteIntent intent = m_slots.take(slot());
    // Filed before the answer is awaited, so a dialog opened later over the same expense can show
    // this payment. The earlier one has to be read first.
    m_slots.keep(slot(), typed);
    QCoro::Task<WriteResult<SupplierPayment>> sending = writeOnce(
        intent,
        [repository, request](
            IdempotencyKey key) { return repository->createSupplierPayment(request, std::move(key)); },
        [expenses, expenseId, projectId, coveredBefore, amount]() -> QCoro::Task<bool> {
            QCoro::Task<QList<RealEstateProjectServiceExpense>> reading
                = expenses->getServiceExpensesByProject(projectId);
            const QList<RealEstateProjectServiceExpense> stored = co_await reading;
            // At least, not exactly, the expected sum: another payment may have been added
            // meanwhile. The tolerance absorbs the rounding of doubles.
            co_return std::ranges::any_of(stored, [&](const RealEstateProjectServiceExpense& e) {
                return e.id == expenseId && e.paidAmount + kServiceExpenseTolerance >= coveredBefore + amount;
            });
        },
        ReadAfterDone::whenRetried);
    const WriteResult<SupplierPayment> result = co_await sending;
    if (!self)
        co_return false;
    setSaving(false);
    // Success messages go over the parent because the dialog is about to close; errors go over the
    // dialog, which stays. A parent destroys its children, so this pointer holds as long as the
    // dialog does.
    QWidget* over = parentWidget() ? parentWidget() : this;
    if (result.earlierIsSaved() && earlier) {
        // The payment first sent is stored in place of this one: a second one only when asked.
        m_unconfirmed = true;
        QCoro::Task<bool> asking = askSecondWrite(this,
            QStringLiteral("Le paiement de %1 est enregistré. Enregistrer aussi %2 ?")
                .arg(moneyTnd(earlier->amount), moneyTnd(typed.amount)));
        const bool again = co_await asking;
        if (!self)
            co_return false;
        // The message names the first amount, the one that is stored, and true closes the dialog.
        // The new amount is not sent.
        if (!again) {
            SnackbarUtil::showSuccess(over,
                QStringLiteral(
                    "Le paiement de %1 est enregistré (brouillon) — à valider depuis l'historique.")
                    .arg(moneyTnd(earlier->amount)));
            co_return true;
        }
        // The expense holds the first payment too from now on.
        const double covered = earlier->coveredBefore + earlier->amount;
        // With 200 paid, 300 remaining and a first payment of 100 made from 200, covered is 300:
        // the remainder falls to 200 and the paid amount rises to 300. If the expense already
        // counted that payment, covered is not above the paid amount and nothing is taken off
        // twice.
        if (covered > m_expense.paidAmount) {
            m_expense.remainingAmount
                = std::max(0.0, m_expense.remainingAmount - (covered - m_expense.paidAmount));
            m_expense.paidAmount = covered;
        }
        if (auto* remaining = findChild<QLabel*>(QStringLiteral("remaining")))
            remaining->setText(QStringLiteral("Reste dû : ") + moneyTnd(m_expense.remainingAmount));
        // Checked again because the remainder has shrunk: in the same example, 250 passed against
        // 300 but is too much for 200.
        if (typed.amount > m_expense.remainingAmount + kServiceExpenseTolerance) {
            SnackbarUtil::showError(this, QStringLiteral("Le montant dépasse le reste dû."));
            co_return false;
        }
        // The starting point now includes the first payment; with the old one, the read-back could
        // take the first payment for this one.
        typed.coveredBefore = m_expense.paidAmount;
        QCoro::Task<bool> paying = pay(std::move(typed));
        co_return co_await paying;
    }
    if (result.isSaved()) {
        SnackbarUtil::showSuccess(
            over, QStringLiteral("Paiement enregistré (brouillon) — à valider depuis l'historique."));
        co_return true;
    }
    // The tile reads the expense again when the dialog closes, whatever the user does now.
    if (result.status == WriteStatus::unknown)
        m_unconfirmed = true;
    SnackbarUtil::showError(
        this, writeFailureWords(result, QStringLiteral("Le paiement n'est pas confirmé")));
    // The dialog stays open, and another press with the same fields finds this payment's starting
    // point in the slot if it is still unconfirmed.
    co_return false;
}

// Gives true when the payment was accepted or may have been made, so the caller knows to read the
// expense again. A plain cancel gives false.
QCoro::Task<bool> showRealEstateServiceExpensePaymentDialog(
    QWidget* context, ProviderContainer& container, RealEstateProjectServiceExpense expense)
{
    QPointer<ServiceExpensePaymentDialog> dialog
        = new ServiceExpensePaymentDialog(container, std::move(expense), context);
    // leftUnconfirmed() is read after the dialog closes, so closing must not delete it; that is
    // done at the end of this function.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the page's dialog is being destroyed.
    const auto accepted = std::make_shared<bool>(false);
    // The connection lives as long as the dialog and may outlast this coroutine, so the flag is
    // shared and not captured by reference.
    QObject::connect(dialog, &QDialog::accepted, dialog, [accepted] { *accepted = true; });
    const QPointer<QObject> held = dialog.data();
    QCoro::Task<bool> waiting = awaitDialog(dialog);
    const bool finished = co_await waiting;
    // Destroyed with its page (not finished), it is no longer a dialog of its class: read nothing.
    const bool unconfirmed = finished && held && dialog->leftUnconfirmed();
    // Deferred, because the coroutine may be resumed from within one of the dialog's own signals.
    if (finished && held)
        held->deleteLater();
    co_return (finished && *accepted) || unconfirmed;
}

} // namespace zantiro
