/*
 * Drives the help page and its log-access service through scripted doubles, so that downloading,
 * signature checking, launching, exiting and opening links can be observed without touching the
 * real system. The Page fixture signs a user in, passes doubles in through the page's seams and
 * shows the window; tests then press buttons by object name and read back the status label, the
 * snack bar and the recorded calls. Network replies come from the fixture's local server and
 * arrive through the event loop, hence the QTRY macros, while time moves only when a test advances
 * the manual clock. Answers must be scripted before the press that needs them.
 */
#include "common/widgets/busy_button.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/host_platform.h"
#include "core/platform/system_opener.h"
#include "core/state/provider_container.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "features/app_context/public/providers.h"
#include "features/help/data/performance_log_access_service.h"
#include "features/help/presentation/notes_pratiques_page.h"
#include "support/app_fixture.h"
#include "support/snackbar_probe.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Keeps the URL before answering, so an opening that is refused through answer = false is still
// listed in opened.
class RecordingOpener final : public SystemOpener {
public:
    QList<QUrl> opened;
    bool answer = true;
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return answer;
    }
};

// Records what the launch would ask of the system.
class RecordingPlatform final : public InstallerPlatform {
public:
    // Returned for every check; setting it to false stands for a refused signature.
    bool signatureValid = true;
    // Empty means the start is accepted. With any other text the page falls back to the default
    // handler, which relaunchVerifiesAgain relies on.
    QString startRefusal;
    QStringList verified;
    QList<InstallerCommand> started;
    // Exit codes are collected instead of ending the process, which would stop the test run
    // itself.
    QList<int> exits;

    // The path is noted before the answer, so refused checks count too; the second argument is
    // ignored.
    bool verifySignature(const QString& filePath, const QString&) override
    {
        verified << filePath;
        return signatureValid;
    }
    QString startDetached(const InstallerCommand& command) override
    {
        started << command;
        return startRefusal;
    }
    // Reports 0 without recording the call, so tests notice this fallback through the page's
    // messages and the relaunch button.
    int openWithDefaultHandler(const QString&) override { return 0; }
    void exitApplication(int code) override { exits << code; }
};

// The parent folder must already exist, since QFile does not create folders. WriteOnly replaces
// earlier content, and a failed open leaves nothing written and reports nothing. The file is
// closed when the local object goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Used for the default URL, the scripted answers and the request counts alike. Its last segment is
// also the file name that Page::installer() expects on disk.
const QString kInstallerPath = QStringLiteral("/windows/stable/Zantiro-Setup-latest.exe");

// A log in a temporary folder, a desktop beside it, the manual clock for the copies' names.
struct LogFolders {
    QTemporaryDir root;
    QString log() const { return root.filePath(QStringLiteral("logs/performance.log")); }
    // Only a path: the folder is not created here, which lets tests check both that a copy makes
    // it and that a refusal does not.
    QString desktop() const { return root.filePath(QStringLiteral("Bureau")); }
    // Makes the logs folder first, because writeFile cannot. The bytes are fixed so that a copy
    // can be compared with them.
    void writeLog() const
    {
        QDir().mkpath(root.filePath(QStringLiteral("logs")));
        writeFile(log(), QByteArrayLiteral("2026-01-01T09:00:00 ACTION name=scan\n"));
    }
};

// The page over the stand-in, with a recording platform, folders of its own and a manual clock.
struct Page {
    // Declared first and so destroyed last: the container and scheduler in it are still alive when
    // the page goes away.
    AppFixture f { AppFixtureOptions { .manualClock = true } };
    LogFolders folders;
    QTemporaryDir documents;
    RecordingOpener opener;
    // Shared with the page's seams, so a test can change its answers after the page has been
    // built.
    std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
    QList<QUrl> chats;
    bool chatOpens = true;
    QWidget window;
    // Owned by window as its Qt parent, but deleted earlier by ~Page. Deleting a child removes it
    // from its parent, so window does not delete it again.
    NotesPratiquesPage* page = nullptr;

