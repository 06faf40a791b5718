#include "features/finance/controllers/finance_controller.h"

#include "features/finance/domain/finance_repository.h"

#include <QPointer>

#include <exception>
#include <functional>
#include <vector>

namespace zantiro {

FinanceController::FinanceController(std::shared_ptr<FinanceRepository> repository)
    : StateNotifier<FinanceState>(FinanceState {})
    , m_repository(std::move(repository))
{
}

template <class T>
QCoro::Task<> FinanceController::refreshSlice(QCoro::Task<T> call, AsyncValue<T> FinanceState::*slice)
{
    const QPointer<StateNotifierBase> self(this);
    AsyncValue<T> landed;
    try {
        landed = AsyncValue<T>::data(co_await call);
    } catch (const std::exception&) {
        landed = AsyncValue<T>::failure(std::current_exception());
    }
    if (!self)
        co_return;
    FinanceState next = state();
    next.*slice = std::move(landed);
    setState(std::move(next));
}

QCoro::Task<> FinanceController::loadAll(LoadFlags flags)
{
    setState(state());
    std::vector<QCoro::Task<>> started;
    if (flags.canViewFinance)
        started.push_back(refreshDashboard());
    if (flags.canViewPartners) {
        started.push_back(refreshPartners());
        started.push_back(refreshContributions());
        started.push_back(refreshWithdrawals());
    }
    if (flags.canViewDistributions)
        started.push_back(refreshDistributions());
    if (flags.canViewCash) {
        started.push_back(refreshCash());
        started.push_back(refreshCashCounts());
    }
    if (flags.canViewExpenses)
        started.push_back(refreshExpenses());
    for (QCoro::Task<>& task : started)
        co_await task;
}

QCoro::Task<> FinanceController::refreshDashboard()
{
    return refreshSlice(m_repository->getDashboard(), &FinanceState::dashboard);
}

QCoro::Task<> FinanceController::refreshPartners()
{
    const QPointer<StateNotifierBase> self(this);
    QCoro::Task<> partners = refreshSlice(m_repository->getPartners(), &FinanceState::partners);
    co_await partners;
    if (!self)
        co_return;
    QCoro::Task<> profits = refreshPartnerAvailableProfits();
    co_await profits;
}

QCoro::Task<> FinanceController::refreshPartnerAvailableProfits()
{
    const QPointer<StateNotifierBase> self(this);
    const AsyncValue<QList<CompanyPartnerModel>> partners = state().partners;
    if (partners.isLoading() || partners.hasError() || !partners.value())
        co_return;
    const QList<CompanyPartnerModel> listed = *partners.value();
    FinanceState loading = state();
    loading.partnerAvailableProfits.clear();
    for (const CompanyPartnerModel& partner : listed)
        loading.partnerAvailableProfits.insert(
            partner.id, AsyncValue<PartnerAvailableProfitModel>::loading());
    setState(std::move(loading));

    // Each partner's figure is a read of its own: all are asked at once, then awaited in list order
    // (one after the other, a page of partners took a round trip each).
    std::vector<QCoro::Task<PartnerAvailableProfitModel>> asked;
    asked.reserve(listed.size());
    for (const CompanyPartnerModel& partner : listed)
        asked.push_back(m_repository->getAvailableProfit(partner.id));
    QMap<qint64, AsyncValue<PartnerAvailableProfitModel>> landed;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const qint64 id = listed.at(i).id;
        try {
            landed.insert(id, AsyncValue<PartnerAvailableProfitModel>::data(co_await asked[i]));
        } catch (const std::exception&) {
            landed.insert(id, AsyncValue<PartnerAvailableProfitModel>::failure(std::current_exception()));
        }
        if (!self)
            co_return;
    }
    FinanceState next = state();
    next.partnerAvailableProfits = std::move(landed);
    setState(std::move(next));
}

QCoro::Task<> FinanceController::refreshOnePartnerAvailableProfit(qint64 partnerId)
{
    const QPointer<StateNotifierBase> self(this);
    FinanceState loading = state();
    loading.partnerAvailableProfits.insert(partnerId, AsyncValue<PartnerAvailableProfitModel>::loading());
    setState(std::move(loading));
    AsyncValue<PartnerAvailableProfitModel> landed;
    try {
        QCoro::Task<PartnerAvailableProfitModel> asked = m_repository->getAvailableProfit(partnerId);
        landed = AsyncValue<PartnerAvailableProfitModel>::data(co_await asked);
    } catch (const std::exception&) {
        landed = AsyncValue<PartnerAvailableProfitModel>::failure(std::current_exception());
    }
    if (!self)
        co_return;
    FinanceState next = state();
    next.partnerAvailableProfits.insert(partnerId, std::move(landed));
    setState(std::move(next));
}

QCoro::Task<> FinanceController::refreshContributions()
{
    return refreshSlice(m_repository->getContributions(), &FinanceState::contributions);
}

QCoro::Task<> FinanceController::refreshDistributions()
{
    return refreshSlice(m_repository->getDistributions(), &FinanceState::distributions);
}

