#include "core/notifications/notification_sse_service.h"
#include "core/notifications/sse_frame_parser.h"

#include <QTest>

Q_DECLARE_METATYPE(zantiro::SseFrame)

using namespace zantiro;

namespace {

// "event|data1\ndata2", "-" for no event; frames of one feed joined by " + ".
QString render(const std::vector<SseFrame>& frames)
{
    QStringList out;
    for (const SseFrame& frame : frames)
        out << frame.event.value_or(QStringLiteral("-")) + QLatin1Char('|') + frame.data.join(QLatin1Char('\n'));
    return out.join(QStringLiteral(" + "));
}

SseFrame notification(const QStringList& data, const QString& event = QStringLiteral("notification-created"))
{
    return SseFrame { event, data };
}

} // namespace

class TestSseFrameParser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void framing_data();
    void framing();
    void notificationId_data();
    void notificationId();
    void backoff_data();
    void backoff();
};

void TestSseFrameParser::framing_data()
{
    // One entry of `delivered` per chunk fed: what that feed returned.
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("delivered");
    QTest::addColumn<QString>("left");

    QTest::newRow("one event") << QStringList { "event: notification-created\ndata: {\"notificationId\":1}\n\n" }
                               << QStringList { "notification-created|{\"notificationId\":1}" } << "";
    QTest::newRow("split inside data") << QStringList { "event: notification-created\nda", "ta: {\"notif",
        "icationId\":2}\n", "\n" } << QStringList { "", "", "", "notification-created|{\"notificationId\":2}" }
                                       << "";
    QTest::newRow("two in one chunk") << QStringList { "event: a\ndata: 1\n\nevent: b\ndata: 2\n\n" }
                                      << QStringList { "a|1 + b|2" } << "";
    QTest::newRow("tail waits") << QStringList { "data: 1\n\ndata: 2\n" } << QStringList { "-|1" } << "data: 2\n";
    QTest::newRow("comment only") << QStringList { ": ping\n\n" } << QStringList { "" } << "";
    QTest::newRow("id and retry only") << QStringList { "id: 7\nretry: 3000\n\n" } << QStringList { "" } << "";
    QTest::newRow("comment beside data") << QStringList { ": keep-alive\ndata: x\n\n" } << QStringList { "-|x" }
                                         << "";
    QTest::newRow("event without data") << QStringList { "event: ping\n\n" } << QStringList { "ping|" } << "";
    QTest::newRow("multi-line data") << QStringList { "event: e\ndata: {\"a\":\ndata: 1}\n\n" }
                                     << QStringList { "e|{\"a\":\n1}" } << "";
    QTest::newRow("empty data value kept") << QStringList { "data: a\ndata:\ndata: b\n\n" }
                                           << QStringList { "-|a\n\nb" } << "";
    QTest::newRow("later event wins") << QStringList { "event: a\nevent:  b \ndata: 1\n\n" }
                                      << QStringList { "b|1" } << "";
    QTest::newRow("no space after colon") << QStringList { "event:e\ndata:1\n\n" } << QStringList { "e|1" } << "";
    QTest::newRow("prefixes are case-sensitive") << QStringList { "Event: e\nDATA: 1\n\n" } << QStringList { "" }
                                                 << "";
    QTest::newRow("CR before LF trimmed") << QStringList { "event: e\r\ndata: 1\r\n\n" } << QStringList { "e|1" }
                                          << "";
    QTest::newRow("CRLF blank line ends a frame") << QStringList { "event: e\r\ndata: 1\r\n\r\nevent: f\r\n" }
                                                  << QStringList { "e|1" } << "event: f\n";
    QTest::newRow("CRLF split between chunks") << QStringList { "data: 1\r\n\r", "\ndata: 2\r\n\r\n" }
                                               << QStringList { "", "-|1 + -|2" } << "";
    QTest::newRow("blank frames between events") << QStringList { "\n\n\n\ndata: 1\n\n" } << QStringList { "-|1" }
                                                 << "";
}

void TestSseFrameParser::framing()
{
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, delivered);
    QFETCH(QString, left);

    SseFrameParser parser;
    QStringList got;
    for (const QString& chunk : chunks)
        got << render(parser.feed(chunk));
    QCOMPARE(got, delivered);
    QCOMPARE(parser.buffer(), left);
}

void TestSseFrameParser::notificationId_data()
{
    QTest::addColumn<SseFrame>("frame");
    QTest::addColumn<QVariant>("id"); // null: none

    QTest::newRow("integer") << notification({ "{\"notificationId\": 12}" }) << QVariant(qint64(12));
    QTest::newRow("fraction cut") << notification({ "{\"notificationId\": 12.9}" }) << QVariant(qint64(12));
    QTest::newRow("negative fraction toward zero") << notification({ "{\"notificationId\": -3.7}" }) << QVariant(qint64(-3));
    QTest::newRow("object over two data lines") << notification({ "{\"notificationId\":", "44}" }) << QVariant(qint64(44));
    QTest::newRow("other members beside") << notification({ "{\"type\":\"PAYMENT_LATE\",\"notificationId\":5}" })
                                          << QVariant(qint64(5));
    QTest::newRow("id as text") << notification({ "{\"notificationId\": \"12\"}" }) << QVariant();
    QTest::newRow("id missing") << notification({ "{\"id\": 12}" }) << QVariant();
    QTest::newRow("id null") << notification({ "{\"notificationId\": null}" }) << QVariant();
    QTest::newRow("not JSON") << notification({ "notificationId=12" }) << QVariant();
    QTest::newRow("array") << notification({ "[12]" }) << QVariant();
    QTest::newRow("bare number") << notification({ "12" }) << QVariant();
    QTest::newRow("too large") << notification({ "{\"notificationId\": 1e300}" }) << QVariant();
    QTest::newRow("no data") << notification({}) << QVariant();
    QTest::newRow("other event") << notification({ "{\"notificationId\": 12}" }, "notification-updated")
                                 << QVariant();
    QTest::newRow("no event") << SseFrame { std::nullopt, { "{\"notificationId\": 12}" } } << QVariant();
}

void TestSseFrameParser::notificationId()
{
    QFETCH(SseFrame, frame);
    QFETCH(QVariant, id);
    QCOMPARE(extractNotificationId(frame), id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
}

void TestSseFrameParser::backoff_data()
{
    QTest::addColumn<int>("fromMs");
    QTest::addColumn<int>("toMs");
    QTest::newRow("0.5 s") << 500 << 1000;
    QTest::newRow("zero") << 0 << 1000;
    QTest::newRow("2 s") << 2000 << 4000;
    QTest::newRow("2.9 s: whole seconds") << 2900 << 4000;
    QTest::newRow("15 s") << 15000 << 30000;
    QTest::newRow("16 s") << 16000 << 30000;
    QTest::newRow("30 s stays") << 30000 << 30000;
}

void TestSseFrameParser::backoff()
{
    QFETCH(int, fromMs);
    QFETCH(int, toMs);
    QCOMPARE(nextSseBackoff(std::chrono::milliseconds(fromMs)), std::chrono::milliseconds(toMs));
}

QTEST_GUILESS_MAIN(TestSseFrameParser)
#include "test_sse_frame_parser.moc"
