/*
 * Prints raw bytes through the Windows spooler by writing a PowerShell script and a data file into
 * a spool folder and running the script. The plain functions build paths, arguments and script
 * texts, parse the printer setting and choose error words; the transport adds the files, the clock
 * and the process. send() turns the setting into a printer name, which takes a first script for
 * another host's share, then writes both files, runs the print script and judges it by exit code
 * and standard error. Scripts and data are removed only after a run without errors.
 */
#include "features/printing/data/windows_raw_print.h"

#include "features/printing/data/printer_failure_words.h"
#include "features/printing/data/process_runner.h"
#include "features/printing/public/printer_errors.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace zantiro {

namespace windows_raw_print {

QString spoolFolder(const QString& localAppData, const QString& temporaryFolder)
{
    // Only the blank test uses the trimmed text; any other value is taken as given, so D:/data
    // gives D:/data/Zantiro/printing.
    const QString base = localAppData.trimmed().isEmpty() ? temporaryFolder : localAppData;
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("Zantiro/printing")));
}

QStringList printArguments(const QString& scriptPath, const QString& printerName, const QString& dataPath)
{
    // Each value is its own list element, so a printer name with spaces needs no quoting by hand.
    // -File and the script path come after PowerShell's own options, because whatever follows them
    // goes to the script. -PrinterName and -FilePath must match the param() line of printScript().
    return { QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"),
        QStringLiteral("-File"), scriptPath, QStringLiteral("-PrinterName"), printerName,
        QStringLiteral("-FilePath"), dataPath };
}

QStringList resolveArguments(const QString& scriptPath, const QString& share)
{
    // -NameOrShare must match the param() line of resolveScript().
    return { QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"),
        QStringLiteral("-File"), scriptPath, QStringLiteral("-NameOrShare"), share };
}

// The script's nested try/finally blocks pair each successful start with its end: page, document
// and handle are closed in that order even when reading the file throws. Failures inside are kept
// in $failure and reported only after ClosePrinter, since Stop-Print exits at once. A short write
// is a failure too: 900 bytes taken out of 1200 gives "Partial write: 900 / 1200".
QString printScript()
{
    // The RAW data type makes the spooler pass the bytes on without rendering them. The text
    // "OpenPrinter failed" is what friendlyError() looks for, so change both together.
    return QStringLiteral(R"ps(param([string]$PrinterName, [string]$FilePath)
$ErrorActionPreference = 'Stop'
Add-Type -TypeDefinition @"
using System;
using System.Runtime.InteropServices;
public class ZantiroRawPrinter {
    [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Ansi)]
    public class DOCINFOA {
        [MarshalAs(UnmanagedType.LPStr)] public string pDocName;
        [MarshalAs(UnmanagedType.LPStr)] public string pOutputFile;
        [MarshalAs(UnmanagedType.LPStr)] public string pDataType;
    }
    [DllImport("winspool.drv", EntryPoint = "OpenPrinterA", SetLastError = true, CharSet = CharSet.Ansi)]
    public static extern bool OpenPrinter(string printerName, out IntPtr handle, IntPtr defaults);
    [DllImport("winspool.drv", EntryPoint = "ClosePrinter", SetLastError = true)]
    public static extern bool ClosePrinter(IntPtr handle);
    [DllImport("winspool.drv", EntryPoint = "StartDocPrinterA", SetLastError = true, CharSet = CharSet.Ansi)]
    public static extern bool StartDocPrinter(IntPtr handle, int level, [In] DOCINFOA info);
    [DllImport("winspool.drv", EntryPoint = "EndDocPrinter", SetLastError = true)]
    public static extern bool EndDocPrinter(IntPtr handle);
    [DllImport("winspool.drv", EntryPoint = "StartPagePrinter", SetLastError = true)]
    public static extern bool StartPagePrinter(IntPtr handle);
    [DllImport("winspool.drv", EntryPoint = "EndPagePrinter", SetLastError = true)]
    public static extern bool EndPagePrinter(IntPtr handle);
    [DllImport("winspool.drv", EntryPoint = "WritePrinter", SetLastError = true)]
    public static extern bool WritePrinter(IntPtr handle, byte[] bytes, int count, out int written);
}
"@
function Stop-Print([string]$message) { [Console]::Error.WriteLine($message); exit 1 }
function Get-LastErrorText {
    (New-Object System.ComponentModel.Win32Exception([Runtime.InteropServices.Marshal]::GetLastWin32Error())).Message
}
$handle = [IntPtr]::Zero
if (-not [ZantiroRawPrinter]::OpenPrinter($PrinterName, [ref]$handle, [IntPtr]::Zero)) {
    Stop-Print ("OpenPrinter failed: " + (Get-LastErrorText) + " (PrinterName=" + $PrinterName + ")")
}
$failure = $null
try {
    $info = New-Object ZantiroRawPrinter+DOCINFOA
    $info.pDocName = "ESC-POS"
    $info.pOutputFile = $null
    $info.pDataType = "RAW"
    if (-not [ZantiroRawPrinter]::StartDocPrinter($handle, 1, $info)) {
        $failure = "StartDocPrinter failed: " + (Get-LastErrorText)
    } else {
        try {
            if (-not [ZantiroRawPrinter]::StartPagePrinter($handle)) {
                $failure = "StartPagePrinter failed: " + (Get-LastErrorText)
            } else {
                try {
                    $bytes = [System.IO.File]::ReadAllBytes($FilePath)
                    $written = 0
                    if (-not [ZantiroRawPrinter]::WritePrinter($handle, $bytes, $bytes.Length, [ref]$written)) {
                        $failure = "WritePrinter failed: " + (Get-LastErrorText)
                    } elseif ($written -lt $bytes.Length) {
                        $failure = "Partial write: " + $written + " / " + $bytes.Length
                    }
                } finally {
                    [void][ZantiroRawPrinter]::EndPagePrinter($handle)
                }
            }
        } finally {
            [void][ZantiroRawPrinter]::EndDocPrinter($handle)
        }
    }
} finally {
    [void][ZantiroRawPrinter]::ClosePrinter($handle)
}
if ($failure) { Stop-Print $failure }
exit 0
)ps");
}

