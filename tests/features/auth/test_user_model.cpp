#include "core/util/json_read.h"
#include "features/auth/domain/user_model.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;

class TestUserModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsIdsAsTheirIntegerPart_data();
    void readsIdsAsTheirIntegerPart();
};

void TestUserModel::readsIdsAsTheirIntegerPart_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<qint64>("companyId");

    QTest::newRow("integers") << QByteArray(R"({"id": 7, "companyId": 3})") << true << qint64(7) << qint64(3);
    QTest::newRow("fractions cut") << QByteArray(R"({"id": 7.9, "companyId": -3.5})") << true << qint64(7)
                                   << qint64(-3);
    QTest::newRow("largest") << QByteArray(R"({"id": 9223372036854775807, "companyId": 1})") << true
                             << std::numeric_limits<qint64>::max() << qint64(1);
    // Once stored as -9223372036854775808: now a failed reading of the answer.
    QTest::newRow("id 1e300") << QByteArray(R"({"id": 1e300, "companyId": 1})") << false << qint64(0)
                              << qint64(0);
    QTest::newRow("company id 1e300")
        << QByteArray(R"({"id": 1, "companyId": 1e300})") << false << qint64(0) << qint64(0);
    QTest::newRow("company id 2^63") << QByteArray(R"({"id": 1, "companyId": 9223372036854775808})") << false
                                     << qint64(0) << qint64(0);
}

void TestUserModel::readsIdsAsTheirIntegerPart()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    QFETCH(qint64, id);
    QFETCH(qint64, companyId);
    const QJsonObject answer = QJsonDocument::fromJson(json).object();
    if (!read) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, UserModel::fromJson(answer));
        return;
    }
    const UserModel model = UserModel::fromJson(answer);
    QCOMPARE(model.id, std::optional<qint64>(id));
    QCOMPARE(model.companyId, std::optional<qint64>(companyId));
}

QTEST_GUILESS_MAIN(TestUserModel)
#include "test_user_model.moc"
