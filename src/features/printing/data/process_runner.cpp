/*
 * Runs a program without blocking the event loop while it starts and works, and returns its exit
 * code and trimmed output, or throws ProcessRunError when it cannot start or end in time.
 */
#include "features/printing/data/process_runner.h"

#include <QCoroSignal>
#include <QProcess>

#include <memory>

namespace zantiro {

QCoro::Task<ProcessResult> QProcessRunner::run(QString program, QStringList arguments)
{
    const auto process = std::make_unique<QProcess>();
    // A start that fails may say so inside start() already; else the state changes once the
    // program runs or could not be started.
    process->start(program, arguments);
    // This wait and the one for the end each have their own kTimeLimit, so a slow start does not
    // shorten the time left to run.
    while (process->state() == QProcess::Starting) {
        if (!co_await qCoro(process.get(), &QProcess::stateChanged, kTimeLimit))
            break;
    }
    if (process->state() != QProcess::Running) {
        // Read before kill(), which can replace the error with that of a crashed process.
        const QString reason = process->errorString();
        process->kill();
        process->waitForFinished(1000);
        throw ProcessRunError(QStringLiteral("%1 : %2").arg(program, reason).toStdString());
    }
    if (!co_await qCoro(process.get(), &QProcess::finished, kTimeLimit)) {
        process->kill();
        process->waitForFinished(1000);
        throw ProcessRunError(QStringLiteral("%1 : délai dépassé").arg(program).toStdString(), true);
    }
    ProcessResult result;
    // Qt's exit code means nothing after a crash, so -1 stands for one. A non-zero code is
    // returned, not thrown: the caller must test it.
    result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    result.standardOutput = QString::fromLocal8Bit(process->readAllStandardOutput()).trimmed();
    result.standardError = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
    co_return result;
}

} // namespace zantiro
