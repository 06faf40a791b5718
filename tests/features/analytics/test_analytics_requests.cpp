// The analytics requests against the stand-in: what each sends, how odd answers read, and the
// figures kept for a minute by the tab providers.
#include "support/app_fixture.h"
#include "support/await_task.h"

#include "core/state/provider_container.h"
#include "core/util/json_read.h"
#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/analytics_repository.h"
#include "features/analytics/public/providers.h"
#include "support/pdf_read.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

using Call = std::function<QCoro::Task<>(AnalyticsRepository&, AnalyticsFilter)>;
// Test rows carry whole operations. The declaration lets Qt's meta-type system store a Call, so
// addColumn can hold one and QFETCH can copy it out again. It stands outside the unnamed
// namespace, where the macro has to be.
Q_DECLARE_METATYPE(Call)

namespace {

// Takes the task by value, so the coroutine's own frame keeps it alive while it is awaited. The
// result is dropped, but an exception thrown by the task still passes through co_await to whoever
// awaits this one.
template <class T> QCoro::Task<> discard(QCoro::Task<T> task) { co_await task; }

// Gives operations with different result types the one Call signature, so they fit in a single
// data column. The operation is copied into the returned lambda because the row outlives the _data
// method that built it.
template <class F> Call call(F operation)
{
    return [operation](AnalyticsRepository& repository, AnalyticsFilter filter) {
        return discard(operation(repository, std::move(filter)));
    };
}

// The custom range of March with warehouse 3: every request carries it first.
AnalyticsFilter march()
{
    // Both ends are set, at midnight, and carry no zone in the query: 15 March is expected as
    // 2025-03-15T00:00:00. The dimension is added to the finished range, and comes last in the
    // query.
    return AnalyticsFilter(AnalyticsPeriod::custom, QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
        QDateTime(QDate(2025, 3, 15), QTime(0, 0)))
        .withDimension(AnalyticsDimension::warehouse, 3);
}

// Compared as a list, so the order counts as much as the values: period, the two dates, then the
// dimension. A change to march() must be matched here.
const QStringList kMarch { "period=CUSTOM", "dateFrom=2025-03-01T00:00:00", "dateTo=2025-03-15T00:00:00",
    "warehouseId=3" };

// Keeps the items in the order the request holds them and does not merge repeated keys, so a
// parameter sent twice shows up as a longer list and fails the comparison.
QStringList queryOf(const standin::HttpRequest& request)
{
    QStringList out;
    for (const auto& [key, value] : request.queryItems)
        out.append(key + QLatin1Char('=') + value);
    return out;
}

// The query of a ranking: the filter, then page, size and sort, in that order. paged(5,
// "revenue,desc") gives the four items of kMarch followed by page=0, size=5 and sort=revenue,desc.
// An empty sort adds no item at all, rather than an empty "sort=".
QStringList paged(int size, const QString& sort = {})
{
    QStringList out = kMarch + QStringList { "page=0", QStringLiteral("size=%1").arg(size) };
    if (!sort.isEmpty())
        out.append(QStringLiteral("sort=") + sort);
    return out;
}

// Runs the event loop until a zero timer has fired, which gives work already queued for the next
// turn its chance to run. The cache tests call it before asking whether a provider still exists;
// without it a release still pending would look like a provider that was kept. False means the
// wait timed out, so callers wrap it in QVERIFY.
bool nextTurn()
{
    bool done = false;
    QTimer::singleShot(0, [&] { done = true; });
    return QTest::qWaitFor([&] { return done; });
}

std::shared_ptr<AnalyticsRepository> repositoryOf(AppFixture& f)
{
    return f.container->read(analyticsRepositoryProvider);
}

} // namespace

