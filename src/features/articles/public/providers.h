#pragma once

#include "core/models/enum_option_model.h"
#include "core/state/providers.h"
#include "features/articles/public/article.h"
#include "features/articles/public/stock_status_filter.h"

#include <QList>

#include <memory>

namespace zantiro {

class ArticleController;
class ProviderContainer;
class ArticleRepository;
class ArticleUseCase;
class DeleteArticleUseCase;
class FamilleController;
class FamilleRemoteDatasource;
class FamilleRepository;
class GetArticlesUseCase;
class GetFamillesUseCase;
class ProductEnumDatasource;
class StockHistoryRemoteDatasource;
class StockHistoryRepository;

// Products. Built once, on first read, and kept while the application runs.
extern const Provider<std::shared_ptr<ArticleRepository>> articleRepositoryProvider;
extern const Provider<std::shared_ptr<ArticleUseCase>> articleUseCaseProvider;
extern const Provider<std::shared_ptr<GetArticlesUseCase>> getArticlesUseCaseProvider;
extern const Provider<std::shared_ptr<DeleteArticleUseCase>> deleteArticleUseCaseProvider;
// Its creation runs one load of its own page.
extern const StateNotifierProvider<ArticleController> articleControllerProvider;

// The server's product types and units, loaded once on first use and kept.
extern const Provider<std::shared_ptr<ProductEnumDatasource>> productEnumDatasourceProvider;
extern const FutureProvider<QList<EnumOptionModel>> productTypesProvider;
extern const FutureProvider<QList<EnumOptionModel>> productUnitsProvider;

// Stock figures, dropped when nobody watches them: the number of products of a stock status (one
// request for a page of one product), and every product in negative stock (pages of 100, one
// after the other, bounded; a failed page fails the whole list).
extern const FutureProviderFamily<qint64, StockStatusFilter> stockStatusCountProvider;
extern const FutureProvider<qint64> outOfStockCountProvider;
extern const FutureProvider<qint64> negativeStockCountProvider;
struct NegativeStockList {
    QList<Article> articles;
    QString incomplete; // why the pages stopped short, in words; empty: the list is whole
};
extern const FutureProvider<NegativeStockList> negativeStockListProvider;
// While that list loads: which page it reads, in words.
extern const StateProvider<QString> negativeStockProgressProvider;

// Families. Built once, on first read, and kept while the application runs.
extern const Provider<std::shared_ptr<FamilleRemoteDatasource>> familleRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<FamilleRepository>> familleRepositoryProvider;
extern const Provider<std::shared_ptr<GetFamillesUseCase>> getFamillesUseCaseProvider;
// Its creation runs the first load of page 0.
extern const StateNotifierProvider<FamilleController> familleControllerProvider;

// A product's stock history. Built once, on first read, and kept while the application runs.
extern const Provider<std::shared_ptr<StockHistoryRemoteDatasource>> stockHistoryRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<StockHistoryRepository>> stockHistoryRepositoryProvider;

// Gives the count sheet (a lower feature) its product search; called where this feature registers,
// before the container's first use.
void provideCountableProductSearch(ProviderContainer& container);

} // namespace zantiro
