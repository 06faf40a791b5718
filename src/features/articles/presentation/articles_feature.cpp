/*
 * Registers what the articles feature offers the shell: two pages, both under the PRODUCT_VIEW
 * permission, and a route that opens one article by id. Nothing is built here; each builder makes
 * a new page when it is called.
 */
#include "features/articles/presentation/public/articles_feature.h"

#include "core/navigation/feature_context.h"
#include "features/articles/presentation/article_page.h"
#include "features/articles/presentation/detail_article_page.h"
#include "features/articles/presentation/famille_page.h"
#include "features/articles/public/providers.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerArticlesFeature(FeatureContext& context)
{
    // The builders below keep this reference and use it when a page opens, so the container has to
    // outlive the context's registrations.
    ProviderContainer& container = context.container();
    provideCountableProductSearch(container);
    context.addShellPage(QStringLiteral("articles"),
        { .title = QStringLiteral("Articles"), .permission = QStringLiteral("PRODUCT_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<ArticlePage>(container); });
    context.addShellPage(QStringLiteral("familles"),
        { .title = QStringLiteral("Familles"), .permission = QStringLiteral("PRODUCT_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<FamillePage>(container); });
    // An article's page opened from elsewhere: "productId", and "openOnMovements" for its stock
    // movements tab; a save there changes nothing for the page below.
    context.addRoute(
        QStringLiteral("articleDetail"),
        [&container](const QVariantMap& arguments) {
            // Without "productId" the id is 0, which still counts as an id: the page asks for
            // article 0 instead of opening a blank form.
            return std::make_unique<DetailArticlePage>(
                container, arguments.value(QStringLiteral("productId")).toLongLong(), [] {},
                arguments.value(QStringLiteral("openOnMovements")).toBool());
        },
        RouteAccess::pages({ QStringLiteral("articles") }));
}

} // namespace zantiro
