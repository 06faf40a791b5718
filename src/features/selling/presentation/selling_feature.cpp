/*
 * Registers the sales list as a shell page and two routes, and turns each route's untyped argument
 * map into what its page takes. The builders run after registration and hold the container by
 * reference, so it must outlive them. Access to both routes follows the "selling" page; the editor
 * route can ask for a further permission depending on its arguments.
 */
#include "features/selling/presentation/public/selling_feature.h"

#include "core/navigation/feature_context.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/presentation/list/selling_page.h"
#include "features/selling/ticket_details/presentation/sale_ticket_details_page.h"

namespace zantiro {

namespace {

// A key left out gives nullopt, but a value that cannot be read as a number gives 0, as
// toLongLong() does.
std::optional<qint64> idArgument(const QVariantMap& arguments, const char* key)
{
    const QVariant value = arguments.value(QLatin1StringView(key));
    return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

// A correction cancels the document it corrects: opened as one, the editor takes the right to cancel.
RouteAccess correctionAccess()
{
    RouteAccess access = RouteAccess::pages({ QStringLiteral("selling") });
    access.argumentPermissions = [](const QVariantMap& arguments) {
        // An absent flag converts to false, so an ordinary opening adds no permission.
        return arguments.value(QStringLiteral("isCorrectionMode")).toBool()
            ? QStringList { QStringLiteral("SALE_CANCEL") }
            : QStringList {};
    };
    return access;
}

} // namespace

Z_RUNS_ONCE_AT_START void registerSellingFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("selling"), { .title = QStringLiteral("Ventes") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<SellingPage>(container); });
    context.addRoute(
        QStringLiteral("sellingDetail"),
        [&container](const QVariantMap& arguments) {
            SellingDetailPageParams params;
            params.saleId = idArgument(arguments, "saleId");
            params.isCorrectionMode = arguments.value(QStringLiteral("isCorrectionMode")).toBool();
            params.correctionSaleId = idArgument(arguments, "correctionSaleId");
            params.quotationId = idArgument(arguments, "quotationId");
            params.manufacturingOrderId = idArgument(arguments, "manufacturingOrderId");
            const QVariant number = arguments.value(QStringLiteral("manufacturingOrderNumber"));
            // Tested for presence so that an absent number stays apart from an empty one.
            if (number.isValid())
                params.manufacturingOrderNumber = number.toString();
            return std::make_unique<SellingDetailPage>(container, std::move(params));
        },
        correctionAccess());
    context.addRoute(
        QStringLiteral("saleTicketDetails"),
        [&container](const QVariantMap& arguments) {
            // This id is not optional: without "saleId" the page is built with 0.
            return std::make_unique<SaleTicketDetailsPage>(
                container, arguments.value(QStringLiteral("saleId")).toLongLong());
        },
        RouteAccess::pages({ QStringLiteral("selling") }));
}

} // namespace zantiro
