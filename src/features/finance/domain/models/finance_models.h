#pragma once

#include "features/finance/domain/models/finance_enums.h"
#include "features/finance/domain/models/finance_json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro {

// The finance records as the server sends them; every figure is the server's. Each field bears
// the name of its JSON key. Reading a text, an enumeration or a list of the wrong JSON type throws
// JsonTypeError (the whole answer is unreadable); numbers read leniently.

// One page of a paged finance answer.
template <class T> struct PageResponse {
    QList<T> content;
    qint64 totalElements = 0;
    qint64 totalPages = 0;
    qint64 number = 0; // from 0
    qint64 size = 0;

    static PageResponse fromJson(const QJsonObject& json, const std::function<T(const QJsonObject&)>& read);
};

struct CompanyPartnerModel {
    qint64 id = 0;
    qint64 companyId = 0;
    QString fullName;
    std::optional<QString> phone;
    std::optional<QString> email;
    double profitSharePercent = 0;
    std::optional<QString> notes;
    bool active = false;

    static CompanyPartnerModel fromJson(const QJsonObject& json);
    // Every member under its key, as fromJson reads it: an id of 0, a missing date or reference as null.
    QJsonObject toJson() const;
};

struct PartnerCapitalContributionModel {
    qint64 id = 0;
    qint64 companyId = 0;
    qint64 partnerId = 0;
    QString partnerName;
    double amount = 0;
    std::optional<QDateTime> contributionDate;
    PartnerContributionType contributionType = PartnerContributionType::ADDITIONAL;
    std::optional<QString> note;
    bool active = false;

    static PartnerCapitalContributionModel fromJson(const QJsonObject& json);
    // Every member under its key, as fromJson reads it: an id of 0, a missing date or reference as null.
    QJsonObject toJson() const;
};

struct PartnerFundMovementModel {
    qint64 id = 0;
    qint64 companyId = 0;
    qint64 partnerId = 0;
    QString partnerName;
    PartnerFundMovementType movementType = PartnerFundMovementType::MANUAL_ADJUSTMENT;
    double amount = 0;
    std::optional<QDateTime> movementDate;
    std::optional<QString> note;
    ReferenceType referenceType = ReferenceType::NONE;
    std::optional<qint64> referenceId;
    bool active = false;

    static PartnerFundMovementModel fromJson(const QJsonObject& json);
    // Every member under its key, as fromJson reads it: an id of 0, a missing date or reference as null.
    QJsonObject toJson() const;
};

struct ProfitDistributionLineModel {
    qint64 id = 0;
    qint64 partnerId = 0;
    QString partnerName;
    double sharePercent = 0;
    double amount = 0;

    static ProfitDistributionLineModel fromJson(const QJsonObject& json);
    // Every member under its key, as fromJson reads it: an id of 0, a missing date or reference as null.
    QJsonObject toJson() const;
};

struct ProfitDistributionModel {
    qint64 id = 0;
    qint64 companyId = 0;
    std::optional<QDateTime> distributionDate;
    double amountTotal = 0;
    std::optional<QString> note;
    bool validated = false;
    bool active = false;
    QList<ProfitDistributionLineModel> lines;

    static ProfitDistributionModel fromJson(const QJsonObject& json);
    // Every member under its key, as fromJson reads it: an id of 0, a missing date or reference as null.
    QJsonObject toJson() const;
};

struct PartnerAvailableProfitModel {
    qint64 companyId = 0;
    qint64 partnerId = 0;
    QString partnerName;
    double totalDistributedProfit = 0;
    double totalWithdrawals = 0;
    double totalReinvestedProfit = 0;
    double availableProfit = 0;

    static PartnerAvailableProfitModel fromJson(const QJsonObject& json);
};

struct PartnerBalanceModel {
    qint64 partnerId = 0;
    QString partnerName;
    double totalContributions = 0;
    double totalDistributedProfit = 0;
    double totalWithdrawals = 0;
    double balance = 0;

    static PartnerBalanceModel fromJson(const QJsonObject& json);
    bool operator==(const PartnerBalanceModel&) const = default;
};

struct FinanceDashboardModel {
    qint64 companyId = 0; // the company the health, gap and evidence requests address
    double totalContributions = 0;
    double cashAvailable = 0;
    double stockValuation = 0;
    double grossOperatingAssets = 0; // cash + stock when the server gives none
    double totalDistributedProfit = 0;
    double totalPartnerBalance = 0;
    double totalSalesNet = 0;
    double totalMarginEstimated = 0;
    double totalExpenses = 0;
    double totalProfitEstimated = 0;
    double totalPaidToPartners = 0;
    double totalReinvestedProfit = 0;
    double totalRemainingToPartners = 0;
    double latestCashCountedAmount = 0;
    double latestCashDifference = 0;
    double maxDistributable = 0;
    QList<PartnerBalanceModel> partnerBalances;

    static FinanceDashboardModel fromJson(const QJsonObject& json);
    bool operator==(const FinanceDashboardModel&) const = default;
};

