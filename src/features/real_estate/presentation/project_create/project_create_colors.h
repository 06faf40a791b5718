#pragma once

#include <QColor>

namespace zantiro::project_create {

// The status colours of the wizard's steps (its blue is kAccent).
inline const QColor kWizardGreen { 0x2E, 0x7D, 0x32 };
inline const QColor kWizardRed { 0xC6, 0x28, 0x28 };
inline const QColor kWizardOrange { 0xF5, 0x7C, 0x00 };
inline const QColor kWizardGrey { 0x75, 0x75, 0x75 };
inline const QColor kWizardLightGrey { 0x9E, 0x9E, 0x9E };

} // namespace zantiro::project_create
