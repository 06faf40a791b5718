// The installer's checks, without a server: the download address, the version in a file name,
// the launch and its fallbacks, and the system's refusal of an unsigned installer.
#include "core/platform/clock.h"
#include "features/app_version/public/windows_update_service.h"
#include "support/await_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Records what the launch would ask of the system.
class RecordingPlatform final : public InstallerPlatform {
public:
    // The defaults describe a system where everything works: a valid signature, a start without
    // refusal and a handler that answers 0. A test changes only the step it wants to fail.
    bool signatureValid = true;
    // An empty text means the installer started; any other text is the reason for the refusal,
    // which the service reports in its progress lines.
    QString startRefusal;
    int fallbackCode = 0;

    QStringList verified;
    QList<InstallerCommand> started;
    QStringList opened;
    QList<int> exits;

    bool verifySignature(const QString& filePath, const QString& publisher) override
    {
        // Path and publisher are joined into one text, so a single comparison checks both, as in
        // "<path> by Zantiro".
        verified << filePath + QStringLiteral(" by ") + publisher;
        return signatureValid;
    }
    QString startDetached(const InstallerCommand& command) override
    {
        started << command;
        return startRefusal;
    }
    int openWithDefaultHandler(const QString& filePath) override
    {
        opened << filePath;
        return fallbackCode;
    }
    // Only notes the code. The test process has to live on to check it.
    void exitApplication(int code) override { exits << code; }
};

const QString kInstallerPath = QStringLiteral("/downloads/Zantiro-Setup.exe");

// Runs the task and returns the message of its WindowsUpdateException, or an empty text when it
// succeeds. An unexpected success therefore fails the caller's comparison, and any other type of
// exception passes through.
template <class T> QString failureOf(QCoro::Task<T>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const WindowsUpdateException& error) {
        return error.message();
    }
    return QString();
}

// The file is closed when the function returns, so the bytes are on disk before the service looks
// at them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A service writing into a temporary folder, with the recorder as its system.
struct Fixture {
    // Declared before the service because its path is needed to build the options. Members are
    // destroyed in reverse order, so the service goes before its folder is deleted.
    QTemporaryDir folder;
    std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
    std::unique_ptr<WindowsUpdateService> service;

    explicit Fixture(std::chrono::milliseconds headTimeout = std::chrono::milliseconds(120'000))
    {
        WindowsUpdateOptions options;
        // The lambda holds its own copy of the path, so it does not refer back to the fixture.
        options.targetFolder = [path = folder.path()] { return path; };
        options.platform = platform;
        // No pause before the exit, so awaiting a launch returns without a real delay;
        // endsOnlyAfterTheExitPause() checks the pause itself.
        options.exitDelay = std::chrono::milliseconds(0);
        options.headTimeout = headTimeout;
        service = std::make_unique<WindowsUpdateService>(options);
    }
    QString target() const { return service->targetPath(); }
};

} // namespace

class TestWindowsInstaller : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void acceptsOnlySecureInstallerUrls_data();
    void acceptsOnlySecureInstallerUrls();
    void mapsRefusedAnswers_data();
    void mapsRefusedAnswers();
    void readsTheVersionFromTheFileName_data();
    void readsTheVersionFromTheFileName();
    void savesUnderTheFixedName();
    void startsTheVerifiedInstallerThenEnds();
    void endsOnlyAfterTheExitPause();
    void refusesAnUnverifiedInstaller();
    void refusesAMissingFileAfterTheFirstLine();
    void handsARefusedStartToTheDefaultHandler_data();
    void handsARefusedStartToTheDefaultHandler();
    void runsNothingUnsigned();
};

