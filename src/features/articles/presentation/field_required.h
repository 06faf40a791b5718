#pragma once

#include <QString>

namespace zantiro {

// The message of an article or family field left empty that must be filled.
inline const QString kFieldRequired = QStringLiteral("Champ requis");

} // namespace zantiro
