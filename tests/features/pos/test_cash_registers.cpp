// The registers' administration: the lenient reading of the server's answers, the refusals of
// answers of another shape, and the stand-in's registers with their one-time pairing codes.
#include "core/network/api_error.h"
#include "core/util/json_read.h"
#include "features/pos/registers/cash_registers_controller.h"
#include "features/pos/registers/data/cash_register_model.h"
#include "features/pos/registers/data/cash_register_remote_datasource.h"
#include "features/pos/registers/domain/cash_register_use_cases.h"
#include "features/pos/registers/registers_providers.h"
#include "standin/books/cash_register_book.h"
#include "till_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;
using standin::CashRegisterBook;

Q_DECLARE_METATYPE(zantiro::CashRegister)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Text that does not parse, or that holds no object, gives an empty object and no error. A typing
// slip in a case's JSON would therefore be tested as {}.
QJsonObject object(const QString& json) { return QJsonDocument::fromJson(json.toUtf8()).object(); }

// The name is fixed to "N", so a case has to carry "name": "N" in its JSON or change the name
// afterwards, as the last reading case does.
CashRegister reg(
    qint64 id, const QString& code, qint64 store, bool active, std::optional<QString> device = {})
{
    return CashRegister { id, code, QStringLiteral("N"), store, active, std::move(device) };
}

// The list and the creation share this path, so a lookup of recorded requests has to give the
// method too.
const QString kRoot = QStringLiteral("/pos/api/cash-registers");

} // namespace

class TestCashRegisters : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Frees the fixture before the next one is built. Without it, the assignment in init would
    // build the new fixture while the old one was still alive.
    void cleanup() { m_f.reset(); }

    void registerReading_data();
    void registerReading();
    void creationBody();
    void aNewRegisterGoesToTheTillsStore_data();
    void aNewRegisterGoesToTheTillsStore();
    void pairingCodeReading();
    void pairingCodeWithAnIdOfAnotherKind();
    void listSkipsWhatIsNotAnObject();
    void wrongShapes_data();
    void wrongShapes();
    void putAnsweredWith204Fails();
    void controllerSortsByCharacterCodes();
    void refusedSwitchDoesNotReload();
    void standinRegisters();
    void standinPairingCodes();
    void pairedDeviceOpensItsSessionOnItsRegister();

private:
    CashRegisterRemoteDatasource& remote()
    {
        return *m_f->container->read(cashRegisterRemoteDatasourceProvider);
    }
    CashRegisterBook& book() { return m_f->server.book<CashRegisterBook>(); }
    QString tenant() const { return standin::demo::companyCode.toString(); }

    std::unique_ptr<TillFixture> m_f;
};

void TestCashRegisters::init()
{
    m_f = std::make_unique<TillFixture>();
    m_f->storeDemoAdminToken();
}

// A row gives the fields it is about, and the ones left out show the defaults: id 0, store 0,
// active, no device.
void TestCashRegisters::registerReading_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<CashRegister>("expected");
    QTest::newRow("active absent: active, no id, no store")
        << R"({"code": "C", "name": "N"})" << reg(0, "C", 0, true);
    QTest::newRow("active null") << R"({"code": "C", "name": "N", "active": null})" << reg(0, "C", 0, true);
    QTest::newRow("active \"0\"") << R"({"code": "C", "name": "N", "active": "0"})" << reg(0, "C", 0, false);
    QTest::newRow("active \"no\"") << R"({"code": "C", "name": "N", "active": "no"})"
                                   << reg(0, "C", 0, false);
    QTest::newRow("active \"TRUE\"") << R"({"code": "C", "name": "N", "active": "TRUE"})"
                                     << reg(0, "C", 0, true);
    QTest::newRow("active \"1\"") << R"({"code": "C", "name": "N", "active": "1"})" << reg(0, "C", 0, true);
    QTest::newRow("active false") << R"({"code": "C", "name": "N", "active": false})"
                                  << reg(0, "C", 0, false);
    // The order of preference for the store: the nested object gives 4 although storeId says 9,
    // and in the next row storeId gives 5 although store_id says 8.
    QTest::newRow("store object wins over storeId")
        << R"({"code": "C", "name": "N", "store": {"id": 4}, "storeId": 9})" << reg(0, "C", 4, true);
    QTest::newRow("storeId") << R"({"code": "C", "name": "N", "storeId": 5, "store_id": 8})"
                             << reg(0, "C", 5, true);
    QTest::newRow("store_id") << R"({"code": "C", "name": "N", "store_id": "8"})" << reg(0, "C", 8, true);
    QTest::newRow("id as text") << R"({"id": "15", "code": "C", "name": "N"})" << reg(15, "C", 0, true);
    // A fraction is neither rounded nor cut to 1. The id falls back to 0, as when it is absent,
    // while the text "15" above is read as 15.
    QTest::newRow("fractional id") << R"({"id": 1.5, "code": "C", "name": "N"})" << reg(0, "C", 0, true);
    QTest::newRow("device, snake case") << R"({"code": "C", "name": "N", "device_uuid": "d-1"})"
                                        << reg(0, "C", 0, true, QStringLiteral("d-1"));
    QTest::newRow("device null") << R"({"code": "C", "name": "N", "deviceUuid": null})"
                                 << reg(0, "C", 0, true);
    // A code sent as the number 12 becomes the text "12". The helper's "N" is cleared because this
    // JSON has no name.
    CashRegister texts = reg(0, "12", 0, true);
    texts.name = QString();
    QTest::newRow("code as number, name absent") << R"({"code": 12})" << texts;
}

