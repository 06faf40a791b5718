/*
 * Registers the route that shows a PDF handed over in memory; the page is built from the "bytes"
 * and "title" arguments each time the factory runs.
 */
#include "features/printing/documents/presentation/public/document_pdf_feature.h"

#include "core/navigation/feature_context.h"
#include "features/printing/documents/presentation/invoice_pdf_viewer_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerDocumentPdfFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addRoute(
        InvoicePdfViewerPage::kRoute,
        [&container](const QVariantMap& arguments) {
            // A missing argument becomes empty bytes or an empty title, since value() then returns
            // an invalid QVariant.
            return std::make_unique<InvoicePdfViewerPage>(container,
                arguments.value(QStringLiteral("bytes")).toByteArray(),
                arguments.value(QStringLiteral("title")).toString());
        },
        RouteAccess::pages({ QStringLiteral("selling"), QStringLiteral("employees") }));
}

} // namespace zantiro
