#pragma once

#include "core/state/state_notifier.h"
#include "features/finance/controllers/finance_state.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace zantiro {

class FinanceRepository;

// The one state holder of the finance section: loads the slices it is asked for and, after each
// creation, refreshes exactly the slices that creation changed. A refresh puts its answer, or its
// failure, into the state as it stands when the answer lands, so overlapping refreshes keep each
// other's slices; only the withdrawals pass through loading. A refresh never raises; a refused
// creation raises to its caller and refreshes nothing.
class FinanceController final : public StateNotifier<FinanceState> {
public:
    struct LoadFlags {
        bool canViewCash = false;
        bool canViewDistributions = false;
        bool canViewExpenses = false;
        bool canViewFinance = false;
        bool canViewPartners = false;
    };

    explicit FinanceController(std::shared_ptr<FinanceRepository> repository);

    // The chosen refreshes started together; done when all are.
    QCoro::Task<> loadAll(LoadFlags flags);

    QCoro::Task<> refreshDashboard();
    // Then the available profit of each partner listed.
    QCoro::Task<> refreshPartners();
    // One partner after the other; every entry loading until the last answer, then all at once.
    QCoro::Task<> refreshPartnerAvailableProfits();
    QCoro::Task<> refreshOnePartnerAvailableProfit(qint64 partnerId);
    QCoro::Task<> refreshContributions();
    QCoro::Task<> refreshDistributions();
    QCoro::Task<> refreshWithdrawals();
    QCoro::Task<> refreshCash();
    QCoro::Task<> refreshExpenses();
    QCoro::Task<> refreshCashCounts();

    QCoro::Task<> createPartner(QString fullName, std::optional<QString> phone, std::optional<QString> email,
        double profitSharePercent, std::optional<QString> notes);
    QCoro::Task<> addContribution(qint64 partnerId, double amount, PartnerContributionType contributionType,
        CashAccountType cashAccountType, std::optional<QString> note);
    QCoro::Task<> createDistribution(double amountTotal, std::optional<QString> note);
    QCoro::Task<> reinvestDistributedProfit(qint64 partnerId, double amount, std::optional<QString> note);
    QCoro::Task<> payDistributedProfit(
        qint64 partnerId, double amount, CashAccountType cashAccountType, std::optional<QString> note);
    QCoro::Task<> createExpense(CompanyExpenseType expenseType, double amount, CashAccountType accountType,
        std::optional<QString> note);
    QCoro::Task<> createCashCount(
        CashAccountType accountType, double countedAmount, std::optional<QString> note, bool applyAdjustment);

private:
    template <class T> QCoro::Task<> refreshSlice(QCoro::Task<T> call, AsyncValue<T> FinanceState::*slice);

    std::shared_ptr<FinanceRepository> m_repository;
};

} // namespace zantiro
