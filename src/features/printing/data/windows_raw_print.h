#pragma once

#include "features/printing/data/printer_transport.h"
#include "features/printing/data/process_runner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zantiro {

class ProcessRunner;

// The Windows spooler path, as plain functions so any system can check what would be run.
namespace windows_raw_print {

inline const QString kPowerShell
    = QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");

// <LOCALAPPDATA>/Zantiro/printing, or under the temporary folder when LOCALAPPDATA is blank.
QString spoolFolder(const QString& localAppData, const QString& temporaryFolder);

QStringList printArguments(const QString& scriptPath, const QString& printerName, const QString& dataPath);
QStringList resolveArguments(const QString& scriptPath, const QString& share);

// Opens the printer and writes the file as one RAW document; a failure ends it with a message
// on standard error and a non-zero exit code.
QString printScript();
// Writes the name of the printer called, or shared as, its argument; an empty line when none.
QString resolveScript();

// What the setting names: nothing, a printer of this computer, or a share of another host.
struct PrinterSetting {
    enum class Kind { empty, local, remoteShare };
    Kind kind = Kind::empty;
    QString name; // local: the printer name; remoteShare: the share
};
PrinterSetting parseSetting(const QString& setting, const QString& computerName);

// The message shown for a failed print's detail.
QString friendlyError(const QString& detail);

} // namespace windows_raw_print

// The Windows spooler: a generated PowerShell script opens the printer and writes a RAW document.
// A failed print keeps its script and data files and names the script in its failure.
class WindowsRawPrintTransport : public PrinterTransport {
public:
    using EnvironmentLookup = std::function<QString(const char* name)>;
    using MicrosNow = std::function<qint64()>;

    WindowsRawPrintTransport(
        std::shared_ptr<ProcessRunner> runner, EnvironmentLookup environment, MicrosNow microsNow);

    QCoro::Task<> send(QByteArray bytes, PrinterPrefs prefs, PrinterNotify notify) override;

    // The printer name for a setting: resolved through a script only for another host's share.
    QCoro::Task<QString> localPrinterName(QString setting);

private:
    QString spoolFolder() const;
    QString newSuffix(const QString& folder) const;
    // PowerShell not started or not ended in time: a print failure in words.
    QCoro::Task<ProcessResult> runPowerShell(QStringList arguments);

    std::shared_ptr<ProcessRunner> m_runner;
    EnvironmentLookup m_environment;
    MicrosNow m_microsNow;
};

} // namespace zantiro
