/*
 * Shows the debts as a stack of three views, a progress circle, a failure and the content,
 * switched by the debt controller's state. The list is built at the first state that has a value
 * and then kept; its rows come from its own calls to the controller's fetchPage. A refresh loads
 * the controller's page, then raises a reload counter held in the container, and the page's
 * subscription hands that number to the list. A recorded payment takes the same path as a changed
 * filter.
 */
#include "features/debts/presentation/pages/debt_page.h"

#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "features/debts/controllers/debt_controller.h"
#include "features/debts/presentation/pages/debt_filters_bar.h"
#include "features/debts/presentation/pages/debt_page_parts.h"
#include "features/debts/presentation/public/pay_debt_sheet.h"
#include "features/debts/public/debt_payment_request.h"
#include "features/debts/public/providers.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// Day, month and year without leading zeros (5/3/2025).
QString dueText(const std::optional<QDateTime>& date)
{
    // A debt without a due date gets an empty cell. debtDayText pads day and month to two digits,
    // so the two give different texts for the same date.
    return date ? date->toString(QStringLiteral("d/M/yyyy")) : QString();
}

} // namespace

DebtPage::DebtPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(debtControllerProvider))
{
    setObjectName(QStringLiteral("debtPage"));
    m_stack = new QStackedLayout(this);
    m_loading = centred(new CircularProgressIndicator);
    m_loading->setObjectName(QStringLiteral("debtsLoading"));
    m_stack->addWidget(m_loading);

    auto* failureBox = new QWidget;
    auto* failureColumn = new QVBoxLayout(failureBox);
    m_failureText = new QLabel;
    m_failureText->setObjectName(QStringLiteral("debtsError"));
    m_failureText->setWordWrap(true);
    failureColumn->addWidget(m_failureText, 0, Qt::AlignCenter);
    auto* retry = new QPushButton(QStringLiteral("Réessayer"));
    retry->setObjectName(QStringLiteral("debtsRetry"));
    failureColumn->addWidget(retry, 0, Qt::AlignCenter);
    connect(retry, &QPushButton::clicked, this, &DebtPage::refresh);
    m_failure = centred(failureBox);
    m_stack->addWidget(m_failure);

    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only the filters are laid out here; showState() adds the list below them once there is a
    // page to show.
    column->addWidget(new DebtFiltersBar(container, [this] { refresh(); }));
    m_stack->addWidget(m_content);

    m_stateSubscription = std::make_unique<ProviderSubscription>(
        m_container.listen(debtControllerProvider, [this](const DebtController::State&) { showState(); }));
    m_reloadSubscription = std::make_unique<ProviderSubscription>(
        m_container.listen(debtReloadTriggerProvider, [this](int next) {
            // The trigger can move before the list exists. Nothing is lost then, as params() reads
            // the current number when the list is built.
            if (m_list)
                m_list->setReloadKey(next);
        }));
    // Picks the view for the state the controller already has, without waiting for its next
    // change.
    showState();
}

DebtPage::~DebtPage() = default;

QList<GenericListCell> DebtPage::rowCells(const Debt& debt)
{
    // The cells must keep the order and number of p.columns in params().
    return { debtCustomerLabel(debt.customerName, debt.customerId), debt.saleCode,
        debtAmountText(debt.totalAmount), debtAmountText(debt.paidAmount),
        debtAmountText(debt.remainingAmount), debtStatusName(debt.status), dueText(debt.dueDate) };
}

void DebtPage::showState()
{
    const DebtController::State& state = m_controller->state();
    // The error is tested first, so a state with both an error and an older value shows the
    // failure.
    if (state.hasError()) {
        m_failureText->setText(QStringLiteral("Erreur : ") + failureWords(state.error()));
        m_stack->setCurrentWidget(m_failure);
        return;
    }
    // A reload hides the content behind the circle even when an older value is still there; the
    // list itself stays alive underneath.
    if (state.isLoading() || !state.value()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (!m_list) {
        // The rows come from the list's own loads; the controller's page only opens the way.
        m_list = new GenericListPage<Debt>(params());
        m_content->layout()->addWidget(m_list);
    }
    m_stack->setCurrentWidget(m_content);
}

GenericListPage<Debt>::Params DebtPage::params()
{
    DebtController* controller = m_controller;
    GenericListPage<Debt>::Params p;
    p.title = QStringLiteral("Crédits clients");
    p.fetchPage = [controller](int page, int size) { return controller->fetchPage(page, size); };
    p.columns = { QStringLiteral("Client"), QStringLiteral("Vente"), QStringLiteral("Total"),
        QStringLiteral("Payé"), QStringLiteral("Reste"), QStringLiteral("Statut"),
        QStringLiteral("Échéance") };
    p.rowCells = &DebtPage::rowCells;
    // Sale V12 of customer 7 named Awa gives "V12 7 Awa", so one search text covers code, id and
    // name.
    p.searchTextOf = [](const Debt& debt) {
        return debt.saleCode + QLatin1Char(' ') + QString::number(debt.customerId) + QLatin1Char(' ')
            + debt.customerName;
    };
    p.onEdit = [this](const Debt& debt) { pay(debt); };
    // The list starts from the present counter, so the next bump gives it a different key.
    p.reloadKey = m_container.read(debtReloadTriggerProvider);
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

void DebtPage::refresh()
{
    // The bump follows the load instead of running beside it.
    startTask(this, m_controller->loadPage(), [this] { bumpReloadTrigger(); });
}

void DebtPage::pay(const Debt& debt)
{
    openPayDebtSheet(m_container, debt, this, [this](bool paid) {
        if (paid)
            refresh();
    });
}

void DebtPage::bumpReloadTrigger()
{
    // Stores the counter one higher, 4 becoming 5, which reaches the list through the listener set
    // up in the constructor.
    m_container.setState(debtReloadTriggerProvider, m_container.read(debtReloadTriggerProvider) + 1);
}

} // namespace zantiro
