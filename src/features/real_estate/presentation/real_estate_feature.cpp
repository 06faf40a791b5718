/*
 * Plugs the real estate screens into the application at start. Shell pages are added under string
 * keys, and routes are added with builders that turn a loosely typed argument map into domain
 * values and then into a widget. A builder that cannot get what its page needs returns a null
 * pointer, which opens nothing. The payroll also gets its list of sites from here, read through
 * the real estate repository. Builders run when a page or route is opened, long after
 * registration, so whatever they capture must still be alive then.
 */
#include "features/real_estate/presentation/public/real_estate_feature.h"

#include "core/navigation/feature_context.h"
#include "core/state/provider_container.h"
#include "features/payroll/public/payroll_sites.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/data/real_estate_site_cost_models.h"
#include "features/real_estate/data/real_estate_unit_models.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_pages.h"
#include "features/real_estate/presentation/dashboard/real_estate_dashboard_page.h"
#include "features/real_estate/presentation/floor_plan/real_estate_floor_plan_editor_page.h"
#include "features/real_estate/presentation/pages/real_estate_project_detail_page.h"
#include "features/real_estate/presentation/pages/real_estate_projects_page.h"
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet.h"
#include "features/real_estate/presentation/prospects/real_estate_matching_units_page.h"
#include "features/real_estate/presentation/prospects/real_estate_prospect_form_page.h"
#include "features/real_estate/presentation/prospects/real_estate_prospects_page.h"
#include "features/real_estate/presentation/site/real_estate_site_page.h"
#include "features/real_estate/presentation/stock_allocation/real_estate_stock_allocation_detail_page.h"
#include "features/real_estate/presentation/stock_allocation/real_estate_stock_allocation_form_page.h"
#include "features/real_estate/presentation/units/real_estate_unit_form_page.h"
#include "features/real_estate/presentation/units/real_estate_units_browse_page.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro {

namespace {

// The projects as the payroll offers them for a site worker's run.
QCoro::Task<QList<PayrollSite>> payrollSites(std::shared_ptr<RealEstateRepository> projects)
{
    // The repository was taken by value, so the coroutine's frame keeps it alive across this wait
    // even if the caller has dropped its own copy. A failed read throws here and reaches whoever
    // awaits the sites.
    const QList<RealEstateProject> read = co_await projects->getProjects();
    QList<PayrollSite> sites;
    sites.reserve(read.size());
    // One site for each project, in the order they were read; nothing is filtered out, and no
    // projects give an empty list.
    for (const RealEstateProject& project : read)
        sites.append(PayrollSite { project.id, project.name });
    co_return sites;
}

} // namespace