    explicit Page(bool loopbackDownload = true, QString installerUrl = {})
    {
        // Fixed before the page is built, so the run does not depend on the locale of the machine.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
        f.signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
        // Must come before the page is constructed, so that whatever it reads from this provider
        // is the recording opener.
        f.container->overrideWithValue(systemOpenerProvider, static_cast<SystemOpener*>(&opener));
        NotesPratiquesPage::Seams seams;
        // With false, fetch stays unset and the page takes its own download path, including the
        // URL rule that refuses plain http.
        if (loopbackDownload)
            // The steps after the URL rule, so the stand-in's plain http serves the installer.
            seams.fetch
                = [](WindowsUpdateService& service, QString url, std::function<void(double)> progress) {
                      return service.fetchInstaller(QUrl(url), std::move(progress));
                  };
        seams.update.platform = platform;
        // This lambda and the ones below capture this and look the value up when called, so the
        // Page object has to stay at the same address for as long as the page lives.
        seams.update.targetFolder = [this] { return documents.path(); };
        seams.installerUrl = installerUrl.isEmpty() ? f.url(kInstallerPath) : installerUrl;
        seams.logs.logPath = [this] { return std::optional<QString>(folders.log()); };
        seams.logs.desktopPath = [this] { return std::optional<QString>(folders.desktop()); };
        // The same scheduler that tests advance for the exit delay, so log copy names and delayed
        // actions share one notion of time.
        seams.logs.clock = &f.scheduler;
        seams.support = SupportContactService([this](const QUrl& url) {
            chats << url;
            return chatOpens;
        });
        // The seams are moved in, so they must be complete by this point.
        page = new NotesPratiquesPage(*f.container, std::move(seams), &window);
        window.resize(1000, 760);
        page->resize(1000, 760);
        // Needed for the visibility checks: a child widget reports isVisible() as true only once
        // its window is shown.
        window.show();
    }
    ~Page() { delete page; }

    // Gives null when no child has both this name and this type. Callers use the result at once,
    // so the names here must match the page's object names exactly.
    template <class T = BusyButton> T* find(const QString& name) const { return page->findChild<T*>(name); }
    QString status() const { return find<QLabel>(QStringLiteral("notesPratiquesStatus"))->text(); }
    // The click is delivered before this returns, so a test may check the immediate state, such as
    // a busy button, before any network reply is handled.
    void press(const QString& name) const { QTest::mouseClick(find(name), Qt::LeftButton); }
    // The name comes from the URL, not from the Content-Disposition header: tests that serve
    // "Zantiro-Setup-2.4.1.exe" still find the file under this path.
    QString installer() const { return documents.filePath(QStringLiteral("Zantiro-Setup-latest.exe")); }
    // Scripts both requests of an update. Only the HEAD answer carries the disposition, so the
    // version shown later has to come from there; the GET answer is 256 * 1024 = 262144 filler
    // bytes.
    void serveInstaller(const QByteArray& disposition)
    {
        standin::Answer head = standin::Answer::empty(200);
        head.withHeader("Content-Disposition", disposition);
        f.server.answerWith("HEAD", kInstallerPath, head);
        f.server.answerWith("GET", kInstallerPath,
            standin::Answer::raw(200, QByteArray(256 * 1024, 'z'), "application/octet-stream"));
    }
};

} // namespace

// Qt Test runs each private slot as a test, and the slot ending in _data supplies rows to the one
// sharing its name. The first tests use the log service alone, the later ones go through a whole
// page. Each builds its own fixture, so none depends on what another left behind.
class TestNotesPratiquesPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiesTheLogUnderAFreeName();
    void refusesWithoutLogOrDesktop_data();
    void refusesWithoutLogOrDesktop();
    void opensTheLogFolderAsALocalUrl();
    void desktopIsTheUsersFolderElsewhereThanWindows();

    void showsTheNotesAndNoStatus();
    void aMissingVersionIsSaidInTheStatusAndASnackBar();
    void anUnsafeUrlSendsNothing();
    void downloadsLaunchesAndEndsThreeSecondsLater();
    void aRefusedSignatureRunsNothing();
    void relaunchVerifiesAgain();
    void reloadsTheMenu();
    void copiesTheLogFromThePage();
    void contactsSupport();
};

