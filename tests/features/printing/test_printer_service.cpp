#include "features/printing/data/windows_raw_print.h"
#include "features/printing/printer_service_fixture.h"
#include "features/printing/public/printer_errors.h"
#include "support/await_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

Q_DECLARE_METATYPE(std::optional<zantiro::PrinterPrefs>)

class TestPrinterService : public QObject {
    Q_OBJECT

private slots:
    void nothingSentWithoutASetting_data();
    void nothingSentWithoutASetting();
    void windowsPrintRunsTheScriptAndCleansUp();
    void windowsFailureKeepsTheFiles_data();
    void windowsFailureKeepsTheFiles();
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
    void missingDeviceFileFails();
    void usbFails();
    void silentPreferencesShowNothing();
    void tcpPrinterGetsEveryByteBeforeTheClose();
    void tcpClosedPortFails();
    void testPrintNamesTheConfiguredPrinter();
    void failedPrintIsLogged();
};

namespace {

const QByteArray kJob = QByteArray("\x1B@ticket\n\x1D\x56\x31", 12);

PrinterPrefs inMode(PrinterMode mode)
{
    PrinterPrefs prefs;
    prefs.mode = mode;
    return prefs;
}

PrinterPrefs windowsPrinter(const QString& name)
{
    PrinterPrefs prefs = inMode(PrinterMode::windowsShare);
    prefs.windowsShareName = name;
    return prefs;
}

// The failure's type name and text; empty when the print went through.
std::pair<QString, QString> outcomeOf(PrinterServiceFixture& fixture, const QByteArray& bytes = kJob)
{
    PrinterService service(fixture.context());
    try {
        awaitTask(service.printBytes(bytes, fixture.sink()));
    } catch (const PrinterNotConfiguredError& error) {
        return { QStringLiteral("not configured"), QString::fromUtf8(error.what()) };
    } catch (const PrinterMockModeError& error) {
        return { QStringLiteral("mock"), QString::fromUtf8(error.what()) };
    } catch (const std::exception& error) {
        return { QStringLiteral("failed"), QString::fromUtf8(error.what()) };
    }
    return {};
}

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

    QTest::newRow("no preferences") << std::optional<PrinterPrefs>() << "Aucune configuration d'imprimante."
                                    << "not configured"
                                    << "Printer not configured";
    QTest::newRow("mock") << std::optional(inMode(PrinterMode::mock))
                          << "Mode MOCK actif: aucune impression n'est envoyée. Ouvrez Paramètres imprimante."
                          << "mock"
                          << "Printer in MOCK mode";
    PrinterPrefs blankHost;
    blankHost.tcpHost = QStringLiteral("   ");
    QTest::newRow("tcp, blank host") << std::optional(blankHost) << "IP imprimante manquante (WiFi/LAN)."
                                     << "not configured"
                                     << "IP imprimante manquante (WiFi/LAN).";
    QTest::newRow("windows, no name")
        << std::optional(inMode(PrinterMode::windowsShare)) << "Nom d'imprimante manquant (ex: BIXOLON)."
        << "not configured"
        << "Nom d'imprimante manquant (ex: BIXOLON).";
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
    if (prefs)
        fixture.store(*prefs);
    QCOMPARE(outcomeOf(fixture), std::make_pair(kind, failure));
    QCOMPARE(fixture.messages, QStringList { message });
    QVERIFY(fixture.runner->calls.isEmpty());
}

