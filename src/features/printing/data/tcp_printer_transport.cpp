#include "features/printing/data/tcp_printer_transport.h"

#include "features/printing/public/printer_errors.h"

#include <QCoroAbstractSocket>
#include <QCoroTimer>
#include <QTcpSocket>
#include <QTimer>

namespace zantiro {

namespace {

QCoro::Task<> deliver(QTcpSocket& socket, QString host, quint16 port, QByteArray bytes)
{
    auto coro = qCoro(&socket);
    const bool connected = co_await coro.connectToHost(host, port, QIODevice::ReadWrite,
        QAbstractSocket::AnyIPProtocol, TcpPrinterTransport::kConnectTimeout);
    if (!connected)
        throw PrintTransportError(socket.errorString());
    if (socket.write(bytes) != bytes.size())
        throw PrintTransportError(socket.errorString());
    while (socket.bytesToWrite() > 0) {
        const std::optional<qint64> written
            = co_await coro.waitForBytesWritten(TcpPrinterTransport::kWriteTimeout);
        if (!written)
            throw PrintTransportError(socket.state() == QAbstractSocket::ConnectedState
                    ? QStringLiteral("délai d'écriture dépassé")
                    : socket.errorString());
    }
    socket.flush();
    QTimer pause; // precise: a coarse timer may end the pause a little early
    pause.setTimerType(Qt::PreciseTimer);
    pause.setSingleShot(true);
    pause.start(TcpPrinterTransport::kPauseBeforeClose);
    co_await pause;
    socket.close();
}

} // namespace

QCoro::Task<> TcpPrinterTransport::send(QByteArray bytes, PrinterPrefs prefs, PrinterNotify notify)
{
    const QString host = prefs.tcpHost.value_or(QString()).trimmed();
    const qint64 port = prefs.tcpPort.value_or(PrinterPrefs::kDefaultTcpPort);
    if (host.isEmpty()) {
        const QString message = QStringLiteral("IP imprimante manquante (WiFi/LAN).");
        notify(message);
        throw PrinterNotConfiguredError(message);
    }
    const QString target = host + QLatin1Char(':') + QString::number(port);
    QTcpSocket socket;
    try {
        if (port < 1 || port > 65535)
            throw PrintTransportError(QStringLiteral("port invalide"));
        co_await deliver(socket, host, quint16(port), bytes);
    } catch (const std::exception& failure) {
        socket.abort();
        notify(QStringLiteral("Erreur TCP %1 : %2").arg(target, QString::fromUtf8(failure.what())));
        throw;
    }
    notify(QStringLiteral("Ticket envoyé à %1 (TCP).").arg(target));
}

} // namespace zantiro
