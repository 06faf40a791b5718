/*
 * Feeds text to an SSE parser in chosen chunks and checks which frames come back, what stays
 * buffered, when the size cap trips and how much CPU time a long unfinished line costs. Two more
 * tables check how an id is read from a frame and how one backoff delay leads to the next. A
 * `_data` slot fills the table that the slot of the same name then runs through row by row. Parser
 * rows build their own parser, so state carries from chunk to chunk but not from row to row.
 * Frames are compared as text, through `render`.
 */
#include "core/notifications/notification_sse_service.h"
#include "core/notifications/sse_frame_parser.h"
#include "support/time_budget.h"

#include <QTest>

#include <chrono>

// QTest columns store values by metatype, which the `SseFrame` column of `notificationId_data`
// relies on. The macro specialises a Qt template, so it has to stay at global scope.
Q_DECLARE_METATYPE(zantiro::SseFrame)

using namespace zantiro;
using zantiro::test::threadCpuTime;

namespace {

// "event|data1\ndata2", "-" for no event; frames of one feed joined by " + ".
QString render(const std::vector<SseFrame>& frames)
{
    // No frames give an empty string, so a feed that completes nothing still adds an entry to the
    // list of results. An empty data list and a single empty data line render alike, as in
    // "ping|".
    QStringList out;
    for (const SseFrame& frame : frames)
        out << frame.event.value_or(QStringLiteral("-")) + QLatin1Char('|')
                + frame.data.join(QLatin1Char('\n'));
    return out.join(QStringLiteral(" + "));
}

// One frame at 60 Hz: the longest one feed may keep the event loop.
constexpr std::chrono::milliseconds kFrameBudget { 16 };

// The default event is the one whose id gets extracted, so a row that omits it varies the data
// alone.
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
    void cap_data();
    void cap();
    void longLineCostsItsLengthOnce();
    void notificationId_data();
    void notificationId();
    void backoff_data();
    void backoff();
};