// Every test builds its own AppFixture, so no answer, token, clock or cached figure passes from
// one test, or one data row, to the next.
class TstAnalyticsRequests : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row. Renaming one without the other leaves the test without its rows.
    void eachReadSendsTheFilter_data();
    void eachReadSendsTheFilter();
    void reportsAskForTheirFormat_data();
    void reportsAskForTheirFormat();
    void rankingsAreCutAtTheSizeAsked();
    void figuresFollowTheFilter();
    void demoAnswersReadAsTheServerWritesThem();
    void oddShapes_data();
    void oddShapes();

    // From here on the tests go through the providers instead of calling the repository, and run
    // on a clock they move themselves.
    void figuresAreKeptForAMinute();
    void tabFiguresKeptTheBreakdownReleased();
    void twoWatchersShareOneComputation();
    void aNewFilterDropsTheAnswerStillComing();
    void eitherRequestFailingFailsTheTab();
};

void TstAnalyticsRequests::eachReadSendsTheFilter_data()
{
    // The columns are filled by position: each row must stream its values in this order and with
    // exactly these types, which the row helper below takes care of.
    QTest::addColumn<Call>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("query");
    using R = AnalyticsRepository;
    using F = AnalyticsFilter;
    const auto row = [](const char* name, Call operation, const char* path, QStringList query) {
        QTest::newRow(name) << operation << QString::fromLatin1(path) << query;
    };
    row("dashboard", call([](R& r, F f) { return r.getDashboard(f); }), "/api/analytics/dashboard", kMarch);
    row("sales summary", call([](R& r, F f) { return r.getSalesSummary(f); }), "/api/analytics/sales/summary",
        kMarch);
    row("sales series", call([](R& r, F f) { return r.getSalesTimeseries(f); }),
        "/api/analytics/sales/timeseries", kMarch);
    // The caller gives only a size. The sort is chosen by the repository, so these rows pin both
    // the size passed through and the sort field of each ranking.
    row("sales by product", call([](R& r, F f) { return r.getSalesByProduct(f, 5); }),
        "/api/analytics/sales/by-product", paged(5, "revenue,desc"));
    row("sales by brand", call([](R& r, F f) { return r.getSalesByDimension("by-brand", f, 6); }),
        "/api/analytics/sales/by-brand", paged(6, "revenue,desc"));
    row("purchase summary", call([](R& r, F f) { return r.getPurchaseSummary(f); }),
        "/api/analytics/purchases/summary", kMarch);
    row("purchase series", call([](R& r, F f) { return r.getPurchaseTimeseries(f); }),
        "/api/analytics/purchases/timeseries", kMarch);
    // No size is given here, so the 15 pins the repository's default. The same goes for the other
    // calls without a size: 10 for stock by category and 50 for never sold.
    row("purchases by product", call([](R& r, F f) { return r.getPurchaseByProduct(f); }),
        "/api/analytics/purchases/by-product", paged(15, "amountHt,desc"));
    row("purchases by supplier", call([](R& r, F f) { return r.getPurchaseByDimension("by-supplier", f); }),
        "/api/analytics/purchases/by-supplier", paged(15, "amountHt,desc"));
    row("stock summary", call([](R& r, F f) { return r.getStockSummary(f); }), "/api/analytics/stock/summary",
        kMarch);
    row("stock movements", call([](R& r, F f) { return r.getStockMovementsTimeseries(f); }),
        "/api/analytics/stock/movements/timeseries", kMarch);
    // The one ascending sort: the alerts with the smallest quantity come first, so a cut at 8
    // keeps the lowest ones.
    row("low stock", call([](R& r, F f) { return r.getLowStock(f, 8); }), "/api/analytics/stock/low-stock",
        paged(8, "quantityInStock,asc"));
    row("stock by category", call([](R& r, F f) { return r.getStockByDimension("by-category", f); }),
        "/api/analytics/stock/by-category", paged(10, "stockValuePmp,desc"));
    row("warehouse overview", call([](R& r, F f) { return r.getWarehouseOverview(f); }),
        "/api/analytics/warehouse/overview", kMarch);
    row("customers summary", call([](R& r, F f) { return r.getCustomersSummary(f); }),
        "/api/analytics/customers/summary", kMarch);
    row("top customers", call([](R& r, F f) { return r.getTopCustomers(f); }), "/api/analytics/customers/top",
        paged(15, "revenue,desc"));
    row("suppliers summary", call([](R& r, F f) { return r.getSuppliersSummary(f); }),
        "/api/analytics/suppliers/summary", kMarch);
    row("top suppliers", call([](R& r, F f) { return r.getTopSuppliers(f); }), "/api/analytics/suppliers/top",
        paged(15, "totalPurchaseHt,desc"));
    row("finance flows", call([](R& r, F f) { return r.getFinanceFlows(f); }), "/api/analytics/finance/flows",
        kMarch);
    row("manufacturing", call([](R& r, F f) { return r.getManufacturingSummary(f); }),
        "/api/analytics/manufacturing/summary", kMarch);
    // No page, size or sort is expected, unlike the rankings: the classes are asked for as one
    // whole list.
    row("ABC", call([](R& r, F f) { return r.getProductsAbc(f); }), "/api/analytics/products/abc", kMarch);
    row("never sold, without sort", call([](R& r, F f) { return r.getNeverSold(f); }),
        "/api/analytics/products/never-sold", paged(50));
    row("recommendations", call([](R& r, F f) { return r.getAiInsights("recommendations", f); }),
        "/api/analytics/ai/recommendations", kMarch);
}

