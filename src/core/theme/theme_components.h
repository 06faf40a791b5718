#pragma once

#include <QString>

namespace zantiro {

// The rules of the kit's and the spine's own parts, aimed at their class or object name (the
// bottom sheet, the stepper, the date filter...): part of the application's style sheet, so those
// widgets set no style sheet of their own. A part a page builds takes roles (theme_roles.h).
QString componentStyleSheet();

} // namespace zantiro
