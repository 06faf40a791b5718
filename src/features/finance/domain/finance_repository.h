/*
 * An abstract set of coroutine calls through which callers read and write finance records, each
 * call returning a task that yields a typed model once awaited. The company-scoped reads at the
 * end need an id taken from the dashboard, so getDashboard has to complete before them. Calls that
 * create records or move profit take an IdempotencyKey as their last argument, and the plain reads
 * take none.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/finance/domain/models/finance_models.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The finance requests as the state holder and the pages use them. The section works on company 1;
// the health, gap and evidence requests take the company of the loaded dashboard.
class FinanceRepository {
public:
    // Virtual so that an implementation can be destroyed through a FinanceRepository pointer.
    virtual ~FinanceRepository() = default;

    virtual QCoro::Task<FinanceDashboardModel> getDashboard() = 0;
    virtual QCoro::Task<QList<CompanyPartnerModel>> getPartners() = 0;
    // The texts are passed by value because a coroutine copies such parameters into its frame. A
    // reference could dangle once the task suspends and the caller's temporary is gone.
    virtual QCoro::Task<CompanyPartnerModel> createPartner(QString fullName, std::optional<QString> phone,
        std::optional<QString> email, double profitSharePercent, std::optional<QString> notes,
        IdempotencyKey key)
        = 0;
    virtual QCoro::Task<QList<PartnerCapitalContributionModel>> getContributions() = 0;
    virtual QCoro::Task<PartnerCapitalContributionModel> createContribution(qint64 partnerId, double amount,
        PartnerContributionType contributionType, CashAccountType cashAccountType,
        std::optional<QString> note, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<QList<ProfitDistributionModel>> getDistributions() = 0;
    virtual QCoro::Task<ProfitDistributionModel> createDistribution(
        double amountTotal, std::optional<QString> note, IdempotencyKey key)
        = 0;
    // Takes no page argument although the answer is paged, so compare content with totalElements
    // before treating it as the full set.
    virtual QCoro::Task<PageResponse<PartnerFundMovementModel>> searchPartnerMovements(
        PartnerFundMovementType movementType)
        = 0;
    virtual QCoro::Task<PartnerAvailableProfitModel> getAvailableProfit(qint64 partnerId) = 0;
    // Yields a capital contribution, whereas payDistributedProfit yields a fund movement and also
    // needs the cash account.
    virtual QCoro::Task<PartnerCapitalContributionModel> reinvestDistributedProfit(
        qint64 partnerId, double amount, std::optional<QString> note, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<PartnerFundMovementModel> payDistributedProfit(qint64 partnerId, double amount,
        CashAccountType cashAccountType, std::optional<QString> note, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<QList<CashMovementModel>> getCashMovements() = 0;
    virtual QCoro::Task<QList<CompanyExpenseModel>> getExpenses() = 0;
    virtual QCoro::Task<CompanyExpenseModel> createExpense(CompanyExpenseType expenseType, double amount,
        CashAccountType accountType, std::optional<QString> note, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<QList<CashCountModel>> getCashCounts() = 0;
    virtual QCoro::Task<CashCountModel> createCashCount(CashAccountType accountType, double countedAmount,
        std::optional<QString> note, bool applyAdjustment, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<FinancialHealthModel> getFinancialHealth(qint64 companyId) = 0;
    virtual QCoro::Task<FinancialGapAnalysisReportModel> getFinancialGapAnalysis(qint64 companyId) = 0;
    virtual QCoro::Task<CashEvidenceClaimModel> getCashEvidenceClaim(qint64 companyId) = 0;
    // CashEvidenceClaimModel carries a snapshotMaxMovementId too, so the claim is read first when
    // its value is to be passed here.
    virtual QCoro::Task<PageResponse<CashEvidenceOperationModel>> getCashEvidenceChain(
        qint64 companyId, int page, qint64 snapshotMaxMovementId)
        = 0;
};

} // namespace zantiro