// The same kinds of link as for AppVersionStatus::safeDownloadUrl(), but for the installer's own
// check. The two should stay in step, since a link the dialog accepts and the installer refuses
// would leave a mandatory update without a way forward.
void TestWindowsInstaller::acceptsOnlySecureInstallerUrls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https exe") << QStringLiteral("https://dl.example.com/Zantiro-Setup.exe") << true;
    QTest::newRow("capital extension") << QStringLiteral("https://dl.example.com/SETUP.EXE") << true;
    QTest::newRow("query behind") << QStringLiteral("https://dl.example.com/setup.exe?token=abc") << true;
    QTest::newRow("plain http") << QStringLiteral("http://dl.example.com/setup.exe") << false;
    QTest::newRow("other extension") << QStringLiteral("https://dl.example.com/setup.msi") << false;
    QTest::newRow("extension only in the query")
        << QStringLiteral("https://dl.example.com/get?f=setup.exe") << false;
    // The host is empty between the second and third slash, so https and .exe are not enough.
    QTest::newRow("no host") << QStringLiteral("https:///setup.exe") << false;
    QTest::newRow("relative") << QStringLiteral("setup.exe") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestWindowsInstaller::acceptsOnlySecureInstallerUrls()
{
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    // An accepted address must come back whole, including a query such as "?token=abc"; a refused
    // one throws instead of returning an empty address.
    if (accepted)
        QCOMPARE(validateSecureExeUrl(url), QUrl(url));
    else
        QVERIFY_THROWS_EXCEPTION(InvalidDownloadUrlException, validateSecureExeUrl(url));
}

void TestWindowsInstaller::mapsRefusedAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("not there yet") << 404
                                   << QStringLiteral("Le serveur ne contient pas encore cette version.");
    QTest::newRow("forbidden") << 403 << QStringLiteral("Vous n'avez pas accès au téléchargement.");
    // Status 0 stands for a request that got no HTTP answer at all, so the message speaks of the
    // connection and not of the server.
    QTest::newRow("no answer") << 0 << QStringLiteral("Impossible de contacter le serveur.");
    QTest::newRow("server error") << 500 << QStringLiteral("Erreur serveur.");
    // Only 403 has a text about access; 401 falls into the general message, like 500.
    QTest::newRow("unauthorised") << 401 << QStringLiteral("Erreur serveur.");
}

void TestWindowsInstaller::mapsRefusedAnswers()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    try {
        throwForDownloadStatus(status);
    } catch (const WindowsUpdateException& error) {
        QCOMPARE(error.message(), message);
        // what() must carry the same text encoded as UTF-8, which fromStdString() decodes;
        // otherwise the accents in "accès" would not survive.
        QCOMPARE(QString::fromStdString(error.what()), message);
        return;
    }
    // Reached only if nothing was thrown, because the handler above returns.
    QFAIL("no failure");
}

void TestWindowsInstaller::readsTheVersionFromTheFileName_data()
{
    QTest::addColumn<std::optional<QString>>("header");
    QTest::addColumn<std::optional<QString>>("version");
    const std::optional<QString> none;
    QTest::newRow("quoted") << std::optional<QString>(
        QStringLiteral("attachment; filename=\"Zantiro-Setup-1.4.2.exe\""))
                            << std::optional<QString>(QStringLiteral("1.4.2"));
    // Each part may have several digits: "2.10.0" must not be cut to "2.1".
    QTest::newRow("bare") << std::optional<QString>(
        QStringLiteral("attachment; filename=Zantiro-Setup-2.10.0.exe"))
                          << std::optional<QString>(QStringLiteral("2.10.0"));
    QTest::newRow("single quotes") << std::optional<QString>(
        QStringLiteral("attachment; filename='setup-3.0.1.exe'"))
                                   << std::optional<QString>(QStringLiteral("3.0.1"));
    // Two versions stand in the name; the first from the left, 1.2.3, is taken and 4.5.6 ignored.
    QTest::newRow("first run wins") << std::optional<QString>(
        QStringLiteral("filename=\"s-1.2.3-to-4.5.6.exe\""))
                                    << std::optional<QString>(QStringLiteral("1.2.3"));
    QTest::newRow("no version") << std::optional<QString>(
        QStringLiteral("attachment; filename=\"setup-latest.exe\""))
                                << none;
    // Three numbers are required, so "1.4" gives no version rather than a guessed "1.4.0".
    QTest::newRow("two numbers only")
        << std::optional<QString>(QStringLiteral("attachment; filename=\"setup-1.4.exe\"")) << none;
    // The header does contain 1.2.3, but not in a filename, so it does not count.
    QTest::newRow("version outside the file name")
        << std::optional<QString>(QStringLiteral("attachment; size=1.2.3")) << none;
    QTest::newRow("empty") << std::optional<QString>(QString()) << none;
    QTest::newRow("missing") << none << none;
}

