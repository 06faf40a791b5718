#include "features/finance/presentation/tabs/finance_cash_tab.h"

#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/ui_locale.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/presentation/tabs/finance_cash_dialogs.h"
#include "features/finance/providers/finance_providers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

namespace zantiro {

namespace {

CurrentUser userOf(ProviderContainer& container)
{
    return container.read(currentUserProvider).valueOr(CurrentUser::empty());
}

QWidget* movementCard(const CashMovementModel& movement, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("cash_movement_card"));
    card->setProperty("themeRole", QStringLiteral("card"));
    auto* row = new QHBoxLayout(card);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(apiName(movement.movementType), card);
    title->setObjectName(QStringLiteral("cash_movement_title"));
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    auto* subtitle = new QLabel(apiName(movement.accountType) + QStringLiteral(" • ")
            + finance_json::plainDateTime(movement.movementDate),
        card);
    subtitle->setObjectName(QStringLiteral("cash_movement_subtitle"));
    // Qt keeps these French texts on the left of an Arabic layout, against the amount.
    keepAlignedToLayout(title, Qt::AlignLeft | Qt::AlignVCenter);
    keepAlignedToLayout(subtitle, Qt::AlignLeft | Qt::AlignVCenter);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* amount = new QLabel(finance_ui::money(movement.amount), card);
    amount->setObjectName(QStringLiteral("cash_movement_amount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(amount);
    return card;
}

} // namespace

FinanceCashTab::FinanceCashTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("finance_cash_tab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);

    m_actions = new QWidget(this);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    m_expense = new QPushButton(QStringLiteral("Nouvelle dépense"), m_actions);
    m_expense->setObjectName(QStringLiteral("cash_new_expense"));
    m_count = new QPushButton(QStringLiteral("Comptage cash"), m_actions);
    m_count->setObjectName(QStringLiteral("cash_count"));
    m_count->setProperty("variant", QStringLiteral("outlined"));
    actions->addWidget(m_expense);
    actions->addWidget(m_count);
    actions->addStretch(1);
    column->addWidget(m_actions);
    connect(m_expense, &QPushButton::clicked, this, [this] { showExpenseDialog(); });
    connect(m_count, &QPushButton::clicked, this, [this] { showCashCountDialog(); });

    m_stack = new QStackedWidget(this);
    m_message = finance_ui::centredSentence(QStringLiteral("cash_message"), m_stack);
    m_spinner = new CircularProgressIndicator;
    m_stack->addWidget(m_message);
    m_stack->addWidget(centred(m_spinner));
    auto* scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("cash_movements"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->addStretch(1);
    scroll->setWidget(m_list);
    m_stack->addWidget(scroll);
    column->addWidget(m_stack, 1);

    m_user = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { render(); });
    m_state
        = m_container.listen(financeControllerProvider, [this](const FinanceState&) { renderMovements(); });
    render();
}

FinanceCashTab::~FinanceCashTab() = default;

void FinanceCashTab::render()
{
    const CurrentUser user = userOf(m_container);
    m_expense->setVisible(user.hasPermission(QStringLiteral("EXPENSE_CREATE")));
    m_count->setVisible(user.hasPermission(QStringLiteral("CASH_COUNT_MANAGE")));
    m_actions->setVisible(!m_expense->isHidden() || !m_count->isHidden());
    renderMovements();
}

void FinanceCashTab::renderMovements()
{
    if (!userOf(m_container).hasPermission(QStringLiteral("CASH_MOVEMENT_VIEW"))) {
        m_message->setText(
            QStringLiteral("Vous n'avez pas l'autorisation de consulter les mouvements de caisse."));
        m_stack->setCurrentIndex(0);
        return;
    }
    const AsyncValue<QList<CashMovementModel>> movements
        = m_container.read(financeControllerProvider).cashMovements;
    if (movements.hasError()) {
        m_message->setText(QStringLiteral("Erreur cash: ") + failureWords(movements.error()));
        m_stack->setCurrentIndex(0);
        return;
    }
    if (!movements.value()) {
        m_stack->setCurrentIndex(1);
        return;
    }
    m_stack->setCurrentIndex(2);
    // Another slice changed: the cards stay as they are.
    if (m_cards && m_shown.isSharedWith(*movements.value()))
        return;
    m_shown = *movements.value();
    m_cards = true;
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (const CashMovementModel& movement : *movements.value())
        m_rows->insertWidget(at++, movementCard(movement, m_list));
}

FinanceExpenseDialog* FinanceCashTab::showExpenseDialog()
{
    auto* dialog = new FinanceExpenseDialog(*m_container.notifier(financeControllerProvider), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

FinanceCashCountDialog* FinanceCashTab::showCashCountDialog()
{
    auto* dialog = new FinanceCashCountDialog(*m_container.notifier(financeControllerProvider), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace zantiro
