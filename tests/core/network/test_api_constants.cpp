/*
 * Checks how the API base address is read from environment text or an asset file, and how the
 * endpoint helpers append their paths to it. ApiConstants keeps the loaded values in static state
 * shared by all tests, so each test loads what it needs after a reset. Tests that read from a file
 * are skipped when the process environment sets the same key.
 */
#include "core/network/api_constants.h"
#include "features/app_context/data/app_context_endpoints.h"
#include "features/articles/data/article_endpoints.h"
#include "features/auth/data/auth_endpoints.h"
#include "features/cash/data/cash_endpoints.h"
#include "features/depots/data/depot_endpoints.h"
#include "features/pos/data/pos_endpoints.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zantiro;

class TestApiConstants : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and before each data row, so no test sees the address loaded
    // by the one before.
    void init() { ApiConstants::resetEnv(); }
    void cleanupTestCase() { ApiConstants::resetEnv(); }
    void defaultWithoutKey();
    void valueUsedUnchanged();
    void getters_data();
    void getters();
    void unreadableAssetIsLikeMissingKey();
    void packagedAssetLoads();
};

void TestApiConstants::defaultWithoutKey()
{
    // The text holds a comment and a foreign key only, so the built-in default address is used.
    ApiConstants::loadEnvText(QStringLiteral("# nothing here\nOTHER=1\n"));
    QCOMPARE(AuthEndpoints::loginUrl(), QStringLiteral("http://localhost:8181/parameters/api/auth/signin"));
}

void TestApiConstants::valueUsedUnchanged()
{
    // The line ending \r\n must not leak into the value, while the trailing slash is kept. Joining
    // is plain concatenation, so "/v1/" and "/api/products" give "/v1//api/products".
    ApiConstants::loadEnvText(QStringLiteral("API_BASE_URL=https://api.example.test/v1/\r\n"));
    QCOMPARE(ApiConstants::baseUrl(), QStringLiteral("https://api.example.test/v1/"));
    QCOMPARE(ArticleEndpoints::productsUrl(), QStringLiteral("https://api.example.test/v1//api/products"));
}

void TestApiConstants::getters_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("path");
    // The URLs are built here, while this address is loaded. The reset in init() comes after this
    // function and before each row, so getters() could not build them itself and compares finished
    // strings.
    ApiConstants::loadEnvText(QStringLiteral("API_BASE_URL=http://srv:9/base"));
    QTest::newRow("me") << AppContextEndpoints::meContextUrl() << "/api/me/context";
    QTest::newRow("families") << ArticleEndpoints::familiesUrl() << "/api/categories";
    QTest::newRow("warehouses") << DepotEndpoints::warehouseUrl() << "/api/warehouses";
    QTest::newRow("pos me cash") << CashEndpoints::posMeCashUrl() << "/pos/api/me/cash";
    QTest::newRow("quotations") << ApiConstants::quotationsUrl() << "/api/sales/quotations";
    QTest::newRow("reminders") << ApiConstants::purchasePaymentRemindersUrl()
                               << "/api/supplier-payments/reminders";
    QTest::newRow("anomalies search")
        << ApiConstants::purchaseControlSearchUrl() << "/api/data-quality/receipt-orders/anomalies/search";
    QTest::newRow("contracts") << ApiConstants::contractsUrl() << "/api/contracts";
    // The project id goes into the middle of the path: 12 gives "/projects/12/phases".
    QTest::newRow("phases") << ApiConstants::realEstateProjectPhasesUrl(12)
                            << "/api/real-estate/projects/12/phases";
    QTest::newRow("budget lines") << ApiConstants::realEstateBudgetLinesUrl(7)
                                  << "/api/real-estate/projects/7/budget-lines";
    QTest::newRow("regularization") << ApiConstants::historicalRegularizationUrl(31)
                                    << "/api/admin/finance/historical-regularization/receipt-order/31";
    QTest::newRow("eligibility") << ApiConstants::historicalRegularizationEligibilityUrl(
        31) << "/api/admin/finance/historical-regularization/receipt-order/31/eligibility";
    QTest::newRow("stock allocations")
        << ApiConstants::realEstateStockAllocationsUrl() << "/api/real-estate/stock-allocations";
}

void TestApiConstants::getters()
{
    QFETCH(QString, url);
    QFETCH(QString, path);
    QCOMPARE(url, QStringLiteral("http://srv:9/base") + path);
}

void TestApiConstants::unreadableAssetIsLikeMissingKey()
{
    if (qEnvironmentVariableIsSet("API_BASE_URL"))
        QSKIP("API_BASE_URL is set in this environment");
    ApiConstants::loadEnvText(QStringLiteral("API_BASE_URL=http://before"));
    ApiConstants::loadEnv(QStringLiteral("/nonexistent/.env.prod"));
    QCOMPARE(ApiConstants::baseUrl(), ApiConstants::defaultBaseUrl());
}

void TestApiConstants::packagedAssetLoads()
{
    // Only the presence of the packaged asset is checked, not its content, which is why this part
    // comes before the skip.
    ApiConstants::loadEnv();
    QVERIFY(QFile::exists(QString::fromLatin1(ApiConstants::kEnvAsset)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral(".env.prod"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("API_BASE_URL=http://file:1/p\n");
    // Closing flushes the line to disk, so that loadEnv reads the whole file.
    f.close();
    if (qEnvironmentVariableIsSet("API_BASE_URL"))
        QSKIP("API_BASE_URL is set in this environment");
    ApiConstants::loadEnv(path);
    QCOMPARE(AuthEndpoints::loginUrl(), QStringLiteral("http://file:1/p/api/auth/signin"));
}

// Nothing here needs widgets or a display, so a core application is enough.
QTEST_GUILESS_MAIN(TestApiConstants)
#include "test_api_constants.moc"