// An exact printer name wins over a share name, and the first match is taken among shares.
// SilentlyContinue keeps an unknown name off standard error, which localPrinterName() reads as a
// sign of trouble.
QString resolveScript()
{
    return QStringLiteral(R"ps(param([string]$NameOrShare)
$printer = Get-Printer -Name $NameOrShare -ErrorAction SilentlyContinue
if (-not $printer) {
    $printer = Get-Printer -ErrorAction SilentlyContinue | Where-Object { $_.ShareName -eq $NameOrShare } | Select-Object -First 1
}
if ($printer) { Write-Output $printer.Name } else { Write-Output "" }
)ps");
}

// Splits on runs of either slash: \\KITCHEN\BIXOLON gives KITCHEN and BIXOLON, a remote share,
// unless this computer is called KITCHEN in any letter case, when it is the local printer BIXOLON.
// Pieces after the second are ignored.
PrinterSetting parseSetting(const QString& setting, const QString& computerName)
{
    QString cleaned = setting.trimmed();
    // Quotes go wherever they stand, but after the trim, so spaces just inside them stay in the
    // name.
    cleaned.remove(QLatin1Char('"'));
    static const QRegularExpression separators(QStringLiteral("[\\\\/]+"));
    const QStringList pieces = cleaned.split(separators, Qt::SkipEmptyParts);
    // Blank text, or nothing but quotes and slashes, gives Kind::empty with an empty name, which
    // send() refuses.
    if (pieces.isEmpty())
        return {};
    // One piece names no host, so it is a local printer even when slashes come before it:
    // \\BIXOLON is BIXOLON.
    if (pieces.size() == 1)
        return { PrinterSetting::Kind::local, pieces.first() };
    const QString& host = pieces[0];
    const bool thisComputer = host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || (!computerName.isEmpty() && host.compare(computerName, Qt::CaseInsensitive) == 0);
    return { thisComputer ? PrinterSetting::Kind::local : PrinterSetting::Kind::remoteShare, pieces[1] };
}

