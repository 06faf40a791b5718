#pragma once

#include "core/state/providers.h"

namespace zantiro {

class PdfPrintService;
class ShareService;
class SystemOpener;

// The desktop's services as the container hands them out; tests override them with fakes.
// Default: QDesktopServices.
extern const Provider<SystemOpener*> systemOpenerProvider;
// Default: the file shown in its folder through systemOpenerProvider.
extern const Provider<ShareService*> shareServiceProvider;
// Default: QPrintDialog.
extern const Provider<PdfPrintService*> pdfPrintServiceProvider;

} // namespace zantiro
