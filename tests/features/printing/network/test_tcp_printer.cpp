// The network printer through the printer service: the whole job before the close, a refused
// connection in words, a blank address.
#include "features/printing/data/tcp_printer_transport.h"
#include "features/printing/printer_service_fixture.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// A printer service whose network printer is the real one.
struct TcpFixture : PrinterServiceFixture {
    TcpFixture()
    {
        // context() reads networkTransport when outcomeOf builds the service, so it has to be
        // assigned before that call.
        networkTransport = [] { return std::make_unique<TcpPrinterTransport>(); };
    }
};

} // namespace

class TestTcpPrinter : public QObject {
    Q_OBJECT

private slots:
    void blankHostIsNotConfigured();
    void tcpPrinterGetsEveryByteBeforeTheClose();
    void tcpClosedPortFails();
};

void TestTcpPrinter::blankHostIsNotConfigured()
{
    TcpFixture fixture;
    // No mode is set in this file, so its tests rely on a default PrinterPrefs printing over the
    // network.
    PrinterPrefs blankHost;
    // A host made only of spaces must count as missing rather than be tried as an address.
    blankHost.tcpHost = QStringLiteral("   ");
    fixture.store(blankHost);
    QCOMPARE(outcomeOf(fixture),
        std::make_pair(
            QStringLiteral("not configured"), QStringLiteral("IP imprimante manquante (WiFi/LAN).")));
    QCOMPARE(fixture.messages, QStringList { "IP imprimante manquante (WiFi/LAN)." });
}

void TestTcpPrinter::tcpPrinterGetsEveryByteBeforeTheClose()
{
    // A printer that accepts and never reads: the job still goes out whole, then the close follows.
    QTcpServer printer;
    // With no port given, the system picks a free one, so parallel runs do not collide;
    // serverPort() then tells the prefs which it is.
    QVERIFY(printer.listen(QHostAddress::LocalHost));
    QPointer<QTcpSocket> peer;
    QElapsedTimer sinceAccepted;
    // -1 means the close has not been seen yet.
    qint64 closedAfterMs = -1;
    QByteArray received;
    connect(&printer, &QTcpServer::newConnection, this, [&] {
        peer = printer.nextPendingConnection();
        sinceAccepted.start();
        connect(peer, &QTcpSocket::disconnected, this, [&] {
            closedAfterMs = sinceAccepted.elapsed();
            // Qt keeps unread bytes after a disconnect, so one readAll here returns all that
            // arrived.
            received = peer->readAll();
        });
    });

    TcpFixture fixture;
    PrinterPrefs prefs;
    prefs.tcpHost = QStringLiteral("127.0.0.1");
    prefs.tcpPort = printer.serverPort();
    fixture.store(prefs);
    // The job is 65536 + 3 = 65539 bytes, and the closing END shows that its tail was not cut.
    QByteArray job(64 * 1024, 'x');
    job.append("END");
    QCOMPARE(outcomeOf(fixture, job), std::make_pair(QString(), QString()));

    // outcomeOf can return before this side has handled the disconnect, so the test keeps the
    // event loop turning.
    QTRY_VERIFY(closedAfterMs >= 0);
    // The time runs from the accept, not from the last byte; a close after 150 ms would fail and
    // print 150.
    QVERIFY2(closedAfterMs >= 200, qPrintable(QString::number(closedAfterMs)));
    QCOMPARE(received.size(), job.size());
    QCOMPARE(received, job);
    QCOMPARE(fixture.messages,
        QStringList { QStringLiteral("Ticket envoyé à 127.0.0.1:%1 (TCP).").arg(printer.serverPort()) });
}

void TestTcpPrinter::tcpClosedPortFails()
{
    // Listening and then closing yields a port number that was just free and now has no listener,
    // so the connection is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();

    TcpFixture fixture;
    PrinterPrefs prefs;
    prefs.tcpHost = QStringLiteral("127.0.0.1");
    prefs.tcpPort = port;
    fixture.store(prefs);
    const auto [kind, failure] = outcomeOf(fixture);
    QCOMPARE(kind, QStringLiteral("failed"));
    QCOMPARE(failure,
        "L'imprimante refuse la connexion. Vérifiez le port dans Paramètres imprimante (9100 en général), "
        "puis réessayez.");
    const QString target = QStringLiteral("127.0.0.1:%1").arg(port);
    // A refused connection is reported twice, first with the target and then as a general print
    // error, both carrying the thrown text.
    QCOMPARE(fixture.messages,
        QStringList({ "Erreur TCP " + target + " : " + failure, "Erreur impression: " + failure }));
}

QTEST_MAIN(TestTcpPrinter)
#include "test_tcp_printer.moc"
