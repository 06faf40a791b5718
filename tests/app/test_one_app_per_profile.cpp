// The app started twice on one profile: the second start hands over to the first, whose window
// comes to the front, and ends; on another profile both run. Both are the real executable.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The modules are written beside the app's executable, and every suite finds them there.
QString appPath() { return QDir(qEnvironmentVariable("QT_PLUGIN_PATH")).filePath(QStringLiteral("zantiro")); }

// Starts the real executable on its own profile root in the constructor and kills it in the
// destructor, so a failed check leaves no app behind. It must be declared after the temporary
// directory it runs in, so that the process ends before the directory is removed.
struct AppProcess {
    QProcess process;
    explicit AppProcess(const QString& profileRoot)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), profileRoot);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), profileRoot + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), profileRoot + QStringLiteral("/config"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Nothing listens there: the sign-in page asks nothing of it anyway.
        environment.insert(QStringLiteral("API_BASE_URL"), QStringLiteral("http://127.0.0.1:9/api"));
        process.setProcessEnvironment(environment);
        // Kept apart so that readErrors() sees what the app writes to standard error; merged
        // channels would put it in the standard output instead.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(appPath(), {});
    }
    ~AppProcess()
    {
        // The first app is still running when a passing test ends, so it is killed and then waited
        // for.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10'000);
        }
    }
    QByteArray errors;
    // Reading drains the process's buffer, so each read is added to `errors`. A message that
    // arrives in two pieces, or during an earlier poll, is still found whole.
    QByteArray readErrors()
    {
        errors += process.readAllStandardError();
        return errors;
    }
};

// The lock file's existence stands for a started app. This holds because each root is a fresh
// temporary directory, with no file from an earlier run.
bool holdsItsProfile(const QString& profileRoot)
{
    return QFile::exists(profileRoot + QStringLiteral("/data/Zantiro/Zantiro/instance.lock"));
}

const QByteArray kBroughtToFront = QByteArrayLiteral("the window comes to the front");

} // namespace

class TestOneAppPerProfile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondStartHandsOverToTheFirst_data()
    {
        QTest::addColumn<bool>("sameProfile");
        QTest::newRow("same profile") << true;
        QTest::newRow("another profile") << false;
    }

    void aSecondStartHandsOverToTheFirst()
    {
        QFETCH(bool, sameProfile);
        QVERIFY2(QFile::exists(appPath()), qPrintable(appPath()));
        QTemporaryDir first;
        QTemporaryDir other;
        AppProcess running(first.path());
        // The second start must wait for this, or either process could be the first on the
        // profile.
        QTRY_VERIFY_WITH_TIMEOUT(holdsItsProfile(first.path()), 30'000);

        AppProcess second(sameProfile ? first.path() : other.path());
        if (sameProfile) {
            QTRY_COMPARE_WITH_TIMEOUT(second.process.state(), QProcess::NotRunning, 30'000);
            QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.process.exitCode(), 0);
            // Polled, since the message may arrive after the second process has ended.
            QTRY_VERIFY_WITH_TIMEOUT(running.readErrors().contains(kBroughtToFront), 30'000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(holdsItsProfile(other.path()), 30'000);
            QCOMPARE(second.process.state(), QProcess::Running);
            QVERIFY(!running.readErrors().contains(kBroughtToFront));
        }
        QCOMPARE(running.process.state(), QProcess::Running);
    }
};

QTEST_MAIN(TestOneAppPerProfile)
#include "test_one_app_per_profile.moc"
