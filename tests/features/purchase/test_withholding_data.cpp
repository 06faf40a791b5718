// Withholding tax types: the strict and lenient parts of their reader, what a new type sends, and
// the list holder's writes against the stand-in.
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/util/json_read.h"
#include "features/purchase/withholding/data/withholding_tax_type_model.h"
#include "features/purchase/withholding/withholding_providers.h"
#include "features/purchase/withholding/withholding_tax_type_controller.h"
#include "support/app_fixture.h"
#include "support/await_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Text that is not a JSON object gives an empty QJsonObject instead of an error, so a slip in a
// literal shows up as missing fields.
QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

const QString kTypes = QStringLiteral("/api/purchase/withholding-tax-types");

// A state that is loading or failed without a value gives an empty list, so a size check of 5 also
// proves that the load succeeded.
QStringList labelsOf(const AsyncValue<QList<WithholdingTaxType>>& state)
{
    QStringList labels;
    if (state.value())
        for (const WithholdingTaxType& t : *state.value())
            labels << t.displayLabel();
    return labels;
}

} // namespace

class TestWithholdingData : public QObject {
    Q_OBJECT

private slots:
    void readsATypeStrictlyWhereItMust_data();
    void readsATypeStrictlyWhereItMust();
    void aNewTypeTravelsWithIdZero();
    void loadsCreatesUpdatesAndDeletes();
    void aRefusedWriteReachesTheCallerAndReloadsNothing();
    void aBadAnswerIsTheListsError();
};

// For the rows that fail, id, rate and active are fillers: the test returns after checking the
// exception and does not compare them.
void TestWithholdingData::readsATypeStrictlyWhereItMust_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("active");
    QTest::newRow("full") << QByteArray(
        R"({"id":4,"code":"RS_1_5","label":"Retenue 1.5%","rate":0.015,"active":false})")
                          << false << qint64(4) << 0.015 << false;
    // Text is refused for an id or an active flag, while a rate may come as text, as the row with
    // a comma shows.
    QTest::newRow("id as text") << QByteArray(R"({"id":"5","rate":0.01})") << true << qint64(0) << 0.0
                                << true;
    QTest::newRow("active as text") << QByteArray(R"({"id":5,"active":"yes"})") << true << qint64(0) << 0.0
                                    << true;
    QTest::newRow("rate as text with a comma")
        << QByteArray(R"({"id":2,"rate":"0,02"})") << false << qint64(2) << 0.02 << true;
    // A missing rate becomes 0.0 and a missing active flag becomes true.
    QTest::newRow("no rate, no active") << QByteArray(R"({"id":3})") << false << qint64(3) << 0.0 << true;
    // A null id is let through and reads as 0, and a rate whose text is no number falls back to
    // 0.0 without throwing.
    QTest::newRow("null id") << QByteArray(R"({"id":null,"rate":"x"})") << false << qint64(0) << 0.0 << true;
}

void TestWithholdingData::readsATypeStrictlyWhereItMust()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    QFETCH(qint64, id);
    QFETCH(double, rate);
    QFETCH(bool, active);
    if (fails) {
        // The exception must come from fromJson() itself; toEntity() is not part of the
        // expression.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, WithholdingTaxTypeModel::fromJson(parsed(json)));
        return;
    }
    const WithholdingTaxType type = WithholdingTaxTypeModel::fromJson(parsed(json)).toEntity();
    QCOMPARE(type.id, id);
    // QCOMPARE compares doubles with a small relative tolerance, so a rate parsed from "0,02" need
    // not match 0.02 to the last bit.
    QCOMPARE(type.rate, rate);
    QCOMPARE(type.active, active);
}

void TestWithholdingData::aNewTypeTravelsWithIdZero()
{
    const WithholdingTaxType type { 0, QStringLiteral("RS_1_5"), QStringLiteral("Retenue 1.5%"), 0.015,
        true };
    // QJsonObject equality ignores the order of keys but not their number, so an extra or missing
    // field in toJson() fails here.
    QCOMPARE(WithholdingTaxTypeModel::fromEntity(type).toJson(),
        parsed(R"({"id":0,"code":"RS_1_5","label":"Retenue 1.5%","rate":0.015,"active":true})"));
    // The fraction is shown as a percentage with two decimals: 0.015 gives 1.50%, after the
    // label's own text.
    QCOMPARE(type.displayLabel(), QStringLiteral("Retenue 1.5% (1.50%)"));
    // A record read without an id writes none.
    QVERIFY(!WithholdingTaxTypeModel::fromJson(parsed(R"({"code":"X"})")).toJson().contains("id"));
}

