/*
 * Wires the articles feature into the provider container as a chain: remote data sources take the
 * network client, repositories take the data sources, use cases take the repositories, and
 * controllers take the use cases. The two controllers start loading their page as soon as they are
 * built. The stock counts and the negative stock list query the article repository themselves,
 * without going through a controller. The providers name each other only inside their factory
 * lambdas, so their order here does not matter as long as none is read during static
 * initialisation.
 */
#include "features/articles/public/providers.h"

#include "common/paging/page_walk.h"
#include "core/network/dio_client_provider.h"
#include "core/state/provider_container.h"
#include "features/articles/data/article_remote_datasource.h"
#include "features/articles/data/article_repository_impl.h"
#include "features/articles/data/famille_remote_datasource.h"
#include "features/articles/data/famille_repository_impl.h"
#include "features/articles/data/product_enum_datasource.h"
#include "features/articles/data/stock_history_remote_datasource.h"
#include "features/articles/data/stock_history_repository_impl.h"
#include "features/articles/domain/article_use_cases.h"
#include "features/articles/domain/get_familles_use_case.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/famille_controller.h"
#include "features/inventory/public/product_search.h"

namespace zantiro {

namespace {

// Rows asked for in each request of the negative stock walk: 250 such products span three pages of
// 100, 100 and 50.
constexpr int kNegativeStockPageSize = 100;

// Leaves the other two filter members unset, so the stock status is the only condition. The counts
// and the negative stock list both build their filter here and so select by the same rule.
ArticleFilterRequest byStockStatus(StockStatusFilter status)
{
    return { std::nullopt, std::nullopt, status };
}

// Counts without fetching the products: it asks for page 0 with a size of one and takes the total
// the server announces. With 340 matches, one row at most is asked for and 340 is returned. The
// Ref is used only before the first wait, so it need not stay valid while the request runs.
QCoro::Task<qint64> countOf(Ref& ref, StockStatusFilter status)
{
    const std::shared_ptr<ArticleRepository> repository = ref.watch(articleRepositoryProvider);
    QCoro::Task<PaginatedResponse<Article>> pending = repository->searchArticles(byStockStatus(status), 0, 1);
    const PaginatedResponse<Article> page = co_await pending;
    co_return page.totalElements;
}

// The count sheet's search: the product lookup, cut to what the sheet shows.
class ArticleCountableProductSearch final : public CountableProductSearch {
public:
    explicit ArticleCountableProductSearch(std::shared_ptr<GetArticlesUseCase> articles)
        : m_articles(std::move(articles))
    {
    }

    // Takes the first page only, so matches beyond the asked size are left out, and the order of
    // the answer is kept. A failed lookup is not caught here and reaches the caller.
    QCoro::Task<QList<CountableProduct>> search(QString value, int size) override
    {
        const std::shared_ptr<GetArticlesUseCase> articles = m_articles; // the call may outlive this
        QCoro::Task<PaginatedResponse<Article>> searching = articles->searchByReferenceOrName(0, size, value);
        const PaginatedResponse<Article> found = co_await searching;
        QList<CountableProduct> products;
        products.reserve(found.content.size());
        for (const Article& article : found.content)
            products.append({ .id = article.id,
                .code = article.code,
                .name = article.name,
                .reference = article.reference,
                .sellingPriceTtc = article.sellingPriceTtc });
        co_return products;
    }

private:
    std::shared_ptr<GetArticlesUseCase> m_articles;
};

} // namespace

// Lets the inventory side search products through its own interface, without knowing the articles
// classes. The binding is made on the container passed in.
void provideCountableProductSearch(ProviderContainer& container)
{
    container.overrideWith(
        countableProductSearchProvider, [](Ref& ref) -> std::shared_ptr<CountableProductSearch> {
            // The use case is looked up when the container runs this factory, not when the
            // override is registered.
            return std::make_shared<ArticleCountableProductSearch>(ref.read(getArticlesUseCaseProvider));
        });
}

// The provider hands out the repository interface, so the implementation class is named nowhere
// else in these providers. The client is dereferenced on the spot and must therefore not be null.
const Provider<std::shared_ptr<ArticleRepository>> articleRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ArticleRepository> {
        return std::make_shared<ArticleRepositoryImpl>(
            std::make_shared<ArticleRemoteDatasource>(*ref.read(dioClientProvider)));
    });

// This use case and the two after it get their repository from the same provider, so replacing
// that one provider changes the source for all three.
const Provider<std::shared_ptr<ArticleUseCase>> articleUseCaseProvider(
    [](Ref& ref) { return std::make_shared<ArticleUseCase>(ref.read(articleRepositoryProvider)); });

const Provider<std::shared_ptr<GetArticlesUseCase>> getArticlesUseCaseProvider(
    [](Ref& ref) { return std::make_shared<GetArticlesUseCase>(ref.read(articleRepositoryProvider)); });

const Provider<std::shared_ptr<DeleteArticleUseCase>> deleteArticleUseCaseProvider(
    [](Ref& ref) { return std::make_shared<DeleteArticleUseCase>(ref.read(articleRepositoryProvider)); });

const StateNotifierProvider<ArticleController> articleControllerProvider(userScoped, [](Ref& ref) {
    auto controller = std::make_unique<ArticleController>(ref.read(articleUseCaseProvider),
        ref.read(getArticlesUseCaseProvider), ref.read(deleteArticleUseCaseProvider));
    controller->loadPage(); // runs on by itself; the controller drops the answer if it is gone
    return controller;
});