void TestPrinterService::windowsPrintRunsTheScriptAndCleansUp()
{
    PrinterServiceFixture fixture;
    fixture.store(windowsPrinter(QStringLiteral("EPSON TM-T20")));
    QCOMPARE(outcomeOf(fixture), std::make_pair(QString(), QString()));

    QCOMPARE(fixture.runner->calls.size(), 1);
    const ScriptedProcessRunner::Call& call = fixture.runner->calls.first();
    QCOMPARE(call.program, QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"));
    const QString suffix = QString::number(1'767'258'000'000'000);
    const QString script = QDir::toNativeSeparators(fixture.spoolFolder() + "/rawprint_" + suffix + ".ps1");
    const QString data = QDir::toNativeSeparators(fixture.spoolFolder() + "/ticket_" + suffix + ".bin");
    QCOMPARE(call.arguments,
        QStringList({ "-NoProfile", "-ExecutionPolicy", "Bypass", "-File", script, "-PrinterName",
            "EPSON TM-T20", "-FilePath", data }));
    QCOMPARE(call.files.value(data), kJob);
    const QString scriptText = QString::fromUtf8(call.files.value(script));
    for (const char* needle : { "param([string]$PrinterName, [string]$FilePath)", "\"OpenPrinterA\"",
             "StartDocPrinter", "\"RAW\"", "\"ESC-POS\"", "WritePrinter", "Partial write: ", "ClosePrinter" })
        QVERIFY2(scriptText.contains(QLatin1String(needle)), needle);

    QCOMPARE(fixture.messages, QStringList { "Ticket envoyé à EPSON TM-T20 (RAW)." });
    QCOMPARE(spoolFiles(fixture), QStringList());
}

void TestPrinterService::windowsFailureKeepsTheFiles_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("friendly");
    QTest::newRow("a warning with exit 0")
        << 0 << ""
        << "AVERTISSEMENT : pilote lent"
        << "AVERTISSEMENT : pilote lent"
        << "Échec de l'impression ticket. Détail technique : AVERTISSEMENT : pilote lent";
    QTest::newRow("exit 1, silent") << 1 << ""
                                    << ""
                                    << "code retour 1"
                                    << "Échec de l'impression ticket. Détail technique : code retour 1";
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
    fixture.runner->results.append({ exitCode, output, error });

    const QString suffix = QString::number(fixture.micros);
    const QString script = QDir::toNativeSeparators(fixture.spoolFolder() + "/rawprint_" + suffix + ".ps1");
    const QString failure = "Windows RAW print error: " + detail + " (script conservé: " + script + ")";
    QCOMPARE(outcomeOf(fixture), std::make_pair(QStringLiteral("failed"), failure));
    QCOMPARE(fixture.messages, QStringList({ friendly, "Erreur impression: " + failure }));
    QCOMPARE(
        spoolFiles(fixture), QStringList({ "rawprint_" + suffix + ".ps1", "ticket_" + suffix + ".bin" }));
}

void TestPrinterService::printerNameOfASetting_data()
{
    using Kind = windows_raw_print::PrinterSetting::Kind;
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "EPSON TM-T20" << int(Kind::local) << "EPSON TM-T20";
    QTest::newRow("quoted, blanks") << "  \"EPSON\"  " << int(Kind::local) << "EPSON";
    QTest::newRow("loopback share") << "\\\\LocalHost\\TICKET" << int(Kind::local) << "TICKET";
    QTest::newRow("this computer") << "\\\\caisse-1\\TICKET" << int(Kind::local) << "TICKET";
    QTest::newRow("another host") << "\\\\SERVEUR\\TICKET" << int(Kind::remoteShare) << "TICKET";
    QTest::newRow("forward slashes, extra pieces")
        << "//serveur//TICKET/x" << int(Kind::remoteShare) << "TICKET";
    QTest::newRow("one piece after slashes") << "\\\\EPSON\\" << int(Kind::local) << "EPSON";
    QTest::newRow("slashes and quotes") << "\"/\\\"" << int(Kind::empty) << "";
    QTest::newRow("blank") << "   " << int(Kind::empty) << "";
}

void TestPrinterService::printerNameOfASetting()
{
    QFETCH(QString, setting);
    QFETCH(int, kind);
    QFETCH(QString, name);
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
    QTest::newRow("not found: the share") << ""
                                          << "TICKET";
}

void TestPrinterService::anotherHostsShareIsResolvedByScript()
{
    QFETCH(QString, output);
    QFETCH(QString, printer);
    PrinterServiceFixture fixture;
    fixture.store(windowsPrinter(QStringLiteral("\\\\SERVEUR\\TICKET")));
    fixture.runner->results.append({ 0, output, {} });
    QCOMPARE(outcomeOf(fixture), std::make_pair(QString(), QString()));

    QCOMPARE(fixture.runner->calls.size(), 2);
    const ScriptedProcessRunner::Call& resolve = fixture.runner->calls[0];
    const QString script
        = fixture.spoolFolder() + "/resolve_printer_" + QString::number(1'767'258'000'000'000) + ".ps1";
    QCOMPARE(resolve.arguments,
        QStringList(
            { "-NoProfile", "-ExecutionPolicy", "Bypass", "-File", script, "-NameOrShare", "TICKET" }));
    QVERIFY(QString::fromUtf8(resolve.files.value(script)).contains(QLatin1String("Get-Printer")));
    QCOMPARE(fixture.runner->calls[1].arguments.at(6), printer);
    QCOMPARE(spoolFiles(fixture), QStringList());
}

void TestPrinterService::friendlyWindowsMessages_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("message");
    QTest::newRow("open")
        << "OPENPRINTER FAILED: x"
        << "Impossible de joindre l'imprimante. Vérifiez qu'elle est allumée, connectée et que le "
           "nom configuré dans Paramètres imprimante est correct.";
    const QString denied
        = "Accès refusé par Windows lors de l'impression. Vérifiez les droits sur "
          "%LOCALAPPDATA%\\Zantiro\\printing ou qu'un antivirus ne bloque pas l'application.";
    QTest::newRow("refusé") << "Accès refusé." << denied;
    QTest::newRow("denied") << "Access is denied." << denied;
    const QString bits
        = "Erreur de configuration PowerShell sur ce poste (composant 32/64 bits incompatible). "
          "Contactez le support technique.";
    QTest::newRow("image format") << "System.BadImageFormatException: ..." << bits;
    QTest::newRow("format incorrect") << "Format incorrect" << bits;
    QTest::newRow("other") << "Partial write: 3 / 12"
                           << "Échec de l'impression ticket. Détail technique : Partial write: 3 / 12";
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
    prefs.linuxQueue = QStringLiteral(" TICKETS ");
    fixture.store(prefs);
    QCOMPARE(outcomeOf(fixture, "first"), std::make_pair(QString(), QString()));
    QCOMPARE(outcomeOf(fixture, "second"), std::make_pair(QString(), QString()));

    QCOMPARE(fixture.runner->calls.size(), 2);
    QStringList paths;
    for (const auto& [call, bytes] : { std::pair(fixture.runner->calls[0], QByteArray("first")),
             std::pair(fixture.runner->calls[1], QByteArray("second")) }) {
        QCOMPARE(call.program, QStringLiteral("lp"));
        QCOMPARE(call.arguments.size(), 3);
        QCOMPARE(call.arguments.mid(0, 2), QStringList({ "-d", "TICKETS" }));
        QCOMPARE(call.files.value(call.arguments[2]), bytes);
        QVERIFY(!QFile::exists(call.arguments[2]));
        paths.append(call.arguments[2]);
    }
    QVERIFY(paths[0] != paths[1]);
    QCOMPARE(fixture.messages, QStringList(2, "Ticket envoyé à CUPS (TICKETS)."));
}

void TestPrinterService::cupsFailures_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("failure");
    QTest::newRow("stderr, exit 0") << 0 << "lp: The printer or class does not exist."
                                    << "CUPS error: lp: The printer or class does not exist.";
    QTest::newRow("exit 1, silent") << 1 << ""
                                    << "CUPS error: code retour 1";
}

