#pragma once

#include "core/platform/system_opener.h"

namespace zantiro {

// QDesktopServices: the desktop's default application for the file type or URL scheme.
class DesktopSystemOpener : public SystemOpener {
public:
    bool openUrl(const QUrl& url) override;
};

} // namespace zantiro
