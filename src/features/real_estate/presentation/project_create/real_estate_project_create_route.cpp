/*
 * Registers the route that opens the project wizard and turns its optional project argument into
 * the value the page receives. The argument may be the project itself or its JSON form.
 */
#include "features/real_estate/presentation/public/real_estate_project_create_route.h"

#include "core/navigation/feature_context.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/presentation/project_create/real_estate_project_create_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerRealEstateProjectCreatePage(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addRoute(
        QString::fromLatin1(kRealEstateProjectCreateRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            std::optional<RealEstateProject> project;
            const QVariant given
                = arguments.value(QString::fromLatin1(kRealEstateProjectCreateProjectArgument));
            // The exact type is tested first, because the other branch reads any valid value as
            // JSON. A missing key gives an invalid QVariant, which matches neither branch and
            // leaves the optional empty.
            if (given.metaType() == QMetaType::fromType<RealEstateProject>())
                project = given.value<RealEstateProject>();
            else if (given.isValid())
                project = RealEstateProjectModel::fromJson(given.toJsonObject());
            return std::make_unique<RealEstateProjectCreatePage>(container, std::move(project));
        },
        RouteAccess::pages({ QStringLiteral("realEstateProjects") }));
}

} // namespace zantiro
