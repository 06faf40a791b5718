#pragma once

#include "core/state/providers.h"
#include "features/dashboard/domain/cockpit_rules.h"

#include <QList>

namespace zantiro {

// The home page's sections, each loaded while the page shows it and released when it goes.
// This month's stock counters and its lowest stocks, both asked at once.
extern const FutureProvider<CockpitStock> cockpitStockProvider;
// The first 100 open or partly paid debts, kept when overdue (CockpitRules::overdueDebts).
extern const FutureProvider<QList<Debt>> cockpitOverdueDebtsProvider;
// The first page of sales, without the cancelled ones.
extern const FutureProvider<QList<SalePtr>> cockpitRecentSalesProvider;

} // namespace zantiro
