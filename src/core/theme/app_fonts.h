#pragma once

#include <QString>

namespace zantiro {

// The interface's own family: DejaVu Sans (Latin and Arabic) shipped with the app under its own
// name, so that a line is drawn and measured the same whatever fonts the computer has.
inline constexpr char16_t kInterfaceFamily[] = u"Zantiro Sans";

// Loads the interface's fonts, once, from "fonts" beside the executable (or in one of Qt's library
// folders, where the suites find them as they find the modules). Whether the family is there.
bool loadAppFonts();

} // namespace zantiro
