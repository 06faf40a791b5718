#pragma once

#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "features/printing/data/printer_transport.h"
#include "features/printing/data/process_runner.h"
#include "features/printing/public/printer_errors.h"
#include "features/printing/public/printer_prefs.h"
#include "features/printing/public/printer_service.h"
#include "support/await_task.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <utility>

#include <memory>
#include <optional>

namespace zantiro::test {

// Answers each run with the next scripted result (exit 0 and nothing when none is left) and keeps
// what it was asked, with the content of every existing file named in the arguments at that time.
class ScriptedProcessRunner : public ProcessRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        QHash<QString, QByteArray> files;
    };

    QCoro::Task<ProcessResult> run(QString program, QStringList arguments) override
    {
        Call call { program, arguments, {} };
        for (const QString& argument : arguments) {
            QFile file(argument);
            if (file.open(QIODevice::ReadOnly))
                call.files.insert(argument, file.readAll());
        }
        calls.append(call);
        if (failure) {
            const ProcessRunError thrown = *failure;
            failure.reset();
            throw thrown;
        }
        co_return results.isEmpty() ? ProcessResult {} : results.takeFirst();
    }

    QList<ProcessResult> results;
    // Thrown by the next run instead of a result: the program did not start or did not end.
    std::optional<ProcessRunError> failure;
    QList<Call> calls;
};

// One printer service over in-memory preferences, a scripted runner and a spool folder of its own.
struct PrinterServiceFixture {
    InMemoryPreferences preferences;
    ManualScheduler scheduler;
    PerformanceMonitorService performance { scheduler, scheduler };
    std::shared_ptr<ScriptedProcessRunner> runner = std::make_shared<ScriptedProcessRunner>();
    QTemporaryDir localAppData;
    QString computerName = QStringLiteral("CAISSE-1");
    // The network printer's connection: none unless a suite gives one (test_tcp_printer).
    std::function<std::unique_ptr<PrinterTransport>()> networkTransport;
    qint64 micros = 1'767'258'000'000'000;
    QStringList messages;

    PrinterServiceContext context()
    {
        return {
            .preferences = &preferences,
            .performance = &performance,
            .processRunner = runner,
            .clock = &scheduler,
            .environment =
                [this](const char* name) {
                    const QByteArrayView key(name);
                    if (key == "LOCALAPPDATA")
                        return localAppData.path();
                    return key == "COMPUTERNAME" ? computerName : QString();
                },
            .microsNow = [this] { return micros++; },
            .networkTransport = networkTransport,
        };
    }

    PrinterMessageSink sink()
    {
        return [this](const QString& message) { messages.append(message); };
    }

    void store(const PrinterPrefs& prefs) { PrinterPrefs::save(preferences, prefs); }

    QString spoolFolder() const { return localAppData.path() + QStringLiteral("/Zantiro/printing"); }
};

inline const QByteArray kJob = QByteArray("\x1B@ticket\n\x1D\x56\x31", 12);

inline PrinterPrefs inMode(PrinterMode mode)
{
    PrinterPrefs prefs;
    prefs.mode = mode;
    return prefs;
}

// The failure's type name and text; empty when the print went through.
inline std::pair<QString, QString> outcomeOf(PrinterServiceFixture& fixture, const QByteArray& bytes = kJob)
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

} // namespace zantiro::test