// Names carry the time down to the minute, so copies made within the same minute collide and get a
// counter. The first is made at 08:05:12 and the next two at 08:05:42: all share the stem ending
// in 0805, giving ".log", "-1.log" and "-2.log".
void TestNotesPratiquesPage::copiesTheLogUnderAFreeName()
{
    LogFolders folders;
    folders.writeLog();
    ManualScheduler clock(QDateTime(QDate(2026, 3, 7), QTime(8, 5, 12)));
    RecordingOpener opener;
    const PerformanceLogAccessService service(opener,
        { .logPath = [&folders] { return std::optional<QString>(folders.log()); },
            .desktopPath = [&folders] { return std::optional<QString>(folders.desktop()); },
            .clock = &clock });
    // The desktop folder does not exist yet: it is made first.
    const QString first = service.copyLogToDesktop();
    clock.advance(std::chrono::seconds(30));
    const QString second = service.copyLogToDesktop();
    const QString third = service.copyLogToDesktop();
    const QString stem
        = QDir::toNativeSeparators(folders.desktop() + QStringLiteral("/Zantiro-performance-20260307-0805"));
    QCOMPARE(first, stem + QStringLiteral(".log"));
    QCOMPARE(second, stem + QStringLiteral("-1.log"));
    QCOMPARE(third, stem + QStringLiteral("-2.log"));
    // Reads a suffixed copy, to show that a name collision still yields the full content.
    QFile copy(second);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArrayLiteral("2026-01-01T09:00:00 ACTION name=scan\n"));
}

// An empty failure text means that the call must succeed. In the first row the path is known but
// the file is missing: copying fails, yet opening the folder does not. In the last row the log
// exists, so the missing desktop is the only thing left to refuse.
void TestNotesPratiquesPage::refusesWithoutLogOrDesktop_data()
{
    QTest::addColumn<bool>("hasLogPath");
    QTest::addColumn<bool>("hasLogFile");
    QTest::addColumn<bool>("hasDesktop");
    QTest::addColumn<QString>("copyFailure");
    QTest::addColumn<QString>("folderFailure");
    const QString noLog = QStringLiteral("Aucun log de performance disponible pour le moment.");
    QTest::newRow("no log file yet") << true << false << true << noLog << QString();
    QTest::newRow("no log path") << false << false << true << noLog
                                 << QStringLiteral("Dossier de logs indisponible.");
    QTest::newRow("no desktop") << true << true << false
                                << QStringLiteral("Impossible de localiser le Bureau Windows.") << QString();
}

void TestNotesPratiquesPage::refusesWithoutLogOrDesktop()
{
    QFETCH(bool, hasLogPath);
    QFETCH(bool, hasLogFile);
    QFETCH(bool, hasDesktop);
    QFETCH(QString, copyFailure);
    QFETCH(QString, folderFailure);
    LogFolders folders;
    if (hasLogFile)
        folders.writeLog();
    RecordingOpener opener;
    // No row expects a successful copy, so no clock is given. The lambdas refer to this row's
    // local values, which outlive the service.
    const PerformanceLogAccessService service(opener,
        { .logPath = [&] { return hasLogPath ? std::optional<QString>(folders.log()) : std::nullopt; },
            .desktopPath
            = [&] { return hasDesktop ? std::optional<QString>(folders.desktop()) : std::nullopt; },
            .clock = nullptr });
    // Stays empty unless something is thrown, so one comparison covers both the refusing and the
    // succeeding rows.
    QString copied;
    try {
        service.copyLogToDesktop();
    } catch (const std::exception& error) {
        copied = QString::fromStdString(error.what());
    }
    QCOMPARE(copied, copyFailure);
    QString opened;
    try {
        service.openLogsFolder();
    } catch (const std::exception& error) {
        opened = QString::fromStdString(error.what());
    }
    QCOMPARE(opened, folderFailure);
    // A refused copy must not leave an empty desktop folder behind, whichever condition was
    // missing.
    QVERIFY(!QDir(folders.desktop()).exists());
}

