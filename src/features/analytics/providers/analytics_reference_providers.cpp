/*
 * Serves the reference lists that the pickers offer, one provider for each list. listOf() turns a
 * datasource method into a provider's build function, and safe() runs that method and replaces a
 * failure with an empty list. refProviderFor() leads from a filter dimension to the provider of
 * its list.
 */
#include "features/analytics/public/analytics_reference_providers.h"

#include "core/network/dio_client_provider.h"
#include "features/analytics/data/analytics_reference_datasource.h"

#include <QDebug>

#include <functional>

namespace zantiro {

namespace {

using Load = QCoro::Task<QList<RefItem>> (AnalyticsReferenceDatasource::*)();

// A list that cannot be read is an empty one: the pickers never show an error.
QCoro::Task<QList<RefItem>> safe(std::shared_ptr<AnalyticsReferenceDatasource> datasource, Load load)
{
    // The co_await has to stay inside the try, because a task's exception comes out where it is
    // awaited. The datasource is taken by value, so the coroutine's own share keeps it alive while
    // suspended.
    try {
        QCoro::Task<QList<RefItem>> pending = ((*datasource).*load)();
        co_return co_await pending;
    } catch (const std::exception& error) {
        // The debug output is the one trace of the failure: the caller cannot tell it from a list
        // that is really empty. An exception not derived from std::exception still passes through.
        qDebug() << "Analytics reference list not loaded:" << error.what();
    }
    co_return QList<RefItem> {};
}

std::function<QCoro::Task<QList<RefItem>>(Ref&)> listOf(Load load)
{
    // The lambda is not a coroutine itself: it fetches the datasource at once and passes
    // everything by value, so neither ref nor the capture is needed after a suspension.
    return [load](Ref& ref) { return safe(ref.read(analyticsReferenceDatasourceProvider), load); };
}

} // namespace

const Provider<std::shared_ptr<AnalyticsReferenceDatasource>> analyticsReferenceDatasourceProvider(
    [](Ref& ref) { return std::make_shared<AnalyticsReferenceDatasource>(*ref.read(dioClientProvider)); });

// These lists do not watch the filter, so changing it does not load them again.
const FutureProvider<QList<RefItem>> warehousesRefProvider(
    autoDispose, userScoped, listOf(&AnalyticsReferenceDatasource::warehouses));
const FutureProvider<QList<RefItem>> clientsRefProvider(
    autoDispose, userScoped, listOf(&AnalyticsReferenceDatasource::clients));
const FutureProvider<QList<RefItem>> suppliersRefProvider(
    autoDispose, userScoped, listOf(&AnalyticsReferenceDatasource::suppliers));
const FutureProvider<QList<RefItem>> categoriesRefProvider(
    autoDispose, userScoped, listOf(&AnalyticsReferenceDatasource::categories));
const FutureProvider<QList<RefItem>> familiesRefProvider(
    autoDispose, userScoped, listOf(&AnalyticsReferenceDatasource::families));
const FutureProvider<QList<RefItem>> subFamiliesRefProvider(
    autoDispose, userScoped, listOf(&AnalyticsReferenceDatasource::subFamilies));
const FutureProvider<QList<RefItem>> brandsRefProvider(
    autoDispose, userScoped, listOf(&AnalyticsReferenceDatasource::brands));

// The pointers lead to constants at namespace scope, so the caller neither owns nor deletes them.
const FutureProvider<QList<RefItem>>* refProviderFor(AnalyticsDimension dimension)
{
    switch (dimension) {
    case AnalyticsDimension::warehouse:
        return &warehousesRefProvider;
    case AnalyticsDimension::client:
        return &clientsRefProvider;
    case AnalyticsDimension::supplier:
        return &suppliersRefProvider;
    case AnalyticsDimension::category:
        return &categoriesRefProvider;
    case AnalyticsDimension::family:
        return &familiesRefProvider;
    case AnalyticsDimension::subFamily:
        return &subFamiliesRefProvider;
    case AnalyticsDimension::brand:
        return &brandsRefProvider;
    // A dimension without a reference list gives null, which the caller must test for. A new
    // dimension also lands here silently until it has its own case.
    default:
        return nullptr;
    }
}

} // namespace zantiro