void TstAnalyticsRequests::eachReadSendsTheFilter()
{
    QFETCH(Call, operation);
    QFETCH(QString, path);
    QFETCH(QStringList, query);
    AppFixture f;
    f.storeDemoAdminToken();
    // The shared pointer returned by repositoryOf is a temporary, but it lives until the end of
    // this full expression. awaitTask finishes within it, so the repository reference stays valid
    // for the whole request.
    awaitTask(operation(*repositoryOf(f), march()));
    // Selecting by path and method leaves out other traffic. A count of 1 shows both that the
    // right address was used and that nothing was sent twice.
    const QList<standin::HttpRequest> sent = f.server.requestsTo(path, "GET");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(queryOf(sent.first()), query);
    QCOMPARE(sent.first().status, 200);
}

void TstAnalyticsRequests::reportsAskForTheirFormat_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("accept");
    QTest::addColumn<QByteArray>("starts");
    // The last column is a prefix of the raw bytes, enough to tell a PDF or a CSV with the right
    // header row from an error body.
    QTest::newRow("low stock, pdf") << "low-stock"
                                    << "pdf" << QByteArray("application/pdf") << QByteArray("%PDF");
    QTest::newRow("top customers, csv")
        << "top-customers"
        << "csv" << QByteArray("text/csv,application/vnd.ms-excel") << QByteArray("Client;Montant");
    // This prefix runs past the header into the first row, so it also pins the semicolon, the CR
    // LF line ending and the code the list begins with.
    QTest::newRow("ABC, csv") << "products-abc"
                              << "csv" << QByteArray("text/csv,application/vnd.ms-excel")
                              << QByteArray("Code;Désignation;CA\r\nART-0001;");
}

void TstAnalyticsRequests::reportsAskForTheirFormat()
{
    QFETCH(QString, key);
    QFETCH(QString, format);
    QFETCH(QByteArray, accept);
    QFETCH(QByteArray, starts);
    AppFixture f;
    f.storeDemoAdminToken();
    const QByteArray bytes = awaitTask(repositoryOf(f)->downloadReport(key, format, march()));
    // On failure the message shows the first 60 bytes received, usually enough to recognise what
    // came instead.
    QVERIFY2(bytes.startsWith(starts), bytes.left(60).constData());
    // The download is the last thing sent before this line, so lastRequest is the report itself.
    // Any call added in between would change what the checks below look at.
    const standin::HttpRequest sent = f.server.lastRequest();
    // The format is the file extension in the path: "low-stock" and "pdf" give
    // /api/analytics/reports/low-stock.pdf.
    QCOMPARE(sent.path, QStringLiteral("/api/analytics/reports/%1.%2").arg(key, format));
    QCOMPARE(sent.header("Accept"), accept);
    QCOMPARE(queryOf(sent), kMarch);
    // The prefix only proves the first bytes. Opening the document shows that the binary body came
    // through whole, with one page and its title text readable.
    if (format == QLatin1String("pdf")) {
        const std::unique_ptr<QPdfDocument> document = openPdfBytes(bytes);
        QCOMPARE(document->status(), QPdfDocument::Status::Ready);
        QCOMPARE(document->pageCount(), 1);
        QVERIFY(document->getAllText(0).text().contains(QStringLiteral("Stock bas")));
    }
}

