#pragma once

#include "core/state/provider_container.h"
#include "features/company/public/profitability_settings.h"
#include "features/finance/domain/models/finance_models.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class FinanceKpiGrid;
class FinanceSimulationCard;
struct CurrentUser;

// "Vue d'ensemble": the company's figures as the dashboard slice holds them, with their
// explanations; for users who may see margins, the realised margin of a chosen period and its
// simulation at another cost basis; the partners' balances. It loads no slice itself (the page
// does); its refresh reloads the dashboard, then the margin.
class FinanceDashboardTab final : public QWidget {
    Q_OBJECT

public:
    explicit FinanceDashboardTab(ProviderContainer& container, QWidget* parent = nullptr);
    ~FinanceDashboardTab() override;

    QDate periodStart() const { return m_first; }
    QDate periodEnd() const { return m_last; }
    // As the period's "Période" choice does: the margin and the simulation follow.
    void choosePeriod(QDate first, QDate last);
    // "dd/MM/yyyy - dd/MM/yyyy", or "Sélectionner une période".
    QString periodLabel() const;
    // The pull to refresh: the dashboard slice, then the margin.
    void refreshAll();
    bool isRefreshing() const { return m_refreshing; }

    // The sentence shown instead of the figures (no right, failed slice); empty when none.
    QString message() const;
    QPushButton* periodButton() const { return m_periodButton; }
    FinanceSimulationCard* simulationCard() const { return m_simulation; }
    QToolButton* refreshButton() const { return m_refreshButton; }

private:
    void render();
    void renderFigures(const FinanceDashboardModel& dashboard);
    void renderMargin();
    void keepReadingOrder();
    void buildMarginSection();
    void fetchMarginStats();
    void afterFirstFrame();
    void openPeriodChoice();
    void openCashEvidence();
    bool userHas(const char* permission) const;

    ProviderContainer& m_container;
    QDate m_first;
    QDate m_last;
    bool m_refreshing = false;
    bool m_firstFetchPending = false;
    std::optional<FinanceDashboardModel> m_shown;
    qint64 m_companyId = 0;

    QStackedWidget* m_stack = nullptr;
    QLabel* m_message = nullptr;
    QToolButton* m_refreshButton = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_figures = nullptr;
    QWidget* m_lower = nullptr;
    QWidget* m_marginSection = nullptr;
    QLabel* m_periodText = nullptr;
    QPushButton* m_periodButton = nullptr;
    QStackedWidget* m_marginState = nullptr;
    QLabel* m_marginError = nullptr;
    QWidget* m_marginCardHolder = nullptr;
    FinanceSimulationCard* m_simulation = nullptr;
    std::optional<ProfitabilityCostBasis> m_companyBasis;
    ProviderSubscription m_user;
    ProviderSubscription m_finance;
    ProviderSubscription m_margin;
};

} // namespace zantiro