// The first match wins, so the order of the tests matters: "OpenPrinter failed: Access is denied"
// gets the words about reaching the printer, not those about access. The searched words must be in
// lower case, as the detail is lowered first.
QString friendlyError(const QString& detail)
{
    const QString lower = detail.toLower();
    if (lower.contains(QLatin1String("openprinter failed")))
        return QStringLiteral(
            "Impossible de joindre l'imprimante. Vérifiez qu'elle est allumée, connectée et que le "
            "nom configuré dans Paramètres imprimante est correct.");
    // Windows gives its error text in the system's language, so both the French and the English
    // forms are tested.
    if (lower.contains(QStringLiteral("accès refusé")) || lower.contains(QLatin1String("access is denied")))
        return QStringLiteral(
            "Accès refusé par Windows lors de l'impression. Vérifiez que l'application peut écrire "
            "dans son dossier d'impression et qu'un antivirus ne la bloque pas.");
    if (lower.contains(QLatin1String("badimageformatexception"))
        || lower.contains(QLatin1String("format incorrect")))
        return QStringLiteral(
            "Erreur de configuration PowerShell sur ce poste (composant 32/64 bits incompatible). "
            "Contactez le support technique.");
    return QStringLiteral("Échec de l'impression ticket. Vérifiez que l'imprimante est allumée et "
                          "connectée, puis réessayez.");
}

} // namespace windows_raw_print

namespace {

// Leaves a complete file or throws. The file is closed on return, before PowerShell, a separate
// process, opens it. The cause goes to the log and the exception carries the cashier's words;
// notifying is not done here.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()
        || !file.flush()) {
        qWarning().noquote()
            << QStringLiteral("[RawPrint] écriture impossible %1: %2").arg(path, file.errorString());
        throw PrintTransportError(printer_words::spoolUnwritable());
    }
}

// Called once the print has succeeded, so a file that cannot be deleted is only logged and does
// not turn the print into a failure.
void removeQuietly(const QString& path)
{
    QFile file(path);
    if (!file.remove())
        qWarning().noquote()
            << QStringLiteral("[RawPrint] nettoyage ignoré pour %1: %2").arg(path, file.errorString());
}

} // namespace

// The environment and the clock come in as functions, so a caller can fix the folder and the file
// names. Both must be set: calling an empty std::function throws.
WindowsRawPrintTransport::WindowsRawPrintTransport(
    std::shared_ptr<ProcessRunner> runner, EnvironmentLookup environment, MicrosNow microsNow)
    : m_runner(std::move(runner))
    , m_environment(std::move(environment))
    , m_microsNow(std::move(microsNow))
{
}

QString WindowsRawPrintTransport::spoolFolder() const
{
    return windows_raw_print::spoolFolder(m_environment("LOCALAPPDATA"), QDir::tempPath());
}

QString WindowsRawPrintTransport::newSuffix(const QString& folder) const
{
    // Two prints in the same microsecond must not share files.
    qint64 micros = m_microsNow();
    const QDir dir(folder);
    // Files kept from failed prints count as taken: with the clock at 1000 and ticket_1000.bin
    // still there, the result is 1001. Nothing is reserved until a file exists, so both callers
    // write theirs before their next co_await; an await in between would let another print pick
    // the same number.
    while (dir.exists(QStringLiteral("ticket_%1.bin").arg(micros))
        || dir.exists(QStringLiteral("rawprint_%1.ps1").arg(micros))
        || dir.exists(QStringLiteral("resolve_printer_%1.ps1").arg(micros)))
        ++micros;
    return QString::number(micros);
}

// Translates only a process that could not be run to its end. A non-zero exit code comes back as
// an ordinary result, for the caller to judge.
QCoro::Task<ProcessResult> WindowsRawPrintTransport::runPowerShell(QStringList arguments)
{
    try {
        co_return co_await m_runner->run(windows_raw_print::kPowerShell, std::move(arguments));
    } catch (const ProcessRunError& error) {
        qWarning().noquote() << "[RawPrint] PowerShell :" << error.what();
        throw PrintTransportError(printer_words::commandFailure(error.timedOut()));
    }
}

