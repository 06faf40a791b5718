#pragma once

#include <QString>

namespace zantiro {

// The theme's style sheet names its images (a check mark, a drop-down's arrow) as files of SVG
// text with this suffix. Qt reads a file named by a style sheet twice: as an icon, and by an
// image reader for its size. For an ".svg" it loads Qt SVG's two plugins and draws with them, and
// for any other suffix a reader first loads image plugins of the system to ask each about it. Two
// plugins of the program's own answer for this suffix instead, and draw as the theme's icons do
// (`icon_rendering.h`): the sign-in page starts without SVG code.
inline constexpr char16_t kIconFileSuffix[] = u"zicon";

// Makes the two plugins known to Qt; once is enough, and again does nothing.
void registerIconFilePlugins();

} // namespace zantiro
