// The gallery's real-estate pages: the dashboard, projects, units, contracts, prospects and the
// building site.
#include "features/real_estate/public/real_estate_routes.h"
#include "page_gallery.h"
#include "standin/books/real_estate_book.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// A page of the shell shown for the first project of its picker.
Scene forProject(const QString& name, const QString& key, const QString& picker)
{
    // The scene's name and its page key are separate, but both callers below pass the same string
    // for the two.
    Scene scene = shellScene(name, key);
    // The picker's name is captured by copy because the closure outlives the reference parameter.
    // The result of pickFirst is dropped, so this closure gives no sign when no project could be
    // picked.
    scene.prepare = [picker](SceneContext&, QWidget* page) { pickFirst(page, picker); };
    return scene;
}

// Opened from a page of the shell once the first project of its picker is chosen.
Scene fromProject(
    const QString& name, const QString& key, const QString& picker, std::function<bool(QWidget*)> open)
{
    // The order matters: open is tried only when pickFirst has succeeded, and a failure of either
    // makes the whole step return false.
    return openedScene(name, key, [picker, open = std::move(open)](QWidget* page) {
        return pickFirst(page, picker) && once(page, open);
    });
}

// The project's sheet, on each of its tabs.
QList<Scene> projectTabs()
{
    QList<Scene> tabs;
    // A name stands for the tab at its position, counted from 0: "budget" is at index 1, so
    // project_budget chooses tab 1. If the sheet's tabs are reordered, this list must follow, or
    // shots will carry the name of another tab.
    const QStringList names { QStringLiteral("overview"), QStringLiteral("budget"), QStringLiteral("units"),
        QStringLiteral("sales"), QStringLiteral("reservations"), QStringLiteral("payments"),
        QStringLiteral("site_stock"), QStringLiteral("services"), QStringLiteral("documents"),
        QStringLiteral("history"), QStringLiteral("activities") };
    for (int i = 0; i < names.size(); ++i) {
        Scene scene = firstOf(QStringLiteral("project_") + names[i], QStringLiteral("realEstateProjects"));
        // The index is copied into the closure, so each scene keeps its own tab after the loop has
        // moved on.
        scene.prepare = [i](SceneContext&, QWidget* page) { chooseTab(page, i); };
        tabs << scene;
    }
    return tabs;
}

const QList<Scene>& scenes()
{
    // Built in steps by a lambda called once, since some scenes come as a whole list and others
    // need a field set first.
    static const QList<Scene> list = [] {
        QList<Scene> all {
            shellScene(QStringLiteral("realEstateDashboard"), QStringLiteral("realEstateDashboard")),
            shellScene(QStringLiteral("realEstateProjects"), QStringLiteral("realEstateProjects")),
            newOf(QStringLiteral("project_new"), QStringLiteral("realEstateProjects")),
        };
        all << projectTabs();
        // The detail is reached by a click in prepare, whose result is dropped, while unit_edit
        // below returns the result of its click to openedScene.
        Scene unit = shellScene(QStringLiteral("unit_detail"), QStringLiteral("realEstateUnits"));
        unit.prepare
            = [](SceneContext&, QWidget* page) { clickButton(page, QStringLiteral("unit_row_view")); };
        all << shellScene(QStringLiteral("realEstateUnits"), QStringLiteral("realEstateUnits"))
            << newOf(QStringLiteral("unit_new"), QStringLiteral("realEstateUnits")) << unit
            << openedScene(QStringLiteral("unit_edit"), QStringLiteral("realEstateUnits"),
                   [](QWidget* page) { return clickButton(page, QStringLiteral("unit_row_edit")); });
        // Serves as both the page key and the name of the list scene. The three contract scenes
        // share it and the picker's name, so all of them choose a project first.
        const QString contracts = QStringLiteral("realEstateContracts");
        const QString contractPicker = QStringLiteral("contracts_project_picker");
        all << forProject(contracts, contracts, contractPicker)
            << fromProject(QStringLiteral("contract_new"), contracts, contractPicker, openNew)
            << fromProject(QStringLiteral("contract_open"), contracts, contractPicker, openFirstRow);
        all << shellScene(QStringLiteral("realEstateProspects"), QStringLiteral("realEstateProspects"))
            << newOf(QStringLiteral("prospect_new"), QStringLiteral("realEstateProspects"));
        // The site page names its picker projectPicker, not contracts_project_picker, so the two
        // strings cannot be swapped.
        const QString site = QStringLiteral("realEstateSite");
        all << forProject(site, site, QStringLiteral("projectPicker"));
        // "Envoyer des matériaux au chantier": its hint once outlived it.
        all << fromProject(QStringLiteral("site_allocation_new"), site, QStringLiteral("projectPicker"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("generic_list_add")); });
        return all;
    }();
    return list;
}

} // namespace

class TestGalleryRealEstate : public GallerySuite {
    Q_OBJECT

public:
    // Only the function is given to the suite, and its first call builds the list, project tabs
    // included.
    TestGalleryRealEstate()
        : GallerySuite(scenes)
    {
    }
};

QTEST_MAIN(TestGalleryRealEstate)
#include "test_gallery_real_estate.moc"