void TestNotesPratiquesPage::opensTheLogFolderAsALocalUrl()
{
    QTemporaryDir root;
    // A profile path holding what a command processor would read as commands.
    const QString folder = root.filePath(QStringLiteral("R&D ^x/logs"));
    QVERIFY(QDir().mkpath(folder));
    RecordingOpener opener;
    const PerformanceLogAccessService service(opener,
        { .logPath = [&] { return std::optional<QString>(folder + QStringLiteral("/performance.log")); },
            .desktopPath = {},
            .clock = nullptr });
    service.openLogsFolder();
    // The folder is expected, not the log file in it, and as a file URL, so "&", "^" and the space
    // are carried as data.
    QCOMPARE(opener.opened, QList<QUrl> { QUrl::fromLocalFile(folder) });

    // A system that declines to open the folder has to surface as an exception instead of passing
    // silently.
    opener.answer = false;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, service.openLogsFolder());
}

void TestNotesPratiquesPage::desktopIsTheUsersFolderElsewhereThanWindows()
{
    // Stands in for the process environment, so the result does not depend on the variables of the
    // machine running the test.
    const auto environment = [](const char* name) {
        return QLatin1String(name) == QLatin1String("USERPROFILE") ? QStringLiteral("C:\\Users\\amel")
                                                                   : QString();
    };
    const auto nothing = [](const char*) { return QString(); };
#ifdef Q_OS_WIN
    // On Windows the desktop is derived from USERPROFILE, and without that variable there is no
    // path at all.
    QCOMPARE(PerformanceLogAccessService::defaultDesktopPath(environment),
        std::optional<QString>(QStringLiteral("C:\\Users\\amel\\Desktop")));
    QCOMPARE(PerformanceLogAccessService::defaultDesktopPath(nothing), std::nullopt);
#else
    // Elsewhere the environment plays no part: both lookups must give Qt's own desktop location.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QCOMPARE(PerformanceLogAccessService::defaultDesktopPath(environment), std::optional<QString>(desktop));
    QCOMPARE(PerformanceLogAccessService::defaultDesktopPath(nothing), std::optional<QString>(desktop));
#endif
}

void TestNotesPratiquesPage::showsTheNotesAndNoStatus()
{
    Page p;
    QCOMPARE(p.status(), QStringLiteral("Statut: (aucun)"));
    QCOMPARE(p.find<QLabel>(QStringLiteral("notesPratiquesNote2"))->text(),
        QStringLiteral("Utiliser A4 portrait, marges “Aucune” si possible."));
    QCOMPARE(p.find<QLabel>(QStringLiteral("notesPratiquesNote3"))->text(),
        QStringLiteral("Corriger le léger décalage avec marginMm ±0.5 mm."));
    // Relaunch is offered only after a launch has fallen back to the default handler, so a fresh
    // page must hide it.
    QVERIFY(!p.find(QStringLiteral("notesPratiquesRelaunch"))->isVisible());
    QVERIFY(!p.find<QProgressBar>(QStringLiteral("notesPratiquesProgress"))->isVisible());
    QCOMPARE(p.find(QStringLiteral("notesPratiquesUpdate"))->text(),
        QStringLiteral("Mettre à jour l’application Windows"));
    // The system the page runs on, not the one the installer is built for.
#if defined(Q_OS_WIN)
    const QString host = QStringLiteral("Windows");
#elif defined(Q_OS_LINUX)
    const QString host = QStringLiteral("Linux");
#else
    // On other systems this compares against the function's own answer, so it checks the label's
    // wording and not the detected name.
    const QString host = hostPlatformName();
#endif
    QCOMPARE(p.find<QLabel>(QStringLiteral("notesPratiquesPlatform"))->text(),
        QStringLiteral("Plateforme détectée : ") + host);
}

