#include "features/printing/data/unix_printer_transports.h"

#include "features/printing/data/process_runner.h"
#include "features/printing/public/printer_errors.h"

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
    QTemporaryFile spool(QDir(QDir::tempPath()).filePath(QStringLiteral("ticket_XXXXXX.bin")));
    if (!spool.open() || spool.write(bytes) != bytes.size() || !spool.flush())
        throw PrintTransportError(QStringLiteral("CUPS error: %1").arg(spool.errorString()));
    spool.close();
    const QStringList arguments { QStringLiteral("-d"), queue, spool.fileName() };
    const ProcessResult result = co_await m_runner->run(QStringLiteral("lp"), arguments);
    if (!result.standardError.isEmpty())
        throw PrintTransportError(QStringLiteral("CUPS error: %1").arg(result.standardError));
    if (result.exitCode != 0)
        throw PrintTransportError(QStringLiteral("CUPS error: code retour %1").arg(result.exitCode));
    notify(QStringLiteral("Ticket envoyé à CUPS (%1).").arg(queue));
}

QCoro::Task<> DevicePrinterTransport::send(QByteArray bytes, PrinterPrefs prefs, PrinterNotify notify)
{
    const QString device = prefs.linuxDevice.value_or(QString()).trimmed();
    if (device.isEmpty())
        notConfigured(notify, QStringLiteral("Device Linux manquant (ex: /dev/usb/lp0)."));
    QFile file(device);
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) || file.write(bytes) != bytes.size()
        || !file.flush())
        throw PrintTransportError(QStringLiteral("Linux device error: %1").arg(file.errorString()));
    notify(QStringLiteral("Ticket envoyé vers %1.").arg(device));
    co_return;
}

QCoro::Task<> UsbPrinterTransport::send(QByteArray, PrinterPrefs prefs, PrinterNotify notify)
{
    if (!prefs.androidVendorId || !prefs.androidProductId)
        notConfigured(
            notify, QStringLiteral("VID/PID manquants. Ouvre Paramètres imprimante pour les sélectionner."));
    const QString failure = QStringLiteral("USB non disponible sur ce poste");
    notify(QStringLiteral("Erreur USB: ") + failure);
    throw PrintTransportError(failure);
    co_return;
}

} // namespace zantiro