// Compares after toEntity, so a row covers both the reading of the JSON and the conversion to the
// domain type.
void TestCashRegisters::registerReading()
{
    QFETCH(QString, json);
    QFETCH(CashRegister, expected);
    QCOMPARE(CashRegisterModel::fromJson(object(json)).toEntity(), expected);
}

// The model gets an id and a device so that the comparison shows toCreateJson leaving them out.
// active is not set here, so the true in the body is the model's default.
void TestCashRegisters::creationBody()
{
    CashRegisterModel model;
    model.id = 7;
    model.code = QStringLiteral("POS9");
    model.name = QStringLiteral("Caisse 9");
    model.storeId = 1;
    model.deviceUuid = QStringLiteral("dev");
    QCOMPARE(model.toCreateJson(),
        object(R"({"code": "POS9", "name": "Caisse 9", "active": true, "store": {"id": 1}})"));

    // Store 4 differs from the 1 used above, so the body and the answer have to carry the argument
    // given to create.
    const CashRegisterModel created = awaitTask(
        remote().create(QStringLiteral("POS9"), QStringLiteral("Caisse 9"), 4, IdempotencyKey::fresh()));
    QCOMPARE(QJsonDocument::fromJson(m_f->server.requestsTo(kRoot, "POST").last().body).object(),
        object(R"({"code": "POS9", "name": "Caisse 9", "active": true, "store": {"id": 4}})"));
    QCOMPARE(created.code, QStringLiteral("POS9"));
    QCOMPARE(created.storeId, 4);
    QVERIFY(created.active);
}

// An empty "sent" marks the row where the use case has to refuse.
void TestCashRegisters::aNewRegisterGoesToTheTillsStore_data()
{
    QTest::addColumn<std::optional<qint64>>("paired");
    QTest::addColumn<qint64>("contextStore");
    QTest::addColumn<std::optional<qint64>>("sent");
    QTest::newRow("the paired store") << std::optional<qint64>(4) << qint64(7) << std::optional<qint64>(4);
    QTest::newRow("else the context's") << std::optional<qint64>() << qint64(7) << std::optional<qint64>(7);
    // A stored 0 is not the same as a missing preference, but it has the same effect: 0 is below
    // 1, so the context's 7 is sent.
    QTest::newRow("a paired store below 1 is none")
        << std::optional<qint64>(0) << qint64(7) << std::optional<qint64>(7);
    QTest::newRow("neither: nothing sent") << std::optional<qint64>() << qint64(0) << std::optional<qint64>();
}