void TstAnalyticsRequests::rankingsAreCutAtTheSizeAsked()
{
    AppFixture f;
    f.storeDemoAdminToken();
    const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(f);
    const AnalyticsFilter filter = AnalyticsFilter::defaultFilter();
    // Five rows for the 5 asked, and below 15 for the default size. A size above what the demo
    // data holds simply gives what there is: 25 asked gives 20 alerts, and the default 50 gives 12
    // products never sold.
    QCOMPARE(awaitTask(repository->getSalesByProduct(filter, 5)).content.size(), 5);
    QCOMPARE(awaitTask(repository->getTopCustomers(filter)).content.size(), 15);
    QCOMPARE(awaitTask(repository->getLowStock(filter, 25)).content.size(), 20);
    QCOMPARE(awaitTask(repository->getNeverSold(filter)).content.size(), 12);
    // The series and the ABC list take no size, so their 30 points and 45 rows come uncut.
    QCOMPARE(awaitTask(repository->getSalesTimeseries(filter)).series.size(), 30);
    QCOMPARE(awaitTask(repository->getProductsAbc(filter)).rows.size(), 45);
}

void TstAnalyticsRequests::figuresFollowTheFilter()
{
    AppFixture f;
    f.storeDemoAdminToken();
    const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(f);
    const AnalyticsFilter month = AnalyticsFilter::defaultFilter();
    // The reference for the two comparisons below. Each changes one thing, the period or the
    // client, and only asks for a different figure, so the exact demo amounts are not pinned.
    // month is const: copyWith and withDimension hand back new filters.
    const double monthRevenue = awaitTask(repository->getSalesSummary(month)).revenue;
    QVERIFY(monthRevenue > 0);
    QVERIFY(awaitTask(repository->getSalesSummary(month.copyWith(AnalyticsPeriod::thisYear))).revenue
        != monthRevenue);
    QVERIFY(awaitTask(repository->getSalesSummary(month.withDimension(AnalyticsDimension::client, 2))).revenue
        != monthRevenue);

    const QList<WarehouseOverviewRow> all = awaitTask(repository->getWarehouseOverview(month));
    // More than one warehouse must come back without a dimension, otherwise the single row further
    // down would prove nothing about the filter.
    QVERIFY(all.size() > 1);
    QCOMPARE(all.first().warehouseName, QStringLiteral("Dépôt central Tunis"));
    const QList<WarehouseOverviewRow> one
        = awaitTask(repository->getWarehouseOverview(month.withDimension(AnalyticsDimension::warehouse, 2)));
    QCOMPARE(one.size(), 1);
    QCOMPARE(one.first().warehouseId, 2);
}

