#pragma once

#include "core/state/async_value.h"
#include "core/state/provider_container.h"
#include "features/finance/domain/models/finance_models.h"
#include "features/finance/presentation/tabs/finance_partner_dialogs.h"

#include <QFrame>
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class CircularProgressIndicator;
class FinanceController;

// A figure of a partner card: its label, and the amount in bold under it; 160 wide.
class MiniInfo final : public QFrame {
    Q_OBJECT

public:
    MiniInfo(const QString& label, QWidget* parent = nullptr);

    void setAmount(const QString& amount);
    QString label() const;
    QString amount() const;

private:
    QLabel* m_label;
    QLabel* m_amount;
};

// One partner: the avatar letter, the name, the share, and what is distributed, withdrawn,
// reinvested and still available to them, with "Payer" and "Réinvestir" for who may. A card
// stands for one id, share and name (its key): a partner whose share or name changed gets a new
// card, so a dialog opened from the old one closes with it.
class PartnerCard final : public QFrame {
    Q_OBJECT

public:
    PartnerCard(const CompanyPartnerModel& partner, FinanceController& controller, PartnersRefresh refresh,
        QWidget* parent = nullptr);

    static QString keyOf(const CompanyPartnerModel& partner);
    QString key() const { return keyOf(m_partner); }
    const CompanyPartnerModel& partner() const { return m_partner; }

    // The partner's entry in the available profits; null while there is none (still loading).
    void setProfit(const AsyncValue<PartnerAvailableProfitModel>* profit);
    void setCanAct(bool canAct);

    QLabel* avatar() const { return m_avatar; }
    QLabel* share() const { return m_share; }
    QPushButton* payButton() const { return m_pay; }
    QPushButton* reinvestButton() const { return m_reinvest; }
    QList<MiniInfo*> figures() const { return m_figures; }
    // The text of the profit line while it loads or after a failure; empty with figures.
    QString profitLine() const;
    FinanceProfitActionDialog* showPayDialog();
    FinanceProfitActionDialog* showReinvestDialog();

private:
    void renderActions();
    FinanceProfitActionDialog* showDialog(FinanceProfitActionDialog::Action action);

    CompanyPartnerModel m_partner;
    QPointer<FinanceController> m_controller;
    PartnersRefresh m_refresh;
    QLabel* m_avatar;
    QLabel* m_share;
    QStackedWidget* m_profit;
    QLabel* m_loading;
    QLabel* m_error;
    QList<MiniInfo*> m_figures;
    QWidget* m_actions;
    QPushButton* m_pay;
    QPushButton* m_reinvest;
    std::optional<double> m_available;
    bool m_canAct = false;
};

// "Associés": the partners one card each, "Ajouter associé" for who may manage them, and a refresh
// (button or F5) that reads the partners, their available profits, then the totals. Shows the
// finance state; keeps nothing itself.
class FinancePartnersTab final : public QWidget {
    Q_OBJECT

public:
    explicit FinancePartnersTab(ProviderContainer& container, QWidget* parent = nullptr);
    ~FinancePartnersTab() override;

    QPushButton* addButton() const { return m_add; }
    QToolButton* refreshButton() const { return m_refreshButton; }
    QList<PartnerCard*> cards() const;
    FinancePartnerDialog* showCreatePartnerDialog();
    // The partners with their available profits, then the totals for who may see them.
    QCoro::Task<> refreshAllPartnersData();
    bool isRefreshing() const { return m_refreshing; }

private:
    void render();
    void renderPartners();
    void refreshFromUser();
    PartnersRefresh refreshAction();
    FinanceController& controller() const;

    ProviderContainer& m_container;
    QStackedWidget* m_stack;
    QLabel* m_message;
    CircularProgressIndicator* m_spinner;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    QPushButton* m_add;
    QToolButton* m_refreshButton;
    QFrame* m_empty;
    QList<PartnerCard*> m_cards; // in the order shown
    bool m_refreshing = false;
    ProviderSubscription m_user;
    ProviderSubscription m_state;
};

} // namespace zantiro
