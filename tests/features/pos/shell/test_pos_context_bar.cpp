// The till's context bar: the texts from the preferences and the server's answer, by a table of
// the cases that decide them, then the bar itself on the stand-in: the server's values replacing
// the local ones, a server down, and a held answer for a register no longer shown.
#include "../till_fixture.h"

#include "core/platform/preferences.h"
#include "core/theme/app_theme.h"
#include "features/pos/presentation/context/pos_context_bar.h"
#include "standin/answer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kContext = QStringLiteral("/pos/api/me/context");

// Text that is not valid JSON gives an empty object, not an error, so a typing slip in a literal
// below would act as an answer without fields.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

Q_DECLARE_METATYPE(PosContextTexts)

class TestPosContextBar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }

    void textsFromBothSources_data();
    void textsFromBothSources();
    void theServerReplacesTheLocalValues();
    void aServerDownLeavesTheLocalValues();
    void aHeldAnswerForTheOldRegisterIsNotDrawn();
    void theMediumModeListsTheDetails();
};

// The expected texts come in the order store, register, session, device, source, open. Each row is
// read with 5 as the till's register; "-" marks a missing session or device, or a missing store
// when no answer came.
void TestPosContextBar::textsFromBothSources_data()
{
    QTest::addColumn<QString>("prefs"); // JSON object of preferences
    QTest::addColumn<QString>("server"); // JSON object, or empty for none
    QTest::addColumn<PosContextTexts>("expected");

    // The session key ends in 5, the register passed to read(), while the stored register id is 7.
    // The rows expect register 7 together with session 41, so the session goes by the passed
    // register and not by the stored one.
    const QString older = QStringLiteral(R"({"pos.storeId":3,"pos.cash_register_id":7,
        "pos.cash.session.register_5":41,"pos.deviceUuid":"dev-1"})");
    QTest::newRow("server down: the older keys")
        << older << QString() << PosContextTexts { "3", "7", "41", "dev-1", "local", true };
    QTest::newRow("server down, nothing stored: the till's register")
        << "{}" << QString() << PosContextTexts { "-", "5", "-", "-", "local", false };
    QTest::newRow("newer keys are not read")
        << R"({"pos.store_id":9,"pos.device_uuid":"new-dev"})" << QString()
        << PosContextTexts { "-", "5", "-", "-", "local", false };
    QTest::newRow("fallback keys") << R"({"storeId":4,"deviceUuid":"dev-2"})" << QString()
                                   << PosContextTexts { "4", "5", "-", "dev-2", "local", false };
    // Once the server has answered, a store id it leaves out shows as 0 and not as the local 3,
    // and its sessionOpen false beats the stored session. The session id itself still falls back
    // to 41.
    QTest::newRow("no store id from the server")
        << older << R"({"sessionOpen":false})"
        << PosContextTexts { "0", "7", "41", "dev-1", "/pos/me/context", false };
    // An empty device counts as none, so the local dev-1 stays, while session 8 replaces 41. The
    // register is still 7: the answer does not change it.
    QTest::newRow("empty server device")
        << older << R"({"storeId":2,"deviceUuid":"","sessionId":8,"sessionOpen":true})"
        << PosContextTexts { "2", "7", "8", "dev-1", "/pos/me/context", true };
    QTest::newRow("14 characters whole")
        << "{}"
        << R"({"deviceUuid":"abcdefghijklmn"})"
        << PosContextTexts { "0", "5", "-", "abcdefghijklmn", "/pos/me/context", false };
    // 16 characters become the first 6, an ellipsis and the last 6, 13 in all.
    QTest::newRow("16 characters cut")
        << "{}"
        << R"({"deviceUuid":"abcdefghijklmnop"})"
        << PosContextTexts { "0", "5", "-", "abcdef…klmnop", "/pos/me/context", false };
    QTest::newRow("blanks") << R"({"pos.deviceUuid":"   "})" << QString()
                            << PosContextTexts { "-", "5", "-", "-", "local", false };
    QTest::newRow("open without a session id: the local one")
        << older << R"({"storeId":1,"sessionOpen":true})"
        << PosContextTexts { "1", "7", "41", "dev-1", "/pos/me/context", true };
    QTest::newRow("open as text is not open")
        << "{}"
        << R"({"sessionOpen":"true","sessionId":3})"
        << PosContextTexts { "0", "5", "3", "-", "/pos/me/context", false };
}