void TstAnalyticsRequests::demoAnswersReadAsTheServerWritesThem()
{
    AppFixture f;
    f.storeDemoAdminToken();
    const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(f);
    const AnalyticsFilter filter = AnalyticsFilter::defaultFilter();

    const ProductsAbc abc = awaitTask(repository->getProductsAbc(filter));
    // The three counts must add up to the number of rows in the list, 45 for the demo data.
    QCOMPARE(abc.countA + abc.countB + abc.countC, 45);
    QCOMPARE(abc.rows.at(1).abcClass, QStringLiteral("A")); // sent in lower case
    QCOMPARE(abc.rows.last().abcClass, QStringLiteral("C"));

    const FinanceFlows flows = awaitTask(repository->getFinanceFlows(filter));
    QCOMPARE(flows.byMode.first().label(), QStringLiteral("Espèces"));
    QCOMPARE(flows.inTrend.direction, TrendDirection::up);

    // Both kinds of insight go through the same method with a different name. Recommendations come
    // from a trained model, while the one anomaly row reports that its model is not trained.
    const QList<AiInsight> recommendations = awaitTask(repository->getAiInsights("recommendations", filter));
    QCOMPARE(recommendations.size(), 2);
    QVERIFY(!recommendations.first().isNotTrained());
    const QList<AiInsight> anomalies = awaitTask(repository->getAiInsights("anomalies", filter));
    QCOMPARE(anomalies.size(), 1);
    QVERIFY(anomalies.first().isNotTrained());
    // Qt treats a null and an empty QString as equal, so either passes here.
    QCOMPARE(anomalies.first().subject, QString()); // null on the wire

    const AnalyticsPage<LowStockRow> low = awaitTask(repository->getLowStock(filter, 8));
    // The ascending sort puts a quantity below zero at the head of the list, which is why the
    // first row has the negative status.
    QCOMPARE(low.content.first().status, StockStatus::negative);
    QVERIFY(!low.content.first().warehouseName.isEmpty());

    const DashboardModel dashboard = awaitTask(repository->getDashboard(filter));
    QVERIFY(dashboard.finance);
    QVERIFY(dashboard.sales.revenue > 0);
    // Two different requests with the same filter must agree on the stock value.
    QCOMPARE(dashboard.stockValue, awaitTask(repository->getStockSummary(filter)).stockValuePmp);
}

void TstAnalyticsRequests::oddShapes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<Call>("operation");
    // True means that reading the body must throw JsonTypeError; false means that the operation
    // must finish, with its own checks inside.
    QTest::addColumn<bool>("fails");
    using R = AnalyticsRepository;
    using F = AnalyticsFilter;
    // The three operations that follow check their own result and throw std::runtime_error when it
    // is wrong. The exception leaves through awaitTask and fails the row, so the test body needs
    // no knowledge of the result types.
    const Call summaryIsZero = [](R& r, F f) -> QCoro::Task<> {
        QCoro::Task<SalesSummary> pending = r.getSalesSummary(f);
        const SalesSummary summary = co_await pending;
        if (summary.revenue != 0 || summary.numberOfSales != 0 || summary.revenueTrend != Trend {})
            throw std::runtime_error("not all zeros");
    };
    const Call pageIsEmpty = [](R& r, F f) -> QCoro::Task<> {
        QCoro::Task<AnalyticsPage<TopCustomerRow>> pending = r.getTopCustomers(f);
        if (!(co_await pending).content.isEmpty())
            throw std::runtime_error("rows");
    };
    const Call listIsEmpty = [](R& r, F f) -> QCoro::Task<> {
        QCoro::Task<QList<WarehouseOverviewRow>> pending = r.getWarehouseOverview(f);
        if (!(co_await pending).isEmpty())
            throw std::runtime_error("rows");
    };
    // For the rows that must throw while reading: the result does not matter, so it is discarded.
    const Call topCustomers = call([](R& r, F f) { return r.getTopCustomers(f); });
    const Call summary = call([](R& r, F f) { return r.getSalesSummary(f); });
    const Call overview = call([](R& r, F f) { return r.getWarehouseOverview(f); });

    // The object inside the list has a revenue of 5. Reading zero shows that the list is not
    // unwrapped to its first element.
    QTest::newRow("a list for a summary: zeros")
        << "/api/analytics/sales/summary" << QJsonValue(QJsonArray { QJsonObject { { "revenue", 5 } } })
        << summaryIsZero << false;
    QTest::newRow("a number for a summary: zeros")
        << "/api/analytics/sales/summary" << QJsonValue(42) << summaryIsZero << false;
    QTest::newRow("JSON sent as text is read")
        << "/api/analytics/sales/summary" << QJsonValue(QStringLiteral("{\"revenue\":0}")) << summaryIsZero
        << false;
    // A missing content reads as an empty page, whereas a content that is there with the wrong
    // type, as in the rows further down, is an error.
    QTest::newRow("no content: an empty page")
        << "/api/analytics/customers/top" << QJsonValue(QJsonObject { { "size", 15 } }) << pageIsEmpty
        << false;
    // The outer shape is read leniently and the elements strictly: an object in place of the list
    // gives no rows, but a list holding a text throws.
    QTest::newRow("an object for a list: no rows")
        << "/api/analytics/warehouse/overview" << QJsonValue(QJsonObject { { "content", QJsonArray {} } })
        << listIsEmpty << false;
    QTest::newRow("content not a list")
        << "/api/analytics/customers/top" << QJsonValue(QJsonObject { { "content", QJsonObject {} } })
        << topCustomers << true;
    QTest::newRow("a row that is not an object")
        << "/api/analytics/customers/top" << QJsonValue(QJsonObject { { "content", QJsonArray { 1 } } })
        << topCustomers << true;
    QTest::newRow("a list element that is not an object")
        << "/api/analytics/warehouse/overview" << QJsonValue(QJsonArray { "Dépôt" }) << overview << true;
    QTest::newRow("a trend that is a text")
        << "/api/analytics/sales/summary" << QJsonValue(QJsonObject { { "revenueTrend", "x" } }) << summary
        << true;
}

