/*
 * Shows the catalogue to a user exactly when isRoot() holds.
 */
#include "features/reference_catalog/public/reference_catalog_feature.h"

#include "features/app_context/public/current_user.h"

namespace zantiro {

bool ReferenceCatalogFeature::isVisibleFor(const CurrentUser& user) { return user.isRoot(); }

} // namespace zantiro
