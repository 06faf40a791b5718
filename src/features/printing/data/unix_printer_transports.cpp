/*
 * Prints through the lp command on a CUPS queue or by writing to a device file, and refuses the
 * USB mode. Each send() first checks its own preferences; when they are missing, notConfigured()
 * notifies and throws. Later failures of the CUPS and device paths go through fail(), which logs
 * the system's text and throws the cashier's words without notifying. A success notification comes
 * last, once every check has passed.
 */
#include "features/printing/data/unix_printer_transports.h"

#include "features/printing/data/printer_failure_words.h"
#include "features/printing/data/process_runner.h"
#include "features/printing/public/printer_errors.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryFile>

namespace zantiro {

namespace {

[[noreturn]] void notConfigured(const PrinterNotify& notify, const QString& message)
{
    notify(message);
    throw PrinterNotConfiguredError(message);
}

// The cashier reads words; the system's own text goes to the log.
[[noreturn]] void fail(const char* where, const QString& detail, const QString& words)
{
    qWarning().noquote() << where << "impression échouée :" << detail;
    throw PrintTransportError(words);
}

} // namespace

CupsPrinterTransport::CupsPrinterTransport(std::shared_ptr<ProcessRunner> runner)
    : m_runner(std::move(runner))
{
}

QCoro::Task<> CupsPrinterTransport::send(QByteArray bytes, PrinterPrefs prefs, PrinterNotify notify)
{
    const QString queue = prefs.linuxQueue.value_or(QString()).trimmed();
    if (queue.isEmpty())
        notConfigured(notify, QStringLiteral("Nom de file CUPS manquant."));
    // The file is removed when this object is destroyed at the end of the coroutine, so it is
    // still there while lp runs.
    QTemporaryFile spool(QDir(QDir::tempPath()).filePath(QStringLiteral("ticket_XXXXXX.bin")));
    // A short write or a failed flush stops the print here, so lp is not handed a truncated
    // ticket.
    if (!spool.open() || spool.write(bytes) != bytes.size() || !spool.flush())
        fail("[CUPS]", spool.errorString(), printer_words::spoolUnwritable());
    // Closing a QTemporaryFile keeps the file and its name, so fileName() below is still valid for
    // lp.
    spool.close();
    const QStringList arguments { QStringLiteral("-d"), queue, spool.fileName() };
    ProcessResult result;
    try {
        result = co_await m_runner->run(QStringLiteral("lp"), arguments);
    } catch (const ProcessRunError& error) {
        fail("[CUPS]", QString::fromUtf8(error.what()), printer_words::commandFailure(error.timedOut()));
    }
    // lp says a queue does not exist when it cannot reach the scheduler too: the scheduler tells.
    if (printer_words::saysQueueMissing(result.standardError)) {
        ProcessResult scheduler;
        const QStringList asking { QStringLiteral("-r") };
        // A failure to run lpstat is swallowed so that it does not replace lp's own error, which
        // the checks below still examine.
        try {
            scheduler = co_await m_runner->run(QStringLiteral("lpstat"), asking);
        } catch (const ProcessRunError&) {
        }
        if (printer_words::saysSchedulerDown(scheduler.standardOutput))
            fail("[CUPS]", result.standardError + QStringLiteral(" / ") + scheduler.standardOutput,
                printer_words::schedulerDown());
    }
    // Text on standard error counts as a failure even when the exit code is 0.
    if (!result.standardError.isEmpty())
        fail("[CUPS]", result.standardError, printer_words::cupsFailure(result.standardError, queue));
    // lp failed without a word: only the log gets the exit code, and the message is chosen from an
    // empty detail and the queue.
    if (result.exitCode != 0)
        fail("[CUPS]", QStringLiteral("code retour %1").arg(result.exitCode),
            printer_words::cupsFailure(QString(), queue));
    notify(QStringLiteral("Ticket envoyé à CUPS (%1).").arg(queue));
}

QCoro::Task<> DevicePrinterTransport::send(QByteArray bytes, PrinterPrefs prefs, PrinterNotify notify)
{
    const QString device = prefs.linuxDevice.value_or(QString()).trimmed();
    if (device.isEmpty())
        notConfigured(notify, QStringLiteral("Device Linux manquant (ex: /dev/usb/lp0)."));
    QFile file(device);
    // Without ExistingOnly, a mistyped path could create an ordinary file that swallows the
    // ticket. After a failed open, exists() tells a missing device from one that refuses to open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
        fail("[Device]", file.errorString(),
            printer_words::deviceFailure(
                file.exists() ? printer_words::DeviceStep::opening : printer_words::DeviceStep::missing));
    // QFile buffers its writes; flush() pushes the bytes out so that an error shows here, before
    // the success message.
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail(
            "[Device]", file.errorString(), printer_words::deviceFailure(printer_words::DeviceStep::writing));
    notify(QStringLiteral("Ticket envoyé vers %1.").arg(device));
    // Nothing is awaited here, so this co_return is what makes the function a coroutine: its
    // exceptions are kept in the task and come out when it is awaited.
    co_return;
}

QCoro::Task<> UsbPrinterTransport::send(QByteArray, PrinterPrefs prefs, PrinterNotify notify)
{
    if (!prefs.androidVendorId || !prefs.androidProductId)
        notConfigured(
            notify, QStringLiteral("VID/PID manquants. Ouvre Paramètres imprimante pour les sélectionner."));
    const QString failure = QStringLiteral(
        "USB non disponible sur ce poste. Choisissez un autre mode dans Paramètres imprimante.");
    notify(QStringLiteral("Erreur USB: ") + failure);
    throw PrintTransportError(failure);
    // Never reached, but it makes this a coroutine, so the throws above travel in the task like
    // those of the other transports.
    co_return;
}

} // namespace zantiro