void TstAnalyticsRequests::oddShapes()
{
    QFETCH(QString, path);
    QFETCH(QJsonValue, body);
    QFETCH(Call, operation);
    QFETCH(bool, fails);
    AppFixture f;
    f.storeDemoAdminToken();
    // Replaces the demo answer for this one path, and must come before the operation sends its
    // request. The status stays 200, so it is the reading of the body that is tested and not the
    // handling of a failed request.
    f.server.answerWith("GET", path, standin::Answer::json(200, body));
    if (fails)
        QVERIFY_THROWS_EXCEPTION(
            JsonTypeError, awaitTask(operation(*repositoryOf(f), AnalyticsFilter::defaultFilter())));
    else
        awaitTask(operation(*repositoryOf(f), AnalyticsFilter::defaultFilter()));
}

void TstAnalyticsRequests::figuresAreKeptForAMinute()
{
    // With a manual clock, time passes only through scheduler.advance, so a minute costs no real
    // waiting and the ages below are exact.
    AppFixture f({ .manualClock = true });
    f.storeDemoAdminToken();
    const QString path = QStringLiteral("/api/analytics/finance/flows");
    // The listener does nothing; what counts is the subscription returned. The provider is watched
    // as long as that object lives, so the blocks below open and close a tab by their scope.
    const auto watch = [&f] {
        return f.container->listen(analyticsFinanceProvider, [](const AsyncValue<FinanceFlows>&) {});
    };
    {
        const ProviderSubscription tab = watch();
        QTRY_VERIFY(f.container->read(analyticsFinanceProvider).hasValue());
    }
    QCOMPARE(f.server.requestsTo(path).size(), 1);
    // The tab is closed, and this turn is when an unwatched provider would be released. The check
    // that follows only means something after it.
    QVERIFY(nextTurn());
    QVERIFY(f.container->exists(analyticsFinanceProvider)); // nobody watches: kept

    f.scheduler.advance(30s);
    QVERIFY(nextTurn());
    {
        // Coming back at 30 s. The value is verified without waiting, and the request count after
        // the block is still 1.
        const ProviderSubscription back = watch();
        QVERIFY(f.container->read(analyticsFinanceProvider).hasValue()); // shown at once
    }
    QCOMPARE(f.server.requestsTo(path).size(), 1);

    f.scheduler.advance(60s); // 90 s after the request
    QVERIFY(nextTurn());
    QVERIFY(!f.container->exists(analyticsFinanceProvider));
    {
        // The kept figure is gone, so this watcher starts from loading and causes the second
        // request.
        const ProviderSubscription again = watch();
        QVERIFY(f.container->read(analyticsFinanceProvider).isLoading());
        QTRY_VERIFY(f.container->read(analyticsFinanceProvider).hasValue());
    }
    QCOMPARE(f.server.requestsTo(path).size(), 2);
}

