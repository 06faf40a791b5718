/*
 * Shows the cash movements as cards, under buttons that open the expense and cash count forms. Two
 * subscriptions drive it: a change of user runs render(), which sets the buttons and the list,
 * while a change of finance state runs renderMovements() alone. The list goes through the right to
 * view, then the slice's failure or loading state, and only then the cards. m_shown and m_cards
 * remember what the cards were made from, so that changes in other slices do not rebuild them.
 */
#include "features/finance/presentation/tabs/finance_cash_tab.h"

#include "common/money/money3.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/theme_roles.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/presentation/tabs/finance_card_list.h"
#include "features/finance/presentation/tabs/finance_cash_dialogs.h"
#include "features/finance/providers/finance_providers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

namespace {

// The parent is the list's inner widget, which FinanceCardList passes when setCards calls this for
// each movement.
QWidget* movementCard(const CashMovementModel& movement, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("cash_movement_card"));
    setRole(card, Role::card);
    auto* row = new QHBoxLayout(card);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(apiName(movement.movementType), card);
    title->setObjectName(QStringLiteral("cash_movement_title"));
    setRole(title, Role::emphasis);
    auto* subtitle = new QLabel(apiName(movement.accountType) + QStringLiteral(" • ")
            + finance_json::plainDateTime(movement.movementDate),
        card);
    subtitle->setObjectName(QStringLiteral("cash_movement_subtitle"));
    // Qt keeps these French texts on the left of an Arabic layout, against the amount.
    keepAlignedToLayout(title, Qt::AlignLeft | Qt::AlignVCenter);
    keepAlignedToLayout(subtitle, Qt::AlignLeft | Qt::AlignVCenter);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    // The texts take the spare width, which keeps the amount at the far edge of the card.
    row->addLayout(texts, 1);
    auto* amount = new QLabel(moneyTnd(movement.amount), card);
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

    m_view = new FinanceCardList(QStringLiteral("cash_message"), QStringLiteral("cash_movements"), this);
    column->addWidget(m_view, 1);

    // The listeners draw into m_view and the buttons, so they are registered once those exist. The
    // render() below draws the first state without waiting for a change.
    m_user = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { render(); });
    m_state
        = m_container.listen(financeControllerProvider, [this](const FinanceState&) { renderMovements(); });
    render();
}

FinanceCashTab::~FinanceCashTab() = default;

void FinanceCashTab::render()
{
    m_expense->setVisible(finance_ui::userHas(m_container, QStringLiteral("EXPENSE_CREATE")));
    m_count->setVisible(finance_ui::userHas(m_container, QStringLiteral("CASH_COUNT_MANAGE")));
    // isHidden tells whether the button itself was hidden. isVisible would also be false while the
    // row or the tab is not on screen, and a row hidden once would then never come back.
    m_actions->setVisible(!m_expense->isHidden() || !m_count->isHidden());
    renderMovements();
}

void FinanceCashTab::renderMovements()
{
    // Checked before the slice is read, so a user without the right sees this sentence and not a
    // loading or failure state.
    if (!finance_ui::userHas(m_container, QStringLiteral("CASH_MOVEMENT_VIEW"))) {
        m_view->showSentence(
            QStringLiteral("Vous n'avez pas l'autorisation de consulter les mouvements de caisse."));
        return;
    }
    const AsyncValue<QList<CashMovementModel>> movements
        = m_container.read(financeControllerProvider).cashMovements;
    if (!m_view->showSliceState(movements, QStringLiteral("Erreur cash: ")))
        return;
    // Done before the early return below: after a reload the spinner may be up while the list is
    // still the one shown, and the cards must come back.
    m_view->showCards();
    // Another slice changed: the cards stay as they are.
    if (m_cards && m_shown.isSharedWith(*movements.value()))
        return;
    // The copy shares its data with the state's list, which is what isSharedWith tests without
    // comparing movements. Keeping it also keeps that data alive, so a new list cannot take the
    // same address. m_cards covers the first pass, when m_shown is empty and no cards have been
    // made.
    m_shown = *movements.value();
    m_cards = true;
    m_view->setCards(m_shown, movementCard);
}

// open() returns at once and the form deletes itself on closing, so the pointer returned holds
// only until then.
FinanceExpenseDialog* FinanceCashTab::showExpenseDialog()
{
    auto* dialog = new FinanceExpenseDialog(*m_container.notifier(financeControllerProvider), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

FinanceCashCountDialog* FinanceCashTab::showCashCountDialog()
{
    // The form is a child of the tab, so it is destroyed with the tab if it is still open.
    auto* dialog = new FinanceCashCountDialog(*m_container.notifier(financeControllerProvider), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace zantiro