// The caller of the use case passes no store. It is taken from the pos.store_id preference, else
// from the storeId of the context's answer.
void TestCashRegisters::aNewRegisterGoesToTheTillsStore()
{
    QFETCH(std::optional<qint64>, paired);
    QFETCH(qint64, contextStore);
    QFETCH(std::optional<qint64>, sent);
    // The row without a paired store removes the key, so it does not depend on what the fixture
    // starts with.
    if (paired)
        m_f->preferences.setInt(QStringLiteral("pos.store_id"), *paired);
    else
        m_f->preferences.remove(QStringLiteral("pos.store_id"));
    m_f->server.answerWith("GET", QStringLiteral("/pos/api/me/context"),
        Answer::json(200, QJsonObject { { "storeId", contextStore }, { "cashRegisterId", 1 } }));

    // A QCoro task starts running when it is called, so the preference and the context's answer
    // have to be in place before this line. The task can be moved once, either into apiErrorOf or
    // into awaitTask.
    QCoro::Task<CashRegister> creating
        = m_f->container->read(createCashRegisterUseCaseProvider)
              ->call(QStringLiteral("POS9"), QStringLiteral("Neuve"), IdempotencyKey::fresh());
    if (!sent) {
        const std::optional<ApiError> refused = apiErrorOf(std::move(creating));
        QVERIFY(refused);
        QCOMPARE(refused->toUserMessage(), CreateCashRegisterUseCase::kStoreUnknown);
        // The refusal comes before a creation is sent, so no register can end up without a store.
        QVERIFY(m_f->server.requestsTo(kRoot, "POST").isEmpty());
        return;
    }
    QCOMPARE(awaitTask(std::move(creating)).storeId, *sent);
    QCOMPARE(m_f->lastBody(kRoot).value("store"), QJsonValue(QJsonObject { { "id", *sent } }));
}

void TestCashRegisters::pairingCodeReading()
{
    const PairingCodeModel camel = PairingCodeModel::fromJson(object(
        R"({"cashRegisterId": 3, "pairingCode": "A8K2-91", "expiresAt": "2026-05-01T10:20:30.450Z"})"));
    const PairingCodeModel snake = PairingCodeModel::fromJson(object(
        R"({"cash_register_id": 3, "pairing_code": "A8K2-91", "expires_at": "2026-05-01T10:20:30.450Z"})"));
    QCOMPARE(camel.cashRegisterId, 3);
    QCOMPARE(camel.pairingCode, QStringLiteral("A8K2-91"));
    QCOMPARE(camel.expiresAt, QDateTime(QDate(2026, 5, 1), QTime(10, 20, 30, 450), Qt::UTC));
    // The values were checked on the camel-case reading. Equality carries them over to the
    // snake-case one.
    QCOMPARE(snake.toEntity(), camel.toEntity());
    QCOMPARE(snake.cashRegisterId, 3);

    // A date that cannot be read becomes the time of reading. That time is not known exactly, so
    // it has to fall between two readings of the clock.
    const QDateTime before = QDateTime::currentDateTime();
    const PairingCodeModel unreadable
        = PairingCodeModel::fromJson(object(R"({"pairingCode": "X", "expiresAt": "bientôt"})"));
    QVERIFY(unreadable.expiresAt >= before && unreadable.expiresAt <= QDateTime::currentDateTime());
    QCOMPARE(unreadable.cashRegisterId, 0);
    QCOMPARE(PairingCodeModel::fromJson({}).pairingCode, QString());
}

// The id is read strictly here, unlike a register's own id: the text "3" and the number 1.5 both
// throw. Through the datasource the JsonTypeError comes out as it is, not turned into an ApiError.
void TestCashRegisters::pairingCodeWithAnIdOfAnotherKind()
{
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, PairingCodeModel::fromJson(object(R"({"cashRegisterId": "3"})")));
    m_f->server.answerWith("POST", kRoot + QStringLiteral("/1/pairing-code"),
        Answer::json(200, object(R"({"cashRegisterId": 1.5, "pairingCode": "X"})")));
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, awaitTask(remote().generatePairingCode(1, IdempotencyKey::fresh())));
}

// Of the four entries, the number, the text and the null are dropped without an error, and the
// object stays although it has no name.
void TestCashRegisters::listSkipsWhatIsNotAnObject()
{
    m_f->server.answerWith("GET", kRoot,
        Answer::json(200,
            QJsonArray {
                12, QStringLiteral("POS"), QJsonObject { { "id", 2 }, { "code", "B" } }, QJsonValue() }));
    const QList<CashRegisterModel> registers = awaitTask(remote().list());
    QCOMPARE(registers.size(), 1);
    QCOMPARE(registers.first().code, QStringLiteral("B"));

    // An empty array is a valid answer with no registers, whereas an empty object is refused in
    // wrongShapes.
    m_f->server.answerWith("GET", kRoot, Answer::json(200, QJsonArray()));
    QVERIFY(awaitTask(remote().list()).isEmpty());
}

