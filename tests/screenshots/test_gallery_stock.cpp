// The gallery's stock pages: articles, families, warehouses, counts and stock exits.
#include "features/articles/presentation/detail_article_page.h"
#include "features/articles/presentation/detail_famille_page.h"
#include "features/articles/presentation/stock_investigation_page.h"
#include "features/articles/public/famille.h"
#include "features/inventory/public/inventory_routes.h"
#include "features/stock/stock_exit/presentation/stock_exit_detail_page.h"
#include "page_gallery.h"
#include "standin/books/article_book.h"
#include "standin/books/inventory_book.h"
#include "standin/books/stock_exit_book.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

standin::StandinProduct demoProduct(SceneContext& context)
{
    return context.fixture.server.book<standin::ArticleBook>().catalogue(context.tenant()).products.first();
}

Famille demoFamily(SceneContext& context)
{
    const standin::StandinFamily& family
        = context.fixture.server.book<standin::ArticleBook>().catalogue(context.tenant()).families.first();
    Famille famille;
    famille.id = family.id;
    famille.code = family.code;
    famille.name = family.name;
    famille.active = family.active;
    return famille;
}

qint64 demoExit(SceneContext& context)
{
    // The exits are JSON objects, so the id is read by key and turned into an integer; toInteger
    // gives 0 if the value is not a number.
    return context.fixture.server.book<standin::StockExitBook>()
        .exits(context.tenant())
        .first()
        .value(QLatin1StringView("id"))
        .toInteger();
}

const QList<Scene>& scenes()
{
    // Building the list reads no book: the lookups sit in closures and run only when a scene is
    // given its context.
    static const QList<Scene> list {
        shellScene(QStringLiteral("articles"), QStringLiteral("articles")),
        shellScene(QStringLiteral("familles"), QStringLiteral("familles")),
        shellScene(QStringLiteral("depots"), QStringLiteral("depots")),
        shellScene(QStringLiteral("inventory"), QStringLiteral("inventory")),
        shellScene(QStringLiteral("stockExits"), QStringLiteral("stockExits")),
        shellScene(QStringLiteral("negativeStock"), QStringLiteral("negativeStock")),
        newOf(QStringLiteral("article_new"), QStringLiteral("articles")),
        pushedScene(QStringLiteral("article_edit"),
            [](SceneContext& c) {
                // The empty lambda fills the page's callback argument, so nothing in the gallery
                // reacts when the page calls it.
                return std::make_unique<DetailArticlePage>(c.container, demoProduct(c).id, [] {});
            }),
        routeScene(QStringLiteral("article_movements"), QStringLiteral("articleDetail"),
            [](SceneContext& c) {
                // The route receives the product's id along with a flag set to true, so the
                // article scene differs from article_edit in both its way in and its arguments.
                return QVariantMap { { QStringLiteral("productId"), demoProduct(c).id },
                    { QStringLiteral("openOnMovements"), true } };
            }),
        pushedScene(QStringLiteral("stock_investigation"),
            [](SceneContext& c) {
                // Kept in a local so that the id and the name passed below come from one and the
                // same lookup.
                const standin::StandinProduct product = demoProduct(c);
                return std::make_unique<StockInvestigationPage>(c.container,
                    StockInvestigationPage::Args {
                        product.id, product.name, StockNumber { 5 }, std::nullopt });
            }),
        pushedScene(QStringLiteral("famille_new"),
            [](SceneContext& c) {
                // No family is passed here, while famille_edit gives the same page the demo
                // family; that argument is the only difference between the two scenes.
                return std::make_unique<DetailFamillePage>(c.container, std::nullopt, [] {});
            }),
        pushedScene(QStringLiteral("famille_edit"),
            [](SceneContext& c) {
                return std::make_unique<DetailFamillePage>(c.container, demoFamily(c), [] {});
            }),
        firstOf(QStringLiteral("inventory_detail"), QStringLiteral("inventory")),
        pushedScene(QStringLiteral("stock_exit_new"),
            [](SceneContext& c) {
                // The parameters are left at their defaults for a new exit; stock_exit_detail sets
                // the id on the same type.
                return std::make_unique<StockExitDetailPage>(c.container, StockExitDetailPageParams {});
            }),
        pushedScene(QStringLiteral("stock_exit_detail"),
            [](SceneContext& c) {
                StockExitDetailPageParams params;
                // The id has to be set before the parameters are moved into the page on the next
                // line.
                params.id = demoExit(c);
                return std::make_unique<StockExitDetailPage>(c.container, std::move(params));
            }),
    };
    return list;
}

} // namespace

class TestGalleryStock : public GallerySuite {
    Q_OBJECT

public:
    // As the function is passed uncalled, the static list does not exist until something asks for
    // the scenes.
    TestGalleryStock()
        : GallerySuite(scenes)
    {
    }
};

QTEST_MAIN(TestGalleryStock)
#include "test_gallery_stock.moc"