void TstAnalyticsRequests::tabFiguresKeptTheBreakdownReleased()
{
    AppFixture f({ .manualClock = true });
    f.storeDemoAdminToken();
    {
        const ProviderSubscription dashboard
            = f.container->listen(dashboardDataProvider, [](const AsyncValue<DashboardData>&) {});
        const ProviderSubscription stock
            = f.container->listen(analyticsStockProvider, [](const AsyncValue<AnalyticsStockData>&) {});
        const ProviderSubscription breakdown
            = f.container->listen(stockByDimensionProvider(QStringLiteral("by-brand")),
                [](const AsyncValue<QList<StockDimensionRow>>&) {});
        // All three must have their values before the block ends, so that what happens afterwards
        // concerns finished figures and not requests cut short.
        QTRY_VERIFY(f.container->read(dashboardDataProvider).hasValue());
        QTRY_VERIFY(f.container->read(analyticsStockProvider).hasValue());
        QTRY_VERIFY(f.container->read(stockByDimensionProvider(QStringLiteral("by-brand"))).hasValue());
        // The sizes asked for: six categories, five products, eight and twenty alerts.
        const DashboardData data = *f.container->read(dashboardDataProvider).value();
        QCOMPARE(data.topCategories.size(), 6);
        QCOMPARE(data.topProducts.size(), 5);
        QCOMPARE(data.lowStock.size(), 8);
        QVERIFY(data.financeFlows.has_value());
        QVERIFY(!data.salesSeries.series.isEmpty());
        // The stock tab and the dashboard ask for the same alerts with different sizes, 20 and 8,
        // and each keeps its own list.
        QCOMPARE(f.container->read(analyticsStockProvider).value()->lowStock.size(), 20);
    }
    // All three lose their watcher together. One turn later the breakdown is gone while the two
    // tab figures remain: only those are kept without a watcher.
    QVERIFY(nextTurn());
    QVERIFY(f.container->exists(dashboardDataProvider));
    QVERIFY(f.container->exists(analyticsStockProvider));
    QVERIFY(!f.container->exists(stockByDimensionProvider(QStringLiteral("by-brand"))));

    // One second past the minute is enough for both tab figures to be released.
    f.scheduler.advance(61s);
    QVERIFY(nextTurn());
    QVERIFY(!f.container->exists(dashboardDataProvider));
    QVERIFY(!f.container->exists(analyticsStockProvider));
}

void TstAnalyticsRequests::twoWatchersShareOneComputation()
{
    AppFixture f({ .manualClock = true });
    f.storeDemoAdminToken();
    const ProviderSubscription customersTab
        = f.container->listen(analyticsCustomersProvider, [](const AsyncValue<CustomersData>&) {});
    // A second subscription to the same provider joins the computation the first one started. The
    // tab needs two requests, summary and top, so each path must show exactly 1 and not 2.
    const ProviderSubscription exportMenu
        = f.container->listen(analyticsCustomersProvider, [](const AsyncValue<CustomersData>&) {});
    QTRY_VERIFY(f.container->read(analyticsCustomersProvider).hasValue());
    const CustomersData data = *f.container->read(analyticsCustomersProvider).value();
    QCOMPARE(data.topCustomers.size(), 15);
    QVERIFY(data.summary.activeClients > 0);
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/analytics/customers/summary")).size(), 1);
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/analytics/customers/top")).size(), 1);
}