const Provider<std::shared_ptr<ProductEnumDatasource>> productEnumDatasourceProvider(
    [](Ref& ref) { return std::make_shared<ProductEnumDatasource>(*ref.read(dioClientProvider)); });

const FutureProvider<QList<EnumOptionModel>> productTypesProvider(
    userScoped, [](Ref& ref) -> QCoro::Task<QList<EnumOptionModel>> {
        // The shared pointer is kept in the coroutine, so the data source stays alive until the
        // answer is in, even if its provider lets go of it meanwhile.
        const std::shared_ptr<ProductEnumDatasource> datasource = ref.read(productEnumDatasourceProvider);
        QCoro::Task<QList<EnumOptionModel>> pending = datasource->getProductTypes();
        co_return co_await pending;
    });

const FutureProvider<QList<EnumOptionModel>> productUnitsProvider(
    userScoped, [](Ref& ref) -> QCoro::Task<QList<EnumOptionModel>> {
        const std::shared_ptr<ProductEnumDatasource> datasource = ref.read(productEnumDatasourceProvider);
        QCoro::Task<QList<EnumOptionModel>> pending = datasource->getProductUnits();
        co_return co_await pending;
    });

// One count per stock status, with the status as the key. The key arrives by reference but is
// passed on by value, so the waiting coroutine holds its own copy.
const FutureProviderFamily<qint64, StockStatusFilter> stockStatusCountProvider(
    autoDispose, [](Ref& ref, const StockStatusFilter& status) { return countOf(ref, status); });

// Waits on the family's entry for the zero status instead of sending a query of its own, so the
// two cannot follow different counting rules.
const FutureProvider<qint64> outOfStockCountProvider(autoDispose, [](Ref& ref) -> QCoro::Task<qint64> {
    QCoro::Task<qint64> pending = ref.watchFuture(stockStatusCountProvider(StockStatusFilter::zero));
    co_return co_await pending;
});

const FutureProvider<qint64> negativeStockCountProvider(autoDispose, [](Ref& ref) -> QCoro::Task<qint64> {
    QCoro::Task<qint64> pending = ref.watchFuture(stockStatusCountProvider(StockStatusFilter::negative));
    co_return co_await pending;
});

// Text on how far the negative stock walk has come. It is empty until a run of the list below
// writes to it.
const StateProvider<QString> negativeStockProgressProvider([](Ref&) { return QString(); });

// Collects the products with negative stock page by page, and publishes the progress in a separate
// state provider because the list itself is delivered only at the end.
const FutureProvider<NegativeStockList> negativeStockListProvider(
    autoDispose, [](Ref& ref) -> QCoro::Task<NegativeStockList> {
        const std::shared_ptr<ArticleRepository> repository = ref.watch(articleRepositoryProvider);
        ProviderContainer& container = ref.container();
        const ArticleFilterRequest negativeFilter = byStockStatus(StockStatusFilter::negative);
        // Set before the first request, so that a new run does not start under the last words of
        // an earlier one.
        container.setState(negativeStockProgressProvider, pageWalkProgressWords(0, 0));
        NegativeStockList list;
        // Named: GCC 12 destroys temporaries of a co_await expression twice.
        QCoro::Task<PageWalkEnd> walking = walkPages<Article>(
            [repository, negativeFilter](int page) {
                // Each page is asked for with the same filter and size; a different size between
                // pages would shift the rows and skip or repeat some. The repository is captured
                // as a shared pointer and so lives as long as this callback.
                return repository->searchArticles(negativeFilter, page, kNegativeStockPageSize);
            },
            [&list](const Article& article) {
                // The list is a local of this coroutine, which stays suspended while the walk
                // runs, so the reference captured here remains valid.
                list.articles.append(article);
                return false;
            },
            { .progress =
                    [&container](int read, int announced) {
                        container.setState(
                            negativeStockProgressProvider, pageWalkProgressWords(read, announced));
                    },
                // The run keeps its Ref: once the page that watched it is gone, no page more is asked.
                .stillWanted = [&ref] { return ref.mounted(); } });
        // Filled in once the walk has ended, and stored beside the products: those gathered before
        // an early end are still returned, with the words that describe that end.
        list.incomplete = pageWalkWords(co_await walking);
        co_return list;
    });

const Provider<std::shared_ptr<FamilleRemoteDatasource>> familleRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<FamilleRemoteDatasource>(*ref.read(dioClientProvider)); });

const Provider<std::shared_ptr<FamilleRepository>> familleRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<FamilleRepository> {
        // Unlike the article repository, which builds its data source inline, this one takes it
        // from a provider, so the data source can be replaced by itself.
        return std::make_shared<FamilleRepositoryImpl>(ref.read(familleRemoteDatasourceProvider));
    });

const Provider<std::shared_ptr<GetFamillesUseCase>> getFamillesUseCaseProvider(
    [](Ref& ref) { return std::make_shared<GetFamillesUseCase>(ref.read(familleRepositoryProvider)); });

const StateNotifierProvider<FamilleController> familleControllerProvider(userScoped, [](Ref& ref) {
    auto controller = std::make_unique<FamilleController>(ref.read(getFamillesUseCaseProvider));
    controller->loadPage(); // runs on by itself; the controller drops the answer if it is gone
    return controller;
});

const Provider<std::shared_ptr<StockHistoryRemoteDatasource>> stockHistoryRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<StockHistoryRemoteDatasource>(*ref.read(dioClientProvider)); });

const Provider<std::shared_ptr<StockHistoryRepository>> stockHistoryRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<StockHistoryRepository> {
        return std::make_shared<StockHistoryRepositoryImpl>(ref.watch(stockHistoryRemoteDatasourceProvider));
    });

} // namespace zantiro
