#pragma once

#include "core/theme/theme_roles.h"

#include <QString>

#include <array>

namespace zantiro {

struct AppColors;
struct AppSizes;

// The role rules, one file a kind; roleStyleSheet() joins them in this order, a later rule of the
// same weight winning over an earlier one.
namespace role_rules {

inline constexpr std::array kTones { Tone::neutral, Tone::info, Tone::success, Tone::warning, Tone::danger };

QString textRules(const AppColors& c, const AppSizes& s); // theme_text_rules.cpp
QString pillRules(const AppColors& c, const AppSizes& s); // theme_pill_rules.cpp
QString areaRules(const AppColors& c, const AppSizes& s); // theme_area_rules.cpp
QString controlRules(const AppColors& c); // theme_control_rules.cpp
QString buttonRules(const AppColors& c, const AppSizes& s); // theme_button_rules.cpp
// After the buttons' tones, which would fill a chip that is a push button.
QString chipButtonRules(const AppColors& c, const AppSizes& s); // theme_pill_rules.cpp

} // namespace role_rules

// The sheet with each "[@name]" of a role written as the selector of its property
// ([themeRole="name"]): the rules name roles only through this, so a role the type lacks stays
// "[@name]", which matches no widget and which the theme's tests find.
QString withRoleSelectors(QString sheet);

} // namespace zantiro