void TestWithholdingData::loadsCreatesUpdatesAndDeletes()
{
    AppFixture f;
    f.storeDemoAdminToken();
    WithholdingTaxTypeController* controller = f.container->notifier(withholdingTaxTypeControllerProvider);
    QVERIFY(f.container->read(withholdingTaxTypeControllerProvider).isLoading());
    QVERIFY(f.server.requestsTo(kTypes, "GET").isEmpty()); // made without a request
    awaitTask(controller->load());
    QCOMPARE(labelsOf(f.container->read(withholdingTaxTypeControllerProvider)).size(), 5);

    awaitTask(controller->create(
        { 0, QStringLiteral("RS_2"), QStringLiteral("Retenue 2%"), 0.02, true }, IdempotencyKey::fresh()));
    QCOMPARE(f.server.requestsTo(kTypes, "POST").last().jsonObject(),
        parsed(R"({"id":0,"code":"RS_2","label":"Retenue 2%","rate":0.02,"active":true})"));
    // One GET comes from load() and one from the reload after the create. The update and the
    // removal below add one each, which makes the 4 checked at the end.
    QCOMPARE(f.server.requestsTo(kTypes, "GET").size(), 2);
    // The new type is expected last in the reloaded list. Its id has to be taken from there, since
    // the one sent was 0.
    const QList<WithholdingTaxType> after = *f.container->read(withholdingTaxTypeControllerProvider).value();
    QCOMPARE(after.last().displayLabel(), QStringLiteral("Retenue 2% (2.00%)"));
    const qint64 id = after.last().id;
    QVERIFY(id > 5);

    awaitTask(
        controller->update(id, { id, QStringLiteral("RS_2"), QStringLiteral("Retenue 2.5%"), 0.025, false },
            IdempotencyKey::fresh()));
    QCOMPARE(f.server.requestsTo(kTypes + QStringLiteral("/%1").arg(id), "PUT").size(), 1);
    // Read from the container again, because `after` is a copy made before the update.
    const WithholdingTaxType edited = f.container->read(withholdingTaxTypeControllerProvider).value()->last();
    QCOMPARE(edited.label, QStringLiteral("Retenue 2.5%"));
    QCOMPARE(edited.active, false);

    awaitTask(controller->remove(id, IdempotencyKey::fresh()));
    QCOMPARE(f.server.requestsTo(kTypes + QStringLiteral("/%1").arg(id), "DELETE").size(), 1);
    QVERIFY(
        !labelsOf(f.container->read(withholdingTaxTypeControllerProvider)).contains("Retenue 2.5% (2.50%)"));
    QCOMPARE(f.server.requestsTo(kTypes, "GET").size(), 4);
}

void TestWithholdingData::aRefusedWriteReachesTheCallerAndReloadsNothing()
{
    AppFixture f;
    f.storeDemoAdminToken();
    WithholdingTaxTypeController* controller = f.container->notifier(withholdingTaxTypeControllerProvider);
    // This load accounts for the single GET expected at the end, so a reload after either refusal
    // would make the count wrong.
    awaitTask(controller->load());
    // The code is taken: the stand-in refuses it.
    QVERIFY_THROWS_EXCEPTION(ApiError,
        awaitTask(controller->create({ 0, QStringLiteral("RS_1_5"), QStringLiteral("Doublon"), 0.01, true },
            IdempotencyKey::fresh())));
    QVERIFY_THROWS_EXCEPTION(ApiError, awaitTask(controller->remove(999, IdempotencyKey::fresh())));
    QCOMPARE(f.server.requestsTo(kTypes, "GET").size(), 1);
    // The refusals went to the caller as exceptions; the loaded list in the state stays as it was.
    QCOMPARE(labelsOf(f.container->read(withholdingTaxTypeControllerProvider)).size(), 5);
}

void TestWithholdingData::aBadAnswerIsTheListsError()
{
    AppFixture f;
    f.storeDemoAdminToken();
    // The status is 200, so the failure can come only from reading the id given as text.
    f.server.answerWith("GET", kTypes, standin::Answer::json(200, QJsonArray { parsed(R"({"id":"1"})") }));
    // Unlike a refused write, a failed load does not throw at the caller: load() ends normally and
    // the error is found in the state.
    awaitTask(f.container->notifier(withholdingTaxTypeControllerProvider)->load());
    QVERIFY(f.container->read(withholdingTaxTypeControllerProvider).hasError());
}

// No widget is used here, so a QCoreApplication without a GUI is enough.
QTEST_GUILESS_MAIN(TestWithholdingData)
#include "test_withholding_data.moc"
