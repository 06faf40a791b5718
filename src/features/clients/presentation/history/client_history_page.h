#pragma once

#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "features/clients/public/client.h"
#include "features/clients/public/client_history.h"
#include "features/clients/public/client_history_params.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace zantiro {

class AppErrorState;
class AppLoadingState;
class DebtsTab;
class PageAppBar;
class PaymentsTab;
class ProviderContainer;
class PurchasesTab;
class SummaryCards;

// The client file: the customer's summary, its sales documents (filtered and paged by the
// server), its debts and the payments made on them (paged here). Collects a payment, edits the
// customer, opens a sale's ticket, pays a debt or shows its payments; each success refreshes the
// current key, whose previous result stays on screen until the new one arrives.
class ClientHistoryPage : public QWidget {
    Q_OBJECT

public:
    // Run once the customer is saved from here; the page refreshes when it has ended.
    using ClientUpdated = std::function<QCoro::Task<>()>;

    ClientHistoryPage(ProviderContainer& container, qint64 clientId, const QString& clientName, Client client,
        ClientUpdated onClientUpdated, QWidget* parent = nullptr);
    ~ClientHistoryPage() override;

    ClientHistoryParams key() const;
    // The current key loaded again.
    void refresh();

    PageAppBar* appBar() const { return m_bar; }
    // Null while no result is shown.
    QToolButton* collectAction() const;
    QToolButton* editAction() const { return m_edit; }
    QToolButton* refreshAction() const { return m_refresh; }
    QStackedWidget* body() const { return m_stack; }
    AppLoadingState* loadingView() const { return m_loadingView; }
    AppErrorState* errorView() const { return m_errorView; }
    SummaryCards* summaryCards() const { return m_summary; }
    QTabWidget* tabs() const { return m_tabs; }
    PurchasesTab* purchasesTab() const { return m_purchases; }
    DebtsTab* debtsTab() const { return m_debts; }
    PaymentsTab* paymentsTab() const { return m_payments; }
    int debtsPage() const { return m_debtsPage; }
    int paymentsPage() const { return m_paymentsPage; }

private:
    enum class Shown { nothing, loading, error, history };

    void watch();
    void showFailure(const std::exception_ptr& error);
    void render(const AsyncValue<ClientHistory>& state);
    void showHistory(const ClientHistory& history);
    void redrawTabs();
    void changeKey(int purchasesPage, const QString& filter);
    void collect();
    void editClient();
    void openTicket(qint64 saleId);
    void payDebt(const ClientDebtHistory& debt);
    void showDebtPayments(const ClientDebtHistory& debt);

    ProviderContainer& m_container;
    qint64 m_clientId;
    QString m_clientName;
    Client m_client;
    ClientUpdated m_onClientUpdated;

    int m_purchasesPage = 0;
    QString m_paymentFilter = QStringLiteral("ALL");
    int m_debtsPage = 0;
    int m_paymentsPage = 0;
    bool m_debtSortAscending = true;

    Shown m_shown = Shown::nothing;
    ClientHistoryParams m_shownKey;
    ClientHistory m_history;

    PageAppBar* m_bar;
    QToolButton* m_collect;
    QToolButton* m_edit;
    QToolButton* m_refresh;
    QStackedWidget* m_stack;
    AppLoadingState* m_loadingView;
    AppErrorState* m_errorView;
    SummaryCards* m_summary;
    QTabWidget* m_tabs;
    PurchasesTab* m_purchases;
    DebtsTab* m_debts;
    PaymentsTab* m_payments;
    ProviderSubscription m_subscription;
};

} // namespace zantiro
