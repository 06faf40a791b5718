#pragma once

#include "core/layout/app_layout_mode.h"
#include "features/clients/public/client_history.h"

#include <QList>
#include <QWidget>

#include <functional>

class QToolButton;

namespace zantiro {

class HistoryPaginationBar;
class LayoutModeArea;

// "Crédits": every debt of the customer by due date, ten to a local page (a table from 1100
// pixels wide, cards below), with the actions to pay one and to see its payments.
class DebtsTab : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> flipOrder;
        std::function<void(int page)> goToPage;
        std::function<void(const ClientDebtHistory& debt)> pay;
        std::function<void(const ClientDebtHistory& debt)> showPayments;
    };

    explicit DebtsTab(Actions actions, QWidget* parent = nullptr);

    // Ascending: the earliest due first and the undated before every dated one; descending: the
    // latest first and the undated last. Equal dates keep their order.
    static QList<ClientDebtHistory> sortedByDueDate(QList<ClientDebtHistory> debts, bool ascending);

    void show(const QList<ClientDebtHistory>& debts, int page, bool ascending);

    QToolButton* orderButton() const { return m_order; }
    LayoutModeArea* listArea() const { return m_list; }
    HistoryPaginationBar* paginationBar() const { return m_bar; }
    const QList<ClientDebtHistory>& shownDebts() const { return m_shown; }

private:
    QWidget* buildList(AppLayoutMode mode);
    QWidget* buildTable();
    QWidget* buildCard(const ClientDebtHistory& debt, AppLayoutMode mode);

    Actions m_actions;
    QList<ClientDebtHistory> m_shown;
    int m_page = 0;
    QToolButton* m_order;
    LayoutModeArea* m_list;
    HistoryPaginationBar* m_bar;
};

// "Paiements": every payment on the customer's debts in the order received, ten to a local page.
class PaymentsTab : public QWidget {
    Q_OBJECT

public:
    explicit PaymentsTab(std::function<void(int page)> goToPage, QWidget* parent = nullptr);

    void show(const QList<DebtPayment>& payments, int page);

    LayoutModeArea* listArea() const { return m_list; }
    HistoryPaginationBar* paginationBar() const { return m_bar; }

private:
    QWidget* buildList(AppLayoutMode mode);

    std::function<void(int page)> m_goToPage;
    QList<DebtPayment> m_shown;
    int m_page = 0;
    LayoutModeArea* m_list;
    HistoryPaginationBar* m_bar;
};

} // namespace zantiro
