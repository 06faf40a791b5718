#pragma once

#include "core/theme/app_theme.h"

#include <QColor>

namespace zantiro::real_estate_ui {

// The colours that carry meaning on the real-estate pages, named by the theme.
inline const QColor kBlue = AppTheme::colors().figureBlue;
inline const QColor kGreen = AppTheme::colors().figureGreen;
inline const QColor kRed = AppTheme::colors().figureRed;
inline const QColor kAmber = AppTheme::colors().figureOchre;
inline const QColor kViolet = AppTheme::colors().figureViolet;
inline const QColor kGrey = AppTheme::colors().slate;
inline const QColor kLightGrey = AppTheme::colors().slatePale;
inline const QColor kPaleGrey = AppTheme::colors().rule;
inline const QColor kInk = AppTheme::colors().inkSoft;

} // namespace zantiro::real_estate_ui
