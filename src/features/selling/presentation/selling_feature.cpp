#include "features/selling/presentation/public/selling_feature.h"

#include "core/navigation/feature_context.h"
#include "features/selling/ticket_details/presentation/sale_ticket_details_page.h"

namespace zantiro {

void registerSellingFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addRoute(QStringLiteral("saleTicketDetails"), [&container](const QVariantMap& arguments) {
        return std::make_unique<SaleTicketDetailsPage>(
            container, arguments.value(QStringLiteral("saleId")).toLongLong());
    });
}

} // namespace zantiro