QCoro::Task<> FinanceController::refreshWithdrawals()
{
    FinanceState loading = state();
    loading.withdrawalsPage = AsyncValue<PageResponse<PartnerFundMovementModel>>::loading();
    setState(std::move(loading));
    return refreshSlice(m_repository->searchPartnerMovements(PartnerFundMovementType::WITHDRAWAL),
        &FinanceState::withdrawalsPage);
}

QCoro::Task<> FinanceController::refreshCash()
{
    return refreshSlice(m_repository->getCashMovements(), &FinanceState::cashMovements);
}

QCoro::Task<> FinanceController::refreshExpenses()
{
    return refreshSlice(m_repository->getExpenses(), &FinanceState::expenses);
}

QCoro::Task<> FinanceController::refreshCashCounts()
{
    return refreshSlice(m_repository->getCashCounts(), &FinanceState::cashCounts);
}

namespace {

// The refreshes after a creation, one after the other, while the holder lives.
QCoro::Task<> inOrder(QPointer<StateNotifierBase> self, std::vector<std::function<QCoro::Task<>()>> refreshes)
{
    for (const std::function<QCoro::Task<>()>& refresh : refreshes) {
        if (!self)
            co_return;
        QCoro::Task<> running = refresh();
        co_await running;
    }
}

} // namespace

QCoro::Task<> FinanceController::createPartner(QString fullName, std::optional<QString> phone,
    std::optional<QString> email, double profitSharePercent, std::optional<QString> notes)
{
    const QPointer<StateNotifierBase> self(this);
    QCoro::Task<CompanyPartnerModel> created = m_repository->createPartner(
        std::move(fullName), std::move(phone), std::move(email), profitSharePercent, std::move(notes));
    co_await created;
    QCoro::Task<> after
        = inOrder(self, { [this] { return refreshPartners(); }, [this] { return refreshDashboard(); } });
    co_await after;
}

QCoro::Task<> FinanceController::addContribution(qint64 partnerId, double amount,
    PartnerContributionType contributionType, CashAccountType cashAccountType, std::optional<QString> note)
{
    const QPointer<StateNotifierBase> self(this);
    QCoro::Task<PartnerCapitalContributionModel> created = m_repository->createContribution(
        partnerId, amount, contributionType, cashAccountType, std::move(note));
    co_await created;
    QCoro::Task<> after = inOrder(self,
        { [this] { return refreshContributions(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); },
            [this, partnerId] { return refreshOnePartnerAvailableProfit(partnerId); } });
    co_await after;
}

QCoro::Task<> FinanceController::createDistribution(double amountTotal, std::optional<QString> note)
{
    const QPointer<StateNotifierBase> self(this);
    QCoro::Task<ProfitDistributionModel> created
        = m_repository->createDistribution(amountTotal, std::move(note));
    co_await created;
    QCoro::Task<> after = inOrder(self,
        { [this] { return refreshDistributions(); }, [this] { return refreshDashboard(); },
            [this] { return refreshPartnerAvailableProfits(); } });
    co_await after;
}

QCoro::Task<> FinanceController::reinvestDistributedProfit(
    qint64 partnerId, double amount, std::optional<QString> note)
{
    const QPointer<StateNotifierBase> self(this);
    QCoro::Task<PartnerCapitalContributionModel> created
        = m_repository->reinvestDistributedProfit(partnerId, amount, std::move(note));
    co_await created;
    QCoro::Task<> after = inOrder(self,
        { [this] { return refreshContributions(); }, [this] { return refreshDistributions(); },
            [this] { return refreshDashboard(); },
            [this, partnerId] { return refreshOnePartnerAvailableProfit(partnerId); } });
    co_await after;
}

QCoro::Task<> FinanceController::payDistributedProfit(
    qint64 partnerId, double amount, CashAccountType cashAccountType, std::optional<QString> note)
{
    const QPointer<StateNotifierBase> self(this);
    QCoro::Task<PartnerFundMovementModel> created
        = m_repository->payDistributedProfit(partnerId, amount, cashAccountType, std::move(note));
    co_await created;
    QCoro::Task<> after = inOrder(self,
        { [this] { return refreshWithdrawals(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); },
            [this, partnerId] { return refreshOnePartnerAvailableProfit(partnerId); } });
    co_await after;
}

QCoro::Task<> FinanceController::createExpense(
    CompanyExpenseType expenseType, double amount, CashAccountType accountType, std::optional<QString> note)
{
    const QPointer<StateNotifierBase> self(this);
    QCoro::Task<CompanyExpenseModel> created
        = m_repository->createExpense(expenseType, amount, accountType, std::move(note));
    co_await created;
    QCoro::Task<> after = inOrder(self,
        { [this] { return refreshExpenses(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); } });
    co_await after;
}

QCoro::Task<> FinanceController::createCashCount(
    CashAccountType accountType, double countedAmount, std::optional<QString> note, bool applyAdjustment)
{
    const QPointer<StateNotifierBase> self(this);
    QCoro::Task<CashCountModel> created
        = m_repository->createCashCount(accountType, countedAmount, std::move(note), applyAdjustment);
    co_await created;
    QCoro::Task<> after = inOrder(self,
        { [this] { return refreshCashCounts(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); } });
    co_await after;
}

} // namespace zantiro
