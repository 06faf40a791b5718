#pragma once

// What a suite reads inside a PDF it was given: the suite links Qt6::Pdf itself (the program's own
// reader sits in the PDF module).
#include <QBuffer>
#include <QByteArray>
#include <QPdfDocument>

#include <memory>

namespace zantiro::test {

// Opened from memory; the document reads its bytes lazily, so it keeps them. Ready, or Error for
// bytes that are no readable PDF.
inline std::unique_ptr<QPdfDocument> openPdfBytes(const QByteArray& bytes)
{
    auto document = std::make_unique<QPdfDocument>();
    auto* buffer = new QBuffer(document.get());
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    document->load(buffer);
    return document;
}

} // namespace zantiro::test
