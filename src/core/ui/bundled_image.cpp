/*
 * Decodes one picture in the format the caller names; a failed read gives a null image.
 */
#include "core/ui/bundled_image.h"

#include <QImageReader>

namespace zantiro {

QImage readBundledImage(const QString& path, const char* format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace zantiro
