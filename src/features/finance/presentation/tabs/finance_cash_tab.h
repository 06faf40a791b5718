#pragma once

#include "core/state/provider_container.h"
#include "features/finance/domain/models/finance_models.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace zantiro {

class FinanceCardList;
class FinanceCashCountDialog;
class FinanceExpenseDialog;

// "Trésorerie": the cash movements one card each, and the two entries, a new expense and a cash
// count (which the server may balance with an adjusting movement). Shows the finance state; keeps
// nothing itself.
class FinanceCashTab final : public QWidget {
    Q_OBJECT

public:
    explicit FinanceCashTab(ProviderContainer& container, QWidget* parent = nullptr);
    ~FinanceCashTab() override;

    QPushButton* expenseButton() const { return m_expense; }
    QPushButton* countButton() const { return m_count; }
    FinanceExpenseDialog* showExpenseDialog();
    FinanceCashCountDialog* showCashCountDialog();

private:
    void render();
    void renderMovements();

    ProviderContainer& m_container;
    QWidget* m_actions;
    QPushButton* m_expense;
    QPushButton* m_count;
    FinanceCardList* m_view;
    QList<CashMovementModel> m_shown; // the list the cards were made of
    bool m_cards = false;
    ProviderSubscription m_user;
    ProviderSubscription m_state;
};

} // namespace zantiro
