// This computer's till identity and its pairing with a register of the stand-in: what is stored,
// what is sent, and what a refusal leaves in place.
#include "core/network/api_error.h"
#include "core/platform/preferences.h"
#include "core/util/json_read.h"
#include "features/pos/data/pos_device_local_datasource.h"
#include "features/pos/pairing/data/pair_cash_register_response_model.h"
#include "features/pos/pairing/domain/pos_device_binding.h"
#include "features/pos/pairing/pairing_providers.h"
#include "features/pos/pairing/pos_device_binding_controller.h"
#include "standin/books/cash_register_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUuid>

using namespace zantiro;
using namespace zantiro::test;
using standin::CashRegisterBook;

// Lets a data column carry the reply model as a QVariant. The macro specialises a Qt template, so
// it stands outside the namespaces and names the type in full.
Q_DECLARE_METATYPE(zantiro::PairCashRegisterResponseModel)

namespace {

// A fixed identity rather than a UUID, so that request bodies and stored bindings can be compared
// with a known text.
const QString kDevice = QStringLiteral("device-under-test");

} // namespace

class TestPosPairing : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Qt Test runs this after a failed check too, so stored keys, canned answers and recorded
    // requests never reach the next test.
    void cleanup() { m_f.reset(); }

    void deviceUuidIsMadeOnceAndBlanksAreReplaced();
    void replyReading_data();
    void replyReading();
    void bootstrapFallsBackToTheGivenStore();
    void bootstrapRefusesAStoredValueOfAnotherType();
    void pairingSendsTheBodyAndSavesTheBinding();
    void replyWithoutStoreKeepsTheStoreSent_data();
    void replyWithoutStoreKeepsTheStoreSent();
    void refusalKeepsThePreviousBinding();
    void nonObjectReplySavesNothing();
    void storeBelowOneSendsNothing_data();
    void storeBelowOneSendsNothing();
    void clearingKeepsDeviceAndStore();

private:
    PosDeviceBindingController& controller()
    {
        return *m_f->container->notifier(posDeviceBindingControllerProvider);
    }
    // A new datasource on each call, over the same preferences: what a second call reads back can
    // only come from what the first one stored.
    PosDeviceLocalDatasource local() { return PosDeviceLocalDatasource(m_f->preferences); }
    CashRegisterBook& book() { return m_f->server.book<CashRegisterBook>(); }
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // A fresh one-time code of the demo register POS1.
    QString codeOfPos1()
    {
        // The lookup is dereferenced unchecked, so the demo data must hold register 1 for this
        // tenant.
        return book().newPairingCode(*book().find(tenant(), 1), QDateTime::currentDateTimeUtc()).pairingCode;
    }
    QList<standin::HttpRequest> pairRequests() const
    {
        return m_f->server.requestsTo(QStringLiteral("/pos/api/cash-registers/pair"));
    }
    // Writes register 9 of store 3 straight into the preferences, then loads so that the
    // controller's state shows it too. The stored store 3 wins over the 1 given to load().
    void storePreviousBinding()
    {
        local().saveBinding(
            9, QStringLiteral("OLD"), QStringLiteral("Ancienne"), QStringLiteral("2026-01-01T00:00:00Z"), 3);
        controller().load(1);
    }
    // Null when the state has no value, as after a load that failed.
    const PosDeviceBinding* shown() { return controller().state().value(); }

    std::unique_ptr<AppFixture> m_f;
};

void TestPosPairing::init()
{
    m_f = std::make_unique<AppFixture>();
    m_f->storeDemoAdminToken();
    // Stored before the first load, which would otherwise find no identity to show.
    m_f->preferences.setString(PosDeviceLocalDatasource::kDeviceUuid, kDevice);
}

void TestPosPairing::deviceUuidIsMadeOnceAndBlanksAreReplaced()
{
    // Takes away the identity set by init(), so that the call below has to make one.
    m_f->preferences.remove(PosDeviceLocalDatasource::kDeviceUuid);
    const QString made = local().getOrCreateDeviceUuid();
    QVERIFY(!QUuid::fromString(made).isNull());
    QCOMPARE(local().getOrCreateDeviceUuid(), made);
    // Blanks are neither a missing key nor an empty text, yet they must count as no identity.
    m_f->preferences.setString(PosDeviceLocalDatasource::kDeviceUuid, QStringLiteral("   "));
    const QString replaced = local().getOrCreateDeviceUuid();
    QVERIFY(!QUuid::fromString(replaced).isNull());
    QCOMPARE(m_f->preferences.getString(PosDeviceLocalDatasource::kDeviceUuid), replaced);
}

