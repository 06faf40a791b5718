/*
 * Checks the Windows update service against a local HTTP server, with a recorder standing in for
 * the system, so no case starts an installer or ends the test process. A case starts a Server,
 * builds a Fixture whose service writes into its own temporary folder, plants an answer or a
 * fault, then awaits one service call. The outcome is read from the exception's message, the
 * requests the server logged and the file at the target path. Answers have to be planted before
 * the call is awaited.
 */
#include "features/app_version/public/windows_update_service.h"
#include "standin/standin_server.h"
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
    // Set these before the call: each override hands its value back unchanged.
    bool signatureValid = true;
    QString startRefusal;
    int fallbackCode = 0;

    // One list per kind of call, each in the order the calls came.
    QStringList verified;
    QList<InstallerCommand> started;
    QStringList opened;
    QList<int> exits;

    bool verifySignature(const QString& filePath, const QString& publisher) override
    {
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
    // Returns to its caller, unlike a real exit, so whatever follows the call still runs.
    void exitApplication(int code) override { exits << code; }
};

// Serves both to plant an answer and to build the requested URL; the two must match for the answer
// to be found.
const QString kInstallerPath = QStringLiteral("/downloads/Zantiro-Setup.exe");

// Awaits the task to its end and drops its result. Success gives an empty string, so comparing
// with a real message also fails when the call wrongly succeeds. An exception of another type
// passes through to the test.
template <class T> QString failureOf(QCoro::Task<T>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const WindowsUpdateException& error) {
        return error.message();
    }
    return QString();
}

// Returns void because QVERIFY leaves with a plain return. Opening truncates an existing file, and
// the bytes are flushed when the QFile goes out of scope, before the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so absence has to be checked with QFile::exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A service writing into a temporary folder, with the recorder as its system.
struct Fixture {
    // Declared first, so destroyed last: the service goes before the folder it writes into is
    // removed.
    QTemporaryDir folder;
    std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
    std::unique_ptr<WindowsUpdateService> service;

    // The default of two minutes keeps the timeout out of the ordinary cases; those about a silent
    // or absent server pass a shorter one.
    explicit Fixture(std::chrono::milliseconds headTimeout = std::chrono::milliseconds(120'000))
    {
        WindowsUpdateOptions options;
        // The closure holds its own copy of the path and needs nothing from the fixture later.
        options.targetFolder = [path = folder.path()] { return path; };
        options.platform = platform;
        options.exitDelay = std::chrono::milliseconds(0);
        options.headTimeout = headTimeout;
        service = std::make_unique<WindowsUpdateService>(options);
    }
    QString target() const { return service->targetPath(); }
};

// Listens from construction until it leaves scope. Without a listening server no result would mean
// anything, so a failed start aborts the whole run.
struct Server {
    standin::StandinServer server;
    Server()
    {
        if (!server.listen())
            qFatal("stand-in did not start");
    }
    QUrl url(const QString& path) const { return server.url(path); }
};

} // namespace

class TestWindowsUpdateService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusesBeforeSendingAnything();
    void headCheckGivesTheDispositionOrFails_data();
    void headCheckGivesTheDispositionOrFails();
    void headCheckWithoutAnAnswerIsANetworkFailure_data();
    void headCheckWithoutAnAnswerIsANetworkFailure();
    void aServerNotListeningCannotBeContacted();
    void downloadsWithProgressReplacingTheOldFile();
    void failedDownloadLeavesNoInstaller();
};

// Other cases pass the same kind of address straight to headCheck and download, which accept it.
// The refusal therefore belongs to updateWindowsApp, and the empty log shows that it comes before
// any request.
void TestWindowsUpdateService::refusesBeforeSendingAnything()
{
    Server s;
    Fixture f;
    const QString url = s.url(kInstallerPath).toString();
    QString message;
    try {
        awaitTask(f.service->updateWindowsApp(url));
    } catch (const WindowsUpdateException& error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("URL de téléchargement invalide."));
    QVERIFY(s.server.requests().isEmpty());
    QVERIFY(!QFile::exists(f.target()));
}

// An empty failure means the call must succeed; an empty disposition leaves the header out of the
// answer.
void TestWindowsUpdateService::headCheckGivesTheDispositionOrFails_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("disposition");
    QTest::addColumn<QString>("failure");
    QTest::newRow("with a file name")
        << 200 << QByteArray("attachment; filename=\"Zantiro-Setup-1.4.2.exe\"") << QString();
    QTest::newRow("without the header") << 200 << QByteArray() << QString();
    QTest::newRow("not there yet") << 404 << QByteArray()
                                   << QStringLiteral("Le serveur ne contient pas encore cette version.");
    QTest::newRow("forbidden") << 403 << QByteArray()
                               << QStringLiteral("Vous n'avez pas accès au téléchargement.");
    QTest::newRow("server error") << 503 << QByteArray() << QStringLiteral("Erreur serveur.");
}

