/*
 * Checks that readPickedFile gives back the bytes and name of a regular file within a byte bound,
 * and throws for a larger file, a folder, a missing path, a device or a pipe. The data method
 * names what to put at the path, the bound and the expected Outcome; the test method builds that
 * thing in a fresh temporary folder, calls readPickedFile and checks the result by Outcome.
 */
#include "core/platform/picked_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace zantiro;

namespace {

enum class Outcome { read, tooLarge, refused };

} // namespace

// QTest columns store their values through Qt's meta-type system, so the enum is declared to it,
// at global scope as the macro requires.
Q_DECLARE_METATYPE(Outcome)

class TestPickedFile : public QObject {
    Q_OBJECT

private slots:
    void onlyARegularFileWithinTheBoundIsRead_data();
    void onlyARegularFileWithinTheBoundIsRead();
};

void TestPickedFile::onlyARegularFileWithinTheBoundIsRead_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("a small file") << "small" << qint64(1024) << Outcome::read;
    // The test file holds 11 bytes for its first line, CR LF included, and 1 for the lone LF: 12
    // in all. A bound of 12 therefore passes and 11 fails.
    QTest::newRow("exactly the bound") << "small" << qint64(12) << Outcome::read;
    QTest::newRow("one byte past the bound") << "small" << qint64(11) << Outcome::tooLarge;
    QTest::newRow("a folder") << "folder" << qint64(1024) << Outcome::refused;
    QTest::newRow("nothing there") << "missing" << qint64(1024) << Outcome::refused;
#ifdef Q_OS_UNIX
    QTest::newRow("a link to a small file") << "link" << qint64(1024) << Outcome::read;
    // It reports a size of 0 and gives bytes without end: never opened.
    QTest::newRow("/dev/zero") << "/dev/zero" << qint64(20 * 1024 * 1024) << Outcome::refused;
    QTest::newRow("a link to /dev/zero") << "device link" << qint64(1024) << Outcome::refused;
    // Opening it would wait for a writer.
    QTest::newRow("a named pipe") << "pipe" << qint64(1024) << Outcome::refused;
#endif
}

void TestPickedFile::onlyARegularFileWithinTheBoundIsRead()
{
    QFETCH(QString, what);
    QFETCH(qint64, bound);
    QFETCH(Outcome, outcome);
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("unites.csv"));
    QFile file(small);
    // Opened without the Text flag, so no line ending is translated and the size stays 12 on every
    // platform.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("A;1;A-101\r\n");
    file.write("\n");
    file.close();
    QString path = what == u"small" ? small : folder.filePath(what);
    if (what == u"folder")
        QVERIFY(QDir(folder.path()).mkdir(what));
    if (what == u"link")
        QVERIFY(QFile::link(small, path));
    if (what == u"device link")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    // An absolute name is used as it stands, since folder.filePath is meant for relative names.
    if (what.startsWith(u'/'))
        path = what;
#ifdef Q_OS_UNIX
    if (what == u"pipe")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif

    switch (outcome) {
    case Outcome::read: {
        const PickedFile picked = readPickedFile(path, bound);
        QCOMPARE(picked.bytes, QByteArray("A;1;A-101\r\n\n"));
        // For a link this is the link's own name, not that of its target.
        QCOMPARE(picked.name, QFileInfo(path).fileName());
        break;
    }
    case Outcome::tooLarge:
        QVERIFY_THROWS_EXCEPTION(FileTooLargeError, readPickedFile(path, bound));
        break;
    case Outcome::refused:
        try {
            readPickedFile(path, bound);
            QFAIL("read");
        } catch (const FileTooLargeError&) {
            QFAIL("judged by its size");
        } catch (const std::runtime_error& error) {
            // Said in words, without the folder.
            QVERIFY(!QString::fromUtf8(error.what()).contains(folder.path()));
        }
        break;
    }
}

QTEST_GUILESS_MAIN(TestPickedFile)
#include "test_picked_file.moc"
