// The gallery's management pages: the home page and its news, analytics, finance and payroll.
#include "features/analytics/presentation/public/analytics_shell.h"
#include "features/dashboard/presentation/public/top_bar_buttons.h"
#include "features/finance/presentation/pages/finance_page.h"
#include "page_gallery.h"
#include "standin/demo_data.h"

#include <QAbstractButton>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Each section of the analytics page, chosen as its switcher chooses it.
QList<Scene> analyticsSections()
{
    QList<Scene> sections;
    // The labels come from the page itself, so a section added there gets its scene without a
    // change here. The position in this list is also the index given to select, so the two must
    // keep the same order.
    const QStringList labels = AnalyticsShell::tabLabels();
    for (int i = 0; i < labels.size(); ++i) {
        Scene scene
            = shellScene(QStringLiteral("analytics_") + sceneSlug(labels[i]), QStringLiteral("analytics"));
        // The index is captured by value because the closure runs after the loop has ended.
        scene.prepare = [i](SceneContext&, QWidget* page) {
            // The cast gives null for a page of another type, and then nothing is selected or
            // logged.
            if (auto* shell = qobject_cast<AnalyticsShell*>(page))
                shell->select(i);
        };
        sections << scene;
    }
    return sections;
}

// Each tab of the finance page, chosen as the user chooses it.
QList<Scene> financeTabs()
{
    QList<Scene> tabs;
    // Works as the analytics sections do: label i names the scene and index i picks the tab, so a
    // renamed label also renames its shot.
    const QStringList labels = FinancePage::tabLabels();
    for (int i = 0; i < labels.size(); ++i) {
        Scene scene
            = shellScene(QStringLiteral("finance_") + sceneSlug(labels[i]), QStringLiteral("finance"));
        scene.prepare = [i](SceneContext&, QWidget* page) {
            if (auto* finance = qobject_cast<FinancePage*>(page))
                finance->selectTab(i);
        };
        tabs << scene;
    }
    return tabs;
}

const QList<Scene>& scenes()
{
    // The lambda is called on the spot, so the list can be put together in steps and still be a
    // const static, built once at the first call.
    static const QList<Scene> list = [] {
        QList<Scene> all { shellScene(QStringLiteral("dashboard"), QStringLiteral("dashboard")),
            routeScene(QStringLiteral("whats_new"), FeatureAnnouncementIconButton::kRoute) };
        Scene announcement
            = routeScene(QStringLiteral("announcement"), FeatureAnnouncementIconButton::kRoute);
        // Same route as whats_new; only the opening of the first row sets this scene apart.
        announcement.open = openFirstRow;
        all << announcement;
        all << analyticsSections() << financeTabs();
        // A partner's "Payer", from the partners' tab.
        all << openedScene(QStringLiteral("finance_pay"), QStringLiteral("finance"), [](QWidget* page) {
            auto* finance = qobject_cast<FinancePage*>(page);
            if (!finance)
                return false;
            // The label must match the page's own text exactly, accent included, since indexOf
            // gives -1 when nothing matches.
            finance->selectTab(FinancePage::tabLabels().indexOf(QStringLiteral("Associés")));
            // The tab has to be selected before this search, which tells once whether a button was
            // clicked by returning true or false.
            return once(page, [](QWidget* shown) {
                for (QAbstractButton* pay :
                    shown->findChildren<QAbstractButton*>(QStringLiteral("partner_pay"))) {
                    // Several buttons may carry the name partner_pay, so the first one that is
                    // both visible and enabled is used and the others are passed over.
                    if (pay->isVisible() && pay->isEnabled()) {
                        pay->setFocus(Qt::TabFocusReason); // as a user tabbing to it
                        pay->click();
                        return true;
                    }
                }
                return false;
            });
        });
        all << routeScene(
            QStringLiteral("finance_schedule_pushed"), QStringLiteral("finance"), [](SceneContext&) {
                // The schedule tab is asked for through the route's arguments here, not through
                // selectTab as in the tab scenes above.
                return QVariantMap { { QStringLiteral("tabIndex"), FinancePage::kScheduleTab } };
            });
        all << routeScene(QStringLiteral("financial_gap_analysis"), QStringLiteral("financialGapAnalysis"),
            [](SceneContext&) {
                return QVariantMap { { QStringLiteral("companyId"), 1 } };
            });
        all << routeScene(QStringLiteral("copilot"), QStringLiteral("copilot"));
        Scene root = routeScene(QStringLiteral("root_copilot"), QStringLiteral("rootCopilot"));
        // The user is replaced on this scene alone; the plain copilot scene just above keeps the
        // one routeScene gave it.
        root.user = standin::demo::rootUser.toString();
        all << root;
        // The last two scenes leave from the employees list as well, one by its first row and the
        // other by its payroll button.
        all << shellScene(QStringLiteral("employees"), QStringLiteral("employees"))
            << newOf(QStringLiteral("employee_new"), QStringLiteral("employees"))
            << firstOf(QStringLiteral("employee_open"), QStringLiteral("employees"))
            << openedScene(
                   QStringLiteral("payroll_dashboard"), QStringLiteral("employees"), [](QWidget* page) {
                       return clickButton(page, QStringLiteral("employee_payroll_dashboard"));
                   });
        return all;
    }();
    return list;
}

} // namespace

class TestGalleryFinance : public GallerySuite {
    Q_OBJECT

public:
    // The function is passed, not its result, so constructing the suite here does not by itself
    // build the list.
    TestGalleryFinance()
        : GallerySuite(scenes)
    {
    }
};

QTEST_MAIN(TestGalleryFinance)
#include "test_gallery_finance.moc"
