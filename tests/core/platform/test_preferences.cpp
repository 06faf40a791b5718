/*
 * Exercises the two Preferences stores, one in memory and one in a JSON file, with most checks on
 * the file. Several JsonFilePreferences objects on one path stand in for separate app instances or
 * a restart: what one writes, another must read back from disk. Further tests damage the file,
 * block its folder or hold writes back, then check both what the store answers and which bytes are
 * on disk. Each test works in its own temporary folder, so no state passes from one to the next.
 */
#include "core/platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

using namespace zantiro;

namespace {

// True when the file opened and took every byte. The QFile closes on return, so the bytes are
// flushed before the caller opens the path again through a store.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Gives an empty array both for an empty file and for one that cannot be opened, so callers that
// need to tell these apart must check something else as well.
QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives bare file names, sorted, not full paths: callers pass them through dir.filePath before
// opening them.
QStringList damagedCopies(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList({ QStringLiteral("*.damaged-*") }, QDir::Files, QDir::Name);
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typesStayDistinct_data();
    void typesStayDistinct();
    void fileSurvivesReopen();
    void fileSeesOtherWriter();
    void damagedFileIsKeptAside();
    void everyDamageKeepsItsOwnCopy();
    void wholeEntriesOfADamagedFileSurvive_data();
    void wholeEntriesOfADamagedFileSurvive();
    void unwritableFolderFails();
    void unwritableFolderFailsInFrench_data();
    void unwritableFolderFailsInFrench();
    void sameSizeChangeByAnotherInstanceIsSeen();
    void unchangedFileIsNotParsedAgain();
    void inMemoryFailure();
    void heldWritesReachTheDiskWhenWritten();
    void heldWriteThatFailsIsDropped();

private:
    // Any kind other than "memory" gives the file store. The folder is borrowed, so it must
    // outlive the returned object; callers declare it first. The memory store leaves it untouched.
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
    // The two keys differ only in spelling and hold the same digits under different types, so a
    // store that folded names or converted values would answer one for the other.
    prefs->setInt(QStringLiteral("pos.store_id"), 7);
    prefs->setString(QStringLiteral("pos.storeId"), QStringLiteral("7"));
    // This is 2^53 + 1, which a double cannot hold: a store that passed integers through a double
    // would give back 9007199254740992.
    prefs->setInt(QStringLiteral("big"), 9007199254740993LL);
    // A whole number saved as a double may be written just like an integer; the file must still
    // record its type, so that getInt finds nothing under this key later on.
    prefs->setDouble(QStringLiteral("ratio"), 2.0);
    prefs->setBool(QStringLiteral("flag"), false);
    // The empty second item must survive, so the list comes back with two items and not one.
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
    // Removing an absent key is no error and adds nothing. Six keys were set and "flag" was
    // removed, which leaves five.
    prefs->remove(QStringLiteral("never there"));
    QCOMPARE(prefs->keys().size(), 5);
}

void TestPreferences::fileSurvivesReopen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/prefs.json"));
    // The folder "sub" does not exist yet, so the write has to create it. The temporary store is
    // gone at the end of the statement, so the next one can find the value only on disk.
    JsonFilePreferences(path).setString(QStringLiteral("tenantId"), QStringLiteral("démo"));
    QCOMPARE(JsonFilePreferences(path).getString(QStringLiteral("tenantId")),
        std::optional<QString>(QStringLiteral("démo")));
    // The user's e-mail and roles are read by no other user of the computer.
    QVERIFY(test::ownerOnly(path));
    QVERIFY(test::ownerOnly(dir.filePath(QStringLiteral("sub"))));
}

void TestPreferences::fileSeesOtherWriter()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    JsonFilePreferences reader(path);
    // This read comes first on purpose: the reader has now looked once and found no file, and must
    // not go on answering from that after another instance creates it.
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
    // Reading a damaged file does not throw; the store just answers as if the key were absent.
    QVERIFY(!prefs.contains(QStringLiteral("x")));
    // The write replaces the damaged file with a whole one, so its old bytes must have been copied
    // aside by the time it returns.
    prefs.setString(QStringLiteral("x"), QStringLiteral("y"));
    QCOMPARE(prefs.getString(QStringLiteral("x")), std::optional<QString>(QStringLiteral("y")));
    const QStringList kept = damagedCopies(dir);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(contentsOf(dir.filePath(kept.first())), QByteArray("{ not json"));
}

