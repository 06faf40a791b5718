#include "features/real_estate/presentation/public/real_estate_feature.h"

#include "core/navigation/feature_context.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/data/real_estate_unit_models.h"
#include "features/real_estate/presentation/dashboard/real_estate_dashboard_page.h"
#include "features/real_estate/presentation/pages/real_estate_project_detail_page.h"
#include "features/real_estate/presentation/pages/real_estate_projects_page.h"
#include "features/real_estate/presentation/units/real_estate_unit_form_page.h"
#include "features/real_estate/presentation/units/real_estate_units_browse_page.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QJsonObject>

namespace zantiro {

void registerRealEstateFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("realEstateProjects"), [&container](const ShellPageCallbacks&) {
        return std::make_unique<RealEstateProjectsPage>(container);
    });
    // The sheet of the project given as its JSON; a project that does not read opens nothing.
    context.addRoute(QString::fromLatin1(kRealEstateProjectDetailRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            try {
                RealEstateProject project = RealEstateProjectModel::fromJson(
                    arguments.value(QStringLiteral("project")).toJsonObject());
                if (!project.id)
                    return nullptr;
                std::optional<int> tab;
                if (arguments.contains(QStringLiteral("initialTab")))
                    tab = arguments.value(QStringLiteral("initialTab")).toInt();
                return std::make_unique<RealEstateProjectDetailPage>(container, std::move(project), tab);
            } catch (const std::exception&) {
                return nullptr;
            }
        });
    context.addShellPage(QStringLiteral("realEstateDashboard"), [&container](const ShellPageCallbacks&) {
        return std::make_unique<RealEstateDashboardPage>(container);
    });
    context.addShellPage(QStringLiteral("realEstateUnits"), [&container](const ShellPageCallbacks&) {
        return std::make_unique<RealEstateUnitsBrowsePage>(container);
    });
    // A unit of the project "projectId"; with "unit" (its JSON), that unit edited. Arguments that do
    // not read open nothing.
    context.addRoute(QString::fromLatin1(kRealEstateUnitFormRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            bool ok = false;
            const qint64 projectId = arguments.value(QStringLiteral("projectId")).toLongLong(&ok);
            if (!ok)
                return nullptr;
            std::optional<RealEstateUnit> unit;
            try {
                if (arguments.contains(QStringLiteral("unit")))
                    unit = RealEstateUnitModel::fromJson(
                        arguments.value(QStringLiteral("unit")).toJsonObject());
            } catch (const std::exception&) {
                return nullptr;
            }
            return std::make_unique<RealEstateUnitFormPage>(container, projectId, std::move(unit));
        });
}

} // namespace zantiro