// "kind" is the word that ends the error's detail: an object is called Map, an array List and a
// text String.
void TestCashRegisters::wrongShapes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("answer");
    QTest::addColumn<QString>("kind");
    QTest::newRow("list as an object") << QByteArray("GET") << kRoot << QJsonValue(QJsonObject()) << "Map";
    QTest::newRow("creation as a list") << QByteArray("POST") << kRoot << QJsonValue(QJsonArray()) << "List";
    QTest::newRow("pairing code as a text")
        << QByteArray("POST") << kRoot + "/1/pairing-code" << QJsonValue(QStringLiteral("A8K2")) << "String";
}

void TestCashRegisters::wrongShapes()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QJsonValue, answer);
    QFETCH(QString, kind);
    m_f->server.answerWith(method, path, Answer::json(200, answer));
    std::optional<ApiError> error;
    // The list and the creation have the same path, so the method decides between them. The
    // remaining row is the pairing code.
    if (path == kRoot && method == "GET")
        error = apiErrorOf(remote().list());
    else if (path == kRoot)
        error = apiErrorOf(
            remote().create(QStringLiteral("C"), QStringLiteral("N"), 1, IdempotencyKey::fresh()));
    else
        error = apiErrorOf(remote().generatePairingCode(1, IdempotencyKey::fresh()));
    QVERIFY(error);
    // The server answered 200. The 500 is set by the app when the body does not have the expected
    // shape.
    QCOMPARE(error->status(), 500);
    QCOMPARE(error->code(), QStringLiteral("UNEXPECTED_FORMAT"));
    QCOMPARE(error->detail(), QStringLiteral("Format inattendu: ") + kind);
    QCOMPARE(error->path(), m_f->server.url(path).toString());
}

void TestCashRegisters::putAnsweredWith204Fails()
{
    m_f->server.answerWith("PUT", kRoot + QStringLiteral("/1/activate"), Answer::empty(204));
    const std::optional<ApiError> error = apiErrorOf(remote().activate(1, IdempotencyKey::fresh()));
    QVERIFY(error);
    QCOMPARE(error->status(), 204);
    awaitTask(remote().deactivate(1, IdempotencyKey::fresh()));
    QVERIFY(!book().find(tenant(), 1)->active);
}

// Upper-case letters come before lower-case ones by code: A is 65, B 66, P 80 and a 97, so a1 ends
// after POS2. The registers are added in another order, so the order of insertion would not pass.
void TestCashRegisters::controllerSortsByCharacterCodes()
{
    book().add(tenant(), QStringLiteral("B1"), QStringLiteral("B"), 1, true);
    book().add(tenant(), QStringLiteral("a1"), QStringLiteral("a"), 1, true);
    book().add(tenant(), QStringLiteral("A2"), QStringLiteral("A"), 1, true);
    CashRegistersController& controller = *m_f->container->notifier(cashRegistersControllerProvider);
    // A state can hold a value while it loads again, so both conditions are needed to know that
    // the first load has ended.
    QTRY_VERIFY(controller.state().value() && !controller.state().isLoading());
    QStringList codes;
    for (const CashRegister& r : *controller.state().value())
        codes << r.code;
    QCOMPARE(codes, (QStringList { "A2", "B1", "POS1", "POS2", "a1" }));

    m_f->server.answerWith(
        "GET", kRoot, Answer::problem(503, QStringLiteral("Indisponible"), QStringLiteral("Plus tard.")));
    // load ends normally even when the server answers 503. The failure is found in the state, not
    // thrown at the caller.
    awaitTask(controller.load());
    QVERIFY(controller.state().hasError());
}

void TestCashRegisters::refusedSwitchDoesNotReload()
{
    CashRegistersController& controller = *m_f->container->notifier(cashRegistersControllerProvider);
    QTRY_VERIFY(controller.state().value() && !controller.state().isLoading());
    // Counted once the first load is over, since a list request still on its way would change the
    // number.
    const qsizetype loads = m_f->server.requestsTo(kRoot, "GET").size();
    QVERIFY(apiErrorOf(controller.setActive(99, true)));
    QCOMPARE(m_f->server.requestsTo(kRoot, "GET").size(), loads);
    // The task of an accepted switch ends after one reload, so the state can be read without
    // waiting. Index 1 is POS2, which starts inactive.
    awaitTask(controller.setActive(2, true));
    QCOMPARE(m_f->server.requestsTo(kRoot, "GET").size(), loads + 1);
    QVERIFY(controller.state().value()->at(1).active);
}