// Registers the pages, the routes and the payroll override on one context. The container is
// captured by reference in the builders, so it must outlive them. The page keys appear twice, once
// in addShellPage and again in the RouteAccess lists; renaming a key means changing both.
Z_RUNS_ONCE_AT_START void registerRealEstateFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    // The payroll owns the provider and this feature supplies its value, so the payroll can list
    // sites through a function type of its own.
    container.overrideWith(payrollSitesReaderProvider, [](Ref& ref) -> PayrollSitesReader {
        // The repository is read once, when the reader is built, and kept by the lambda. Each call
        // of the reader then starts a fresh read of the projects, so nothing is cached here.
        return [projects = ref.read(realEstateRepositoryProvider)] { return payrollSites(projects); };
    });
    // Only a builder is handed over: the page is made when the builder is called. The shell's
    // callbacks stay unnamed because the page takes nothing but the container.
    context.addShellPage(QStringLiteral("realEstateProjects"),
        { .title = QStringLiteral("Projets immobiliers") }, [&container](const ShellPageCallbacks&) {
            return std::make_unique<RealEstateProjectsPage>(container);
        });
    context.addShellPage(QStringLiteral("realEstateProspects"), { .title = QStringLiteral("Prospects") },
        [&container](
            const ShellPageCallbacks&) { return std::make_unique<RealEstateProspectsPage>(container); });
    context.addShellPage(QStringLiteral("realEstateSite"), { .title = QStringLiteral("Chantier") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<RealEstateSitePage>(container); });
    // The sheet of the project given as its JSON; a project that does not read opens nothing.
    context.addRoute(
        QString::fromLatin1(kRealEstateProjectDetailRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            // The try block covers the page's constructor as well as the parsing, so a
            // std::exception from either ends in a null pointer instead of leaving the builder.
            try {
                // A missing "project", or one that is not JSON, becomes an empty object here. It
                // is then up to fromJson or the id check below to turn it away.
                RealEstateProject project = RealEstateProjectModel::fromJson(
                    arguments.value(QStringLiteral("project")).toJsonObject());
                // A project can be read and still have no id, as one not stored yet; the sheet is
                // opened for stored projects only.
                if (!project.id)
                    return nullptr;
                std::optional<int> tab;
                // Presence of the key is tested first, because toInt alone gives 0 for a missing
                // value and the page could not tell "no tab asked" from "tab 0". A value that is
                // present but not a number still becomes 0.
                if (arguments.contains(QStringLiteral("initialTab")))
                    tab = arguments.value(QStringLiteral("initialTab")).toInt();
                return std::make_unique<RealEstateProjectDetailPage>(container, std::move(project), tab);
            } catch (const std::exception&) {
                return nullptr;
            }
        },
        RouteAccess::pages({ QStringLiteral("realEstateProjects") }));
    // Materials sent to the site of the project "projectId"; without one it opens nothing.
    context.addRoute(
        QString::fromLatin1(kRealEstateStockAllocationFormRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            bool ok = false;
            // toLongLong accepts a number or its text, so 12 and "12" both give 12, and it clears
            // ok when the value is missing or does not convert.
            const qint64 projectId = arguments.value(QStringLiteral("projectId")).toLongLong(&ok);
            // Both tests are needed: ok stays true for a well-formed 0 or -4, and neither is taken
            // as a project's id.
            if (!ok || projectId <= 0)
                return nullptr;
            return std::make_unique<RealEstateStockAllocationFormPage>(container, projectId);
        },
        RouteAccess::pages({ QStringLiteral("realEstateSite") }));
    // One allocation given as its JSON; one that does not read opens nothing.
    context.addRoute(
        QString::fromLatin1(kRealEstateStockAllocationDetailRoute),
        [](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            // This page is built from the allocation alone, which is why the lambda captures no
            // container. Parsing happens while the constructor's argument is evaluated, so an
            // allocation that does not read throws before a page exists.
            try {
                return std::make_unique<RealEstateStockAllocationDetailPage>(
                    RealEstateStockAllocationModel::fromJson(
                        arguments.value(QStringLiteral("allocation")).toJsonObject()));
            } catch (const std::exception&) {
                return nullptr;
            }
        },
        RouteAccess::pages({ QStringLiteral("realEstateSite") }));
    context.addShellPage(QStringLiteral("realEstateDashboard"),
        { .title = QStringLiteral("Tableau de bord immobilier") }, [&container](const ShellPageCallbacks&) {
            return std::make_unique<RealEstateDashboardPage>(container);
        });
    context.addShellPage(QStringLiteral("realEstateUnits"), { .title = QStringLiteral("Lots") },
        [&container](
            const ShellPageCallbacks&) { return std::make_unique<RealEstateUnitsBrowsePage>(container); });
    // A unit of the project "projectId"; with "unit" (its JSON), that unit edited. Arguments that do
    // not read open nothing.
    context.addRoute(
        QString::fromLatin1(kRealEstateUnitFormRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            bool ok = false;
            const qint64 projectId = arguments.value(QStringLiteral("projectId")).toLongLong(&ok);
            // The project is required in both cases, also when the unit to edit is given below.
            if (!ok)
                return nullptr;
            std::optional<RealEstateUnit> unit;
            // The presence of the key decides between creating and editing. A unit that is given
            // but does not read must not fall through to an empty optional, or the form would open
            // to create a unit where an edit was asked for.
            try {
                if (arguments.contains(QStringLiteral("unit")))
                    unit = RealEstateUnitModel::fromJson(
                        arguments.value(QStringLiteral("unit")).toJsonObject());
            } catch (const std::exception&) {
                return nullptr;
            }
            return std::make_unique<RealEstateUnitFormPage>(container, projectId, std::move(unit));
        },
        RouteAccess::pages({ QStringLiteral("realEstateUnits"), QStringLiteral("realEstateProjects") }));
    // The contract pages are registered by their own function on the same context, so their keys
    // and routes are not found in this function.
    registerRealEstateContractPages(context);
    // The units that do not read are left out.
    context.addRoute(
        QString::fromLatin1(kRealEstateFloorPlanEditorRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            // A missing or wrongly typed "units" gives an empty array, so the loop does nothing
            // and the editor opens without units.
            QList<RealEstateUnitListItem> units;
            for (const QJsonValue& value : arguments.value(QStringLiteral("units")).toJsonArray()) {
                // The try block sits inside the loop so that a failure costs one unit and not the
                // whole list: of three units whose second does not read, the first and the third
                // are kept in order.
                try {
                    units.append(RealEstateUnitListItemModel::fromJson(value.toObject()));
                } catch (const std::exception&) {
                }
            }
            // This builder has no refusal: labels that are missing become empty strings and the
            // page is made all the same.
            return std::make_unique<RealEstateFloorPlanEditorPage>(container,
                arguments.value(QStringLiteral("blockLabel")).toString(),
                arguments.value(QStringLiteral("floorLabel")).toString(), std::move(units));
        },
        RouteAccess::pages({ QStringLiteral("realEstateUnits"), QStringLiteral("realEstateProjects") }));
    // A prospect's sheet by its id; without one it opens nothing.
    context.addRoute(
        QString::fromLatin1(kRealEstateProspectDetailRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            bool ok = false;
            const qint64 id = arguments.value(QStringLiteral("prospectId")).toLongLong(&ok);
            // Refuses a missing id, text that is not a number, zero and negative values alike.
            if (!ok || id <= 0)
                return nullptr;
            return std::make_unique<RealEstateProspectDetailPage>(container, id);
        },
        RouteAccess::pages({ QStringLiteral("realEstateProspects") }));
    // The prospect form: with "prospect" (its JSON) that prospect edited, else a new one. A prospect
    // that does not read opens nothing.
    context.addRoute(
        QString::fromLatin1(kRealEstateProspectFormRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            std::optional<RealEstateProspect> prospect;
            try {
                // An absent key leaves the optional empty, which means a new prospect. A key that
                // is present commits to editing, so a reading failure returns nothing and does not
                // turn into a blank form.
                if (arguments.contains(QStringLiteral("prospect")))
                    prospect = RealEstateProspectModel::fromJson(
                        arguments.value(QStringLiteral("prospect")).toJsonObject());
            } catch (const std::exception&) {
                return nullptr;
            }
            // An empty optional passes, as that is the creation case. A prospect that was given
            // must carry an id, since an edit is for a stored prospect.
            if (prospect && !prospect->id)
                return nullptr;
            return std::make_unique<RealEstateProspectFormPage>(container, std::move(prospect));
        },
        RouteAccess::pages({ QStringLiteral("realEstateProspects") }));
    // The units suited to a prospect given as its JSON; a prospect that does not read, or that has
    // no id, opens nothing.
    context.addRoute(
        QString::fromLatin1(kRealEstateMatchingUnitsRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            try {
                RealEstateProspect prospect = RealEstateProspectModel::fromJson(
                    arguments.value(QStringLiteral("prospect")).toJsonObject());
                if (!prospect.id)
                    return nullptr;
                // The prospect is moved into the page, so it must not be used after this line; the
                // id is checked before it for that reason.
                return std::make_unique<RealEstateMatchingUnitsPage>(container, std::move(prospect));
            } catch (const std::exception&) {
                return nullptr;
            }
        },
        RouteAccess::pages({ QStringLiteral("realEstateProspects") }));
}

} // namespace zantiro
