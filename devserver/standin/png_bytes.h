#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace zantiro::standin {

// A picture drawn by the stand-in, as the PNG file its routes answer with.
inline QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace zantiro::standin
