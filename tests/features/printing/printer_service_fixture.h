#pragma once

#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "features/printing/data/process_runner.h"
#include "features/printing/public/printer_prefs.h"
#include "features/printing/public/printer_service.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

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
        };
    }

    PrinterMessageSink sink()
    {
        return [this](const QString& message) { messages.append(message); };
    }

    void store(const PrinterPrefs& prefs) { PrinterPrefs::save(preferences, prefs); }

    QString spoolFolder() const { return localAppData.path() + QStringLiteral("/Zantiro/printing"); }
};

} // namespace zantiro::test
