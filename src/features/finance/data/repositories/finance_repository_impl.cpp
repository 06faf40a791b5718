/*
 * Passes each finance operation on to the remote datasource and returns its task. No method here
 * is a coroutine: the task comes straight from the datasource, so there is no extra frame, and a
 * failure reaches the caller as the datasource raised it. Text and keys are moved along, plain
 * values copied. Nothing is cached, so repeating a call repeats the request.
 */
#include "features/finance/data/repositories/finance_repository_impl.h"

#include "features/finance/data/datasources/finance_remote_datasource.h"

namespace zantiro {

// The pointer must not be null, since each method calls straight through it. Taking it by value
// lets the caller keep a share or give its own up.
FinanceRepositoryImpl::FinanceRepositoryImpl(std::shared_ptr<FinanceRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<FinanceDashboardModel> FinanceRepositoryImpl::getDashboard()
{
    // Returned without awaiting: QCoro tasks start at once, so the work begins with this call and
    // not with the caller's co_await.
    return m_datasource->getDashboard();
}

QCoro::Task<QList<CompanyPartnerModel>> FinanceRepositoryImpl::getPartners()
{
    return m_datasource->getPartners();
}

QCoro::Task<CompanyPartnerModel> FinanceRepositoryImpl::createPartner(QString fullName,
    std::optional<QString> phone, std::optional<QString> email, double profitSharePercent,
    std::optional<QString> notes, IdempotencyKey key)
{
    // The text parameters are this method's own copies and are used for the last time here, so
    // moving them avoids a second copy.
    return m_datasource->createPartner(std::move(fullName), std::move(phone), std::move(email),
        profitSharePercent, std::move(notes), std::move(key));
}

QCoro::Task<QList<PartnerCapitalContributionModel>> FinanceRepositoryImpl::getContributions()
{
    return m_datasource->getContributions();
}

QCoro::Task<PartnerCapitalContributionModel> FinanceRepositoryImpl::createContribution(qint64 partnerId,
    double amount, PartnerContributionType contributionType, CashAccountType cashAccountType,
    std::optional<QString> note, IdempotencyKey key)
{
    return m_datasource->createContribution(
        partnerId, amount, contributionType, cashAccountType, std::move(note), std::move(key));
}

QCoro::Task<QList<ProfitDistributionModel>> FinanceRepositoryImpl::getDistributions()
{
    return m_datasource->getDistributions();
}

QCoro::Task<ProfitDistributionModel> FinanceRepositoryImpl::createDistribution(
    double amountTotal, std::optional<QString> note, IdempotencyKey key)
{
    return m_datasource->createDistribution(amountTotal, std::move(note), std::move(key));
}

QCoro::Task<PageResponse<PartnerFundMovementModel>> FinanceRepositoryImpl::searchPartnerMovements(
    PartnerFundMovementType movementType)
{
    // The datasource fixes page and size, so this yields one page whatever the total.
    return m_datasource->searchPartnerMovements(movementType);
}

QCoro::Task<PartnerAvailableProfitModel> FinanceRepositoryImpl::getAvailableProfit(qint64 partnerId)
{
    return m_datasource->getAvailableProfit(partnerId);
}

QCoro::Task<PartnerCapitalContributionModel> FinanceRepositoryImpl::reinvestDistributedProfit(
    qint64 partnerId, double amount, std::optional<QString> note, IdempotencyKey key)
{
    // An integer id and a double amount convert into each other silently, so their order has to
    // match the datasource's.
    return m_datasource->reinvestDistributedProfit(partnerId, amount, std::move(note), std::move(key));
}

QCoro::Task<PartnerFundMovementModel> FinanceRepositoryImpl::payDistributedProfit(qint64 partnerId,
    double amount, CashAccountType cashAccountType, std::optional<QString> note, IdempotencyKey key)
{
    return m_datasource->payDistributedProfit(
        partnerId, amount, cashAccountType, std::move(note), std::move(key));
}

QCoro::Task<QList<CashMovementModel>> FinanceRepositoryImpl::getCashMovements()
{
    return m_datasource->getCashMovements();
}

QCoro::Task<QList<CompanyExpenseModel>> FinanceRepositoryImpl::getExpenses()
{
    return m_datasource->getExpenses();
}

QCoro::Task<CompanyExpenseModel> FinanceRepositoryImpl::createExpense(CompanyExpenseType expenseType,
    double amount, CashAccountType accountType, std::optional<QString> note, IdempotencyKey key)
{
    // The key is passed on and not created here, so which attempts share a key is up to the
    // caller.
    return m_datasource->createExpense(expenseType, amount, accountType, std::move(note), std::move(key));
}

QCoro::Task<QList<CashCountModel>> FinanceRepositoryImpl::getCashCounts()
{
    return m_datasource->getCashCounts();
}

QCoro::Task<CashCountModel> FinanceRepositoryImpl::createCashCount(CashAccountType accountType,
    double countedAmount, std::optional<QString> note, bool applyAdjustment, IdempotencyKey key)
{
    return m_datasource->createCashCount(
        accountType, countedAmount, std::move(note), applyAdjustment, std::move(key));
}

QCoro::Task<FinancialHealthModel> FinanceRepositoryImpl::getFinancialHealth(qint64 companyId)
{
    // The company id reaches the request path as given, unlike in the calls above, where the
    // datasource puts in company 1.
    return m_datasource->getFinancialHealth(companyId);
}

QCoro::Task<FinancialGapAnalysisReportModel> FinanceRepositoryImpl::getFinancialGapAnalysis(qint64 companyId)
{
    return m_datasource->getFinancialGapAnalysis(companyId);
}

QCoro::Task<CashEvidenceClaimModel> FinanceRepositoryImpl::getCashEvidenceClaim(qint64 companyId)
{
    return m_datasource->getCashEvidenceClaim(companyId);
}

QCoro::Task<PageResponse<CashEvidenceOperationModel>> FinanceRepositoryImpl::getCashEvidenceChain(
    qint64 companyId, int page, qint64 snapshotMaxMovementId)
{
    // All three arguments are integers, so a swapped pair would still compile; keep the order of
    // the interface.
    return m_datasource->getCashEvidenceChain(companyId, page, snapshotMaxMovementId);
}

} // namespace zantiro