void TestPosPairing::replyReading_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<PairCashRegisterResponseModel>("expected");
    // The first four rows spell this same reply differently and must all read to it.
    const PairCashRegisterResponseModel full { 42, QStringLiteral("POS1"), QStringLiteral("Caisse"), 7,
        QStringLiteral("dev-1"), QStringLiteral("2026-02-01T10:00:00Z") };
    QTest::newRow("camel case") << R"({"cashRegisterId": 42, "code": "POS1", "name": "Caisse", "storeId": 7,
        "deviceUuid": "dev-1", "pairedAt": "2026-02-01T10:00:00Z"})"
                                << full;
    QTest::newRow("snake case")
        << R"({"cash_register_id": 42, "code": "POS1", "name": "Caisse", "store_id": 7,
        "device_uuid": "dev-1", "paired_at": "2026-02-01T10:00:00Z"})"
        << full;
    // The spaces around the 7 check that an id given as text is trimmed before it is read.
    QTest::newRow("ids as text") << R"({"cashRegisterId": "42", "code": "POS1", "name": "Caisse",
        "storeId": " 7 ", "deviceUuid": "dev-1", "pairedAt": "2026-02-01T10:00:00Z"})"
                                 << full;
    // The camel case keys are present here but null, which must count as absent for the snake case
    // ones to be read.
    QTest::newRow("null camel key falls to snake case")
        << R"({"cashRegisterId": null, "cash_register_id": 42, "code": "POS1", "name": "Caisse",
        "storeId": null, "store_id": 7, "deviceUuid": null, "device_uuid": "dev-1",
        "pairedAt": null, "paired_at": "2026-02-01T10:00:00Z"})"
        << full;
    QTest::newRow("empty: zeros and empty texts") << "{}" << PairCashRegisterResponseModel {};
    // Only the code is set: "x12" must leave the id as in an empty reply, while the number 12
    // becomes the text "12".
    PairCashRegisterResponseModel unreadable;
    unreadable.code = QStringLiteral("12");
    QTest::newRow("unreadable id, code as number")
        << R"({"cashRegisterId": "x12", "code": 12})" << unreadable;
}

void TestPosPairing::replyReading()
{
    QFETCH(QString, json);
    QFETCH(PairCashRegisterResponseModel, expected);
    // Malformed JSON would give an empty object here, so a typing slip in a row reads like the
    // empty reply instead of raising an error.
    QCOMPARE(
        PairCashRegisterResponseModel::fromJson(QJsonDocument::fromJson(json.toUtf8()).object()), expected);
}

void TestPosPairing::bootstrapFallsBackToTheGivenStore()
{
    controller().load(5);
    QVERIFY(shown());
    QCOMPARE(shown()->deviceUuid, kDevice);
    QCOMPARE(shown()->storeId, 5);
    QVERIFY(!shown()->isPaired());
    // Once a store is stored it wins: the same load(5) now shows 2.
    m_f->preferences.setInt(PosDeviceLocalDatasource::kStoreId, 2);
    controller().load(5);
    QCOMPARE(shown()->storeId, 2);
}

void TestPosPairing::bootstrapRefusesAStoredValueOfAnotherType()
{
    // The id is kept as an integer. Unlike an id in a reply, a stored text is refused even when it
    // reads as a number.
    m_f->preferences.setString(PosDeviceLocalDatasource::kCashRegisterId, QStringLiteral("12"));
    // The failure does not leave load() as an exception; it ends up in the controller's state.
    controller().load(1);
    QVERIFY(controller().state().hasError());
    QVERIFY(!shown());
}

void TestPosPairing::pairingSendsTheBodyAndSavesTheBinding()
{
    const QString code = codeOfPos1();
    awaitTask(controller().pair(QStringLiteral("POS-1"), code, 1));

    QCOMPARE(pairRequests().size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(pairRequests().first().body).object();
    // Comparing whole objects also catches a field sent in excess. The outer parentheses keep the
    // macro from splitting its arguments at the commas inside the braces.
    QCOMPARE(body,
        (QJsonObject { { "storeId", 1 }, { "deviceUuid", kDevice }, { "pairingCode", code },
            { "deviceName", "POS-1" } }));
    QVERIFY(shown());
    QCOMPARE(shown()->cashRegisterId, 1);
    QCOMPARE(shown()->cashRegisterCode, QStringLiteral("POS1"));
    QCOMPARE(shown()->cashRegisterName, QStringLiteral("Caisse principale"));
    QCOMPARE(shown()->deviceUuid, kDevice);
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kCashRegisterId), 1);
    QCOMPARE(m_f->preferences.getString(PosDeviceLocalDatasource::kCashRegisterCode), QStringLiteral("POS1"));
    QCOMPARE(
        m_f->preferences.getString(PosDeviceLocalDatasource::kCashRegisterPairedAt), shown()->pairedAtIso);
    QCOMPARE(book().registerOfDevice(tenant(), kDevice)->code, QStringLiteral("POS1"));

    // The code serves once.
    QVERIFY_THROWS_EXCEPTION(ApiError, awaitTask(controller().pair(QStringLiteral("POS-1"), code, 1)));
    // The refused second attempt leaves the binding of the first one shown.
    QCOMPARE(shown()->cashRegisterId, 1);
}

void TestPosPairing::replyWithoutStoreKeepsTheStoreSent_data()
{
    QTest::addColumn<QJsonValue>("replyStore");
    // Undefined marks the row whose reply has no storeId key at all; the other two have the key
    // without a usable store in it.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("zero") << QJsonValue(0);
    QTest::newRow("unreadable") << QJsonValue(QStringLiteral("none"));
}

