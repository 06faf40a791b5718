// One app per profile: a second start on a profile already open hands over to the app running
// there and ends, so no two windows share one stored session. Run as a child process
// ("--child <folder>"), this test's own executable is such a start: it prints what its claim gave
// and, when the profile is its own, a line for each start that asked for its window.
#include "core/platform/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace zantiro;

namespace {

const char* claimWord(SingleInstance::Claim claim)
{
    switch (claim) {
    case SingleInstance::Claim::ours:
        return "ours";
    case SingleInstance::Claim::handedOver:
        return "handedOver";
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
