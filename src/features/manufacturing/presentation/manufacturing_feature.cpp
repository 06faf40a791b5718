/*
 * Registers the manufacturing pages with the application's navigation: two shell pages and two
 * routes. Each registration hands over a factory that builds a new page when called, so no page is
 * created here. The routes read their optional ids from the argument map and are both tied to
 * access to the orders page.
 */
#include "features/manufacturing/presentation/public/manufacturing_feature.h"

#include "core/navigation/feature_context.h"
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"
#include "features/manufacturing/presentation/manufacturing_order_page.h"
#include "features/manufacturing/presentation/product_bom_page.h"
#include "features/manufacturing/public/manufacturing_routes.h"

#include <QVariantMap>

namespace zantiro {

namespace {

// Tells a missing argument from a given one: no key yields nullopt, while 12 or "12" yields 12. A
// value that does not convert to a number yields 0, not nullopt.
std::optional<qint64> idArgument(const QVariantMap& arguments, const char* key)
{
    const QVariant value = arguments.value(QLatin1StringView(key));
    return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

} // namespace

Z_RUNS_ONCE_AT_START void registerManufacturingFeature(FeatureContext& context)
{
    // The factories below keep this reference and run later, so the container must outlive the
    // context's registrations.
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("productBoms"), { .title = QStringLiteral("Nomenclatures") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<ProductBomPage>(container); });
    context.addShellPage(QStringLiteral("manufacturingOrders"),
        { .title = QStringLiteral("Ordres de fabrication") }, [&container](const ShellPageCallbacks&) {
            return std::make_unique<ManufacturingOrderPage>(container);
        });
    context.addRoute(
        QString::fromLatin1(kManufacturingOrderDetailRoute),
        [&container](const QVariantMap& arguments) {
            return std::make_unique<ManufacturingOrderDetailPage>(container, idArgument(arguments, "id"));
        },
        RouteAccess::pages({ QStringLiteral("manufacturingOrders") }));
    // Builds the same page class as the shell entry, but with the quotation id from the arguments,
    // or nullopt when there is none.
    context.addRoute(
        QString::fromLatin1(kManufacturingOrdersRoute),
        [&container](const QVariantMap& arguments) {
            return std::make_unique<ManufacturingOrderPage>(container, idArgument(arguments, "quotationId"));
        },
        RouteAccess::pages({ QStringLiteral("manufacturingOrders") }));
}

} // namespace zantiro
