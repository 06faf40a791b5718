// The stand-in's receipt printer: each connection is one job, whole once the client closes it,
// and the line the executable logs for it.
#include "standin/receipt_printer.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using zantiro::standin::StandinReceiptPrinter;

// The first test sends bytes over a real local socket; the data-driven one calls describeJob
// directly and needs neither a printer nor a connection.
class TestStandinReceiptPrinter : public QObject {
    Q_OBJECT

private slots:
    void eachConnectionIsOneWholeJob();
    void theLoggedLine_data();
    void theLoggedLine();
};

void TestStandinReceiptPrinter::eachConnectionIsOneWholeJob()
{
    StandinReceiptPrinter printer;
    QVERIFY(printer.listen());
    // The spy records only what is emitted after it is made, so it is attached before the first
    // client connects.
    QSignalSpy jobs(&printer, &StandinReceiptPrinter::jobReceived);
    // 2 + 5000 + 3 = 5005 bytes, sent below as 2502 and then 2503.
    const QByteArray first
        = QByteArray::fromHex("1B40") + QByteArray(5000, 'x') + QByteArray::fromHex("1D5630");
    for (const QByteArray& job : { first, QByteArray("second") }) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, printer.port());
        QVERIFY(socket.waitForConnected(5000));
        // In two writes, as a transport may send it.
        socket.write(job.first(job.size() / 2));
        // Hands the first half to the system before the second is queued, so the socket does not
        // join them in its own buffer.
        QVERIFY(socket.waitForBytesWritten(5000));
        socket.write(job.sliced(job.size() / 2));
        QVERIFY(socket.waitForBytesWritten(5000));
        socket.disconnectFromHost();
        // The count is cumulative, 1 and then 2. The macro keeps the event loop running while it
        // waits, which the printer in this same thread needs to receive the job.
        QTRY_COMPARE(jobs.size(), job == first ? 1 : 2);
    }
    QCOMPARE(jobs.at(0).first().toByteArray(), first);
    QCOMPARE(jobs.at(1).first().toByteArray(), QByteArray("second"));
}

void TestStandinReceiptPrinter::theLoggedLine_data()
{
    QTest::addColumn<QByteArray>("job");
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("job of 0 bytes");
    QTest::newRow("short") << QByteArray::fromHex("1B401B6131")
                           << QStringLiteral("job of 5 bytes: 1B 40 1B 61 31");
    // Only the first 16 bytes are spelled out: 13 14 15 16 give way to the ellipsis, while the
    // count still says 20.
    QTest::newRow("long") << QByteArray::fromHex("1B24000001020304050607080910111213141516")
                          << QStringLiteral(
                                 "job of 20 bytes: 1B 24 00 00 01 02 03 04 05 06 07 08 09 10 11 12 …");
}

void TestStandinReceiptPrinter::theLoggedLine()
{
    QFETCH(QByteArray, job);
    QFETCH(QString, line);
    QCOMPARE(StandinReceiptPrinter::describeJob(job), line);
}

QTEST_GUILESS_MAIN(TestStandinReceiptPrinter)
#include "test_standin_receipt_printer.moc"
