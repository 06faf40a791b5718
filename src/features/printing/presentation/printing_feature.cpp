/*
 * Registers the printer settings and the label sheets with the feature context, as factories that
 * build a new page on each call.
 */
#include "features/printing/presentation/public/printing_feature.h"

#include "core/navigation/feature_context.h"
#include "features/printing/labels/presentation/label_print_page.h"
#include "features/printing/presentation/settings/printer_settings_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerPrintingFeature(FeatureContext& context)
{
    // The factories capture this reference, so the container must outlive them.
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("print"), { .title = QStringLiteral("Imprimantes") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<PrinterSettingsPage>(container); });
    // False leaves out the way back in the shell page; the route below builds the same class with
    // true.
    context.addShellPage(QStringLiteral("labelsA4"), { .title = QStringLiteral("Étiquettes A4") },
        [&container](
            const ShellPageCallbacks&) { return std::make_unique<LabelPrintPage>(container, false); });
    context.addRoute(
        LabelPrintPage::kRoute,
        [&container](const QVariantMap&) { return std::make_unique<LabelPrintPage>(container, true); },
        RouteAccess::pages({ QStringLiteral("labelsA4"), QStringLiteral("articles") }));
}

} // namespace zantiro
