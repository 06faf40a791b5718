#include "core/platform/known_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace zantiro;

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kEveryAccess = kOwnerOnly | QFile::ReadGroup | QFile::WriteGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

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
    QTest::addColumn<bool>("given");
    QTest::newRow("nothing there") << "none" << true;
    QTest::newRow("a folder others may read") << "open folder" << true;
    QTest::newRow("a link to another folder") << "link" << false;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("no root") << "no root" << false;
}

void TestKnownFolders::theOwnFolderIsTheUsersAlone()
{
    QFETCH(QString, before);
    QFETCH(bool, given);
    QTemporaryDir root;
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
    const QString own = SystemKnownFolders::ownFolderIn(before == u"no root" ? QString() : root.path());
    QCOMPARE(!own.isEmpty(), given);
    if (!given)
        return;
    QCOMPARE(own, folder);
    QVERIFY(QFileInfo(own).isDir());
    QCOMPARE(int(QFileInfo(own).permissions() & kEveryAccess), int(kOwnerOnly));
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
    QCOMPARE(info.ownerId(), uint(::getuid()));
    QCOMPARE(int(info.permissions() & kEveryAccess), int(kOwnerOnly));
    QVERIFY2(info.canonicalFilePath() != QFileInfo(QDir::tempPath()).canonicalFilePath(), qPrintable(folder));
    QVERIFY2(info.canonicalFilePath() != QFileInfo(QDir::homePath()).canonicalFilePath(), qPrintable(folder));
}

QTEST_MAIN(TestKnownFolders)
#include "test_known_folders.moc"