// The demo company starts with POS1, paired with kDemoDevice, and with POS2, switched off. Other
// tests rely on these two having the ids 1 and 2.
void TestCashRegisters::standinRegisters()
{
    const QList<CashRegisterModel> demo = awaitTask(remote().list());
    QCOMPARE(demo.size(), 2);
    QCOMPARE(demo.at(0).code, QStringLiteral("POS1"));
    QCOMPARE(demo.at(0).deviceUuid, CashRegisterBook::kDemoDevice);
    QCOMPARE(demo.at(1).code, QStringLiteral("POS2"));
    QVERIFY(!demo.at(1).active);

    // A code already given is refused in French.
    const std::optional<ApiError> taken = apiErrorOf(
        remote().create(QStringLiteral("pos1"), QStringLiteral("Doublon"), 1, IdempotencyKey::fresh()));
    QVERIFY(taken);
    QCOMPARE(taken->status(), 409);
    // "pos1" collides with POS1, so codes are compared without regard to case, and the message
    // repeats the code as it was typed.
    QCOMPARE(taken->detail(), QStringLiteral("Une caisse porte déjà le code pos1."));
    QVERIFY(apiErrorOf(remote().activate(404, IdempotencyKey::fresh())));
}

void TestCashRegisters::standinPairingCodes()
{
    const std::optional<ApiError> inactive
        = apiErrorOf(remote().generatePairingCode(2, IdempotencyKey::fresh()));
    QVERIFY(inactive);
    QCOMPARE(inactive->status(), 409);

    const QDateTime before = QDateTime::currentDateTimeUtc();
    const PairingCodeModel code = awaitTask(remote().generatePairingCode(1, IdempotencyKey::fresh()));
    QCOMPARE(code.cashRegisterId, 1);
    QVERIFY(!code.pairingCode.isEmpty());
    // The clock was read before the request, so a slow request moves the expiry later and cannot
    // fail this check. The bound is 540 seconds.
    QVERIFY(code.expiresAt > before.addSecs(9 * 60));

    // An expired code is refused like a wrong one.
    book().find(tenant(), 1)->pairingExpiresAt = before.addSecs(-1);
    // The text of the code still matches. The expiry, moved in the book to one second before the
    // request, is what makes the lookup fail.
    QVERIFY(!book().byPairingCode(tenant(), code.pairingCode, QDateTime::currentDateTimeUtc()));
}

void TestCashRegisters::pairedDeviceOpensItsSessionOnItsRegister()
{
    // Store 2 differs from the demo registers' store 1, so the session's store shows which
    // register it was opened on.
    standin::StandinCashRegister& second
        = book().add(tenant(), QStringLiteral("POS3"), QStringLiteral("Caisse 3"), 2, true);
    book().pair(second, TillFixture::kDevice, QDateTime::currentDateTimeUtc());
    // The body names neither a register nor a store. The session gets both through the pairing of
    // the fixture's device.
    awaitTask(m_f->client->postJson(m_f->url(QStringLiteral("/pos/api/me/cash/open")),
        QJsonObject { { "openedByUserId", 2 }, { "openingCashAmount", 50 } }));
    QVERIFY(m_f->book().openSession(tenant(), TillFixture::kDevice));
    QCOMPARE(m_f->book().openSession(tenant(), TillFixture::kDevice)->cashRegisterId, second.id);
    QCOMPARE(m_f->book().openSession(tenant(), TillFixture::kDevice)->storeId, 2);

    // A device whose register was switched off opens no session.
    awaitTask(remote().deactivate(second.id, IdempotencyKey::fresh()));
    // The first session is closed directly in the book. Otherwise it would still be open at the
    // second attempt, and the refusal should come from the register being off.
    m_f->book().openSession(tenant(), TillFixture::kDevice)->open = false;
    const std::optional<ApiError> refused
        = apiErrorOf(m_f->client->postJson(m_f->url(QStringLiteral("/pos/api/me/cash/open")),
            QJsonObject { { "openedByUserId", 2 }, { "openingCashAmount", 50 } }));
    QVERIFY(refused);
    QCOMPARE(refused->status(), 409);
    QCOMPARE(refused->code(), QStringLiteral("CASH_REGISTER_INACTIVE"));
}

// Supplies main, so this file builds into a program of its own. The .moc is included after the
// class because a Q_OBJECT class declared in a .cpp needs its generated code in the same file.
QTEST_MAIN(TestCashRegisters)
#include "test_cash_registers.moc"
