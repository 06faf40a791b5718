/*
 * Listens on a TCP port and gathers what each connection sends into one job, emitted through
 * jobReceived when the client disconnects. Nothing is parsed or answered; describeJob gives a
 * short text for a job's bytes.
 */
#include "standin/receipt_printer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>

namespace zantiro::standin {

namespace {

constexpr qsizetype kShownBytes = 16;

} // namespace

StandinReceiptPrinter::StandinReceiptPrinter(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &StandinReceiptPrinter::takeConnection);
}

StandinReceiptPrinter::~StandinReceiptPrinter() = default;

bool StandinReceiptPrinter::listen(const QHostAddress& address, quint16 port)
{
    return m_server->listen(address, port);
}

quint16 StandinReceiptPrinter::port() const { return m_server->serverPort(); }

QString StandinReceiptPrinter::errorString() const { return m_server->errorString(); }

QString StandinReceiptPrinter::describeJob(const QByteArray& bytes)
{
    QString text = QStringLiteral("job of %1 bytes").arg(bytes.size());
    if (bytes.isEmpty())
        return text;
    // first() must not be asked for more bytes than there are, hence the min. A job of 16 bytes is
    // shown whole; one of 17 gets the ellipsis.
    text += QStringLiteral(": ")
        + QString::fromLatin1(bytes.first(std::min(bytes.size(), kShownBytes)).toHex(' ').toUpper());
    if (bytes.size() > kShownBytes)
        text += QStringLiteral(" …");
    return text;
}

void StandinReceiptPrinter::takeConnection()
{
    // One newConnection signal may stand for several waiting clients, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Shared by both lambdas, so the bytes live as long as the socket's connections do.
        auto job = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, job] { job->append(socket->readAll()); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, job] {
            // Takes what is still unread before the job is handed on. The socket is the sender of
            // this signal, so its deletion is deferred.
            job->append(socket->readAll());
            socket->deleteLater();
            emit jobReceived(*job);
        });
    }
}

} // namespace zantiro::standin
