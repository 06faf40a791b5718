#pragma once

#include <QString>

namespace zantiro {

// A size as messages write it: "8 Mo", "512 Ko", "12,5 Mo", "900 octets".
QString byteSizeText(qint64 bytes);

} // namespace zantiro