void TestPrinterService::cupsFailures()
{
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(QString, failure);
    PrinterServiceFixture fixture;
    PrinterPrefs prefs = inMode(PrinterMode::linuxCups);
    prefs.linuxQueue = QStringLiteral("TICKETS");
    fixture.store(prefs);
    fixture.runner->results.append({ exitCode, {}, error });
    QCOMPARE(outcomeOf(fixture), std::make_pair(QStringLiteral("failed"), failure));
    QCOMPARE(fixture.messages, QStringList { "Erreur impression: " + failure });
    QVERIFY(!QFile::exists(fixture.runner->calls.first().arguments[2]));
}

void TestPrinterService::deviceFileGetsTheBytes()
{
    PrinterServiceFixture fixture;
    QTemporaryFile device;
    QVERIFY(device.open());
    PrinterPrefs prefs = inMode(PrinterMode::linuxDevice);
    prefs.linuxDevice = device.fileName();
    fixture.store(prefs);
    QCOMPARE(outcomeOf(fixture), std::make_pair(QString(), QString()));
    QCOMPARE(device.readAll(), kJob);
    QCOMPARE(fixture.messages, QStringList { "Ticket envoyé vers " + device.fileName() + "." });
}

void TestPrinterService::missingDeviceFileFails()
{
    PrinterServiceFixture fixture;
    const QString path = fixture.localAppData.filePath("lp0");
    PrinterPrefs prefs = inMode(PrinterMode::linuxDevice);
    prefs.linuxDevice = path;
    fixture.store(prefs);
    const auto [kind, failure] = outcomeOf(fixture);
    QCOMPARE(kind, QStringLiteral("failed"));
    QVERIFY2(failure.startsWith("Linux device error: "), qPrintable(failure));
    QCOMPARE(fixture.messages, QStringList { "Erreur impression: " + failure });
    QVERIFY(!QFile::exists(path)); // no plain file where the device should be
}

