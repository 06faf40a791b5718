#pragma once

#include "core/theme/app_theme.h"

#include <QColor>

namespace zantiro::analytics {

// The analytics section's colours, the palette's: the slate text scale and the accents of its
// figures.
inline const QColor& kInk = AppTheme::colors().ink;
inline const QColor& kSlate = AppTheme::colors().slate;
inline const QColor& kMuted = AppTheme::colors().slateLight;
inline const QColor& kBorder = AppTheme::colors().rule;
inline const QColor& kBlue = AppTheme::colors().primary;
inline const QColor& kGreen = AppTheme::colors().figureGreen;
inline const QColor& kRed = AppTheme::colors().figureRed;
inline const QColor& kViolet = AppTheme::colors().figureViolet;
inline const QColor& kAmber = AppTheme::colors().figureAmber;
inline const QColor& kSky = AppTheme::colors().figureSky;
inline const QColor& kOrange = AppTheme::colors().figureOrange;
inline const QColor& kPink = AppTheme::colors().figurePink;

// The colour at this opacity (0..1), for the tints behind icons and badges.
inline QColor tint(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace zantiro::analytics
