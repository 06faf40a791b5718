#pragma once

#include "features/printing/public/printer_prefs.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zantiro {

class Clock;
class PerformanceMonitorService;
class Preferences;
class PrinterTransport;
class ProcessRunner;

// Where a print shows its messages; empty for callers that report failures themselves.
using PrinterMessageSink = std::function<void(const QString& message)>;

// What every PrinterService needs, kept for the application's life.
struct PrinterServiceContext {
    using EnvironmentLookup = std::function<QString(const char* name)>;

    Preferences* preferences = nullptr;
    PerformanceMonitorService* performance = nullptr;
    std::shared_ptr<ProcessRunner> processRunner;
    Clock* clock = nullptr; // the test ticket's time
    EnvironmentLookup environment; // LOCALAPPDATA and COMPUTERNAME
    std::function<qint64()> microsNow; // spool file names
    // The network printer's connection (TcpPrinterTransport), made here as the runner is: what
    // prints by PowerShell or lp needs no socket code (the Windows check links without QCoro's).
    std::function<std::unique_ptr<PrinterTransport>()> networkTransport;
};

// Sends a finished ESC/POS job by the transport of this workstation's printer preferences.
// Make one per print: it reads the preferences once and keeps them.
//
// A print completes only when a transport took the job. It throws PrinterNotConfiguredError
// (no preferences, or the transport's setting is missing), PrinterMockModeError, or the
// transport's failure after "Erreur impression: ".
class PrinterService {
public:
    explicit PrinterService(PrinterServiceContext context);

    QCoro::Task<> printBytes(QByteArray bytes, PrinterMessageSink messages = {});
    // The test ticket, naming the configured printer.
    QCoro::Task<> testPrint(PrinterMessageSink messages);

    // The preferences this service holds, read on first need.
    std::optional<PrinterPrefs> loadPrefs();
    void savePrefs(const PrinterPrefs& prefs);

private:
    QCoro::Task<> send(QByteArray bytes, std::function<void(const QString&)> notify);

    PrinterServiceContext m_context;
    std::optional<PrinterPrefs> m_prefs;
};

} // namespace zantiro