void TestPrinterService::usbFails()
{
    PrinterServiceFixture fixture;
    PrinterPrefs prefs = inMode(PrinterMode::androidUsb);
    prefs.androidVendorId = 1208;
    prefs.androidProductId = 514;
    fixture.store(prefs);
    const auto [kind, failure] = outcomeOf(fixture);
    QCOMPARE(kind, QStringLiteral("failed"));
    QCOMPARE(fixture.messages, QStringList({ "Erreur USB: " + failure, "Erreur impression: " + failure }));
}

void TestPrinterService::silentPreferencesShowNothing()
{
    PrinterServiceFixture fixture;
    PrinterPrefs prefs = windowsPrinter(QStringLiteral("EPSON"));
    prefs.showSuccessSnack = false;
    fixture.store(prefs);
    fixture.runner->results.append({ 1, {}, {} });
    PrinterService service(fixture.context());
    QVERIFY_THROWS_EXCEPTION(PrintTransportError, awaitTask(service.testPrint(fixture.sink())));
    QCOMPARE(fixture.runner->calls.size(), 1);
    QCOMPARE(fixture.messages, QStringList());
}

void TestPrinterService::tcpPrinterGetsEveryByteBeforeTheClose()
{
    // A printer that accepts and never reads: the job still goes out whole, then the close follows.
    QTcpServer printer;
    QVERIFY(printer.listen(QHostAddress::LocalHost));
    QPointer<QTcpSocket> peer;
    QElapsedTimer sinceAccepted;
    qint64 closedAfterMs = -1;
    QByteArray received;
    connect(&printer, &QTcpServer::newConnection, this, [&] {
        peer = printer.nextPendingConnection();
        sinceAccepted.start();
        connect(peer, &QTcpSocket::disconnected, this, [&] {
            closedAfterMs = sinceAccepted.elapsed();
            received = peer->readAll();
        });
    });

    PrinterServiceFixture fixture;
    PrinterPrefs prefs;
    prefs.tcpHost = QStringLiteral("127.0.0.1");
    prefs.tcpPort = printer.serverPort();
    fixture.store(prefs);
    QByteArray job(64 * 1024, 'x');
    job.append("END");
    QCOMPARE(outcomeOf(fixture, job), std::make_pair(QString(), QString()));

    QTRY_VERIFY(closedAfterMs >= 0);
    QVERIFY2(closedAfterMs >= 200, qPrintable(QString::number(closedAfterMs)));
    QCOMPARE(received.size(), job.size());
    QCOMPARE(received, job);
    QCOMPARE(fixture.messages,
        QStringList { QStringLiteral("Ticket envoyé à 127.0.0.1:%1 (TCP).").arg(printer.serverPort()) });
}

void TestPrinterService::tcpClosedPortFails()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();

    PrinterServiceFixture fixture;
    PrinterPrefs prefs;
    prefs.tcpHost = QStringLiteral("127.0.0.1");
    prefs.tcpPort = port;
    fixture.store(prefs);
    const auto [kind, failure] = outcomeOf(fixture);
    QCOMPARE(kind, QStringLiteral("failed"));
    const QString target = QStringLiteral("127.0.0.1:%1").arg(port);
    QCOMPARE(fixture.messages,
        QStringList({ "Erreur TCP " + target + " : " + failure, "Erreur impression: " + failure }));
}

void TestPrinterService::testPrintNamesTheConfiguredPrinter()
{
    PrinterServiceFixture fixture;
    PrinterPrefs prefs = inMode(PrinterMode::linuxCups);
    prefs.linuxQueue = QStringLiteral("TICKETS");
    prefs.tcpHost = QStringLiteral("10.0.0.7"); // before the queue, whatever the mode
    fixture.store(prefs);
    PrinterService service(fixture.context());
    awaitTask(service.testPrint(fixture.sink()));
    const ScriptedProcessRunner::Call& call = fixture.runner->calls.first();
    const QByteArray sent = call.files.value(call.arguments[2]);
    QVERIFY(sent.contains("TEST IMPRESSION ZANTIRO"));
    QVERIFY(sent.contains("Imprimante : 10.0.0.7\n"));
    QVERIFY(sent.contains(fixture.scheduler.now().toString("dd/MM/yyyy HH:mm:ss").toLatin1()));
}

void TestPrinterService::failedPrintIsLogged()
{
    PrinterServiceFixture fixture;
    QCOMPARE(outcomeOf(fixture).first, QStringLiteral("not configured"));
    const QStringList lines = fixture.performance.queuedLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains("actionName=print_ticket") && lines.first().contains("status=ERROR"),
        qPrintable(lines.first()));
}

QTEST_GUILESS_MAIN(TestPrinterService)
#include "test_printer_service.moc"