void TestPosContextBar::textsFromBothSources()
{
    QFETCH(QString, prefs);
    QFETCH(QString, server);
    QFETCH(PosContextTexts, expected);
    InMemoryPreferences preferences;
    const QJsonObject values = QJsonDocument::fromJson(prefs.toUtf8()).object();
    // Whatever is not a string is stored as an integer, so the rows can set preferences of these
    // two kinds; a JSON true here would be stored as 0.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->isString())
            preferences.setString(it.key(), it->toString());
        else
            preferences.setInt(it.key(), it->toInteger());
    }
    // An empty string means that no answer came, which differs from "{}", an answer without
    // fields: the first leaves the source "local", the second makes it the server's.
    const std::optional<MeContextModel> answer = server.isEmpty()
        ? std::nullopt
        : std::optional(MeContextModel::fromJson(QJsonDocument::fromJson(server.toUtf8()).object()));
    const PosContextTexts texts = posContextTexts(PosLocalContext::read(preferences, 5), answer);
    QCOMPARE(texts.store, expected.store);
    QCOMPARE(texts.cashRegister, expected.cashRegister);
    QCOMPARE(texts.session, expected.session);
    QCOMPARE(texts.device, expected.device);
    QCOMPARE(texts.source, expected.source);
    QCOMPARE(texts.sessionOpen, expected.sessionOpen);
}

void TestPosContextBar::theServerReplacesTheLocalValues()
{
    TillFixture f;
    f.preferences.setString(QStringLiteral("pos.deviceUuid"), QStringLiteral("old-dev"));
    f.openSession();
    PosContextBar bar(*f.container, 1, PosLayoutSpec::expanded);
    // The local values show at once.
    QCOMPARE(bar.view()->texts().source, QStringLiteral("local"));
    // No event loop has run in this test since the constructor, so these are the values drawn
    // before the answer could be handled.
    QCOMPARE(bar.view()->texts().device, QStringLiteral("old-dev"));
    QTRY_COMPARE(bar.view()->texts().source, QStringLiteral("/pos/me/context"));
    QCOMPARE(bar.view()->texts().device, TillFixture::kDevice);
    QVERIFY(bar.view()->texts().sessionOpen);
    QCOMPARE(
        bar.findChild<QToolButton*>(QStringLiteral("pos-context-store"))->text(), QStringLiteral("Store: 1"));
}

void TestPosContextBar::aServerDownLeavesTheLocalValues()
{
    TillFixture f;
    f.preferences.setInt(QStringLiteral("pos.storeId"), 6);
    f.server.answerWith(
        "GET", kContext, standin::Answer::problem(503, QStringLiteral("Indisponible"), {}, {}, {}));
    PosContextBar bar(*f.container, 2, PosLayoutSpec::expanded);
    QTRY_COMPARE(f.server.requestsTo(kContext).size(), 1);
    // Without this wait the comparison could run before the refusal reached the bar, and would
    // pass whatever the bar did with it.
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(bar.view()->texts(), (PosContextTexts { "6", "2", "-", "-", "local", false }));
}

void TestPosContextBar::aHeldAnswerForTheOldRegisterIsNotDrawn()
{
    TillFixture f;
    f.server.holdAnswers("GET", kContext);
    PosContextBar bar(*f.container, 1, PosLayoutSpec::expanded);
    // The first request must be held before the next line sets a ready answer; otherwise register
    // 1 itself could be given store 9.
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.server.answerWith("GET", kContext, standin::Answer::json(200, object(R"({"storeId":9})")));
    bar.setCashRegisterId(2);
    QTRY_COMPARE(bar.view()->texts().store, QStringLiteral("9"));
    QCOMPARE(bar.view()->texts().cashRegister, QStringLiteral("2"));
    // The 1 returned shows that the request for register 1 was still waiting. Its store 5 comes
    // after store 9 is drawn, so a bar that took the latest arrival would show 5.
    QCOMPARE(f.server.releaseHeld(standin::Answer::json(200, object(R"({"storeId":5})"))), 1);
    QVERIFY(f.waitForWhatWasSent());
    QCOMPARE(bar.view()->texts().store, QStringLiteral("9"));
}

void TestPosContextBar::theMediumModeListsTheDetails()
{
    TillFixture f;
    f.server.answerWith(
        "GET", kContext, standin::Answer::json(200, object(R"({"storeId":4,"deviceUuid":"d-1"})")));
    PosContextBar bar(*f.container, 3, PosLayoutSpec::medium);
    QTRY_COMPARE(bar.view()->texts().store, QStringLiteral("4"));
    QVERIFY(!bar.findChild<QToolButton*>(QStringLiteral("pos-context-device")));
    QToolButton* details = bar.view()->detailsButton();
    QCOMPARE(details->toolTip(), QStringLiteral("Contexte du point de vente"));
    QStringList rows;
    // The entries are there to be read, so each one is disabled and cannot be triggered.
    for (QAction* action : details->menu()->actions()) {
        QVERIFY(!action->isEnabled());
        rows.append(action->text());
    }
    QCOMPARE(rows,
        (QStringList {
            "Store : 4", "Caisse : 3", "Session : -", "Device : d-1", "Source : /pos/me/context" }));
    QCOMPARE(bar.height(), 48);
}

QTEST_MAIN(TestPosContextBar)
#include "test_pos_context_bar.moc"