struct CashMovementModel {
    qint64 id = 0;
    qint64 companyId = 0;
    CashMovementType movementType = CashMovementType::CASH_ADJUSTMENT_IN;
    CashAccountType accountType = CashAccountType::CASHBOX;
    double amount = 0;
    std::optional<QDateTime> movementDate;
    std::optional<QString> note;
    ReferenceType referenceType = ReferenceType::NONE;
    std::optional<qint64> referenceId;
    bool active = false;

    static CashMovementModel fromJson(const QJsonObject& json);
};

struct CompanyExpenseModel {
    qint64 id = 0;
    qint64 companyId = 0;
    CompanyExpenseType expenseType = CompanyExpenseType::OTHER;
    double amount = 0;
    std::optional<QDateTime> expenseDate;
    CashAccountType accountType = CashAccountType::CASHBOX;
    std::optional<QString> note;
    bool active = false;

    static CompanyExpenseModel fromJson(const QJsonObject& json);
    // Every member under its key, as fromJson reads it: an id of 0, a missing date or reference as null.
    QJsonObject toJson() const;
};

struct CashCountModel {
    qint64 id = 0;
    qint64 companyId = 0;
    CashAccountType accountType = CashAccountType::CASHBOX;
    double countedAmount = 0;
    double systemAmount = 0;
    double differenceAmount = 0;
    std::optional<QDateTime> countDate;
    std::optional<QString> note;
    bool active = false;

    static CashCountModel fromJson(const QJsonObject& json);
    // Every member under its key, as fromJson reads it: an id of 0, a missing date or reference as null.
    QJsonObject toJson() const;
};

struct FinancialAnomalyModel {
    QString code;
    IntegritySeverity severity = IntegritySeverity::WARNING;
    QString title;
    QString explanation;
    QString recommendedAction;
    QString evidenceType;
    std::optional<QString> evidenceId; // any JSON value, as its text
    std::optional<double> amount;
    double confidence = 0;
    EvidenceConfidenceScope confidenceScope = EvidenceConfidenceScope::LEDGER_RECONSTRUCTION;
    std::optional<QDateTime> dueDate;
    std::optional<ReferenceType> referenceType; // none when missing; NONE for an unknown name
    std::optional<qint64> referenceId;
    std::optional<QString> supplierName;
    std::optional<QString> numberInstrument;

    static FinancialAnomalyModel fromJson(const QJsonObject& json);
};

struct FinancialHealthModel {
    FinancialHealthStatus status = FinancialHealthStatus::GREEN;
    FinancialHealthCoverage coverage = FinancialHealthCoverage::PARTIAL_CASH_AND_SUPPLIER_INSTRUMENTS;
    std::optional<QDateTime> calculatedAt;
    QList<FinancialAnomalyModel> anomalies;

    static FinancialHealthModel fromJson(const QJsonObject& json);
};

struct FinancialGapExplanationModel {
    QString code;
    double amount = 0;
    QString documentType;
    std::optional<qint64> documentId;
    std::optional<QString> businessReference;
    std::optional<QDateTime> documentDate;
    QString explanation;

    static FinancialGapExplanationModel fromJson(const QJsonObject& json);
};

struct FinancialGapAnalysisReportModel {
    qint64 companyId = 0;
    std::optional<QDateTime> calculatedAt;
    double contributions = 0;
    double cumulativeEstimatedResult = 0;
    double validatedDistributions = 0;
    double expectedWealth = 0;
    double certifiedCash = 0;
    double stockValuation = 0;
    double actualAssetsFound = 0;
    double rawGap = 0;
    QList<FinancialGapExplanationModel> explanations;
    double totalExplained = 0;
    double unexplained = 0;
    QString coverageMessage;
    QString unexplainedMessage;

    static FinancialGapAnalysisReportModel fromJson(const QJsonObject& json);
};

struct CashEvidenceClaimModel {
    QString subject;
    qint64 companyId = 0;
    double certifiedValue = 0;
    double chainTotal = 0;
    double confidence = 0;
    EvidenceConfidenceScope confidenceScope = EvidenceConfidenceScope::LEDGER_RECONSTRUCTION;
    double completeness = 0;
    qint64 operationsCount = 0;
    qint64 snapshotMaxMovementId = 0;
    std::optional<QDateTime> calculatedAt;

    static CashEvidenceClaimModel fromJson(const QJsonObject& json);
};

struct CashEvidenceOperationModel {
    qint64 movementId = 0;
    CashMovementType movementType = CashMovementType::CASH_ADJUSTMENT_IN;
    CashAccountType accountType = CashAccountType::CASHBOX;
    double rawAmount = 0;
    double signedContribution = 0;
    std::optional<QDateTime> movementDate;
    ReferenceType referenceType = ReferenceType::NONE;
    std::optional<qint64> referenceId;
    std::optional<QString> note;
    bool active = false;

    static CashEvidenceOperationModel fromJson(const QJsonObject& json);
};

template <class T>
PageResponse<T> PageResponse<T>::fromJson(
    const QJsonObject& json, const std::function<T(const QJsonObject&)>& read)
{
    using namespace finance_json;
    return { list<T>(json, "content", read), integer(json, "totalElements"), integer(json, "totalPages"),
        integer(json, "number"), integer(json, "size") };
}

} // namespace zantiro