void TstAnalyticsRequests::aNewFilterDropsTheAnswerStillComing()
{
    AppFixture f({ .manualClock = true });
    f.storeDemoAdminToken();
    const QString path = QStringLiteral("/api/analytics/finance/flows");
    // The first request is to reach the server and stay unanswered, so that the filter can change
    // while its answer is still owed.
    f.server.holdAnswers("GET", path);
    // Declared before the subscription, because its listener writes here: locals are destroyed in
    // reverse order, so the listener ends before the list does.
    QList<double> shown;
    const ProviderSubscription tab
        = f.container->listen(analyticsFinanceProvider, [&shown](const AsyncValue<FinanceFlows>& next) {
              // A state may carry a value while a newer one is loading. Only settled values are
              // recorded, so each entry is an answer that was really accepted.
              if (next.hasValue() && !next.isLoading())
                  shown.append(next.value()->totalIn);
          });
    // Waits until the request is held. Changing the filter earlier could leave no old request to
    // drop.
    QTRY_COMPARE(f.server.heldCount(), 1);

    // Set after the first request is held, so 222 answers the one caused by the new period, while
    // the held one gets its own 111 below. The two amounts tell which answer is shown.
    f.server.answerWith("GET", path, standin::Answer::json(200, QJsonObject { { "totalIn", 222 } }));
    f.container->notifier(analyticsFilterProvider)->setPeriod(AnalyticsPeriod::lastMonth);
    QTRY_COMPARE(shown, QList<double> { 222 });

    // The old answer now arrives last. If it were accepted, shown would become 222, 111 and the
    // provider would hold 111.
    f.server.releaseHeld(standin::Answer::json(200, QJsonObject { { "totalIn", 111 } }));
    QTRY_VERIFY(f.server.requestsTo(path).first().status == 200);
    // A full round trip after it: the old answer has had its time to arrive.
    awaitTask(repositoryOf(f)->getStockSummary(AnalyticsFilter::defaultFilter()));
    QVERIFY(nextTurn());
    QCOMPARE(shown, QList<double> { 222 });
    QCOMPARE(f.container->read(analyticsFinanceProvider).value()->totalIn, 222.0);

    const QList<standin::HttpRequest> sent = f.server.requestsTo(path);
    // The requests are listed in the order they came: first the held one, then the one for
    // LAST_MONTH. The change of filter caused exactly one more.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().queryValue(QStringLiteral("period")), QStringLiteral("LAST_MONTH"));
}

void TstAnalyticsRequests::eitherRequestFailingFailsTheTab()
{
    AppFixture f({ .manualClock = true });
    f.storeDemoAdminToken();
    // Only the top list fails; the summary keeps its demo answer. The tab's figures are made of
    // both, so one error is enough to give the whole provider an error and no half-filled data.
    f.server.answerWith("GET", QStringLiteral("/api/analytics/suppliers/top"),
        standin::Answer::problem(
            500, QStringLiteral("Internal Server Error"), QStringLiteral("Calcul indisponible.")));
    const ProviderSubscription tab
        = f.container->listen(analyticsSuppliersProvider, [](const AsyncValue<SuppliersData>&) {});
    QTRY_VERIFY(f.container->read(analyticsSuppliersProvider).hasError());
    // The provider holds the failure as an exception pointer. Rethrowing it shows that the type
    // survived, so a screen can still handle it as an ApiError.
    QVERIFY_THROWS_EXCEPTION(
        ApiError, std::rethrow_exception(f.container->read(analyticsSuppliersProvider).error()));
    // The summary was asked for once, and the failure of its companion did not make it go out
    // again.
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/analytics/suppliers/summary")).size(), 1);
}

// Supplies main with an application object, which the timers and waits above need for their event
// loop. The .moc include after it is required because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TstAnalyticsRequests)
#include "test_analytics_requests.moc"
