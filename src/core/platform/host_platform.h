#pragma once

#include <QString>

namespace zantiro {

// The name of the operating system this build runs on, as the help page and the support message
// tell it ("Windows", "Linux", "macOS").
QString hostPlatformName();

} // namespace zantiro
