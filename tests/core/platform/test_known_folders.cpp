#include "core/platform/known_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace zantiro;

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kEveryAccess = kOwnerOnly | QFile::ReadGroup | QFile::WriteGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

#ifdef Q_OS_WIN
// The user's %LOCALAPPDATA% as the system's environment gives it, read apart from the shell's
// call the code makes.
QString localAppData() { return QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")); }

bool liesInLocalAppData(const QString& path)
{
    const QString outer = QFileInfo(localAppData()).canonicalFilePath();
    const QString inner = QFileInfo(path).canonicalFilePath();
    return !outer.isEmpty() && inner.startsWith(outer + u'/', Qt::CaseInsensitive);
}
#endif

} // namespace

class TestKnownFolders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void theOwnFolderIsTheUsersAlone_data();
    void theOwnFolderIsTheUsersAlone();
    void filesHandedOnStayOutOfTheSharedTemporaryFolder();
};

void TestKnownFolders::theOwnFolderIsTheUsersAlone_data()
{
    QTest::addColumn<QString>("before"); // what "fichiers" is beforehand
    QTest::addColumn<QString>("where"); // the root it is asked in
    QTest::addColumn<bool>("given");
    QTest::newRow("nothing there") << "none"
                                   << "temporary" << true;
    QTest::newRow("a folder others may read") << "open folder"
                                              << "temporary" << true;
    QTest::newRow("a link to another folder") << "link"
                                              << "temporary" << false;
    QTest::newRow("a file") << "file"
                            << "temporary" << false;
    QTest::newRow("no root") << "none"
                             << "none" << false;
#ifdef Q_OS_WIN
    // Windows keeps the folder private by where it lies: inside %LOCALAPPDATA%, named either way.
    QTest::newRow("named with the system's separators") << "none"
                                                        << "native" << true;
    QTest::newRow("outside the user's local data") << "none"
                                                   << "outside" << false;
    QTest::newRow("beside it, under a name it begins") << "none"
                                                       << "beside" << false;
#endif
}

void TestKnownFolders::theOwnFolderIsTheUsersAlone()
{
    QFETCH(QString, before);
    QFETCH(QString, where);
    QFETCH(bool, given);
#ifdef Q_OS_WIN
    // Inside the user's %LOCALAPPDATA% unless the row asks for elsewhere: the public profile
    // every user reads, or a sibling whose name starts as "Local" does.
    const QString base = where == u"outside" ? QDir::fromNativeSeparators(qEnvironmentVariable("PUBLIC"))
        : where == u"beside"                 ? localAppData() + QStringLiteral("X")
                                             : localAppData();
    QVERIFY(!base.isEmpty());
    QVERIFY(QDir().mkpath(base));
    QTemporaryDir root(base + QStringLiteral("/known-XXXXXX"));
#else
    QTemporaryDir root;
#endif
    QVERIFY(root.isValid());
    QTemporaryDir elsewhere;
    const QString folder = root.filePath(QStringLiteral("fichiers"));
    if (before == u"open folder") {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    } else if (before == u"link") {
        QVERIFY(QFile::link(elsewhere.path(), folder));
    } else if (before == u"file") {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString asked = where == u"none" ? QString()
        : where == u"native"               ? QDir::toNativeSeparators(root.path())
                                           : root.path();
    const QString own = SystemKnownFolders::ownFolderIn(asked);
    QCOMPARE(!own.isEmpty(), given);
    if (!given)
        return;
    QCOMPARE(QDir::fromNativeSeparators(own), folder);
    QVERIFY(QFileInfo(own).isDir());
#ifdef Q_OS_WIN
    QVERIFY2(liesInLocalAppData(own), qPrintable(own));
#else
    QCOMPARE(int(QFileInfo(own).permissions() & kEveryAccess), int(kOwnerOnly));
#endif
}

// What keeps the files from other users is the folder itself, wherever the home folder lies (under
// the temporary folder too, as containers and build machines often have it).
void TestKnownFolders::filesHandedOnStayOutOfTheSharedTemporaryFolder()
{
    const QString folder = SystemKnownFolders().temporary();
    QVERIFY(!folder.isEmpty());
    const QFileInfo info(folder);
    QVERIFY2(!info.isSymLink(), qPrintable(folder));
    QVERIFY2(info.isDir(), qPrintable(folder));
#ifdef Q_OS_WIN
    QVERIFY2(liesInLocalAppData(folder), qPrintable(folder));
#else
    QCOMPARE(info.ownerId(), uint(::getuid()));
    QCOMPARE(int(info.permissions() & kEveryAccess), int(kOwnerOnly));
#endif
    QVERIFY2(info.canonicalFilePath() != QFileInfo(QDir::tempPath()).canonicalFilePath(), qPrintable(folder));
    QVERIFY2(info.canonicalFilePath() != QFileInfo(QDir::homePath()).canonicalFilePath(), qPrintable(folder));
}

QTEST_MAIN(TestKnownFolders)
#include "test_known_folders.moc"