void TestWindowsUpdateService::headCheckGivesTheDispositionOrFails()
{
    QFETCH(int, status);
    QFETCH(QByteArray, disposition);
    QFETCH(QString, failure);
    Server s;
    Fixture f;
    standin::Answer answer = standin::Answer::empty(status);
    if (!disposition.isEmpty())
        answer.withHeader("Content-Disposition", disposition);
    s.server.answerWith("HEAD", kInstallerPath, answer);

    // Stays empty both when the call throws and when the header is absent; the message compared
    // first tells the two apart.
    std::optional<QString> header;
    QString message;
    try {
        header = awaitTask(f.service->headCheck(s.url(kInstallerPath)));
    } catch (const WindowsUpdateException& error) {
        message = error.message();
    }
    QCOMPARE(message, failure);
    // A 200 without the header must give nullopt, not an empty string.
    if (failure.isEmpty())
        QCOMPARE(header,
            disposition.isEmpty() ? std::nullopt : std::optional<QString>(QString::fromUtf8(disposition)));
    // Exactly one HEAD, so an error status is not retried, and it carries no credentials.
    const QList<standin::HttpRequest> sent = s.server.requestsTo(kInstallerPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].method, QByteArray("HEAD"));
    QVERIFY(!sent[0].hasHeader("Authorization"));
}

// The first row ends by the fixture's 300 ms timeout, the others by the connection closing, hence
// the two messages.
void TestWindowsUpdateService::headCheckWithoutAnAnswerIsANetworkFailure_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("failure");
    QTest::newRow("held past the timeout") << QStringLiteral("hold=30") << ServerTooSlowException::kMessage;
    QTest::newRow("closed without an answer")
        << QStringLiteral("drop") << DownloadInterruptedException::kMessage;
    QTest::newRow("closed after running")
        << QStringLiteral("reset") << DownloadInterruptedException::kMessage;
}

// Each way of getting no answer says its own cause, never that the server could not be reached.
void TestWindowsUpdateService::headCheckWithoutAnAnswerIsANetworkFailure()
{
    QFETCH(QString, fault);
    QFETCH(QString, failure);
    Server s;
    Fixture f(std::chrono::milliseconds(300));
    // If the fault did not fire, this 200 would make the call succeed and the comparison fail.
    s.server.answerWith("HEAD", kInstallerPath, standin::Answer::empty(200));
    // Every time: the network layer sends a closed HEAD once more by itself.
    const std::optional<standin::Fault> planted = standin::Fault::parse(
        QStringLiteral("HEAD ") + kInstallerPath + QLatin1Char(' ') + fault + QStringLiteral(" 0"));
    QVERIFY(planted);
    s.server.faults().add(*planted);
    QCOMPARE(failureOf(f.service->headCheck(s.url(kInstallerPath))), failure);
}

void TestWindowsUpdateService::aServerNotListeningCannotBeContacted()
{
    Fixture f(std::chrono::milliseconds(3000));
    QUrl url;
    {
        // Destroyed at the end of the block, which leaves a well-formed URL whose port no longer
        // has this server behind it.
        Server gone;
        url = gone.url(kInstallerPath);
    }
    QCOMPARE(failureOf(f.service->headCheck(url)), NetworkUnavailableException::kMessage);
}

// The target already holds an older file, so equal contents prove a full replacement.
void TestWindowsUpdateService::downloadsWithProgressReplacingTheOldFile()
{
    Server s;
    Fixture f;
    const QByteArray installer(256 * 1024, 'z');
    s.server.answerWith(
        "GET", kInstallerPath, standin::Answer::raw(200, installer, "application/octet-stream"));
    writeFile(f.target(), QByteArrayLiteral("an older installer"));

    QList<double> progress;
    awaitTask(
        f.service->download(s.url(kInstallerPath), f.target(), [&progress](double p) { progress << p; }));
    QCOMPARE(readFile(f.target()), installer);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), 1.0);
    // Equal neighbours pass: progress may repeat a value but not go back.
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
    QVERIFY(progress.first() >= 0.0);
}

// The HTML error page must not be saved as an installer, and the older file has to go too, so
// nothing is left to launch by mistake. The empty callback shows that progress is optional.
void TestWindowsUpdateService::failedDownloadLeavesNoInstaller()
{
    Server s;
    Fixture f;
    s.server.answerWith("GET", kInstallerPath,
        standin::Answer::raw(404, QByteArrayLiteral("<html>introuvable</html>"), "text/html"));
    writeFile(f.target(), QByteArrayLiteral("an older installer"));
    QCOMPARE(failureOf(f.service->download(s.url(kInstallerPath), f.target(), {})),
        QStringLiteral("Le serveur ne contient pas encore cette version."));
    QVERIFY(!QFile::exists(f.target()));
}

// The network code needs an event loop but no window.
QTEST_GUILESS_MAIN(TestWindowsUpdateService)
#include "test_windows_update_service.moc"