void TestPosPairing::replyWithoutStoreKeepsTheStoreSent()
{
    QFETCH(QJsonValue, replyStore);
    QJsonObject reply { { "cashRegisterId", 4 }, { "code", "POS4" }, { "name", "Caisse 4" },
        { "deviceUuid", kDevice }, { "pairedAt", "2026-03-01T08:00:00Z" } };
    if (!replyStore.isUndefined())
        reply.insert(QStringLiteral("storeId"), replyStore);
    m_f->server.answerWith(
        "POST", QStringLiteral("/pos/api/cash-registers/pair"), standin::Answer::json(200, reply));

    awaitTask(controller().pair(QStringLiteral("POS-6"), QStringLiteral("ANY-01"), 6));

    // The reply gave no usable store, so the 6 of the request is kept, both shown and stored.
    QCOMPARE(shown()->storeId, 6);
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kStoreId), 6);
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kCashRegisterId), 4);
}

void TestPosPairing::refusalKeepsThePreviousBinding()
{
    storePreviousBinding();
    // A copy, because the pairing works on the state that shown() points into.
    const PosDeviceBinding before = *shown();

    const std::optional<ApiError> error
        = apiErrorOf(controller().pair(QStringLiteral("POS-3"), QStringLiteral("WRONG-00"), 3));

    QVERIFY(error);
    QCOMPARE(error->status(), 400);
    QCOMPARE(error->detail(), QStringLiteral("Code d'appairage invalide ou expiré."));
    // The request did go out, and only once: a refusal is not retried.
    QCOMPARE(pairRequests().size(), 1);
    QCOMPARE(*shown(), before);
    // A refusal must not leave the screen waiting.
    QVERIFY(!controller().state().isLoading());
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kCashRegisterId), 9);
    QCOMPARE(m_f->preferences.getString(PosDeviceLocalDatasource::kCashRegisterCode), QStringLiteral("OLD"));
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kStoreId), 3);
}

void TestPosPairing::nonObjectReplySavesNothing()
{
    storePreviousBinding();
    // The status is a success and the array even holds an object with a readable id, yet nothing
    // may be taken from it.
    m_f->server.answerWith("POST", QStringLiteral("/pos/api/cash-registers/pair"),
        standin::Answer::json(200, QJsonArray { QJsonObject { { "cashRegisterId", 4 } } }));

    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, awaitTask(controller().pair(QStringLiteral("POS-3"), QStringLiteral("CODE-01"), 3)));

    QCOMPARE(shown()->cashRegisterId, 9);
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kCashRegisterId), 9);
}

void TestPosPairing::storeBelowOneSendsNothing_data()
{
    QTest::addColumn<qint64>("store");
    QTest::newRow("0") << qint64(0);
    QTest::newRow("-2") << qint64(-2);
}

void TestPosPairing::storeBelowOneSendsNothing()
{
    QFETCH(qint64, store);
    storePreviousBinding();
    try {
        // The code is a valid one, so the store is the only reason left to refuse.
        awaitTask(controller().pair(QStringLiteral("POS-0"), codeOfPos1(), store));
        // Reached only if nothing was thrown. An exception of another type passes the catch below
        // and fails the test as well.
        QFAIL("the pairing went through");
    } catch (const PosCheckError& error) {
        QCOMPARE(error.message(), QStringLiteral("storeId manquant; Renseigne le Store dans PosSettings"));
    }
    // The store is checked before anything goes to the network.
    QVERIFY(pairRequests().isEmpty());
    QCOMPARE(shown()->cashRegisterId, 9);
}

void TestPosPairing::clearingKeepsDeviceAndStore()
{
    storePreviousBinding();
    controller().clearBinding();

    QVERIFY(shown());
    // The identity and store 3 stay, while the four register fields return to their defaults.
    QCOMPARE(*shown(), (PosDeviceBinding { kDevice, 3, {}, {}, {}, {} }));
    QCOMPARE(m_f->preferences.getString(PosDeviceLocalDatasource::kDeviceUuid), kDevice);
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kStoreId), 3);
    // The keys must be gone, not merely set to zero or to an empty text.
    for (const QString& key :
        { PosDeviceLocalDatasource::kCashRegisterId, PosDeviceLocalDatasource::kCashRegisterCode,
            PosDeviceLocalDatasource::kCashRegisterName, PosDeviceLocalDatasource::kCashRegisterPairedAt })
        QVERIFY2(!m_f->preferences.contains(key), qPrintable(key));

    // A store that fails its writes leaves the binding shown as it was.
    storePreviousBinding();
    // Switched on only after the binding is stored again, since that setup needs its own writes to
    // succeed.
    m_f->preferences.setFailWrites(true);
    QVERIFY_THROWS_EXCEPTION(PreferencesError, controller().clearBinding());
    QCOMPARE(shown()->cashRegisterId, 9);
}

// The class is declared in this source file, so its moc output is included after it; without that
// the test would not link.
QTEST_MAIN(TestPosPairing)
#include "test_pos_pairing.moc"
