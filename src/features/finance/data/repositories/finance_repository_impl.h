/*
 * Lets callers depend on the abstract FinanceRepository while a remote datasource makes the
 * requests. Each override hands its arguments to the shared datasource, and the task it returns is
 * the one the datasource started. The class has no state beyond that pointer, so several
 * repositories can share one datasource.
 */
#pragma once

#include "features/finance/domain/finance_repository.h"

#include <memory>

namespace zantiro {

// A forward declaration suffices for a shared_ptr member, which fixes its deleter when the pointer
// is first made; only the source needs the whole type.
class FinanceRemoteDatasource;

// Every call forwarded unchanged to the datasource.
class FinanceRepositoryImpl final : public FinanceRepository {
public:
    // Being explicit, it stops a bare datasource pointer from turning into a repository unnoticed.
    explicit FinanceRepositoryImpl(std::shared_ptr<FinanceRemoteDatasource> datasource);

    // The override marks make the compiler reject a signature that drifts from the interface, so a
    // changed parameter has to be changed in both.
    QCoro::Task<FinanceDashboardModel> getDashboard() override;
    QCoro::Task<QList<CompanyPartnerModel>> getPartners() override;
    QCoro::Task<CompanyPartnerModel> createPartner(QString fullName, std::optional<QString> phone,
        std::optional<QString> email, double profitSharePercent, std::optional<QString> notes,
        IdempotencyKey key) override;
    QCoro::Task<QList<PartnerCapitalContributionModel>> getContributions() override;
    QCoro::Task<PartnerCapitalContributionModel> createContribution(qint64 partnerId, double amount,
        PartnerContributionType contributionType, CashAccountType cashAccountType,
        std::optional<QString> note, IdempotencyKey key) override;
    QCoro::Task<QList<ProfitDistributionModel>> getDistributions() override;
    QCoro::Task<ProfitDistributionModel> createDistribution(
        double amountTotal, std::optional<QString> note, IdempotencyKey key) override;
    QCoro::Task<PageResponse<PartnerFundMovementModel>> searchPartnerMovements(
        PartnerFundMovementType movementType) override;
    QCoro::Task<PartnerAvailableProfitModel> getAvailableProfit(qint64 partnerId) override;
    QCoro::Task<PartnerCapitalContributionModel> reinvestDistributedProfit(
        qint64 partnerId, double amount, std::optional<QString> note, IdempotencyKey key) override;
    QCoro::Task<PartnerFundMovementModel> payDistributedProfit(qint64 partnerId, double amount,
        CashAccountType cashAccountType, std::optional<QString> note, IdempotencyKey key) override;
    QCoro::Task<QList<CashMovementModel>> getCashMovements() override;
    QCoro::Task<QList<CompanyExpenseModel>> getExpenses() override;
    QCoro::Task<CompanyExpenseModel> createExpense(CompanyExpenseType expenseType, double amount,
        CashAccountType accountType, std::optional<QString> note, IdempotencyKey key) override;
    QCoro::Task<QList<CashCountModel>> getCashCounts() override;
    QCoro::Task<CashCountModel> createCashCount(CashAccountType accountType, double countedAmount,
        std::optional<QString> note, bool applyAdjustment, IdempotencyKey key) override;
    QCoro::Task<FinancialHealthModel> getFinancialHealth(qint64 companyId) override;
    QCoro::Task<FinancialGapAnalysisReportModel> getFinancialGapAnalysis(qint64 companyId) override;
    QCoro::Task<CashEvidenceClaimModel> getCashEvidenceClaim(qint64 companyId) override;
    QCoro::Task<PageResponse<CashEvidenceOperationModel>> getCashEvidenceChain(
        qint64 companyId, int page, qint64 snapshotMaxMovementId) override;

private:
    // Shared ownership keeps the datasource alive at least as long as the repository; the tasks
    // handed out hold no share of it.
    std::shared_ptr<FinanceRemoteDatasource> m_datasource;
};

} // namespace zantiro