void TestNotesPratiquesPage::aMissingVersionIsSaidInTheStatusAndASnackBar()
{
    Page p;
    p.f.server.answerWith("HEAD", kInstallerPath, standin::Answer::empty(404));
    p.press(QStringLiteral("notesPratiquesUpdate"));
    // Checked straight after the click, before the event loop has handled the server's reply.
    QCOMPARE(p.find(QStringLiteral("notesPratiquesUpdate"))->text(), QStringLiteral("Téléchargement 0%"));
    QProgressBar* bar = p.find<QProgressBar>(QStringLiteral("notesPratiquesProgress"));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->maximum(), 0); // indeterminate until a share arrives
    const QString message = QStringLiteral("Le serveur ne contient pas encore cette version.");
    QTRY_COMPARE(p.status(), QStringLiteral("Statut: Erreur: ") + message);
    QCOMPARE(shownSnackbar(p.page), message);
    QVERIFY(p.find(QStringLiteral("notesPratiquesUpdate"))->isEnabled());
    QVERIFY(!bar->isVisible());
    // One request means that the 404 to HEAD ended the update: no GET followed.
    QVERIFY(p.f.server.requestsTo(kInstallerPath).size() == 1);
    QVERIFY(p.platform->verified.isEmpty());
}

void TestNotesPratiquesPage::anUnsafeUrlSendsNothing()
{
    // The page's own road, the URL rule first: the stand-in's plain http is refused.
    Page p(false);
    // The installer is served all the same, so the refusal can only come from the URL and not from
    // a missing file.
    p.serveInstaller("attachment; filename=\"Zantiro-Setup-2.4.1.exe\"");
    p.press(QStringLiteral("notesPratiquesUpdate"));
    QTRY_COMPARE(p.status(), QStringLiteral("Statut: Erreur: URL de téléchargement invalide."));
    QCOMPARE(shownSnackbar(p.page), QStringLiteral("URL de téléchargement invalide."));
    QVERIFY(p.f.server.requestsTo(kInstallerPath).isEmpty());
}

void TestNotesPratiquesPage::downloadsLaunchesAndEndsThreeSecondsLater()
{
    Page p;
    p.serveInstaller("attachment; filename=\"Zantiro-Setup-2.4.1.exe\"");
    QStringList statuses;
    // Folds consecutive progress lines into one entry, as their number and percentages vary
    // between runs. "Téléchargement: " is 16 characters long, so left(16) keeps just the prefix.
    // last() needs an entry to be there already, which holds because "Démarrage..." comes before
    // any progress.
    connect(p.page, &NotesPratiquesPage::statusChanged, this, [&statuses](const QString& line) {
        if (!line.startsWith(QStringLiteral("Téléchargement: ")) || statuses.last() != line.left(16))
            statuses << (line.startsWith(QStringLiteral("Téléchargement: ")) ? line.left(16) : line);
    });
    p.press(QStringLiteral("notesPratiquesUpdate"));
    QTRY_COMPARE(p.status(), QStringLiteral("Statut: Installateur Windows lancé."));
    // The signal carries the bare line; the "Statut: " prefix appears only in the label.
    QCOMPARE(statuses,
        (QStringList { QStringLiteral("Démarrage..."), QStringLiteral("Vérification de la mise à jour..."),
            QStringLiteral("Téléchargement: "), QStringLiteral("Fichier téléchargé (version 2.4.1)."),
            QStringLiteral("Préparation de l’installation Windows..."),
            QStringLiteral("Lancement de l’installateur Windows..."),
            QStringLiteral("Installateur Windows lancé.") }));
    QCOMPARE(shownSnackbar(p.page), QStringLiteral("Installation Windows lancée automatiquement."));
    QCOMPARE(p.platform->verified, QStringList { p.installer() });
    QCOMPARE(p.platform->started, (QList<InstallerCommand> { InstallerCommand { p.installer(), {} } }));
    QVERIFY(QFile::exists(p.installer()));
    const QList<standin::HttpRequest> sent = p.f.server.requestsTo(kInstallerPath);
    // HEAD comes first, then the download, which must not carry the signed-in user's Authorization
    // header.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].method, QByteArray("HEAD"));
    QVERIFY(!sent[1].hasHeader("Authorization"));

    // 2999 ms is one short of the delay, so nothing may have exited yet; one more makes 3000 and
    // the exit with code 0 is due.
    p.f.scheduler.advance(std::chrono::milliseconds(2999));
    QVERIFY(p.platform->exits.isEmpty());
    p.f.scheduler.advance(std::chrono::milliseconds(1));
    QTRY_COMPARE(p.platform->exits, QList<int> { 0 });
}

