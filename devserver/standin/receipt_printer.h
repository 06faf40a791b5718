#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QTcpServer;

namespace zantiro::standin {

// A receipt printer on a TCP port, as a network ESC/POS printer takes its jobs: each connection
// is one job, whole once the client closes it.
class StandinReceiptPrinter : public QObject {
    Q_OBJECT

public:
    explicit StandinReceiptPrinter(QObject* parent = nullptr);
    ~StandinReceiptPrinter() override;

    // 0 picks a free port.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;
    QString errorString() const;

    // "job of 312 bytes: 1B 24 00 00 …", the first 16 bytes in hexadecimal.
    static QString describeJob(const QByteArray& bytes);

Q_SIGNALS:
    void jobReceived(const QByteArray& bytes);

private:
    void takeConnection();

    QTcpServer* m_server;
};

} // namespace zantiro::standin
