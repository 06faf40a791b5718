/*
 * Opens a PDF from memory through a buffer parented to the document, so the bytes last as long as
 * their reader.
 */
#include "modules/pdf/pdf_bytes_document.h"

#include <QBuffer>
#include <QPdfDocument>

namespace zantiro {

std::unique_ptr<QPdfDocument> openPdfBytes(const QByteArray& bytes)
{
    auto document = std::make_unique<QPdfDocument>();
    auto* buffer = new QBuffer(document.get());
    buffer->setData(bytes);
    // Opened before load(), which reads from the device.
    buffer->open(QIODevice::ReadOnly);
    document->load(buffer);
    return document;
}

} // namespace zantiro