QCoro::Task<QString> WindowsRawPrintTransport::localPrinterName(QString setting)
{
    using windows_raw_print::PrinterSetting;
    const PrinterSetting parsed = windows_raw_print::parseSetting(setting, m_environment("COMPUTERNAME"));
    // Covers the empty kind too: its name is empty, and send() checks for that.
    if (parsed.kind != PrinterSetting::Kind::remoteShare)
        co_return parsed.name;

    const QString folder = spoolFolder();
    // The result is not tested here, since a folder that could not be made shows up as a failed
    // open in writeFile() below.
    QDir().mkpath(folder);
    // Windows' separators, as the print's own files: PowerShell is handed a path of the system.
    const QString script = QDir::toNativeSeparators(
        QDir(folder).filePath(QStringLiteral("resolve_printer_%1.ps1").arg(newSuffix(folder))));
    writeFile(script, windows_raw_print::resolveScript().toUtf8());
    qInfo().noquote()
        << QStringLiteral("[RawPrint] resolve_printer script=%1 share=%2").arg(script, parsed.name);
    const ProcessResult result
        = co_await runPowerShell(windows_raw_print::resolveArguments(script, parsed.name));
    // The number is filled in first and both texts in a single arg() call, so a %3 inside the
    // script's output is not taken for a placeholder.
    qInfo().noquote() << QStringLiteral("[RawPrint] resolve_printer exitCode=%1 stdout=%2 stderr=%3")
                             .arg(result.exitCode)
                             .arg(result.standardOutput, result.standardError);
    // After an error the script stays in the folder, where the path logged above leads to it.
    if (result.exitCode == 0 && result.standardError.isEmpty())
        QFile::remove(script);
    // With no output the share's own name is used, so the print is still tried with what the
    // setting gave.
    co_return result.standardOutput.isEmpty() ? parsed.name : result.standardOutput;
}

QCoro::Task<> WindowsRawPrintTransport::send(QByteArray bytes, PrinterPrefs prefs, PrinterNotify notify)
{
    const QString setting = prefs.windowsShareName.value_or(QString());
    if (setting.trimmed().isEmpty()) {
        const QString message = QStringLiteral("Nom d'imprimante manquant (ex: BIXOLON).");
        notify(message);
        throw PrinterNotConfiguredError(message);
    }
    const QString printer = co_await localPrinterName(setting);
    // Reached by settings that are not blank but name nothing, such as a pair of quotes or two
    // backslashes: they pass the first test and parse to no pieces.
    if (printer.isEmpty()) {
        const QString message = QStringLiteral("Nom d'imprimante invalide.");
        notify(message);
        throw PrinterNotConfiguredError(message);
    }

    const QString folder = spoolFolder();
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << QStringLiteral("[RawPrint] dossier impossible à créer: %1").arg(folder);
        throw PrintTransportError(printer_words::spoolUnwritable());
    }
    // One suffix for both files, so a ticket and the script that printed it can be matched in the
    // folder.
    const QString suffix = newSuffix(folder);
    const QString dataPath
        = QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("ticket_%1.bin").arg(suffix)));
    const QString scriptPath
        = QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("rawprint_%1.ps1").arg(suffix)));
    // Both files must be complete before PowerShell starts, because the script opens the data file
    // by its path.
    writeFile(dataPath, bytes);
    writeFile(scriptPath, windows_raw_print::printScript().toUtf8());

    qInfo().noquote() << QStringLiteral("[RawPrint] script=%1 printer=%2 dataFile=%3 (%4 octets)")
                             .arg(scriptPath, printer, dataPath)
                             .arg(bytes.size());
    const ProcessResult result
        = co_await runPowerShell(windows_raw_print::printArguments(scriptPath, printer, dataPath));
    qInfo().noquote() << QStringLiteral("[RawPrint] exitCode=%1 stdout=%2 stderr=%3")
                             .arg(result.exitCode)
                             .arg(result.standardOutput, result.standardError);

    // Either sign is enough: text on standard error fails the print even when the exit code is 0.
    if (result.exitCode != 0 || !result.standardError.isEmpty()) {
        // Takes the most telling text there is: standard error, then standard output, then the
        // code, so a silent exit with 5 gives "code retour 5".
        const QString detail = !result.standardError.isEmpty() ? result.standardError
            : !result.standardOutput.isEmpty()                 ? result.standardOutput
                                               : QStringLiteral("code retour %1").arg(result.exitCode);
        // The script and data stay in the spool folder for whoever looks into it; the log says where.
        qWarning().noquote()
            << QStringLiteral("[RawPrint] échec: %1 (script conservé: %2)").arg(detail, scriptPath);
        const QString words = windows_raw_print::friendlyError(detail);
        // The notification and the exception carry the same words; the raw detail goes only to the
        // log.
        notify(words);
        throw PrintTransportError(words);
    }
    removeQuietly(scriptPath);
    removeQuietly(dataPath);
    notify(QStringLiteral("Ticket envoyé à %1 (RAW).").arg(printer));
}

} // namespace zantiro
