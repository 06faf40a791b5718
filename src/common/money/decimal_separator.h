#pragma once

#include <QChar>

namespace zantiro {

// A typed amount's decimal separator: "," or ".".
inline bool isDecimalSeparator(QChar c) { return c == u',' || c == u'.'; }

} // namespace zantiro
