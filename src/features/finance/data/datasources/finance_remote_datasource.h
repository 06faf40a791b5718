/*
 * Declares the asynchronous calls the finance section makes, each returning a QCoro task that
 * yields a parsed model, list or page. Arguments are taken by value, because a coroutine keeps its
 * parameters in its own frame and a reference there could outlive what it points to. The public
 * operations choose path and body and then meet in the private get and post, except the movement
 * search, which uses the client directly. An error surfaces where the task is awaited.
 */
#pragma once

#include "features/finance/domain/models/finance_models.h"

#include "core/network/request_options.h"
#include "core/network/write_intent.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// Only a reference is held, so a forward declaration is enough here; the source includes the full
// type.
class DioClient;

// The finance section's one way to the server: one operation per endpoint over the shared client.
// Lists and creations address company 1. A text answer is decoded as JSON first; an answer of
// another shape throws JsonTypeError. Nothing is retried or kept; a creation carries its intent's key.
class FinanceRemoteDatasource {
public:
    explicit FinanceRemoteDatasource(DioClient& client);

    QCoro::Task<FinanceDashboardModel> getDashboard();
    QCoro::Task<QList<CompanyPartnerModel>> getPartners();
    QCoro::Task<CompanyPartnerModel> createPartner(QString fullName, std::optional<QString> phone,
        std::optional<QString> email, double profitSharePercent, std::optional<QString> notes,
        IdempotencyKey key);
    QCoro::Task<QList<PartnerCapitalContributionModel>> getContributions();
    QCoro::Task<PartnerCapitalContributionModel> createContribution(qint64 partnerId, double amount,
        PartnerContributionType contributionType, CashAccountType cashAccountType,
        std::optional<QString> note, IdempotencyKey key);
    QCoro::Task<QList<ProfitDistributionModel>> getDistributions();
    QCoro::Task<ProfitDistributionModel> createDistribution(
        double amountTotal, std::optional<QString> note, IdempotencyKey key);
    QCoro::Task<PageResponse<PartnerFundMovementModel>> searchPartnerMovements(
        PartnerFundMovementType movementType);
    QCoro::Task<PartnerAvailableProfitModel> getAvailableProfit(qint64 partnerId);
    QCoro::Task<PartnerCapitalContributionModel> reinvestDistributedProfit(
        qint64 partnerId, double amount, std::optional<QString> note, IdempotencyKey key);
    QCoro::Task<PartnerFundMovementModel> payDistributedProfit(qint64 partnerId, double amount,
        CashAccountType cashAccountType, std::optional<QString> note, IdempotencyKey key);
    QCoro::Task<QList<CashMovementModel>> getCashMovements();
    QCoro::Task<QList<CompanyExpenseModel>> getExpenses();
    QCoro::Task<CompanyExpenseModel> createExpense(CompanyExpenseType expenseType, double amount,
        CashAccountType accountType, std::optional<QString> note, IdempotencyKey key);
    QCoro::Task<QList<CashCountModel>> getCashCounts();
    QCoro::Task<CashCountModel> createCashCount(CashAccountType accountType, double countedAmount,
        std::optional<QString> note, bool applyAdjustment, IdempotencyKey key);
    // From here on the caller names the company, instead of the fixed company 1.
    QCoro::Task<FinancialHealthModel> getFinancialHealth(qint64 companyId);
    QCoro::Task<FinancialGapAnalysisReportModel> getFinancialGapAnalysis(qint64 companyId);
    QCoro::Task<CashEvidenceClaimModel> getCashEvidenceClaim(qint64 companyId);
    QCoro::Task<PageResponse<CashEvidenceOperationModel>> getCashEvidenceChain(
        qint64 companyId, int page, qint64 snapshotMaxMovementId);

private:
    // Yields the JSON value unchecked, so each caller has to test for an object or array itself.
    QCoro::Task<QJsonValue> get(QString path, QueryParameters query = {});
    // Yields an object whose shape is already checked, so callers can hand it straight to a
    // model's fromJson.
    QCoro::Task<QJsonObject> post(QString path, QByteArray body, IdempotencyKey key);

    // Not owned: the client has to outlive the datasource and the requests still running through
    // it.
    DioClient& m_client;
};

} // namespace zantiro
