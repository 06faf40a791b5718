// The gallery's B2B pages: the supplier portal as the shop sees it, supplier requests and orders.
#include "page_gallery.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// A screen of the portal, reached by its button from the portal's home.
Scene portalScreen(const QString& name, std::function<bool(QWidget*)> press)
{
    // Each portal scene starts from the same shell page key, b2bSpace, so what tells them apart is
    // the scene name and the press run in prepare.
    Scene scene = shellScene(name, QStringLiteral("b2bSpace"));
    // The press is moved into the closure, so the scene keeps it alive after this function has
    // returned.
    scene.prepare = [press = std::move(press)](SceneContext&, QWidget* page) {
        // This closure has no result to hand back, so a press that fails shows up only as a
        // warning carrying the page's object name. Look for it in the log when a portal shot shows
        // the wrong screen.
        if (!press(page))
            qWarning("%s: the portal has not the button that leads there", qPrintable(page->objectName()));
    };
    return scene;
}

const QList<Scene>& scenes()
{
    // Catalogue, Commandes and Compte are found by their French label, so changing a label means
    // changing it here too. The cart goes through clickButton with portalCart instead.
    static const QList<Scene> list {
        shellScene(QStringLiteral("b2bSpace"), QStringLiteral("b2bSpace")),
        portalScreen(QStringLiteral("b2b_catalogue"),
            [](QWidget* page) { return clickButtonText(page, QStringLiteral("Catalogue")); }),
        portalScreen(QStringLiteral("b2b_orders"),
            [](QWidget* page) { return clickButtonText(page, QStringLiteral("Commandes")); }),
        portalScreen(QStringLiteral("b2b_account"),
            [](QWidget* page) { return clickButtonText(page, QStringLiteral("Compte")); }),
        portalScreen(QStringLiteral("b2b_cart"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("portalCart")); }),
        shellScene(QStringLiteral("b2bSupplierRequests"), QStringLiteral("b2bSupplierRequests")),
        shellScene(QStringLiteral("b2bSupplierOrders"), QStringLiteral("b2bSupplierOrders")),
    };
    return list;
}

} // namespace

class TestGalleryB2b : public GallerySuite {
    Q_OBJECT

public:
    TestGalleryB2b()
        : GallerySuite(scenes)
    {
    }
};

QTEST_MAIN(TestGalleryB2b)
#include "test_gallery_b2b.moc"
