/*
 * Adds one page to the shell under a fixed name, with its title and required permission; the
 * stored function builds the page from a container captured by reference, which must outlive that
 * function.
 */
#include "features/purchase/withholding/presentation/withholding_pages.h"

#include "core/navigation/feature_context.h"
#include "features/purchase/withholding/presentation/withholding_tax_type_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerWithholdingPages(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("withholdingTaxTypes"),
        { .title = QStringLiteral("Retenues à la source"), .permission = QStringLiteral("PURCHASE_VIEW") },
        [&container](
            const ShellPageCallbacks&) { return std::make_unique<WithholdingTaxTypePage>(container); });
}

} // namespace zantiro