void TestPreferences::everyDamageKeepsItsOwnCopy()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    JsonFilePreferences prefs(path);
    QVERIFY(writeFile(path, "{ first damage"));
    prefs.setString(QStringLiteral("a"), QStringLiteral("1"));
    // The first write left a whole file behind, so this one has nothing to set aside and the count
    // of copies stays at one.
    prefs.setString(QStringLiteral("b"), QStringLiteral("2"));
    QCOMPARE(damagedCopies(dir).size(), 1);

    // Within the same second: the second copy still gets a name of its own.
    QVERIFY(writeFile(path, "{ second damage"));
    // The same object now meets damage that appeared after its own write, so it has to look at the
    // file again before writing rather than trust what it remembers.
    prefs.setString(QStringLiteral("c"), QStringLiteral("3"));

    const QStringList kept = damagedCopies(dir);
    QCOMPARE(kept.size(), 2);
    // Compared as a set, because the order of the two names says nothing about which damage came
    // first.
    QSet<QByteArray> contents;
    for (const QString& name : kept) {
        QVERIFY(name.startsWith(QStringLiteral("prefs.json.damaged-")));
        contents.insert(contentsOf(dir.filePath(name)));
    }
    QCOMPARE(contents, (QSet<QByteArray> { "{ first damage", "{ second damage" }));
    QCOMPARE(prefs.getString(QStringLiteral("c")), std::optional<QString>(QStringLiteral("3")));
}

void TestPreferences::wholeEntriesOfADamagedFileSurvive_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("overwritten in the middle") << "overwritten";
    QTest::newRow("emptied") << "emptied";
}

// Writes a whole file, damages its bytes in one of three ways, then checks which entries a new
// store recovers, that the damaged bytes are kept in a copy, and that the next write saves the
// recovered entries.
void TestPreferences::wholeEntriesOfADamagedFileSurvive()
{
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    {
        JsonFilePreferences writer(path);
        // The quotes and braces inside this value, and the JSON text stored under "user", would
        // mislead a recovery that looked for entry ends without following string escapes.
        writer.setString(QStringLiteral("companyName"), QStringLiteral("Société \"Nord\" {ouest}"));
        writer.setString(
            QStringLiteral("pos.device_uuid"), QStringLiteral("5b1e1c55-0c4e-4d52-9e0a-2b8d3c1f7a10"));
        writer.setInt(QStringLiteral("pos.store_id"), 4);
        writer.setStringList(QStringLiteral("roles"), { QStringLiteral("ADMIN"), QStringLiteral("CAISSE") });
        writer.setString(QStringLiteral("user"), QStringLiteral("{\"id\": 1, \"username\": \"admin\"}"));
    }
    QByteArray bytes = contentsOf(path);
    const qsizetype roles = bytes.indexOf("\"roles\"");
    // indexOf gives -1 when the key is not found, and the offsets used for the damage below would
    // then be meaningless.
    QVERIFY(roles > 0);
    // "cut" keeps the six bytes of the quoted key "user" and 14 more, too few for its value, so
    // the file ends inside that entry. "overwritten" leaves the opening quote and "ro" of the
    // roles key and turns the next 30 bytes to zero without changing the file's length. Both need
    // the entries checked below to lie outside the damaged stretch.
    if (damage == QLatin1String("cut"))
        bytes.truncate(bytes.indexOf("\"user\"") + 20);
    else if (damage == QLatin1String("overwritten"))
        bytes.replace(roles + 3, 30, QByteArray(30, '\0'));
    else
        bytes.clear();
    QVERIFY(writeFile(path, bytes));

    JsonFilePreferences prefs(path);
    // An emptied file has nothing to recover, but it still counts as damaged: the copy count below
    // is one for it too.
    const bool kept = damage != QLatin1String("emptied");
    // The till keeps its identity: a new device id would make it another till for the server.
    QCOMPARE(prefs.getString(QStringLiteral("pos.device_uuid")).has_value(), kept);
    if (kept) {
        QCOMPARE(prefs.getString(QStringLiteral("pos.device_uuid")),
            std::optional<QString>(QStringLiteral("5b1e1c55-0c4e-4d52-9e0a-2b8d3c1f7a10")));
        QCOMPARE(prefs.getString(QStringLiteral("companyName")),
            std::optional<QString>(QStringLiteral("Société \"Nord\" {ouest}")));
        QCOMPARE(prefs.getInt(QStringLiteral("pos.store_id")), std::optional<qint64>(4));
    }
    // The damaged entry is gone, never half read.
    QVERIFY(
        !prefs.contains(damage == QLatin1String("cut") ? QStringLiteral("user") : QStringLiteral("roles")));

    // The recovered entries are so far in memory; this first write sets the damaged bytes aside
    // and saves those entries along with the new one.
    prefs.setString(QStringLiteral("tenantId"), QStringLiteral("demo"));
    QCOMPARE(damagedCopies(dir).size(), 1);
    QCOMPARE(contentsOf(dir.filePath(damagedCopies(dir).first())), bytes);
    // What survived is in the new, whole file.
    JsonFilePreferences reopened(path);
    QCOMPARE(reopened.getString(QStringLiteral("pos.device_uuid")).has_value(), kept);
    QCOMPARE(reopened.getString(QStringLiteral("tenantId")), std::optional<QString>(QStringLiteral("demo")));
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
    // The failure must reach the caller as an exception, as setString has no return value checked
    // here that could carry it.
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs.setString(QStringLiteral("a"), QStringLiteral("b")));
}

