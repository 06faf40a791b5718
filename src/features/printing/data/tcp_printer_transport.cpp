/*
 * Sends a print job over a plain TCP socket, as coroutines on the Qt event loop. send() checks the
 * host and port, owns the socket and turns the outcome into a notification. deliver() connects,
 * writes, waits until Qt's buffer is empty, pauses and closes, in that order. When a step of
 * deliver() fails, it throws through send(), which drops the connection, notifies and rethrows, so
 * the caller gets the exception as well as the message.
 */
#include "features/printing/data/tcp_printer_transport.h"

#include "features/printing/data/printer_failure_words.h"
#include "features/printing/public/printer_errors.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QDebug>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace zantiro {

namespace {

// The cashier reads words; the socket's own text goes to the log.
[[noreturn]] void fail(const QTcpSocket& socket, printer_words::TcpStep step)
{
    qWarning().noquote() << "[TCP] impression échouée :" << socket.errorString();
    throw PrintTransportError(printer_words::tcpFailure(socket.error(), step));
}

QCoro::Task<> deliver(QTcpSocket& socket, QString host, quint16 port, QByteArray bytes)
{
    using printer_words::TcpStep;
    // Looked up and connected, or refused, within the time limit: the state changes on each step.
    const QDeadlineTimer connecting(TcpPrinterTransport::kConnectTimeout);
    socket.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    while (socket.state() == QAbstractSocket::HostLookupState
        || socket.state() == QAbstractSocket::ConnectingState) {
        // Lookup and connection share one deadline, so each wait gets only what is left: after a
        // lookup of 1200 ms, the next wait lasts at most 3800 of the 5000 ms.
        const auto left = std::chrono::milliseconds(std::max<qint64>(connecting.remainingTime(), 0));
        if (!co_await qCoro(&socket, &QAbstractSocket::stateChanged, left))
            break;
    }
    if (socket.state() != QAbstractSocket::ConnectedState)
        fail(socket, TcpStep::connecting);
    // write() only queues the bytes in Qt's buffer; a full count here does not mean they have
    // left, hence the loop below.
    if (socket.write(bytes) != bytes.size())
        fail(socket, TcpStep::writing);
    while (socket.bytesToWrite() > 0) {
        // The limit starts again at each bytesWritten, so it bounds a stall and not the whole job:
        // a printer that takes a few bytes every 9 seconds never reaches the 10.
        const std::optional<qint64> written
            = co_await qCoro(&socket, &QIODevice::bytesWritten, TcpPrinterTransport::kWriteTimeout);
        if (!written) {
            // Still connected means the printer just stopped taking bytes, which leaves no socket
            // error to put into words, so this case has its own message.
            if (socket.state() == QAbstractSocket::ConnectedState)
                throw PrintTransportError(printer_words::tcpWriteTimedOut());
            fail(socket, TcpStep::writing);
        }
    }
    socket.flush();
    QTimer pause; // precise: a coarse timer may end the pause a little early
    pause.setTimerType(Qt::PreciseTimer);
    pause.setSingleShot(true);
    pause.start(TcpPrinterTransport::kPauseBeforeClose);
    co_await qCoro(&pause, &QTimer::timeout);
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
        // Tested before the cast to quint16, which would wrap 65537 to port 1. Thrown inside the
        // try so that the cashier is notified as for a failed connection.
        if (port < 1 || port > 65535)
            throw PrintTransportError(printer_words::tcpInvalidPort());
        co_await deliver(socket, host, quint16(port), bytes);
    } catch (const std::exception& failure) {
        socket.abort();
        notify(QStringLiteral("Erreur TCP %1 : %2").arg(target, QString::fromUtf8(failure.what())));
        throw;
    }
    notify(QStringLiteral("Ticket envoyé à %1 (TCP).").arg(target));
}

} // namespace zantiro