void TestSseFrameParser::framing_data()
{
    // One entry of `delivered` per chunk fed: what that feed returned.
    QTest::addColumn<QStringList>("chunks");
    // The lists are compared with their lengths, so a row needs as many entries here as chunks,
    // with "" for a feed that completes no frame.
    QTest::addColumn<QStringList>("delivered");
    // What `buffer()` holds after the last chunk: the text of the event still waiting for its
    // blank line.
    QTest::addColumn<QString>("left");

    QTest::newRow("one event")
        << QStringList { "event: notification-created\ndata: {\"notificationId\":1}\n\n" }
        << QStringList { "notification-created|{\"notificationId\":1}" } << "";
    // The cuts fall inside a field name, inside the JSON and between the two line feeds that end
    // the frame, so the lone "\n" of the fourth feed delivers it.
    QTest::newRow("split inside data")
        << QStringList { "event: notification-created\nda", "ta: {\"notif", "icationId\":2}\n", "\n" }
        << QStringList { "", "", "", "notification-created|{\"notificationId\":2}" } << "";
    QTest::newRow("two in one chunk")
        << QStringList { "event: a\ndata: 1\n\nevent: b\ndata: 2\n\n" } << QStringList { "a|1 + b|2" } << "";
    QTest::newRow("tail waits") << QStringList { "data: 1\n\ndata: 2\n" } << QStringList { "-|1" }
                                << "data: 2\n";
    // The blank line uses up the text, so nothing is left over, but a frame with neither event nor
    // data is not delivered.
    QTest::newRow("comment only") << QStringList { ": ping\n\n" } << QStringList { "" } << "";
    QTest::newRow("id and retry only")
        << QStringList { "id: 7\nretry: 3000\n\n" } << QStringList { "" } << "";
    QTest::newRow("comment beside data")
        << QStringList { ": keep-alive\ndata: x\n\n" } << QStringList { "-|x" } << "";
    // Data is not required for delivery: an event name alone makes a frame.
    QTest::newRow("event without data") << QStringList { "event: ping\n\n" } << QStringList { "ping|" } << "";
    QTest::newRow("multi-line data") << QStringList { "event: e\ndata: {\"a\":\ndata: 1}\n\n" }
                                     << QStringList { "e|{\"a\":\n1}" } << "";
    // The middle line adds an empty entry, so the list is a, "", b and joins to "a\n\nb".
    QTest::newRow("empty data value kept")
        << QStringList { "data: a\ndata:\ndata: b\n\n" } << QStringList { "-|a\n\nb" } << "";
    // The value is trimmed on both sides: "  b " gives "b".
    QTest::newRow("later event wins")
        << QStringList { "event: a\nevent:  b \ndata: 1\n\n" } << QStringList { "b|1" } << "";
    QTest::newRow("no space after colon")
        << QStringList { "event:e\ndata:1\n\n" } << QStringList { "e|1" } << "";
    QTest::newRow("prefixes are case-sensitive")
        << QStringList { "Event: e\nDATA: 1\n\n" } << QStringList { "" } << "";
    QTest::newRow("CR before LF trimmed")
        << QStringList { "event: e\r\ndata: 1\r\n\n" } << QStringList { "e|1" } << "";
    // The expected rest has lost its CR: line ends are already normalised in the buffer.
    QTest::newRow("CRLF blank line ends a frame")
        << QStringList { "event: e\r\ndata: 1\r\n\r\nevent: f\r\n" } << QStringList { "e|1" } << "event: f\n";
    // The first chunk stops on a CR that may yet belong to a CRLF, so its frame waits for the LF
    // of the second feed, which then returns both.
    QTest::newRow("CRLF split between chunks")
        << QStringList { "data: 1\r\n\r", "\ndata: 2\r\n\r\n" } << QStringList { "", "-|1 + -|2" } << "";
    QTest::newRow("blank frames between events")
        << QStringList { "\n\n\n\ndata: 1\n\n" } << QStringList { "-|1" } << "";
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

void TestSseFrameParser::cap_data()
{
    // Fed in turn to a parser holding at most 1 000 characters of an unfinished event.
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<bool>("overflowed");
    QTest::addColumn<int>("frames");

    // Eleven pieces make 1 100 characters, over the cap; ten make exactly 1 000, which must still
    // pass, so the limit is inclusive.
    const QString hundred(100, QLatin1Char('x'));
    const QString event = QStringLiteral("event: notification-created\ndata: {\"notificationId\": 1}\n\n");
    QTest::newRow("a line that never ends") << QStringList(11, hundred) << true << 0;
    QTest::newRow("just at the cap") << QStringList(10, hundred) << false << 0;
    // 57 characters each, 11 400 in all: finished events leave the buffer and do not count towards
    // the cap.
    QTest::newRow("many events, each small") << QStringList(200, event) << false << 200;
    // The two frames completed before the overflow are still delivered.
    QTest::newRow("events, then a line that never ends")
        << QStringList { event, event, QString(1'001, QLatin1Char('x')) } << true << 2;
}

void TestSseFrameParser::cap()
{
    QFETCH(QStringList, chunks);
    QFETCH(bool, overflowed);
    QFETCH(int, frames);

    SseFrameParser parser(1'000);
    int got = 0;
    for (const QString& chunk : chunks) {
        got += int(parser.feed(chunk).size());
        // Holds after the overflowing feed too: the excess is not kept in the buffer.
        QVERIFY(parser.buffer().size() <= 1'000);
    }
    QCOMPARE(parser.overflowed(), overflowed);
    QCOMPARE(got, frames);
    // A new connection starts with room again.
    parser.reset();
    // The row "just at the cap" leaves 1 000 characters behind; had `reset` kept them, "data: 1"
    // would sit at the end of that line and give no frame.
    QVERIFY(!parser.overflowed());
    QCOMPARE(render(parser.feed(QStringLiteral("data: 1\n\n"))), QStringLiteral("-|1"));
}

void TestSseFrameParser::longLineCostsItsLengthOnce()
{
    // 16 M characters of one line, 4 096 at a time: each feed looks at its own text only, where a
    // scan of the whole buffer per feed takes a good part of a second each by the end. A feed that
    // grows the buffer copies it once (a dozen times in all, 64 MB of pages the last time): its
    // time is not judged, which on a loaded machine, or under Wine, could pass a frame.
    // The last 256 feeds, with 15 M characters already held, cost less than one frame together:
    // a few microseconds each, where looking at the whole buffer again takes milliseconds each.
    SseFrameParser parser(64 * 1024 * 1024);
    // 4 096 pieces of 4 096 characters make 16 777 216, well below the cap of 64 Mi, so no
    // overflow cuts the run short.
    const QString piece(4'096, QLatin1Char('x'));
    std::chrono::microseconds lastFeeds { 0 };
    for (int i = 0; i < 4'096; ++i) {
        // Capacity read before and after a feed tells whether the buffer was reallocated.
        const qsizetype room = parser.buffer().capacity();
        // CPU time of this thread, so time spent waiting while other processes run is not counted.
        const std::chrono::microseconds before = threadCpuTime();
        QVERIFY(parser.feed(piece).empty());
        const std::chrono::microseconds took = threadCpuTime() - before;
        if (parser.buffer().capacity() != room)
            continue;
        QVERIFY2(took <= zantiro::test::timeBudget(kFrameBudget),
            qPrintable(QStringLiteral("feed %1 took %2 us").arg(i).arg(took.count())));
        // From feed 3 840 on, when 15 728 640 characters are already held.
        if (i >= 4'096 - 256)
            lastFeeds += took;
    }
    // Catches what the limit per feed lets through: 1 ms a feed is within 16 ms, but 256 of them
    // add up to 256 ms.
    QVERIFY2(lastFeeds <= zantiro::test::timeBudget(kFrameBudget),
        qPrintable(QStringLiteral("the last 256 feeds took %1 us").arg(lastFeeds.count())));
    QCOMPARE(parser.buffer().size(), qsizetype(16 * 1024 * 1024));
    // The blank line ends the long line as a frame without known fields: nothing is delivered, and
    // the buffer is free for the next event.
    QCOMPARE(render(parser.feed(QStringLiteral("\n\n"))), QString());
    QCOMPARE(render(parser.feed(QStringLiteral("data: 1\n\n"))), QStringLiteral("-|1"));
}

void TestSseFrameParser::notificationId_data()
{
    QTest::addColumn<SseFrame>("frame");
    // A null QVariant differs from one holding 0, so an id of 0 could still be expected.
    QTest::addColumn<QVariant>("id"); // null: none

    QTest::newRow("integer") << notification({ "{\"notificationId\": 12}" }) << QVariant(qint64(12));
    QTest::newRow("fraction cut") << notification({ "{\"notificationId\": 12.9}" }) << QVariant(qint64(12));
    // Truncation, not rounding down, which would give -4.
    QTest::newRow("negative fraction toward zero")
        << notification({ "{\"notificationId\": -3.7}" }) << QVariant(qint64(-3));
    // The data lines are joined before parsing; JSON allows a line break between the colon and the
    // value.
    QTest::newRow("object over two data lines")
        << notification({ "{\"notificationId\":", "44}" }) << QVariant(qint64(44));
    QTest::newRow("other members beside")
        << notification({ "{\"type\":\"PAYMENT_LATE\",\"notificationId\":5}" }) << QVariant(qint64(5));
    QTest::newRow("id as text") << notification({ "{\"notificationId\": \"12\"}" }) << QVariant();
    QTest::newRow("id missing") << notification({ "{\"id\": 12}" }) << QVariant();
    QTest::newRow("id null") << notification({ "{\"notificationId\": null}" }) << QVariant();
    QTest::newRow("not JSON") << notification({ "notificationId=12" }) << QVariant();
    QTest::newRow("array") << notification({ "[12]" }) << QVariant();
    QTest::newRow("bare number") << notification({ "12" }) << QVariant();
    // Valid JSON, but far beyond the qint64 range of about 9.2e18, so it has to be refused before
    // any conversion.
    QTest::newRow("too large") << notification({ "{\"notificationId\": 1e300}" }) << QVariant();
    QTest::newRow("no data") << notification({}) << QVariant();
    QTest::newRow("other event") << notification({ "{\"notificationId\": 12}" }, "notification-updated")
                                 << QVariant();
    // Built without the helper, whose default would fill in the event name.
    QTest::newRow("no event") << SseFrame { std::nullopt, { "{\"notificationId\": 12}" } } << QVariant();
}

void TestSseFrameParser::notificationId()
{
    QFETCH(SseFrame, frame);
    QFETCH(QVariant, id);
    QCOMPARE(
        extractNotificationId(frame), id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
}

// The delay is cut to whole seconds, doubled, then held between 1 s and 30 s. So 2 900 ms counts
// as 2 s and gives 4 s, 500 ms counts as 0 and is raised to 1 s, and 16 s would give 32 s but
// stops at 30 s.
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
