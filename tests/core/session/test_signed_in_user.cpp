/*
 * Checks how the signed-in user's id is read from the JSON record kept under the "user"
 * preference: one function returns an optional, the other throws when there is no id.
 */
#include "core/platform/preferences.h"
#include "core/session/signed_in_user.h"

#include <QTest>

using namespace zantiro;

class TestSignedInUser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheRecordsId_data();
    void readsTheRecordsId();
    void requireFailsWithoutAnId();
};

void TestSignedInUser::readsTheRecordsId_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<qint64>("expected"); // 0: none

    // Accepted forms are a positive whole number, the same number as text, and a double without a
    // fraction: 12.0 gives 12, while 12.5 gives none instead of being rounded.
    QTest::newRow("number") << R"({"id":7,"username":"caissier"})" << qint64(7);
    QTest::newRow("number as text") << R"({"id":"42"})" << qint64(42);
    QTest::newRow("whole double") << R"({"id":12.0})" << qint64(12);
    QTest::newRow("fraction") << R"({"id":12.5})" << qint64(0);
    QTest::newRow("zero") << R"({"id":0})" << qint64(0);
    QTest::newRow("negative") << R"({"id":-3})" << qint64(0);
    QTest::newRow("absent") << R"({"username":"admin"})" << qint64(0);
    QTest::newRow("null") << R"({"id":null})" << qint64(0);
    QTest::newRow("text not a number") << R"({"id":"abc"})" << qint64(0);
    QTest::newRow("array record") << R"([1])" << qint64(0);
    QTest::newRow("not JSON") << "id=7" << qint64(0);
}

void TestSignedInUser::readsTheRecordsId()
{
    QFETCH(QString, record);
    QFETCH(qint64, expected);
    InMemoryPreferences preferences;
    preferences.setString(QStringLiteral("user"), record);
    const std::optional<qint64> id = signedInUserId(preferences);
    // Zero can stand for "none" in the table because an id of 0 is itself refused, as the "zero"
    // row checks.
    if (expected == 0)
        QVERIFY(!id);
    else
        QCOMPARE(id.value(), expected);
}

void TestSignedInUser::requireFailsWithoutAnId()
{
    InMemoryPreferences preferences;
    // Nothing is stored yet, so this covers a missing record; the same store then gives 5 once a
    // record is written.
    QVERIFY_THROWS_EXCEPTION(NoSignedInUserError, requireSignedInUserId(preferences));
    preferences.setString(QStringLiteral("user"), QStringLiteral(R"({"id":5})"));
    QCOMPARE(requireSignedInUserId(preferences), qint64(5));
}

QTEST_GUILESS_MAIN(TestSignedInUser)
#include "test_signed_in_user.moc"