void TestNotesPratiquesPage::aRefusedSignatureRunsNothing()
{
    Page p;
    p.platform->signatureValid = false;
    p.serveInstaller("attachment; filename=\"Zantiro-Setup-2.4.1.exe\"");
    p.press(QStringLiteral("notesPratiquesUpdate"));
    QTRY_COMPARE(p.status(), QStringLiteral("Statut: Erreur: ") + UnverifiedInstallerException::kMessage);
    QCOMPARE(shownSnackbar(p.page), UnverifiedInstallerException::kMessage);
    // The refused download must also be gone from the folder, so it cannot be started by hand
    // later.
    QVERIFY(!QFile::exists(p.installer()));
    QVERIFY(p.platform->started.isEmpty());
    QVERIFY(!p.find(QStringLiteral("notesPratiquesRelaunch"))->isVisible());
}

void TestNotesPratiquesPage::relaunchVerifiesAgain()
{
    Page p;
    // Any non-empty text makes the direct start fail, which sends the page to the default handler.
    p.platform->startRefusal = QStringLiteral("élévation requise");
    p.serveInstaller("attachment; filename=\"Zantiro-Setup-2.4.1.exe\"");
    p.press(QStringLiteral("notesPratiquesUpdate"));
    // Handed to the system's own handler: the update ends, the application stays.
    QTRY_COMPARE(shownSnackbar(p.page), QStringLiteral("Installation Windows: done – done"));
    BusyButton* relaunch = p.find(QStringLiteral("notesPratiquesRelaunch"));
    QTRY_VERIFY(relaunch->isVisible());
    QCOMPARE(p.platform->verified.size(), 1);

    // From here a direct start succeeds, so the relaunch takes the normal path, exit included.
    p.platform->startRefusal.clear();
    p.press(QStringLiteral("notesPratiquesRelaunch"));
    QTRY_COMPARE(p.status(), QStringLiteral("Statut: Installateur Windows lancé."));
    // The same path twice: the relaunch does not rely on the check made before the first start.
    // started also holds two entries, because the refused attempt was recorded too.
    QCOMPARE(p.platform->verified, (QStringList { p.installer(), p.installer() }));
    QCOMPARE(p.platform->started.size(), 2);
    // A single exit is expected, the one belonging to the relaunch; the earlier fallback must not
    // have scheduled its own.
    p.f.scheduler.advance(std::chrono::milliseconds(3000));
    QTRY_COMPARE(p.platform->exits, QList<int> { 0 });

    // The installer gone meanwhile: the relaunch stops at its first line, nothing more said.
    Page q;
    q.platform->startRefusal = QStringLiteral("élévation requise");
    q.serveInstaller("attachment; filename=\"setup.exe\"");
    q.press(QStringLiteral("notesPratiquesUpdate"));
    QTRY_VERIFY(q.find(QStringLiteral("notesPratiquesRelaunch"))->isVisible());
    // remove() returns true only if it deleted something, so this also confirms that the download
    // was there.
    QVERIFY(QFile::remove(q.installer()));
    q.press(QStringLiteral("notesPratiquesRelaunch"));
    // The status stays at the preparation line, and the count of one below shows that the
    // signature check was not reached a second time.
    QTRY_COMPARE(q.status(), QStringLiteral("Statut: Préparation de l’installation Windows..."));
    QCOMPARE(q.platform->verified.size(), 1);
}

void TestNotesPratiquesPage::reloadsTheMenu()
{
    Page p;
    // Waits for the initial load of the user, so that its request is already in the baseline count
    // and not mistaken for the reload's.
    QTRY_VERIFY(p.f.container->read(currentUserProvider).value() != nullptr);
    const qsizetype before = p.f.server.requestsTo(QStringLiteral("/api/me/context")).size();
    BusyButton* reload = p.find(QStringLiteral("notesPratiquesReloadMenu"));
    p.press(QStringLiteral("notesPratiquesReloadMenu"));
    // The reply waits for the event loop, so the busy state can be seen here without a race.
    QVERIFY(reload->isBusy());
    QCOMPARE(reload->text(), QStringLiteral("Rechargement..."));
    QTRY_COMPARE(shownSnackbar(p.page), QStringLiteral("Menu rechargé."));
    QCOMPARE(p.f.server.requestsTo(QStringLiteral("/api/me/context")).size(), before + 1);
    QVERIFY(!reload->isBusy());

    // Replaces the working answer for the second press only; the first has already completed.
    p.f.server.answerWith("GET", QStringLiteral("/api/me/context"),
        standin::Answer::json(
            500, QJsonObject { { QStringLiteral("detail"), QStringLiteral("Menu indisponible") } }));
    p.press(QStringLiteral("notesPratiquesReloadMenu"));
    // The click sets the busy state before returning, so this wait cannot end before the failed
    // reply has been handled.
    QTRY_VERIFY(!reload->isBusy());
    // The snack bar must have moved on from the earlier success. The exact error text is left
    // open, but it may not be empty.
    QVERIFY(shownSnackbar(p.page) != QStringLiteral("Menu rechargé."));
    QVERIFY(!shownSnackbar(p.page).isEmpty());
}

