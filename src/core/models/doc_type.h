#pragma once

#include <QString>

namespace zantiro {

// The kind of a sales document.
enum class DocType { receipt, deliveryNote, invoice };

struct DocTypeX {
    // Anything unknown, the empty text included, is a receipt.
    static DocType fromBackend(const QString& name);
    static QString toBackend(DocType type);
};

} // namespace zantiro