void TestWindowsInstaller::readsTheVersionFromTheFileName()
{
    QFETCH(std::optional<QString>, header);
    QFETCH(std::optional<QString>, version);
    QCOMPARE(parseContentDispositionVersion(header), version);
}

void TestWindowsInstaller::savesUnderTheFixedName()
{
    Fixture f;
    // The name does not depend on the version being downloaded, so each download aims at the same
    // path in the folder.
    QCOMPARE(f.target(), f.folder.path() + QStringLiteral("/Zantiro-Setup-latest.exe"));
    // The command is the file's path and nothing more: the second member stays empty.
    QCOMPARE(WindowsUpdateService::installerCommand(f.target()), (InstallerCommand { f.target(), {} }));
}

void TestWindowsInstaller::startsTheVerifiedInstallerThenEnds()
{
    Fixture f;
    // The content is irrelevant here, as the recorder decides about the signature; the file only
    // has to exist.
    writeFile(f.target(), QByteArrayLiteral("MZ"));
    QStringList lines;
    awaitTask(f.service->launchInstaller(f.target(), [&lines](const QString& line) { lines << line; }));
    QCOMPARE(lines,
        (QStringList { QStringLiteral("Préparation de l’installation Windows..."),
            QStringLiteral("Lancement de l’installateur Windows..."),
            QStringLiteral("Installateur Windows lancé.") }));
    // The signature is checked once, against the publisher name "Zantiro", for the same path that
    // is then started.
    QCOMPARE(f.platform->verified, QStringList { f.target() + QStringLiteral(" by Zantiro") });
    QCOMPARE(f.platform->started, (QList<InstallerCommand> { InstallerCommand { f.target(), {} } }));
    QCOMPARE(f.platform->exits, QList<int> { 0 });
    // The default handler is a fallback only, so a successful start must not touch it.
    QVERIFY(f.platform->opened.isEmpty());
}

// Builds its own service instead of using Fixture, which sets the pause to zero. Here the default
// pause applies, measured by a clock that the test moves by hand.
void TestWindowsInstaller::endsOnlyAfterTheExitPause()
{
    QTemporaryDir folder;
    ManualScheduler time;
    const auto platform = std::make_shared<RecordingPlatform>();
    WindowsUpdateOptions options;
    options.targetFolder = [path = folder.path()] { return path; };
    options.platform = platform;
    // The service receives a plain pointer, so the scheduler is declared before it and outlives
    // it.
    options.scheduler = &time;
    WindowsUpdateService service(options);
    writeFile(service.targetPath(), QByteArrayLiteral("MZ"));
    QStringList lines;
    // The task is kept and not awaited yet: awaiting it here would wait for a pause that only the
    // calls to advance() can end.
    QCoro::Task<> launch
        = service.launchInstaller(service.targetPath(), [&lines](const QString& line) { lines << line; });
    // The third line shows that the installer has started and only the pause remains, so the clock
    // may now be moved.
    QTRY_COMPARE(lines.size(), 3);
    QCOMPARE(lines.last(), QStringLiteral("Installateur Windows lancé."));
    QCOMPARE(platform->started.size(), 1);
    // The pause is 3000 ms: after 2999 nothing has ended, and one more millisecond brings the
    // exit.
    time.advance(std::chrono::milliseconds(2999));
    QVERIFY(platform->exits.isEmpty());
    time.advance(std::chrono::milliseconds(1));
    QCOMPARE(platform->exits, QList<int> { 0 });
    // Lets the coroutine finish while the objects it uses still exist.
    awaitTask(std::move(launch));
}

void TestWindowsInstaller::refusesAnUnverifiedInstaller()
{
    Fixture f;
    f.platform->signatureValid = false;
    writeFile(f.target(), QByteArrayLiteral("MZ"));
    QCOMPARE(failureOf(f.service->launchInstaller(f.target())), UnverifiedInstallerException::kMessage);
    // A refused file is also deleted, so it cannot be started later from the folder. None of the
    // three steps after the check may have happened.
    QVERIFY(!QFile::exists(f.target()));
    QVERIFY(f.platform->started.isEmpty());
    QVERIFY(f.platform->opened.isEmpty());
    QVERIFY(f.platform->exits.isEmpty());
}

