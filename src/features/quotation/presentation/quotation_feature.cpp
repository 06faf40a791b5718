/*
 * Hooks the quotations list and its editor into navigation. The factories run later and build a
 * new page on each call, holding the container by reference, so the container has to outlive them.
 */
#include "features/quotation/presentation/public/quotation_feature.h"

#include "core/navigation/feature_context.h"
#include "features/quotation/editor/presentation/quotation_detail_page.h"
#include "features/quotation/presentation/quotation_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerQuotationFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("quotations"), { .title = QStringLiteral("Devis") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<QuotationPage>(container); });
    context.addRoute(
        QString::fromLatin1(kQuotationDetailRoute),
        [&container](const QVariantMap& arguments) {
            QuotationDetailPageParams params;
            const QVariant id = arguments.value(QStringLiteral("id"));
            // Validity is tested, not the number: a missing argument would convert to 0 and pass
            // for an id.
            if (id.isValid())
                params.id = id.toLongLong();
            return std::make_unique<QuotationDetailPage>(container, std::move(params));
        },
        RouteAccess::pages({ QStringLiteral("quotations") }));
}

} // namespace zantiro