void TestNotesPratiquesPage::copiesTheLogFromThePage()
{
    Page p;
    // No log has been written yet, so this press must be refused; the same button then works
    // without rebuilding the page.
    p.press(QStringLiteral("notesPratiquesCopyLog"));
    QCOMPARE(shownSnackbar(p.page), QStringLiteral("Aucun log de performance disponible pour le moment."));
    p.folders.writeLog();
    p.press(QStringLiteral("notesPratiquesCopyLog"));
    // The fixture's clock stands at 09:00 on 1 January 2026 and is not advanced, so the second
    // copy meets the first one's name and gets "-1".
    const QString stem = QDir::toNativeSeparators(
        p.folders.desktop() + QStringLiteral("/Zantiro-performance-20260101-0900"));
    QCOMPARE(shownSnackbar(p.page), QStringLiteral("Log copié : ") + stem + QStringLiteral(".log"));
    p.press(QStringLiteral("notesPratiquesCopyLog"));
    QCOMPARE(shownSnackbar(p.page), QStringLiteral("Log copié : ") + stem + QStringLiteral("-1.log"));

    p.press(QStringLiteral("notesPratiquesOpenLogs"));
    QCOMPARE(p.opener.opened,
        QList<QUrl> { QUrl::fromLocalFile(p.folders.root.filePath(QStringLiteral("logs"))) });
}

void TestNotesPratiquesPage::contactsSupport()
{
    Page p;
    // The page keeps the signed-in user loaded while it is shown.
    QTRY_VERIFY(p.f.container->read(currentUserProvider).value() != nullptr);
    p.press(QStringLiteral("notesPratiquesContact"));
    // Compared without waiting: the contact link is opened within the click itself.
    QCOMPARE(p.chats.size(), 1);
    const QUrl uri = p.chats.first();
    QCOMPARE(uri.host(), QStringLiteral("wa.me"));
    // Looks at the encoded form, where a line break is %0A and "è" is its two UTF-8 bytes, %C3%A8.
    // The decoded text is read separately below.
    const QString encoded = uri.toString(QUrl::FullyEncoded);
    // Line breaks and accents travel encoded in "text".
    QVERIFY(encoded.contains(QStringLiteral("%0A")));
    QVERIFY(encoded.contains(QStringLiteral("probl%C3%A8me")));
    QVERIFY(!encoded.contains(QLatin1Char('\n')));
    const QString text = QUrlQuery(uri).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    QVERIFY(
        text.startsWith(QStringLiteral("Bonjour, j'utilise Zantiro et j'ai besoin d'aide concernant :\n\n")));
    QVERIFY(text.contains(QStringLiteral("Utilisateur : admin\n")));
    // With no version available this only checks that the "Version : " label is present.
    QVERIFY(text.contains(
        QStringLiteral("Version : ") + SupportContactService::appVersion().value_or(QString())));
    QVERIFY(p.find(QStringLiteral("notesPratiquesContact"))->isEnabled());

    // The opener now reports failure, which the page has to turn into a message for the user.
    p.chatOpens = false;
    p.press(QStringLiteral("notesPratiquesContact"));
    QCOMPARE(shownSnackbar(p.page), SupportContactService::kOpenFailedMessage);
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestNotesPratiquesPage)
#include "test_notes_pratiques_page.moc"
