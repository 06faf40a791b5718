#pragma once

#include <QString>

namespace zantiro {

// What a section or a picker shows while its rows load.
inline const QString kLoadingWords = QStringLiteral("Chargement…");

} // namespace zantiro
