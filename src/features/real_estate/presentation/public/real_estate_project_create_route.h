#pragma once

#include "features/real_estate/public/real_estate_project.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QMetaType>

namespace zantiro {

class FeatureContext;

// The project wizard's route (kRealEstateProjectCreateRoute). Without argument it creates a
// project; with "project" (the project's JSON, or a RealEstateProject) it edits that one.
inline constexpr char kRealEstateProjectCreateProjectArgument[] = "project";

void registerRealEstateProjectCreatePage(FeatureContext& context);

} // namespace zantiro

Q_DECLARE_METATYPE(zantiro::RealEstateProject)
