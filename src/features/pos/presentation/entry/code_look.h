#pragma once

#include <QString>

namespace zantiro {

// The quick-add bar's test for a typed or scanned code, which waits for Enter instead of opening
// the quick pick: trimmed, at least 6 characters, only upper-case ASCII letters, digits, '-', '_'
// and blanks. The bar upper-cases what is typed, so a plain ASCII name looks like a code too.
bool quickAddLooksLikeBarcode(const QString& text);

} // namespace zantiro
