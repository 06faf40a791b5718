#pragma once

#include <QByteArray>

#include <memory>

class QPdfDocument;

namespace zantiro {

// A PDF opened from bytes in memory (nothing is written to disk). The document reads its bytes
// lazily, so it keeps them for its whole life. Its status is Ready, or Error for bytes that are not
// a readable PDF.
std::unique_ptr<QPdfDocument> openPdfBytes(const QByteArray& bytes);

} // namespace zantiro
