#pragma once

namespace zantiro {

class FeatureContext;

// The document PDF pages others open by route: the invoice PDF viewer ("invoicePdfViewer", with
// the arguments "bytes" and "title").
void registerDocumentPdfFeature(FeatureContext& context);

} // namespace zantiro
