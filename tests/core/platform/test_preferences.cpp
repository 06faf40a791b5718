#include "core/platform/preferences.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zantiro;

class TestPreferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typesStayDistinct_data();
    void typesStayDistinct();
    void fileSurvivesReopen();
    void fileSeesOtherWriter();
    void damagedFileIsKeptAside();
    void unwritableFolderFails();
    void inMemoryFailure();

private:
    std::unique_ptr<Preferences> make(const QString& kind, QTemporaryDir& dir)
    {
        if (kind == QStringLiteral("memory"))
            return std::make_unique<InMemoryPreferences>();
        return std::make_unique<JsonFilePreferences>(dir.filePath(QStringLiteral("prefs.json")));
    }
};

void TestPreferences::typesStayDistinct_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("memory") << "memory";
    QTest::newRow("file") << "file";
}

void TestPreferences::typesStayDistinct()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    auto prefs = make(kind, dir);
    prefs->setInt(QStringLiteral("pos.store_id"), 7);
    prefs->setString(QStringLiteral("pos.storeId"), QStringLiteral("7"));
    prefs->setInt(QStringLiteral("big"), 9007199254740993LL);
    prefs->setDouble(QStringLiteral("ratio"), 2.0);
    prefs->setBool(QStringLiteral("flag"), false);
    prefs->setStringList(QStringLiteral("roles"), { QStringLiteral("ADMIN"), QString() });

    QCOMPARE(prefs->getInt(QStringLiteral("pos.store_id")), std::optional<qint64>(7));
    QCOMPARE(prefs->getString(QStringLiteral("pos.store_id")), std::nullopt);
    QCOMPARE(prefs->getString(QStringLiteral("pos.storeId")), std::optional<QString>(QStringLiteral("7")));
    QCOMPARE(prefs->getInt(QStringLiteral("pos.storeId")), std::nullopt);
    QCOMPARE(prefs->getInt(QStringLiteral("big")), std::optional<qint64>(9007199254740993LL));
    QCOMPARE(prefs->getDouble(QStringLiteral("ratio")), std::optional<double>(2.0));
    QCOMPARE(prefs->getInt(QStringLiteral("ratio")), std::nullopt);
    QCOMPARE(prefs->getBool(QStringLiteral("flag")), std::optional<bool>(false));
    QCOMPARE(prefs->getStringList(QStringLiteral("roles")),
        std::optional<QStringList>(QStringList { QStringLiteral("ADMIN"), QString() }));
    QVERIFY(!prefs->contains(QStringLiteral("absent")));

    prefs->remove(QStringLiteral("flag"));
    QVERIFY(!prefs->contains(QStringLiteral("flag")));
    prefs->remove(QStringLiteral("never there"));
    QCOMPARE(prefs->keys().size(), 5);
}

void TestPreferences::fileSurvivesReopen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/prefs.json"));
    JsonFilePreferences(path).setString(QStringLiteral("tenantId"), QStringLiteral("démo"));
    QCOMPARE(JsonFilePreferences(path).getString(QStringLiteral("tenantId")),
        std::optional<QString>(QStringLiteral("démo")));
}

void TestPreferences::fileSeesOtherWriter()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    JsonFilePreferences reader(path);
    QVERIFY(!reader.contains(QStringLiteral("k")));
    JsonFilePreferences(path).setInt(QStringLiteral("k"), 3);
    QCOMPARE(reader.getInt(QStringLiteral("k")), std::optional<qint64>(3));
}

void TestPreferences::damagedFileIsKeptAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{ not json");
    f.close();
    JsonFilePreferences prefs(path);
    QVERIFY(!prefs.contains(QStringLiteral("x")));
    prefs.setString(QStringLiteral("x"), QStringLiteral("y"));
    QCOMPARE(prefs.getString(QStringLiteral("x")), std::optional<QString>(QStringLiteral("y")));
    QFile aside(path + QStringLiteral(".damaged"));
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), QByteArray("{ not json"));
}

void TestPreferences::unwritableFolderFails()
{
    QTemporaryDir dir;
    // A file where the folder should be: the folder cannot be made.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    JsonFilePreferences prefs(blocker + QStringLiteral("/prefs.json"));
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs.setString(QStringLiteral("a"), QStringLiteral("b")));
}

void TestPreferences::inMemoryFailure()
{
    InMemoryPreferences prefs;
    prefs.setString(QStringLiteral("kept"), QStringLiteral("1"));
    prefs.setFailWrites(true);
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs.setString(QStringLiteral("a"), QStringLiteral("b")));
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs.remove(QStringLiteral("kept")));
    QCOMPARE(prefs.getString(QStringLiteral("kept")), std::optional<QString>(QStringLiteral("1")));
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
