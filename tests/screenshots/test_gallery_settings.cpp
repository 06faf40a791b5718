// The gallery's settings pages: the company and its fiscal settings, users, registers, the till
// and its settings, printers, labels and the practical notes.
#include "features/printing/labels/presentation/label_print_page.h"
#include "page_gallery.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Lists the settings scenes, several of which are a shell page followed by one click. The helper
// here covers that case: it ties a scene name and a page key to the button to press, and its
// closure returns whether the press succeeded. The other scenes use the shared builders directly,
// and the suite at the end receives the function that returns them all.
Scene clicked(const QString& name, const QString& key, const QString& button)
{
    // The button's name is captured by copy, since the closure is kept in the scene and runs after
    // the reference parameter is gone.
    return openedScene(name, key, [button](QWidget* page) { return clickButton(page, button); });
}

const QList<Scene>& scenes()
{
    // A new user goes through newOf, but a new register presses newRegister by name. The labels
    // page appears twice, once by its shell key and once by the route it declares itself.
    static const QList<Scene> list {
        shellScene(QStringLiteral("companySettings"), QStringLiteral("companySettings")),
        clicked(QStringLiteral("company_notifications"), QStringLiteral("companySettings"),
            QStringLiteral("company_notifications_card")),
        clicked(QStringLiteral("company_cost_method"), QStringLiteral("companySettings"),
            QStringLiteral("company_cost_card")),
        shellScene(QStringLiteral("companyFiscalSettings"), QStringLiteral("companyFiscalSettings")),
        shellScene(QStringLiteral("users"), QStringLiteral("users")),
        newOf(QStringLiteral("user_new"), QStringLiteral("users")),
        clicked(QStringLiteral("user_access"), QStringLiteral("users"), QStringLiteral("user_edit_access")),
        shellScene(QStringLiteral("cashRegisters"), QStringLiteral("cashRegisters")),
        clicked(
            QStringLiteral("register_new"), QStringLiteral("cashRegisters"), QStringLiteral("newRegister")),
        shellScene(QStringLiteral("posSettings"), QStringLiteral("posSettings")),
        shellScene(QStringLiteral("pos"), QStringLiteral("pos")),
        shellScene(QStringLiteral("print"), QStringLiteral("print")),
        shellScene(QStringLiteral("labelsA4"), QStringLiteral("labelsA4")),
        routeScene(QStringLiteral("labels_pushed"), LabelPrintPage::kRoute),
        shellScene(QStringLiteral("helpNotes"), QStringLiteral("helpNotes")),
    };
    return list;
}

} // namespace

class TestGallerySettings : public GallerySuite {
    Q_OBJECT

public:
    TestGallerySettings()
        : GallerySuite(scenes)
    {
    }
};

QTEST_MAIN(TestGallerySettings)
#include "test_gallery_settings.moc"
