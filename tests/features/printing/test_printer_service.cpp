/*
 * Runs print jobs through PrinterService for the Windows, CUPS, device file and USB settings, with
 * a scripted process runner in place of real commands. A test stores preferences in the fixture,
 * queues results or a failure in the runner, prints, and then checks four things as needed: the
 * outcome pair, the messages shown, the recorded calls and the files left behind. The outcome is a
 * kind and a failure text, both empty after a successful print. Results have to be queued before
 * printing, and the runner reports success when none is queued. The wording and name parsing
 * helpers are tested directly, without a service.
 */
#include "features/printing/data/printer_failure_words.h"
#include "features/printing/data/windows_raw_print.h"
#include "features/printing/printer_service_fixture.h"
#include "features/printing/public/printer_errors.h"
#include "support/await_task.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// Optional, because one row has to stand for a store without any printer preference.
Q_DECLARE_METATYPE(std::optional<zantiro::PrinterPrefs>)

class TestPrinterService : public QObject {
    Q_OBJECT

private slots:
    void nothingSentWithoutASetting_data();
    void nothingSentWithoutASetting();
    void windowsPrintRunsTheScriptAndCleansUp();
    void windowsFailureKeepsTheFiles_data();
    void windowsFailureKeepsTheFiles();
    void powerShellThatDoesNotRunFails_data();
    void powerShellThatDoesNotRunFails();
    void printerNameOfASetting_data();
    void printerNameOfASetting();
    void anotherHostsShareIsResolvedByScript_data();
    void anotherHostsShareIsResolvedByScript();
    void friendlyWindowsMessages_data();
    void friendlyWindowsMessages();
    void cupsSpoolsThroughAFileOfItsOwn();
    void cupsFailures_data();
    void cupsFailures();
    void deviceFileGetsTheBytes();
    void deviceFailures_data();
    void deviceFailures();
    void usbFails();
    void silentPreferencesShowNothing();
    void tcpFailureWords_data();
    void tcpFailureWords();
    void testPrintNamesTheConfiguredPrinter();
    void failedPrintIsLogged();
};

namespace {

// Stores the name as the user typed it. Quotes, slashes and hosts are left for the service to sort
// out.
PrinterPrefs windowsPrinter(const QString& name)
{
    PrinterPrefs prefs = inMode(PrinterMode::windowsShare);
    prefs.windowsShareName = name;
    return prefs;
}

// Sorted by name, so a comparison with a list does not depend on the file system's order. A folder
// that does not exist gives an empty list as well.
QStringList spoolFiles(const PrinterServiceFixture& fixture)
{
    return QDir(fixture.spoolFolder()).entryList(QDir::Files, QDir::Name);
}

} // namespace

