#pragma once

#include "core/state/async_value.h"
#include "features/finance/data/finance_endpoints.h"
#include "features/finance/domain/models/finance_models.h"

#include <QList>
#include <QMap>

namespace zantiro {

// Everything the finance tabs show, one asynchronous slice per list or total; all loading at
// first. A copy is a new state: the holder replaces it whole on every change.
struct FinanceState {
    AsyncValue<FinanceDashboardModel> dashboard;
    AsyncValue<QList<CompanyPartnerModel>> partners;
    AsyncValue<QList<PartnerCapitalContributionModel>> contributions;
    AsyncValue<QList<ProfitDistributionModel>> distributions;
    AsyncValue<PageResponse<PartnerFundMovementModel>> withdrawalsPage;
    AsyncValue<QList<CashMovementModel>> cashMovements;
    AsyncValue<QList<CompanyExpenseModel>> expenses;
    AsyncValue<QList<CashCountModel>> cashCounts;
    QMap<qint64, AsyncValue<PartnerAvailableProfitModel>> partnerAvailableProfits;
    // The section always works on company 1, whatever is set.
    qint64 companyId() const { return FinanceEndpoints::kCompanyId; }
};

} // namespace zantiro
