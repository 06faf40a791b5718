#pragma once

#include "core/state/providers.h"
#include "features/analytics/public/analytics_filter.h"
#include "features/analytics/public/ref_item.h"

#include <QList>

#include <memory>

namespace zantiro {

class AnalyticsReferenceDatasource;

extern const Provider<std::shared_ptr<AnalyticsReferenceDatasource>> analyticsReferenceDatasourceProvider;

// The company's lists for the pickers. They never fail: an unreachable server or an odd answer
// gives an empty list. Asked again whenever watched after nobody watched them.
extern const FutureProvider<QList<RefItem>> warehousesRefProvider;
extern const FutureProvider<QList<RefItem>> clientsRefProvider;
extern const FutureProvider<QList<RefItem>> suppliersRefProvider;
extern const FutureProvider<QList<RefItem>> categoriesRefProvider;
extern const FutureProvider<QList<RefItem>> familiesRefProvider;
extern const FutureProvider<QList<RefItem>> subFamiliesRefProvider;
extern const FutureProvider<QList<RefItem>> brandsRefProvider;

// The list of a dimension; none for those without one (company, store, seller, product, user).
const FutureProvider<QList<RefItem>>* refProviderFor(AnalyticsDimension dimension);

} // namespace zantiro
