#pragma once

#include "core/theme/app_icons.h"
#include "core/theme/theme_roles.h"
#include "features/real_estate/public/real_estate_project.h"

#include <QString>

#include <optional>

class QLabel;
class QWidget;

// The pieces the import wizard's steps are made of.
namespace zantiro {

// A wrapping plain text in its role.
QLabel* importText(const QString& words, QWidget* parent, Role role = Role::none);
// A monospace box the user may select from, its lines wrapped anywhere (a CSV header has no
// space to break at) so that it never scrolls the step sideways; a copy gives the text as it is.
QWidget* importCodeBox(const QString& words, QWidget* parent, bool grey = false);
// A framed message in its tone.
QLabel* importBox(const QString& words, Tone tone, QWidget* parent);
// An icon before a text, both in the line's tone.
QWidget* importIconLine(AppIcon icon, Tone tone, const QString& words, QWidget* parent, bool bold = false);
// The project's name between straight quotation marks, then a full stop.
QString quotedProjectName(const std::optional<RealEstateProject>& project);

} // namespace zantiro
