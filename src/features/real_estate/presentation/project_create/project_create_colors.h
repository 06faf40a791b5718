#pragma once

#include "core/theme/app_theme.h"

#include <QColor>

namespace zantiro::project_create {

// The status colours of the wizard's steps (its blue is kAccent).
inline const QColor& kWizardGreen = AppTheme::colors().toneSuccess;
inline const QColor& kWizardRed = AppTheme::colors().alertRed;
inline const QColor& kWizardOrange = AppTheme::colors().warning;
inline const QColor& kWizardGrey = AppTheme::colors().slate;
inline const QColor& kWizardLightGrey = AppTheme::colors().statusGrey;

} // namespace zantiro::project_create