void TestPrinterService::nothingSentWithoutASetting_data()
{
    QTest::addColumn<std::optional<PrinterPrefs>>("prefs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("failure");

    // The outcome text and the message shown are equal in these rows, but they have separate
    // columns because they reach the caller by different ways: one in the error, one through the
    // message sink.
    QTest::newRow("no preferences") << std::optional<PrinterPrefs>() << "Aucune configuration d'imprimante."
                                    << "not configured"
                                    << "Aucune configuration d'imprimante.";
    QTest::newRow("mock")
        << std::optional(inMode(PrinterMode::mock))
        << "Mode MOCK actif: aucune impression n'est envoyée. Ouvrez Paramètres imprimante."
        << "mock"
        << "Mode MOCK actif: aucune impression n'est envoyée. Ouvrez Paramètres imprimante.";
    QTest::newRow("windows, no name")
        << std::optional(inMode(PrinterMode::windowsShare)) << "Nom d'imprimante manquant (ex: BIXOLON)."
        << "not configured"
        << "Nom d'imprimante manquant (ex: BIXOLON).";
    // The setting is not blank, but nothing is left once quotes and slashes are taken away. It
    // gets the word for invalid, not the one for missing.
    QTest::newRow("windows, only slashes and quotes")
        << std::optional(windowsPrinter(QStringLiteral("\"//\\\\\""))) << "Nom d'imprimante invalide."
        << "not configured"
        << "Nom d'imprimante invalide.";
    QTest::newRow("cups, no queue") << std::optional(inMode(PrinterMode::linuxCups))
                                    << "Nom de file CUPS manquant."
                                    << "not configured"
                                    << "Nom de file CUPS manquant.";
    QTest::newRow("device, no path") << std::optional(inMode(PrinterMode::linuxDevice))
                                     << "Device Linux manquant (ex: /dev/usb/lp0)."
                                     << "not configured"
                                     << "Device Linux manquant (ex: /dev/usb/lp0).";
    // USB needs both ids. With the vendor alone the setting counts as not configured, before any
    // transport is tried.
    PrinterPrefs vendorOnly = inMode(PrinterMode::androidUsb);
    vendorOnly.androidVendorId = 1208;
    QTest::newRow("usb, one id") << std::optional(vendorOnly)
                                 << "VID/PID manquants. Ouvre Paramètres imprimante pour les sélectionner."
                                 << "not configured"
                                 << "VID/PID manquants. Ouvre Paramètres imprimante pour les sélectionner.";
}

// Callers must not take these for printed: they fail, and only with the one message.
void TestPrinterService::nothingSentWithoutASetting()
{
    QFETCH(std::optional<PrinterPrefs>, prefs);
    QFETCH(QString, message);
    QFETCH(QString, kind);
    QFETCH(QString, failure);
    PrinterServiceFixture fixture;
    // Without a store call the preference stays absent, which is the first row's case.
    if (prefs)
        fixture.store(*prefs);
    QCOMPARE(outcomeOf(fixture), std::make_pair(kind, failure));
    QCOMPARE(fixture.messages, QStringList { message });
    // No command may start, whichever transport the setting names.
    QVERIFY(fixture.runner->calls.isEmpty());
}

void TestPrinterService::windowsPrintRunsTheScriptAndCleansUp()
{
    PrinterServiceFixture fixture;
    fixture.store(windowsPrinter(QStringLiteral("EPSON TM-T20")));
    // Two empty strings mean that the print finished without an error.
    QCOMPARE(outcomeOf(fixture), std::make_pair(QString(), QString()));

    QCOMPARE(fixture.runner->calls.size(), 1);
    const ScriptedProcessRunner::Call& call = fixture.runner->calls.first();
    // The full path is expected, so the program does not depend on the PATH of the workstation.
    QCOMPARE(call.program, QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"));
    // One stamp names both files, which ties a script to its ticket.
    const QString suffix = QString::number(1'767'258'000'000'000);
    const QString script = QDir::toNativeSeparators(fixture.spoolFolder() + "/rawprint_" + suffix + ".ps1");
    const QString data = QDir::toNativeSeparators(fixture.spoolFolder() + "/ticket_" + suffix + ".bin");
    // The printer name and the data path travel as separate arguments and are not written into the
    // script text, so a name with blanks such as EPSON TM-T20 needs no quoting here.
    QCOMPARE(call.arguments,
        QStringList({ "-NoProfile", "-ExecutionPolicy", "Bypass", "-File", script, "-PrinterName",
            "EPSON TM-T20", "-FilePath", data }));
    // The runner keeps the contents of the files as they were during the call. Afterwards they are
    // gone, so the recorded copy is the one place to look.
    QCOMPARE(call.files.value(data), kJob);
    const QString scriptText = QString::fromUtf8(call.files.value(script));
    // Checks for the fragments that matter and not for the whole script: its parameters, the raw
    // data type, the document name, the spooler calls and the partial write error. The second
    // macro argument names the fragment that is missing.
    for (const char* needle : { "param([string]$PrinterName, [string]$FilePath)", "\"OpenPrinterA\"",
             "StartDocPrinter", "\"RAW\"", "\"ESC-POS\"", "WritePrinter", "Partial write: ", "ClosePrinter" })
        QVERIFY2(scriptText.contains(QLatin1String(needle)), needle);

    QCOMPARE(fixture.messages, QStringList { "Ticket envoyé à EPSON TM-T20 (RAW)." });
    // After a success neither the script nor the ticket stays in the spool folder.
    QCOMPARE(spoolFiles(fixture), QStringList());
}

void TestPrinterService::windowsFailureKeepsTheFiles_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("friendly");
    // Exit code 0 is not enough: any text on the error stream makes the print fail.
    QTest::newRow("a warning with exit 0") << 0 << ""
                                           << "AVERTISSEMENT : pilote lent"
                                           << "AVERTISSEMENT : pilote lent"
                                           << "Échec de l'impression ticket. Vérifiez que l'imprimante est "
                                              "allumée et connectée, puis réessayez.";
    // With both streams silent the exit code itself becomes the detail.
    QTest::newRow("exit 1, silent") << 1 << ""
                                    << ""
                                    << "code retour 1"
                                    << "Échec de l'impression ticket. Vérifiez que l'imprimante est allumée "
                                       "et connectée, puis réessayez.";
    // The error stream is empty, so the detail comes from the standard output, and its OpenPrinter
    // text selects the message about an unreachable printer.
    QTest::newRow("exit 1, output only")
        << 1 << "OpenPrinter failed: introuvable (PrinterName=X)"
        << ""
        << "OpenPrinter failed: introuvable (PrinterName=X)"
        << "Impossible de joindre l'imprimante. Vérifiez qu'elle est allumée, "
           "connectée et que le nom configuré dans Paramètres imprimante est correct.";
}

void TestPrinterService::windowsFailureKeepsTheFiles()
{
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFETCH(QString, detail);
    QFETCH(QString, friendly);
    PrinterServiceFixture fixture;
    fixture.store(windowsPrinter(QStringLiteral("EPSON")));
    // Has to be queued before the print starts, as the runner hands it to the first command.
    fixture.runner->results.append({ exitCode, output, error });

    // Read before printing, so the names below are built from the stamp the job starts with.
    const QString suffix = QString::number(fixture.micros);
    const QString script = QDir::toNativeSeparators(fixture.spoolFolder() + "/rawprint_" + suffix + ".ps1");
    // The cashier reads the words only: the detail and the kept script are for the log.
    QCOMPARE(outcomeOf(fixture), std::make_pair(QStringLiteral("failed"), friendly));
    // Two messages are shown for a Windows failure, first the words alone and then the same words
    // with the general prefix.
    QCOMPARE(fixture.messages, QStringList({ friendly, "Erreur impression: " + friendly }));
    // as_const keeps the loop from detaching the shared list.
    for (const QString& message : std::as_const(fixture.messages)) {
        QVERIFY2(!message.contains(script) && !message.contains(detail), qPrintable(message));
    }
    // Unlike after a success, both files stay, so that the failed job can be looked into.
    QCOMPARE(
        spoolFiles(fixture), QStringList({ "rawprint_" + suffix + ".ps1", "ticket_" + suffix + ".bin" }));
}

void TestPrinterService::powerShellThatDoesNotRunFails_data()
{
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<QString>("words");
    // The words come from the same helper as the service's, so this column proves which text is
    // chosen. The last check of the test pins how that text begins.
    QTest::newRow("not started") << false << printer_words::commandFailure(false);
    QTest::newRow("timed out") << true << printer_words::commandFailure(true);
}

void TestPrinterService::powerShellThatDoesNotRunFails()
{
    QFETCH(bool, timedOut);
    QFETCH(QString, words);
    PrinterServiceFixture fixture;
    fixture.store(windowsPrinter(QStringLiteral("EPSON")));
    // Makes the runner throw instead of returning a result, as when the program is absent or runs
    // too long. The raw error text must not reach the cashier.
    fixture.runner->failure = ProcessRunError("powershell.exe : Process failed to start", timedOut);
    QCOMPARE(outcomeOf(fixture), std::make_pair(QStringLiteral("failed"), words));
    // A single message here: the friendly Windows words belong to a script that ran and reported a
    // failure.
    QCOMPARE(fixture.messages, QStringList { "Erreur impression: " + words });
    QVERIFY(words.startsWith(timedOut ? "L'impression ne s'est pas terminée à temps."
                                      : "L'impression n'a pas pu être lancée sur ce poste"));
}

void TestPrinterService::printerNameOfASetting_data()
{
    using Kind = windows_raw_print::PrinterSetting::Kind;
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    // The kind tells whether the name can be opened on this computer, has to be looked up as
    // another host's share, or is not there at all.
    QTest::newRow("plain name") << "EPSON TM-T20" << int(Kind::local) << "EPSON TM-T20";
    QTest::newRow("quoted, blanks") << "  \"EPSON\"  " << int(Kind::local) << "EPSON";
    // Host names are compared without regard to case, both for localhost and for this computer's
    // own name, given as CAISSE-1 in the test.
    QTest::newRow("loopback share") << "\\\\LocalHost\\TICKET" << int(Kind::local) << "TICKET";
    QTest::newRow("this computer") << "\\\\caisse-1\\TICKET" << int(Kind::local) << "TICKET";
    QTest::newRow("another host") << "\\\\SERVEUR\\TICKET" << int(Kind::remoteShare) << "TICKET";
    // Both kinds of slash separate pieces and empty pieces are dropped. The text splits into
    // serveur, TICKET and x: the first is the host, the second the share, and the rest is ignored.
    QTest::newRow("forward slashes, extra pieces")
        << "//serveur//TICKET/x" << int(Kind::remoteShare) << "TICKET";
    // Leading slashes alone do not make a share. With one piece there is no host, so EPSON is
    // taken as a local printer name.
    QTest::newRow("one piece after slashes") << "\\\\EPSON\\" << int(Kind::local) << "EPSON";
    QTest::newRow("slashes and quotes") << "\"/\\\"" << int(Kind::empty) << "";
    QTest::newRow("blank") << "   " << int(Kind::empty) << "";
}

void TestPrinterService::printerNameOfASetting()
{
    QFETCH(QString, setting);
    QFETCH(int, kind);
    QFETCH(QString, name);
    // The computer's name is passed in, so the result does not depend on the machine that runs the
    // tests.
    const windows_raw_print::PrinterSetting parsed = windows_raw_print::parseSetting(setting, "CAISSE-1");
    QCOMPARE(int(parsed.kind), kind);
    QCOMPARE(parsed.name, name);
}

void TestPrinterService::anotherHostsShareIsResolvedByScript_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("printer");
    QTest::newRow("found") << "EPSON TM-T20 Receipt"
                           << "EPSON TM-T20 Receipt";
    // A lookup that finds nothing is not an error: printing goes on with the share name itself.
    QTest::newRow("not found: the share") << ""
                                          << "TICKET";
}

void TestPrinterService::anotherHostsShareIsResolvedByScript()
{
    QFETCH(QString, output);
    QFETCH(QString, printer);
    PrinterServiceFixture fixture;
    fixture.store(windowsPrinter(QStringLiteral("\\\\SERVEUR\\TICKET")));
    // Answers the lookup, which runs first. The print command that follows gets the runner's
    // default success.
    fixture.runner->results.append({ 0, output, {} });
    QCOMPARE(outcomeOf(fixture), std::make_pair(QString(), QString()));

    // One call resolves the share to an installed printer's name, the next one prints.
    QCOMPARE(fixture.runner->calls.size(), 2);
    const ScriptedProcessRunner::Call& resolve = fixture.runner->calls[0];
    const QString script = QDir::toNativeSeparators(
        fixture.spoolFolder() + "/resolve_printer_" + QString::number(1'767'258'000'000'000) + ".ps1");
    // The host is left out: the script receives the share name and searches this computer's
    // printers for it.
    QCOMPARE(resolve.arguments,
        QStringList(
            { "-NoProfile", "-ExecutionPolicy", "Bypass", "-File", script, "-NameOrShare", "TICKET" }));
    QVERIFY(QString::fromUtf8(resolve.files.value(script)).contains(QLatin1String("Get-Printer")));
    // Index 6 is the value after -PrinterName, counted from -NoProfile at 0.
    QCOMPARE(fixture.runner->calls[1].arguments.at(6), printer);
    // The lookup script has to be removed too, not just the print script and the ticket.
    QCOMPARE(spoolFiles(fixture), QStringList());
}

void TestPrinterService::friendlyWindowsMessages_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("message");
    // Upper case on purpose, since the search for known phrases ignores case.
    QTest::newRow("open")
        << "OPENPRINTER FAILED: x"
        << "Impossible de joindre l'imprimante. Vérifiez qu'elle est allumée, connectée et que le "
           "nom configuré dans Paramètres imprimante est correct.";
    // Windows answers in its own language, so the French and the English wording both have to lead
    // to this message.
    const QString denied = "Accès refusé par Windows lors de l'impression. Vérifiez que l'application peut "
                           "écrire dans son dossier d'impression et qu'un antivirus ne la bloque pas.";
    QTest::newRow("refusé") << "Accès refusé." << denied;
    QTest::newRow("denied") << "Access is denied." << denied;
    const QString bits
        = "Erreur de configuration PowerShell sur ce poste (composant 32/64 bits incompatible). "
          "Contactez le support technique.";
    QTest::newRow("image format") << "System.BadImageFormatException: ..." << bits;
    QTest::newRow("format incorrect") << "Format incorrect" << bits;
    // A detail without a known phrase falls back to general advice and its numbers are not shown.
    QTest::newRow("other") << "Partial write: 3 / 12"
                           << "Échec de l'impression ticket. Vérifiez que l'imprimante est allumée et "
                              "connectée, puis réessayez.";
}

void TestPrinterService::friendlyWindowsMessages()
{
    QFETCH(QString, detail);
    QFETCH(QString, message);
    QCOMPARE(windows_raw_print::friendlyError(detail), message);
}

void TestPrinterService::cupsSpoolsThroughAFileOfItsOwn()
{
    PrinterServiceFixture fixture;
    PrinterPrefs prefs = inMode(PrinterMode::linuxCups);
    // The blanks around the queue name have to be trimmed before it reaches lp, as the arguments
    // below show.
    prefs.linuxQueue = QStringLiteral(" TICKETS ");
    fixture.store(prefs);
    // Two jobs from one fixture, to prove that the second does not reuse or overwrite the first
    // one's file.
    QCOMPARE(outcomeOf(fixture, "first"), std::make_pair(QString(), QString()));
    QCOMPARE(outcomeOf(fixture, "second"), std::make_pair(QString(), QString()));

    QCOMPARE(fixture.runner->calls.size(), 2);
    QStringList paths;
    for (const auto& [call, bytes] : { std::pair(fixture.runner->calls[0], QByteArray("first")),
             std::pair(fixture.runner->calls[1], QByteArray("second")) }) {
        QCOMPARE(call.program, QStringLiteral("lp"));
        QCOMPARE(call.arguments.size(), 3);
        QCOMPARE(call.arguments.mid(0, 2), QStringList({ "-d", "TICKETS" }));
        // The third argument is the spool file. Its recorded contents are compared because the
        // file is already deleted.
        QCOMPARE(call.files.value(call.arguments[2]), bytes);
        QVERIFY(!QFile::exists(call.arguments[2]));
        paths.append(call.arguments[2]);
    }
    // Fixed names would pass the checks above, but two prints at the same time could then mix
    // their bytes.
    QVERIFY(paths[0] != paths[1]);
    QCOMPARE(fixture.messages, QStringList(2, "Ticket envoyé à CUPS (TICKETS)."));
}

void TestPrinterService::cupsFailures_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("thrown"); // 0 none, 1 the command did not start, 2 it did not end
    QTest::addColumn<QString>("failure");
    const QString missing = "La file d'impression « TICKETS » n'existe pas sur ce poste. Vérifiez son nom "
                            "dans Paramètres imprimante.";
    const QString other = "L'impression sur la file « TICKETS » a échoué. Vérifiez que l'imprimante est "
                          "allumée et connectée, puis réessayez.";
    // lp can end with 0 and still report a missing queue, so the error text decides and not the
    // exit code alone.
    QTest::newRow("no such queue, exit 0") << 0 << "lp: The printer or class does not exist." << 0 << missing;
    QTest::newRow("no such queue, in French")
        << 1 << "lp : l'imprimante ou la classe n'existe pas." << 0 << missing;
    QTest::newRow("unknown destination")
        << 1 << "lp: Error - unknown destination \"TICKETS\"." << 0 << missing;
    QTest::newRow("not accepting")
        << 1 << "lp: Destination \"TICKETS\" is not accepting jobs." << 0
        << "La file d'impression « TICKETS » refuse les tickets pour le moment. Réactivez-la dans les "
           "réglages d'impression du poste, puis réessayez.";
    QTest::newRow("forbidden") << 1 << "lp: Forbidden" << 0
                               << "Ce poste n'a pas le droit d'imprimer sur la file « TICKETS ». Demandez "
                                  "l'accès à l'administrateur du poste.";
    QTest::newRow("scheduler down")
        << 1 << "lp: Scheduler is not running." << 0
        << "Le service d'impression du poste ne répond pas. Redémarrez le poste, puis réessayez.";
    // What lp prints when it cannot reach the scheduler: the scheduler's own answer tells.
    QTest::newRow("no such queue, scheduler stopped")
        << 1 << "lp: The printer or class does not exist.|scheduler is not running" << 0
        << "Le service d'impression du poste ne répond pas. Redémarrez le poste, puis réessayez.";
    QTest::newRow("no such queue, scheduler stopped, in French")
        << 1 << "lp : l'imprimante ou la classe n'existe pas.|l'ordonnanceur ne fonctionne pas" << 0
        << "Le service d'impression du poste ne répond pas. Redémarrez le poste, puis réessayez.";
    // The same lp error as two rows above, but the scheduler answers that it is running, so the
    // queue really is missing.
    QTest::newRow("no such queue, scheduler running")
        << 1 << "lp: The printer or class does not exist.|scheduler is running" << 0 << missing;
    QTest::newRow("anything else") << 1 << "lp: Internal Server Error (0x0500)" << 0 << other;
    QTest::newRow("exit 1, silent") << 1 << "" << 0 << other;
    // The exit code and the error text play no part in the last two rows, where the runner throws
    // instead.
    QTest::newRow("lp not installed") << 0 << "" << 1 << printer_words::commandFailure(false);
    QTest::newRow("lp never ends") << 0 << "" << 2 << printer_words::commandFailure(true);
}

void TestPrinterService::cupsFailures()
{
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(int, thrown);
    QFETCH(QString, failure);
    PrinterServiceFixture fixture;
    PrinterPrefs prefs = inMode(PrinterMode::linuxCups);
    prefs.linuxQueue = QStringLiteral("TICKETS");
    fixture.store(prefs);
    // "lp's error|lpstat -r's answer"
    const QStringList answers = error.split(QLatin1Char('|'));
    fixture.runner->results.append({ exitCode, {}, answers.first() });
    // The scheduler's answer is queued with exit code 0 even when it says stopped, so its text has
    // to be read.
    if (answers.size() > 1)
        fixture.runner->results.append({ 0, answers.last(), {} });
    // The value 2 sets the timeout flag and 1 leaves it off, which selects between the two texts
    // of commandFailure.
    if (thrown)
        fixture.runner->failure = ProcessRunError("lp : No such file or directory", thrown == 2);
    QCOMPARE(outcomeOf(fixture), std::make_pair(QStringLiteral("failed"), failure));
    QCOMPARE(fixture.messages, QStringList { "Erreur impression: " + failure });
    // The spool file is deleted after a failure as well, unlike the files of a Windows print. The
    // call is on record even when the runner threw.
    QVERIFY(!QFile::exists(fixture.runner->calls.first().arguments[2]));
}

void TestPrinterService::deviceFileGetsTheBytes()
{
    PrinterServiceFixture fixture;
    QTemporaryFile device;
    // Opening creates the file, which is needed because the service refuses a device path that
    // does not exist.
    QVERIFY(device.open());
    PrinterPrefs prefs = inMode(PrinterMode::linuxDevice);
    prefs.linuxDevice = device.fileName();
    fixture.store(prefs);
    QCOMPARE(outcomeOf(fixture), std::make_pair(QString(), QString()));
    // This handle has not read anything yet, so it starts at 0 and returns what the service wrote
    // through the path. Other bytes, or an extra one, would fail.
    QCOMPARE(device.readAll(), kJob);
    QCOMPARE(fixture.messages, QStringList { "Ticket envoyé vers " + device.fileName() + "." });
}

void TestPrinterService::deviceFailures_data()
{
    QTest::addColumn<QString>("device"); // "missing", "folder" or a device that refuses the bytes
    QTest::addColumn<QString>("failure");
    QTest::newRow("not plugged") << "missing"
                                 << "Imprimante introuvable sur ce poste. Branchez-la et allumez-la, ou "
                                    "vérifiez le périphérique dans Paramètres imprimante.";
    QTest::newRow("cannot be opened")
        << "folder"
        << "Ce poste ne peut pas écrire sur l'imprimante. Vérifiez le périphérique dans Paramètres "
           "imprimante, ou demandez l'accès à l'administrateur du poste.";
    // /dev/full can be opened but refuses what is written to it, which reaches the failure after a
    // successful open. The row is left out on systems without that device.
    if (QFile::exists(QStringLiteral("/dev/full")))
        QTest::newRow("refuses the bytes")
            << "/dev/full"
            << "L'envoi à l'imprimante s'est interrompu. Vérifiez qu'elle est branchée et allumée, puis "
               "vérifiez le ticket imprimé avant de relancer.";
}

void TestPrinterService::deviceFailures()
{
    QFETCH(QString, device);
    QFETCH(QString, failure);
    PrinterServiceFixture fixture;
    // The missing path lies inside the fixture's own folder, and that folder itself serves as the
    // path that exists but cannot be opened for writing.
    const QString path = device == QLatin1String("missing") ? fixture.localAppData.filePath("lp0")
        : device == QLatin1String("folder")                 ? fixture.localAppData.path()
                                                            : device;
    PrinterPrefs prefs = inMode(PrinterMode::linuxDevice);
    prefs.linuxDevice = path;
    fixture.store(prefs);
    QCOMPARE(outcomeOf(fixture), std::make_pair(QStringLiteral("failed"), failure));
    QCOMPARE(fixture.messages, QStringList { "Erreur impression: " + failure });
    // Opening a file for writing normally creates it, and a later print would then succeed into a
    // plain file with no paper coming out.
    if (device == QLatin1String("missing"))
        QVERIFY(!QFile::exists(path)); // no plain file where the device should be
}

void TestPrinterService::usbFails()
{
    PrinterServiceFixture fixture;
    PrinterPrefs prefs = inMode(PrinterMode::androidUsb);
    // Both ids are set, so the job gets past the configuration check and fails in the transport,
    // with the kind failed and not as not configured.
    prefs.androidVendorId = 1208;
    prefs.androidProductId = 514;
    fixture.store(prefs);
    const auto [kind, failure] = outcomeOf(fixture);
    QCOMPARE(kind, QStringLiteral("failed"));
    // The exact failure text is left open. What counts is that both messages carry the same words
    // as the error.
    QCOMPARE(fixture.messages, QStringList({ "Erreur USB: " + failure, "Erreur impression: " + failure }));
}

void TestPrinterService::silentPreferencesShowNothing()
{
    PrinterServiceFixture fixture;
    PrinterPrefs prefs = windowsPrinter(QStringLiteral("EPSON"));
    // Despite its name the flag silences failure messages too, as the queued exit code 1 shows.
    prefs.showSuccessSnack = false;
    fixture.store(prefs);
    fixture.runner->results.append({ 1, {}, {} });
    // Calls the service directly because the test is about testPrint.
    PrinterService service(fixture.context());
    // The caller still gets the error, so a silent failure can be told from a success.
    QVERIFY_THROWS_EXCEPTION(PrintTransportError, awaitTask(service.testPrint(fixture.sink())));
    // Proves that a print was tried. Without this, a job stopped early would also leave the
    // message list empty.
    QCOMPARE(fixture.runner->calls.size(), 1);
    QCOMPARE(fixture.messages, QStringList());
}

void TestPrinterService::tcpFailureWords_data()
{
    using printer_words::TcpStep;
    // The error and the step are stored as plain integers and cast back in the test, which spares
    // registering the enums.
    QTest::addColumn<int>("error"); // QAbstractSocket::SocketError
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("words");
    const QString silent
        = "L'imprimante ne répond pas. Vérifiez qu'elle est allumée et reliée au même réseau "
          "que ce poste, et son adresse IP dans Paramètres imprimante.";
    // Once bytes have gone out, part of the ticket may be on paper, so these words ask for a look
    // at it before printing again.
    const QString cut = "L'envoi à l'imprimante s'est interrompu. Vérifiez qu'elle est allumée et reliée au "
                        "réseau, puis vérifiez le ticket imprimé avant de relancer.";
    QTest::newRow("unknown host") << int(QAbstractSocket::HostNotFoundError) << int(TcpStep::connecting)
                                  << "Adresse de l'imprimante introuvable. Vérifiez l'adresse IP dans "
                                     "Paramètres imprimante.";
    QTest::newRow("no answer") << int(QAbstractSocket::SocketTimeoutError) << int(TcpStep::connecting)
                               << silent;
    // The same error appears again further down with the writing step and other words: the step
    // counts as much as the error code.
    QTest::newRow("network down") << int(QAbstractSocket::NetworkError) << int(TcpStep::connecting) << silent;
    QTest::newRow("closed while sending")
        << int(QAbstractSocket::RemoteHostClosedError) << int(TcpStep::writing)
        << "L'imprimante a coupé la connexion pendant l'envoi. Vérifiez le ticket imprimé avant de relancer "
           "l'impression.";
    QTest::newRow("network lost while sending")
        << int(QAbstractSocket::NetworkError) << int(TcpStep::writing) << cut;
    QTest::newRow("anything else while sending")
        << int(QAbstractSocket::UnknownSocketError) << int(TcpStep::writing) << cut;
}

void TestPrinterService::tcpFailureWords()
{
    QFETCH(int, error);
    QFETCH(int, step);
    QFETCH(QString, words);
    // A plain function of its two arguments, so no socket has to be opened or broken.
    QCOMPARE(printer_words::tcpFailure(
                 QAbstractSocket::SocketError(error), static_cast<printer_words::TcpStep>(step)),
        words);
}

void TestPrinterService::testPrintNamesTheConfiguredPrinter()
{
    PrinterServiceFixture fixture;
    PrinterPrefs prefs = inMode(PrinterMode::linuxCups);
    prefs.linuxQueue = QStringLiteral("TICKETS");
    // The host gives the name on the ticket, while the job itself still goes through lp.
    prefs.tcpHost = QStringLiteral("10.0.0.7"); // before the queue, whatever the mode
    fixture.store(prefs);
    PrinterService service(fixture.context());
    awaitTask(service.testPrint(fixture.sink()));
    const ScriptedProcessRunner::Call& call = fixture.runner->calls.first();
    // Taken from the recorded call, as the spool file is removed once lp ends.
    const QByteArray sent = call.files.value(call.arguments[2]);
    QVERIFY(sent.contains("TEST IMPRESSION ZANTIRO"));
    QVERIFY(sent.contains("Imprimante : 10.0.0.7\n"));
    // The ticket takes its time from the fixture's scheduler, which lets the expected text be
    // worked out here.
    QVERIFY(sent.contains(fixture.scheduler.now().toString("dd/MM/yyyy HH:mm:ss").toLatin1()));
}

void TestPrinterService::failedPrintIsLogged()
{
    PrinterServiceFixture fixture;
    // No preference is stored, so the job stops before any command, and even this early refusal
    // has to leave a log line.
    QCOMPARE(outcomeOf(fixture).first, QStringLiteral("not configured"));
    const QStringList lines = fixture.performance.queuedLines();
    QCOMPARE(lines.size(), 1);
    // The two fields are searched for separately, so their order and the other fields in the line
    // are free to change. On failure the line itself is printed.
    QVERIFY2(lines.first().contains("actionName=print_ticket") && lines.first().contains("status=ERROR"),
        qPrintable(lines.first()));
}

QTEST_GUILESS_MAIN(TestPrinterService)
#include "test_printer_service.moc"
