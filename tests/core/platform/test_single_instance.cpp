// One app per profile: a second start on a profile already open hands over to the app running
// there and ends, so no two windows share one stored session. Run as a child process
// ("--child <folder>"), this test's own executable is such a start: it prints what its claim gave
// and, when the profile is its own, a line for each start that asked for its window.
#include "core/platform/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace zantiro;

namespace {

const char* claimWord(SingleInstance::Claim claim)
{
    switch (claim) {
    case SingleInstance::Claim::ours:
        return "ours";
    case SingleInstance::Claim::handedOver:
        return "handedOver";
    case SingleInstance::Claim::unanswered:
        return "unanswered";
    case SingleInstance::Claim::unchecked:
        break;
    }
    return "unchecked";
}

int runChild(const QString& folder)
{
    SingleInstance instance(folder);
    const SingleInstance::Claim claim = instance.claim();
    std::printf("%s\n", claimWord(claim));
    std::fflush(stdout);
    if (claim != SingleInstance::Claim::ours)
        return 0;
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::printf("shown\n");
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}

struct Child {
    QProcess process;
    explicit Child(const QString& folder)
    {
        process.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), folder });
    }
    ~Child()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10'000);
        }
    }
    QByteArray output;
    QByteArray read()
    {
        output += process.readAllStandardOutput();
        return output;
    }
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondStartOnAProfileHandsOver_data()
    {
        QTest::addColumn<bool>("sameProfile");
        QTest::addColumn<QString>("secondClaim");
        QTest::newRow("same profile") << true << QStringLiteral("handedOver");
        QTest::newRow("another profile") << false << QStringLiteral("ours");
    }

    // Two processes, as two starts of the app.
    void aSecondStartOnAProfileHandsOver()
    {
        QFETCH(bool, sameProfile);
        QFETCH(QString, secondClaim);
        QTemporaryDir first;
        QTemporaryDir other;
        Child running(first.path());
        QTRY_COMPARE_WITH_TIMEOUT(running.read(), QByteArray("ours\n"), 10'000);

        Child second(sameProfile ? first.path() : other.path());
        const QByteArray claimed = secondClaim.toLatin1() + QByteArray("\n");
        QTRY_VERIFY_WITH_TIMEOUT(second.read().startsWith(claimed), 10'000);
        if (sameProfile) {
            // It ends by itself, and the running one came to the front.
            QTRY_COMPARE_WITH_TIMEOUT(second.process.state(), QProcess::NotRunning, 10'000);
            QCOMPARE(second.process.exitCode(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(running.read(), QByteArray("ours\nshown\n"), 10'000);
        } else {
            QCOMPARE(second.process.state(), QProcess::Running);
            QCOMPARE(running.read(), QByteArray("ours\n"));
        }
        QCOMPARE(running.process.state(), QProcess::Running);
    }

    // In one process: the claim and the request for the window.
    void theRunningOneIsAskedForItsWindow()
    {
        QTemporaryDir profile;
        SingleInstance running(profile.path());
        QCOMPARE(running.claim(), SingleInstance::Claim::ours);
        QSignalSpy shown(&running, &SingleInstance::activationRequested);
        Child second(profile.path());
        QTRY_VERIFY_WITH_TIMEOUT(second.read().startsWith("handedOver\n"), 10'000);
        QTRY_COMPARE(shown.size(), 1);
    }

    // A lock left by an app that crashed does not keep the profile from opening.
    void aLockOfAnEndedAppIsTakenOver()
    {
        QTemporaryDir profile;
        {
            QProcess ended;
            ended.start(
                QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), profile.path() });
            QVERIFY(ended.waitForReadyRead(10'000));
            QCOMPARE(ended.readAllStandardOutput(), QByteArray("ours\n"));
            ended.kill();
            QVERIFY(ended.waitForFinished(10'000));
        }
        QVERIFY(QFile::exists(QDir(profile.path()).filePath(QStringLiteral("instance.lock"))));
        SingleInstance next(profile.path());
        QCOMPARE(next.claim(), SingleInstance::Claim::ours);
    }

    // The lock held by an app that never answers: the second start waits the time it promises,
    // then says so, instead of ending without a word.
    void anAppThatDoesNotAnswerIsSaidSo()
    {
        QTemporaryDir profile;
        QLockFile held(QDir(profile.path()).filePath(QStringLiteral("instance.lock")));
        QVERIFY(held.tryLock(0));
        QElapsedTimer waited;
        waited.start();
        Child second(profile.path());
        QTRY_COMPARE_WITH_TIMEOUT(second.read(), QByteArray("unanswered\n"), 20'000);
        QVERIFY2(waited.elapsed() >= 2000, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(SingleInstance::unansweredWords().startsWith(QStringLiteral("Zantiro est déjà ouvert")));
    }

    // Another local user listening first in the shared temporary folder, under the name it would
    // have had there, hears nothing: the profile's own app is asked.
    void aListenerInTheSharedFolderHearsNothing()
    {
        QTemporaryDir profile;
        Child running(profile.path());
        QTRY_COMPARE_WITH_TIMEOUT(running.read(), QByteArray("ours\n"), 10'000);
        const QByteArray folder = QDir::cleanPath(QDir(profile.path()).absolutePath()).toUtf8();
        const QString shared = QStringLiteral("zantiro-")
            + QString::fromLatin1(
                QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
        QLocalServer::removeServer(shared);
        QLocalServer first;
        QVERIFY(first.listen(shared));
        QVERIFY(SingleInstance::serverName(profile.path()) != first.fullServerName());
        Child second(profile.path());
        QTRY_VERIFY_WITH_TIMEOUT(second.read().startsWith("handedOver\n"), 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(running.read(), QByteArray("ours\nshown\n"), 10'000);
        QVERIFY(!first.hasPendingConnections());
    }

    // The socket's place is the user's alone, and the profile with it.
    void theSocketAndTheProfileAreTheUsers()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir root;
        const QString profilePath = QDir(root.path()).filePath(QStringLiteral("profil"));
        SingleInstance running(profilePath);
        QCOMPARE(running.claim(), SingleInstance::Claim::ours);
        const QString socket = SingleInstance::serverName(profilePath);
        const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        const QFileInfo place(QFileInfo(socket).absolutePath());
        QCOMPARE(place.ownerId(), uint(::geteuid()));
        QCOMPARE(place.permissions() & others, QFile::Permissions());
        const QFileInfo folder(profilePath);
        QCOMPARE(folder.permissions() & others, QFile::Permissions());
        QVERIFY(folder.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QFileInfo lock(QDir(profilePath).filePath(QStringLiteral("instance.lock")));
        QCOMPARE(lock.permissions() & others, QFile::Permissions());
#else
        QSKIP("Unix modes");
#endif
    }

    // A listener found at the socket's place that is another user's is refused, never told the
    // user starts again.
    void aListenerOfAnotherUserIsRefused()
    {
#ifdef Q_OS_UNIX
        if (::geteuid() != 0)
            QSKIP("giving a socket to another user takes root");
        QTemporaryDir profile;
        QLockFile held(QDir(profile.path()).filePath(QStringLiteral("instance.lock")));
        QVERIFY(held.tryLock(0));
        const QString place = SingleInstance::serverName(profile.path());
        QLocalServer::removeServer(place);
        QLocalServer other;
        QVERIFY(other.listen(place));
        QCOMPARE(::chown(QFile::encodeName(place).constData(), 65534, 65534), 0);
        Child second(profile.path());
        QTRY_COMPARE_WITH_TIMEOUT(second.read(), QByteArray("unanswered\n"), 20'000);
        QVERIFY(!other.hasPendingConnections());
#else
        QSKIP("Unix sockets");
#endif
    }

    void theNameFollowsTheFolder()
    {
        QCOMPARE(SingleInstance::serverName(QStringLiteral("/home/a/Zantiro")),
            SingleInstance::serverName(QStringLiteral("/home/a/./Zantiro/")));
        QVERIFY(SingleInstance::serverName(QStringLiteral("/home/a/Zantiro"))
            != SingleInstance::serverName(QStringLiteral("/home/b/Zantiro")));
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]));
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_single_instance.moc"
