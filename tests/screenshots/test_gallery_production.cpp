// The gallery's production pages: bills of materials, manufacturing orders and root's reference
// catalogue.
#include "features/reference_catalog/public/reference_catalog_feature.h"
#include "page_gallery.h"
#include "standin/demo_data.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Lists the production scenes and gives the suite the function that builds them. The helper here
// takes a scene by value, sets its user to the demo root user and returns it, so it can wrap any
// other scene builder. Only the two reference catalogue scenes go through it; the others keep the
// user their own builder gave them.
Scene rootScene(Scene scene)
{
    scene.user = standin::demo::rootUser.toString();
    return scene;
}

const QList<Scene>& scenes()
{
    static const QList<Scene> list = [] {
        QList<Scene> all {
            shellScene(QStringLiteral("productBoms"), QStringLiteral("productBoms")),
            newOf(QStringLiteral("bom_new"), QStringLiteral("productBoms")),
            firstOf(QStringLiteral("bom_open"), QStringLiteral("productBoms")),
            shellScene(QStringLiteral("manufacturingOrders"), QStringLiteral("manufacturingOrders")),
            newOf(QStringLiteral("mo_new"), QStringLiteral("manufacturingOrders")),
            firstOf(QStringLiteral("mo_open"), QStringLiteral("manufacturingOrders")),
            rootScene(routeScene(
                QStringLiteral("reference_catalogue"), QString::fromLatin1(kReferenceCatalogAdminRoute))),
        };
        // Made apart from the list above because its open step has to be set after it is built. It
        // shares its route with reference_catalogue and differs by opening the first row.
        Scene product = rootScene(routeScene(
            QStringLiteral("reference_product"), QString::fromLatin1(kReferenceCatalogAdminRoute)));
        product.open = openFirstRow;
        all << product;
        return all;
    }();
    return list;
}

} // namespace

class TestGalleryProduction : public GallerySuite {
    Q_OBJECT

public:
    TestGalleryProduction()
        : GallerySuite(scenes)
    {
    }
};

QTEST_MAIN(TestGalleryProduction)
#include "test_gallery_production.moc"