void TestPreferences::unwritableFolderFailsInFrench_data()
{
    QTest::addColumn<QString>("blocker");
    // Root ignores permission bits: a file where the folder should be fails for everyone.
    QTest::newRow("folder is a file") << "file";
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("read-only folder, damaged file") << "read-only damaged";
}

// For each kind of blocked folder, a write must throw a PreferencesError whose French message
// names the folder, and must leave both the file and the values read from the store as they were.
void TestPreferences::unwritableFolderFailsInFrench()
{
    QFETCH(QString, blocker);
    QTemporaryDir dir;
    QString path;
    QByteArray before;
    if (blocker == QLatin1String("file")) {
        QVERIFY(writeFile(dir.filePath(QStringLiteral("blocker")), ""));
        path = dir.filePath(QStringLiteral("blocker/prefs.json"));
    } else {
#if defined(Q_OS_UNIX)
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
#elif defined(Q_OS_WIN)
        // Windows keeps no write bit on a folder (setPermissions sets an attribute it ignores
        // there): only an access list refuses, which Wine does not enforce.
        QSKIP("a folder refuses writes on Windows by its access list only");
#endif
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ro")));
        path = dir.filePath(QStringLiteral("ro/prefs.json"));
        // The file has to be made while the folder still accepts writes, since the permissions
        // change right after.
        if (blocker == QLatin1String("read-only"))
            JsonFilePreferences(path).setString(QStringLiteral("kept"), QStringLiteral("1"));
        else
            QVERIFY(writeFile(path, "{ damaged"));
        before = contentsOf(path);
        // Read and search rights stay, so the existing file can still be opened, but without the
        // write right no file can be created, renamed or removed in the folder.
        QVERIFY(QFile::setPermissions(
            dir.filePath(QStringLiteral("ro")), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    JsonFilePreferences prefs(path);
    try {
        prefs.setString(QStringLiteral("a"), QStringLiteral("b"));
        QFAIL("the write was reported as done");
    } catch (const PreferencesError& error) {
        // Either wording will do: one says the preferences could not be saved, the other that the
        // file could not be set aside, as can happen on the damaged row.
        QVERIFY2(error.message().contains(QStringLiteral("n'ont pas pu être enregistrées"))
                || error.message().contains(QStringLiteral("n'a pas pu être mis de côté")),
            qPrintable(error.message()));
        QVERIFY(error.message().contains(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    }
    // Nothing was replaced or lost.
    if (blocker == QLatin1String("read-only")) {
        QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs.remove(QStringLiteral("kept")));
        QCOMPARE(prefs.getString(QStringLiteral("kept")), std::optional<QString>(QStringLiteral("1")));
    }
    // Empty on the row where the folder is a file, as there was nothing to compare there.
    if (!before.isEmpty())
        QCOMPARE(contentsOf(path), before);
    // The refused value must not linger in memory, where it would look saved until the next start.
    QVERIFY(!prefs.contains(QStringLiteral("a")));
    // The write right is given back so that the temporary folder can delete its contents when it
    // goes out of scope.
    if (!before.isEmpty())
        QFile::setPermissions(dir.filePath(QStringLiteral("ro")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestPreferences::sameSizeChangeByAnotherInstanceIsSeen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    JsonFilePreferences reader(path);
    JsonFilePreferences writer(path);
    // Changes of the same size, faster than the file system's timestamps tell apart.
    for (int i = 0; i < 20; ++i) {
        // Always one digit, so the file keeps its length from pass to pass: after "9" comes "0",
        // not "10". Neither size nor timestamp is then enough to notice the change.
        const QString value = QString::number(i % 10);
        writer.setString(QStringLiteral("pos.store"), value);
        QCOMPARE(reader.getString(QStringLiteral("pos.store")), std::optional<QString>(value));
    }
    writer.remove(QStringLiteral("pos.store"));
    QVERIFY(!reader.contains(QStringLiteral("pos.store")));
    // And the other way round: the reader's own write is seen by the writer.
    reader.setString(QStringLiteral("pos.store"), QStringLiteral("9"));
    QCOMPARE(writer.getString(QStringLiteral("pos.store")), std::optional<QString>(QStringLiteral("9")));
}

void TestPreferences::unchangedFileIsNotParsedAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    // Five mebibytes of text, which makes any needless parse among the 200 reads below expensive.
    const QString longName(5 * 1024 * 1024, QLatin1Char('n'));
    JsonFilePreferences(path).setString(QStringLiteral("companyName"), longName);

    JsonFilePreferences prefs(path);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(prefs.getString(QStringLiteral("companyName"))->size(), longName.size());
    // parseCount belongs to this object, so the parse done by the temporary writer above does not
    // count. One parse serves all 200 reads.
    QCOMPARE(prefs.parseCount(), 1);

    // Its own writes are not parsed back either.
    prefs.setString(QStringLiteral("tenantId"), QStringLiteral("demo"));
    for (int i = 0; i < 50; ++i)
        QCOMPARE(prefs.getString(QStringLiteral("tenantId")), std::optional<QString>(QStringLiteral("demo")));
    QCOMPARE(prefs.parseCount(), 1);

    // Another instance's write is parsed once, then read from memory again.
    JsonFilePreferences(path).setString(QStringLiteral("tenantId"), QStringLiteral("other"));
    for (int i = 0; i < 50; ++i)
        QCOMPARE(
            prefs.getString(QStringLiteral("tenantId")), std::optional<QString>(QStringLiteral("other")));
    QCOMPARE(prefs.parseCount(), 2);
}

void TestPreferences::inMemoryFailure()
{
    InMemoryPreferences prefs;
    prefs.setString(QStringLiteral("kept"), QStringLiteral("1"));
    prefs.setFailWrites(true);
    // With failing writes switched on, setString and remove both throw, and the value stored
    // before the switch stays readable.
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs.setString(QStringLiteral("a"), QStringLiteral("b")));
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs.remove(QStringLiteral("kept")));
    QCOMPARE(prefs.getString(QStringLiteral("kept")), std::optional<QString>(QStringLiteral("1")));
}

void TestPreferences::heldWritesReachTheDiskWhenWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    // Puts a key on disk beforehand, so that a held removal can be told apart from a key that was
    // never there.
    JsonFilePreferences(path).setString(QStringLiteral("gone"), QStringLiteral("1"));
    const QByteArray before = contentsOf(path);

    JsonFilePreferences prefs(path);
    prefs.holdWrites();
    prefs.setString(QStringLiteral("pos.device_uuid"), QStringLiteral("d-1"));
    prefs.remove(QStringLiteral("gone"));
    // Read back at once, by value and among the keys, while the file is as it was.
    QCOMPARE(
        prefs.getString(QStringLiteral("pos.device_uuid")), std::optional<QString>(QStringLiteral("d-1")));
    QVERIFY(!prefs.contains(QStringLiteral("gone")));
    // The held changes are laid over the file's content: the added key is listed and "gone" is
    // hidden, though the file still holds it.
    QCOMPARE(prefs.keys(), QStringList { QStringLiteral("pos.device_uuid") });
    QCOMPARE(contentsOf(path), before);
    QVERIFY(!JsonFilePreferences(path).contains(QStringLiteral("pos.device_uuid")));

    // Another writer meanwhile keeps what it wrote: only the held keys change.
    JsonFilePreferences(path).setInt(QStringLiteral("other"), 7);
    // Applies the held set and the held removal to the file as it is now, not as it was when
    // holding began; otherwise the "other" key just written would be lost.
    prefs.writeHeld();
    JsonFilePreferences reopened(path);
    QCOMPARE(
        reopened.getString(QStringLiteral("pos.device_uuid")), std::optional<QString>(QStringLiteral("d-1")));
    QVERIFY(!reopened.contains(QStringLiteral("gone")));
    QCOMPARE(reopened.getInt(QStringLiteral("other")), std::optional<qint64>(7));

    // Held no more: the next write goes to the disk at once.
    prefs.setString(QStringLiteral("tenantId"), QStringLiteral("demo"));
    QCOMPARE(JsonFilePreferences(path).getString(QStringLiteral("tenantId")),
        std::optional<QString>(QStringLiteral("demo")));
}

void TestPreferences::heldWriteThatFailsIsDropped()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QVERIFY(writeFile(blocker, QByteArray()));
    JsonFilePreferences prefs(blocker + QStringLiteral("/prefs.json"));
    prefs.holdWrites();
    // Does not throw although the folder can never be made: while writes are held, the failure
    // shows only at writeHeld.
    prefs.setString(QStringLiteral("pos.device_uuid"), QStringLiteral("d-1"));
    QVERIFY(prefs.contains(QStringLiteral("pos.device_uuid")));
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs.writeHeld());
    // Never sent on as if it were kept.
    QVERIFY(!prefs.contains(QStringLiteral("pos.device_uuid")));
    QVERIFY(prefs.keys().isEmpty());
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "support/file_modes.h"
#include "test_preferences.moc"
