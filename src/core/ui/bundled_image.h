#pragma once

#include <QImage>
#include <QString>

namespace zantiro {

// A picture of the program's resources in the format it is stored in. Told the format and not to
// guess, the reader does not first load every image plugin of the system to ask each about it. A
// name ending in "@2x" gives an image of two pixels a point.
QImage readBundledImage(const QString& path, const char* format);

} // namespace zantiro
