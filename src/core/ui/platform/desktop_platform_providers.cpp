/*
 * Binds the desktop's platform services to their providers, each building its implementation
 * through ownedByContainer.
 */
#include "core/ui/platform/desktop_platform_providers.h"

#include "core/platform/owned_by_container.h"
#include "core/platform/share_service.h"
#include "core/ui/platform/desktop_system_opener.h"
#include "core/ui/platform/pdf_print_service.h"

namespace zantiro {

const Provider<SystemOpener*> systemOpenerProvider(
    [](Ref& ref) -> SystemOpener* { return ownedByContainer<DesktopSystemOpener>(ref); });

// Watches the opener's provider instead of making an opener, so an override of that provider
// reaches sharing too.
const Provider<ShareService*> shareServiceProvider([](Ref& ref) -> ShareService* {
    return ownedByContainer<DesktopShareService>(ref, *ref.watch(systemOpenerProvider));
});

const Provider<PdfPrintService*> pdfPrintServiceProvider(
    [](Ref& ref) -> PdfPrintService* { return ownedByContainer<QtPdfPrintService>(ref); });

} // namespace zantiro
