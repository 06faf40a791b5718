#pragma once

#include "core/theme/app_theme.h"

#include <QColor>

namespace zantiro {

// The follow-up colours of the prospect pipeline: late, due today.
inline const QColor& kProspectRed = AppTheme::colors().statusRed;
inline const QColor& kDarkAmber = AppTheme::colors().statusDarkAmber;

} // namespace zantiro
