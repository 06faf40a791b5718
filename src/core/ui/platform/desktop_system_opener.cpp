/*
 * Hands a URL to QDesktopServices and returns its answer unchanged.
 */
#include "core/ui/platform/desktop_system_opener.h"

#include <QDesktopServices>

namespace zantiro {

bool DesktopSystemOpener::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

} // namespace zantiro
