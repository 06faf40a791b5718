// The stock-count calls against the stand-in: what each body carries and what comes back.
#include "support/app_fixture.h"
#include "support/await_task.h"

#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"

#include <QJsonArray>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

using ProductIds = std::optional<QList<qint64>>;
Q_DECLARE_METATYPE(ProductIds)

class TestInventoryData : public QObject {
    Q_OBJECT

private slots:
    void creatingACount_data();
    void creatingACount();
    void settingAndIncrementingALine();
    void aRefusalIsAnApiError();
};

void TestInventoryData::creatingACount_data()
{
    QTest::addColumn<ProductIds>("productIds");
    QTest::addColumn<QJsonObject>("body");
    QTest::newRow("limited to a product") << ProductIds(
        QList<qint64> { 1 }) << QJsonObject { { "warehouseId", 3 }, { "productIds", QJsonArray { 1 } } };
    QTest::newRow("an empty list is not sent")
        << ProductIds(QList<qint64> {}) << QJsonObject { { "warehouseId", 3 } };
    QTest::newRow("no list") << ProductIds() << QJsonObject { { "warehouseId", 3 } };
}

void TestInventoryData::creatingACount()
{
    QFETCH(ProductIds, productIds);
    QFETCH(QJsonObject, body);
    AppFixture f;
    f.storeDemoAdminToken();
    const Inventory created = awaitTask(f.container->read(createInventoryUC)->call(3, productIds));
    QVERIFY(created.id > 0);
    QCOMPARE(created.warehouseId, 3);
    QCOMPARE(created.lines.size(), productIds ? productIds->size() : 0);
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/inventory"), "POST").last().jsonObject(), body);
}

void TestInventoryData::settingAndIncrementingALine()
{
    AppFixture f;
    f.storeDemoAdminToken();
    const Inventory created = awaitTask(f.container->read(createInventoryUC)->call(1, QList<qint64> { 1 }));
    const std::shared_ptr<UpsertLine> upsert = f.container->read(upsertLineUC);
    const QString path = QStringLiteral("/api/inventory/%1/lines").arg(created.id);

    const InventoryLine set = awaitTask(upsert->call(created.id, 1, std::nullopt, 12.5));
    QCOMPARE(set.productId, 1);
    QCOMPARE(set.realQty, 12.5);
    QCOMPARE(f.server.requestsTo(path, "POST").last().jsonObject(),
        (QJsonObject { { "productId", 1 }, { "realQty", 12.5 } }));

    const InventoryLine added = awaitTask(upsert->call(created.id, 1, 2.0, std::nullopt));
    QCOMPARE(added.realQty, 14.5);
    QCOMPARE(f.server.requestsTo(path, "POST").last().jsonObject(),
        (QJsonObject { { "productId", 1 }, { "incrementBy", 2 } }));

    const Inventory sheet = awaitTask(f.container->read(getInventoryUC)->call(created.id));
    QCOMPARE(sheet.lines.size(), 1);
    QCOMPARE(sheet.lines.first().realQty, 14.5);
}

void TestInventoryData::aRefusalIsAnApiError()
{
    AppFixture f;
    f.storeDemoAdminToken();
    QVERIFY_THROWS_EXCEPTION(
        ApiError, awaitTask(f.container->read(upsertLineUC)->call(999, 1, std::nullopt, 1.0)));
}

QTEST_GUILESS_MAIN(TestInventoryData)
#include "test_inventory_data.moc"
