#pragma once

#include <QString>

namespace zantiro {

// The installed application's version as the server compares it: the version part only, without
// a "+build" suffix.
QString installedAppVersion();

} // namespace zantiro
