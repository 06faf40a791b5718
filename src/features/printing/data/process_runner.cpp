#include "features/printing/data/process_runner.h"

#include <QCoroProcess>
#include <QProcess>

#include <memory>

namespace zantiro {

QCoro::Task<ProcessResult> QProcessRunner::run(QString program, QStringList arguments)
{
    const auto process = std::make_unique<QProcess>();
    auto coro = qCoro(process.get());
    const bool started = co_await coro.start(program, arguments);
    if (!started)
        throw ProcessRunError(QStringLiteral("%1 : %2").arg(program, process->errorString()).toStdString());
    const bool finished = co_await coro.waitForFinished(kTimeLimit);
    if (!finished) {
        process->kill();
        process->waitForFinished(1000);
        throw ProcessRunError(QStringLiteral("%1 : délai dépassé").arg(program).toStdString(), true);
    }
    ProcessResult result;
    result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    result.standardOutput = QString::fromLocal8Bit(process->readAllStandardOutput()).trimmed();
    result.standardError = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
    co_return result;
}

} // namespace zantiro