void TestWindowsInstaller::refusesAMissingFileAfterTheFirstLine()
{
    Fixture f;
    QStringList lines;
    // No file is written first. The preparation line still appears, because it is reported before
    // the file is looked for.
    QCOMPARE(
        failureOf(f.service->launchInstaller(f.target(), [&lines](const QString& line) { lines << line; })),
        QStringLiteral("Fichier introuvable après téléchargement."));
    QCOMPARE(lines, QStringList { QStringLiteral("Préparation de l’installation Windows...") });
    // Existence is tested before the signature, so the system is never asked about a missing file.
    QVERIFY(f.platform->verified.isEmpty());
    QVERIFY(f.platform->started.isEmpty());
}

void TestWindowsInstaller::handsARefusedStartToTheDefaultHandler_data()
{
    // Each code is what the default handler returns, and each outcome is the text expected after
    // kFallbackPrefix in the last progress line. A "%1" in it stands for the installer's path.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("taken") << 0 << QStringLiteral("done – done");
    QTest::newRow("unsupported system")
        << -2 << QStringLiteral("error – This operating system is not currently supported");
    QTest::newRow("other failure") << 1 << QStringLiteral("error – there are some errors when open %1");
}

void TestWindowsInstaller::handsARefusedStartToTheDefaultHandler()
{
    QFETCH(int, code);
    QFETCH(QString, outcome);
    Fixture f;
    f.platform->startRefusal = QStringLiteral("élévation requise");
    f.platform->fallbackCode = code;
    writeFile(f.target(), QByteArrayLiteral("MZ"));
    QStringList lines;
    // A refused start is no exception: the task ends normally, and the failure is told only
    // through the lines.
    awaitTask(f.service->launchInstaller(f.target(), [&lines](const QString& line) { lines << line; }));
    // The refusal's own reason comes third, where a successful start would say "Installateur
    // Windows lancé.", and the handler's outcome follows it.
    QCOMPARE(lines,
        (QStringList { QStringLiteral("Préparation de l’installation Windows..."),
            QStringLiteral("Lancement de l’installateur Windows..."),
            QStringLiteral("Erreur lancement installateur: élévation requise"),
            WindowsUpdateService::kFallbackPrefix + outcome.replace(QStringLiteral("%1"), f.target()) }));
    QCOMPARE(f.platform->opened, QStringList { f.target() });
    // The application stays open even in the "taken" row, where the handler reported success.
    QVERIFY(f.platform->exits.isEmpty());
}

void TestWindowsInstaller::runsNothingUnsigned()
{
    // The system's own check: Windows asks WinVerifyTrust, which refuses a file no publisher signed;
    // elsewhere nothing downloaded is ever run.
    QTemporaryDir folder;
    // No platform is set, unlike in the other launch tests, so the service uses its real one and
    // the refusal comes from there.
    WindowsUpdateOptions options;
    options.targetFolder = [path = folder.path()] { return path; };
    options.exitDelay = std::chrono::milliseconds(0);
    WindowsUpdateService service(options);
#ifdef Q_OS_WIN
    // The two letters and 510 zero bytes make a 512-byte file without a signature.
    writeFile(service.targetPath(), QByteArrayLiteral("MZ") + QByteArray(510, '\0'));
#else
    // A script that would run and succeed if started, so the refusal cannot be put down to a file
    // the system could not execute.
    writeFile(service.targetPath(), QByteArrayLiteral("#!/bin/sh\nexit 0\n"));
#endif
    QCOMPARE(
        failureOf(service.launchInstaller(service.targetPath())), UnverifiedInstallerException::kMessage);
    // The real platform's refusal must have the same effect as the recorded one: the file is gone.
    QVERIFY(!QFile::exists(service.targetPath()));
}

// The installer's checks need no window, only an event loop for the coroutines and timers.
QTEST_GUILESS_MAIN(TestWindowsInstaller)
#include "test_windows_installer.moc"
