/*
 * Builds the finance records from JSON objects, one fromJson per type, each starting from a
 * default-constructed model and filling it key by key with the finance_json readers. Nested
 * records are read by passing their own fromJson to list, so a type error deep inside leaves
 * through the outer call and no partial model is returned. Figures are copied without being
 * checked against each other, and the enumeration fallbacks repeat the defaults of the struct
 * fields.
 */
#include "features/finance/domain/models/finance_models.h"

#include "features/analytics/public/analytics_readers.h"

namespace zantiro {

using namespace finance_json;

CompanyPartnerModel CompanyPartnerModel::fromJson(const QJsonObject& json)
{
    CompanyPartnerModel m;
    m.id = integer(json, "id");
    m.companyId = integer(json, "companyId");
    // A missing or null name becomes an empty string, while phone, email and notes stay unset, so
    // callers can tell "not given" from an empty text there.
    m.fullName = text(json, "fullName").value_or(QString());
    m.phone = text(json, "phone");
    m.email = text(json, "email");
    m.profitSharePercent = decimal(json, "profitSharePercent");
    m.notes = text(json, "notes");
    // A record sent without this key reads as inactive, since flag gives false for anything but
    // true.
    m.active = flag(json, "active");
    return m;
}

PartnerCapitalContributionModel PartnerCapitalContributionModel::fromJson(const QJsonObject& json)
{
    PartnerCapitalContributionModel m;
    m.id = integer(json, "id");
    m.companyId = integer(json, "companyId");
    m.partnerId = integer(json, "partnerId");
    m.partnerName = text(json, "partnerName").value_or(QString());
    m.amount = decimal(json, "amount");
    // Read as wall-clock time, so the zone written by the server does not shift the day or hour
    // shown.
    m.contributionDate = wallClockDate(json, "contributionDate");
    // A missing or unknown name becomes ADDITIONAL; a member that is not a string throws instead.
    m.contributionType = enumeration(json, "contributionType", PartnerContributionType::ADDITIONAL);
    m.note = text(json, "note");
    m.active = flag(json, "active");
    return m;
}

PartnerFundMovementModel PartnerFundMovementModel::fromJson(const QJsonObject& json)
{
    PartnerFundMovementModel m;
    m.id = integer(json, "id");
    m.companyId = integer(json, "companyId");
    m.partnerId = integer(json, "partnerId");
    m.partnerName = text(json, "partnerName").value_or(QString());
    // A movement type this build does not know still loads, as MANUAL_ADJUSTMENT, instead of
    // failing the whole list.
    m.movementType = enumeration(json, "movementType", PartnerFundMovementType::MANUAL_ADJUSTMENT);
    m.amount = decimal(json, "amount");
    m.movementDate = wallClockDate(json, "movementDate");
    m.note = text(json, "note");
    // Type and id are read independently: an unknown type with id 7 gives NONE together with 7, so
    // NONE does not imply an empty referenceId.
    m.referenceType = enumeration(json, "referenceType", ReferenceType::NONE);
    m.referenceId = optionalInteger(json, "referenceId");
    m.active = flag(json, "active");
    return m;
}

ProfitDistributionLineModel ProfitDistributionLineModel::fromJson(const QJsonObject& json)
{
    ProfitDistributionLineModel m;
    m.id = integer(json, "id");
    m.partnerId = integer(json, "partnerId");
    m.partnerName = text(json, "partnerName").value_or(QString());
    // Share and amount are both taken as sent; neither is computed from the other or from the
    // distribution's total.
    m.sharePercent = decimal(json, "sharePercent");
    m.amount = decimal(json, "amount");
    return m;
}

ProfitDistributionModel ProfitDistributionModel::fromJson(const QJsonObject& json)
{
    ProfitDistributionModel m;
    m.id = integer(json, "id");
    m.companyId = integer(json, "companyId");
    // Goes through isoDate, unlike the contribution, movement, expense and count dates, which use
    // wallClockDate. The two follow different zone rules, so they are not interchangeable.
    m.distributionDate = isoDate(json, "distributionDate");
    m.amountTotal = decimal(json, "amountTotal");
    m.note = text(json, "note");
    m.validated = flag(json, "validated");
    m.active = flag(json, "active");
    // Lines keep the order of the array. One element that is not an object throws and loses the
    // whole distribution, whereas a missing key just gives no lines. The element type is spelled
    // out because it cannot be deduced from a function pointer.
    m.lines = list<ProfitDistributionLineModel>(json, "lines", &ProfitDistributionLineModel::fromJson);
    return m;
}

PartnerAvailableProfitModel PartnerAvailableProfitModel::fromJson(const QJsonObject& json)
{
    PartnerAvailableProfitModel m;
    m.companyId = integer(json, "companyId");
    m.partnerId = integer(json, "partnerId");
    m.partnerName = text(json, "partnerName").value_or(QString());
    m.totalDistributedProfit = decimal(json, "totalDistributedProfit");
    m.totalWithdrawals = decimal(json, "totalWithdrawals");
    m.totalReinvestedProfit = decimal(json, "totalReinvestedProfit");
    // Copied, not computed: with 100 distributed, 30 withdrawn and 20 reinvested, the result is
    // whatever the server sent, even if it is not 50.
    m.availableProfit = decimal(json, "availableProfit");
    return m;
}

PartnerBalanceModel PartnerBalanceModel::fromJson(const QJsonObject& json)
{
    PartnerBalanceModel m;
    m.partnerId = integer(json, "partnerId");
    m.partnerName = text(json, "partnerName").value_or(QString());
    m.totalContributions = decimal(json, "totalContributions");
    m.totalDistributedProfit = decimal(json, "totalDistributedProfit");
    m.totalWithdrawals = decimal(json, "totalWithdrawals");
    // Also the server's own figure; it is not rebuilt from the totals above.
    m.balance = decimal(json, "balance");
    return m;
}

CashMovementModel CashMovementModel::fromJson(const QJsonObject& json)
{
    CashMovementModel m;
    m.id = integer(json, "id");
    m.companyId = integer(json, "companyId");
    // An unknown type reads as CASH_ADJUSTMENT_IN, so this value alone does not show that the
    // server recorded an adjustment.
    m.movementType = enumeration(json, "movementType", CashMovementType::CASH_ADJUSTMENT_IN);
    m.accountType = enumeration(json, "accountType", CashAccountType::CASHBOX);
    m.amount = decimal(json, "amount");
    m.movementDate = wallClockDate(json, "movementDate");
    m.note = text(json, "note");
    m.referenceType = enumeration(json, "referenceType", ReferenceType::NONE);
    // Stays unset when the movement refers to no record, which keeps that case apart from an id of
    // 0.
    m.referenceId = optionalInteger(json, "referenceId");
    m.active = flag(json, "active");
    return m;
}

CompanyExpenseModel CompanyExpenseModel::fromJson(const QJsonObject& json)
{
    CompanyExpenseModel m;
    m.id = integer(json, "id");
    m.companyId = integer(json, "companyId");
    m.expenseType = enumeration(json, "expenseType", CompanyExpenseType::OTHER);
    m.amount = decimal(json, "amount");
    m.expenseDate = wallClockDate(json, "expenseDate");
    // Falls back to CASHBOX even though the enumeration has an OTHER member, unlike expenseType,
    // which falls back to its OTHER.
    m.accountType = enumeration(json, "accountType", CashAccountType::CASHBOX);
    m.note = text(json, "note");
    m.active = flag(json, "active");
    return m;
}

CashCountModel CashCountModel::fromJson(const QJsonObject& json)
{
    CashCountModel m;
    m.id = integer(json, "id");
    m.companyId = integer(json, "companyId");
    m.accountType = enumeration(json, "accountType", CashAccountType::CASHBOX);
    m.countedAmount = decimal(json, "countedAmount");
    m.systemAmount = decimal(json, "systemAmount");
    // Taken as sent and not derived from the counted and system amounts, so its sign follows the
    // server's convention.
    m.differenceAmount = decimal(json, "differenceAmount");
    m.countDate = wallClockDate(json, "countDate");
    m.note = text(json, "note");
    m.active = flag(json, "active");
    return m;
}

FinancialHealthModel FinancialHealthModel::fromJson(const QJsonObject& json)
{
    FinancialHealthModel m;
    m.status = enumeration(json, "status", FinancialHealthStatus::GREEN);
    m.coverage
        = enumeration(json, "coverage", FinancialHealthCoverage::PARTIAL_CASH_AND_SUPPLIER_INSTRUMENTS);
    m.calculatedAt = isoDate(json, "calculatedAt");
    // The list is read separately from the status, and neither is derived from the other. A
    // missing or null list is empty.
    m.anomalies = list<FinancialAnomalyModel>(json, "anomalies", &FinancialAnomalyModel::fromJson);
    return m;
}

FinancialGapExplanationModel FinancialGapExplanationModel::fromJson(const QJsonObject& json)
{
    FinancialGapExplanationModel m;
    m.code = text(json, "code").value_or(QString());
    m.amount = decimal(json, "amount");
    m.documentType = text(json, "documentType").value_or(QString());
    // Optional because an explanation may come without a document; documentType is then whatever
    // was sent, or empty.
    m.documentId = optionalInteger(json, "documentId");
    m.businessReference = text(json, "businessReference");
    m.documentDate = isoDate(json, "documentDate");
    m.explanation = text(json, "explanation").value_or(QString());
    return m;
}

FinancialGapAnalysisReportModel FinancialGapAnalysisReportModel::fromJson(const QJsonObject& json)
{
    FinancialGapAnalysisReportModel m;
    m.companyId = integer(json, "companyId");
    m.calculatedAt = isoDate(json, "calculatedAt");
    m.contributions = decimal(json, "contributions");
    m.cumulativeEstimatedResult = decimal(json, "cumulativeEstimatedResult");
    m.validatedDistributions = decimal(json, "validatedDistributions");
    // This figure, the assets found, the raw gap and the unexplained rest are copied as they come.
    // Changing one of their components in a model does not update them.
    m.expectedWealth = decimal(json, "expectedWealth");
    m.certifiedCash = decimal(json, "certifiedCash");
    m.stockValuation = decimal(json, "stockValuation");
    m.actualAssetsFound = decimal(json, "actualAssetsFound");
    m.rawGap = decimal(json, "rawGap");
    // The amounts of these entries are not summed here; totalExplained is read from its own key.
    m.explanations
        = list<FinancialGapExplanationModel>(json, "explanations", &FinancialGapExplanationModel::fromJson);
    m.totalExplained = decimal(json, "totalExplained");
    m.unexplained = decimal(json, "unexplained");
    m.coverageMessage = text(json, "coverageMessage").value_or(QString());
    m.unexplainedMessage = text(json, "unexplainedMessage").value_or(QString());
    return m;
}

CashEvidenceClaimModel CashEvidenceClaimModel::fromJson(const QJsonObject& json)
{
    CashEvidenceClaimModel m;
    m.subject = text(json, "subject").value_or(QString());
    m.companyId = integer(json, "companyId");
    m.certifiedValue = decimal(json, "certifiedValue");
    m.chainTotal = decimal(json, "chainTotal");
    m.confidence = decimal(json, "confidence");
    m.confidenceScope = enumeration(json, "confidenceScope", EvidenceConfidenceScope::LEDGER_RECONSTRUCTION);
    m.completeness = decimal(json, "completeness");
    m.operationsCount = integer(json, "operationsCount");
    // Kept with the claim because getCashEvidenceChain takes a value of this name when the
    // operations behind it are requested.
    m.snapshotMaxMovementId = integer(json, "snapshotMaxMovementId");
    m.calculatedAt = isoDate(json, "calculatedAt");
    return m;
}

CashEvidenceOperationModel CashEvidenceOperationModel::fromJson(const QJsonObject& json)
{
    CashEvidenceOperationModel m;
    m.movementId = integer(json, "movementId");
    m.movementType = enumeration(json, "movementType", CashMovementType::CASH_ADJUSTMENT_IN);
    m.accountType = enumeration(json, "accountType", CashAccountType::CASHBOX);
    m.rawAmount = decimal(json, "rawAmount");
    // The signed figure has its own key. It is not worked out from rawAmount and movementType, so
    // a type that fell back to its default leaves the sign untouched.
    m.signedContribution = decimal(json, "signedContribution");
    m.movementDate = wallClockDate(json, "movementDate");
    m.referenceType = enumeration(json, "referenceType", ReferenceType::NONE);
    m.referenceId = optionalInteger(json, "referenceId");
    m.note = text(json, "note");
    m.active = flag(json, "active");
    return m;
}

FinanceDashboardModel FinanceDashboardModel::fromJson(const QJsonObject& json)
{
    FinanceDashboardModel m;
    m.companyId = integer(json, "companyId");
    m.totalContributions = decimal(json, "totalContributions");
    // Cash and stock have to be read before grossOperatingAssets, whose fallback adds them from
    // the model. With 120 in cash, 80 in stock and no gross figure the result is 200; read later,
    // both would still be 0 and so would the sum.
    m.cashAvailable = decimal(json, "cashAvailable");
    m.stockValuation = decimal(json, "stockValuation");
    // Present, even 0, it is the server's; missing or null, the sum of what it is made of.
    m.grossOperatingAssets
        = optionalDecimal(json, "grossOperatingAssets").value_or(m.cashAvailable + m.stockValuation);
    m.totalDistributedProfit = decimal(json, "totalDistributedProfit");
    m.totalPartnerBalance = decimal(json, "totalPartnerBalance");
    m.totalSalesNet = decimal(json, "totalSalesNet");
    m.totalMarginEstimated = decimal(json, "totalMarginEstimated");
    m.totalExpenses = decimal(json, "totalExpenses");
    m.totalProfitEstimated = decimal(json, "totalProfitEstimated");
    m.totalPaidToPartners = decimal(json, "totalPaidToPartners");
    m.totalReinvestedProfit = decimal(json, "totalReinvestedProfit");
    m.totalRemainingToPartners = decimal(json, "totalRemainingToPartners");
    m.latestCashCountedAmount = decimal(json, "latestCashCountedAmount");
    m.latestCashDifference = decimal(json, "latestCashDifference");
    m.maxDistributable = decimal(json, "maxDistributable");
    // One malformed balance throws and fails the whole dashboard, and with it the company id that
    // the later requests depend on.
    m.partnerBalances = list<PartnerBalanceModel>(json, "partnerBalances", &PartnerBalanceModel::fromJson);
    return m;
}

FinancialAnomalyModel FinancialAnomalyModel::fromJson(const QJsonObject& json)
{
    FinancialAnomalyModel m;
    m.code = text(json, "code").value_or(QString());
    m.severity = enumeration(json, "severity", IntegritySeverity::WARNING);
    m.title = text(json, "title").value_or(QString());
    m.explanation = text(json, "explanation").value_or(QString());
    m.recommendedAction = text(json, "recommendedAction").value_or(QString());
    m.evidenceType = text(json, "evidenceType").value_or(QString());
    // Read by hand because text would throw on a number. A string is kept as it is, another value
    // goes through analytics::toStr, and missing or null leaves the field unset.
    const QJsonValue evidenceId = json.value(QLatin1StringView("evidenceId"));
    if (!evidenceId.isUndefined() && !evidenceId.isNull())
        m.evidenceId = evidenceId.isString() ? evidenceId.toString() : analytics::toStr(evidenceId);
    // Optional so that an anomaly without an amount is not taken for one of 0.
    m.amount = optionalDecimal(json, "amount");
    m.confidence = decimal(json, "confidence");
    m.confidenceScope = enumeration(json, "confidenceScope", EvidenceConfidenceScope::LEDGER_RECONSTRUCTION);
    m.dueDate = isoDate(json, "dueDate");
    // Three outcomes are kept apart: no key leaves the field unset, "SALE" gives SALE, and an
    // unknown name gives NONE. The enumeration helper would merge the first and the last.
    if (const std::optional<QString> reference = text(json, "referenceType"))
        m.referenceType = enumFromString(enumValues<ReferenceType>(), reference, ReferenceType::NONE);
    m.referenceId = optionalInteger(json, "referenceId");
    m.supplierName = text(json, "supplierName");
    m.numberInstrument = text(json, "numberInstrument");
    return m;
}

} // namespace zantiro
