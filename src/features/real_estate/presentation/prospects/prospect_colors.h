#pragma once

#include <QColor>

namespace zantiro {

// The follow-up colours of the prospect pipeline: late, due today.
inline const QColor kProspectRed(0xD0, 0x3B, 0x3B);
inline const QColor kDarkAmber(0xB8, 0x86, 0x0B);

} // namespace zantiro
