// Whether a record read back holds what a write sent: the one judgement a lost update's read-back
// rests on, where a wrong yes takes a change for saved.
#include "core/util/json_holds.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;

namespace {

// A text that does not parse, or whose root is no object, gives an empty object here, so a slip in
// a row's JSON is not reported as such.
QJsonValue parsed(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

} // namespace

class TestJsonHolds : public QObject {
    Q_OBJECT

private slots:
    void holds_data();
    void holds();
    void same_data();
    void same();
};

void TestJsonHolds::holds_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("held");

    // Only note is compared: id, number and total are stored but were not sent, and must not turn
    // the answer to false.
    QTest::newRow("the server's own members do not count")
        << QByteArray(R"({"id": 4, "number": "BE-1", "note": "x", "total": 12.5})")
        << QByteArray(R"({"note": "x"})") << true;
    QTest::newRow("a member changed")
        << QByteArray(R"({"note": "y"})") << QByteArray(R"({"note": "x"})") << false;
    QTest::newRow("a member the server lacks")
        << QByteArray(R"({})") << QByteArray(R"({"note": "x"})") << false;
    // 2.0000001 is 1e-7 away from 2, under a millionth, while the next row is 1e-3 away. The two
    // rows bound the tolerance from both sides.
    QTest::newRow("a figure within a millionth")
        << QByteArray(R"({"q": 2.0000001})") << QByteArray(R"({"q": 2})") << true;
    QTest::newRow("a figure off by a thousandth")
        << QByteArray(R"({"q": 2.001})") << QByteArray(R"({"q": 2})") << false;
    QTest::newRow("a figure stored as text")
        << QByteArray(R"({"q": "2"})") << QByteArray(R"({"q": 2})") << false;
    // A null sent asks for the member to be cleared, so its absence afterwards is success; the
    // next row is the contrary, a value left behind.
    QTest::newRow("a member cleared is held when absent")
        << QByteArray(R"({"id": 4})") << QByteArray(R"({"note": null})") << true;
    QTest::newRow("a member cleared, the server still holds it")
        << QByteArray(R"({"note": "x"})") << QByteArray(R"({"note": null})") << false;
    QTest::newRow("lines in order, each holding what was sent")
        << QByteArray(R"({"lines": [{"id": 1, "p": 5, "q": 2}, {"id": 2, "p": 6, "q": 1}]})")
        << QByteArray(R"({"lines": [{"p": 5, "q": 2}, {"p": 6, "q": 1}]})") << true;
    // One stored line against two sent: the first matches, yet the answer must be false, or a lost
    // line would pass for saved.
    QTest::newRow("a line missing") << QByteArray(R"({"lines": [{"p": 5, "q": 2}]})")
                                    << QByteArray(R"({"lines": [{"p": 5, "q": 2}, {"p": 6, "q": 1}]})")
                                    << false;
    QTest::newRow("a line's quantity not saved")
        << QByteArray(R"({"lines": [{"p": 5, "q": 2}, {"p": 6, "q": 1}]})")
        << QByteArray(R"({"lines": [{"p": 5, "q": 2}, {"p": 6, "q": 3}]})") << false;
    // Both nulls are for members in the list that holds() passes, so BE-7 and 0 are accepted, at
    // the root and inside a line. A null for note, which is not in that list, is refused above
    // when the server still has a value.
    QTest::newRow("a null for what the server fills, at any depth")
        << QByteArray(R"({"numberBE": "BE-7", "lines": [{"lineIndex": 0, "p": 5}]})")
        << QByteArray(R"({"numberBE": null, "lines": [{"lineIndex": null, "p": 5}]})") << true;
    // Being in that list excuses a null only: BE-8 sent against BE-7 stored is a change that was
    // not kept.
    QTest::newRow("a value for what the server fills still counts")
        << QByteArray(R"({"numberBE": "BE-7"})") << QByteArray(R"({"numberBE": "BE-8"})") << false;
}

void TestJsonHolds::holds()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, sent);
    QFETCH(bool, held);
    QCOMPARE(
        jsonHolds(parsed(stored), parsed(sent), { QStringLiteral("numberBE"), QStringLiteral("lineIndex") }),
        held);
}

void TestJsonHolds::same_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("same");

    QTest::newRow("as sent, new lines given their ids and numbers")
        << QByteArray(R"({"id": 4, "numberBE": "BE-7", "note": "x", "lines": [{"id": 9, "p": 5}]})")
        << QByteArray(R"({"id": 4, "note": "x", "lines": [{"p": 5}]})") << true;
    // Here jsonSame parts from jsonHolds: a stored member that the sent text leaves out counts
    // against it. note is not in the list same() passes, so its presence gives false, whereas
    // numberBE in the row above is excused.
    QTest::newRow("a member cleared, left out by the writer, still stored")
        << QByteArray(R"({"id": 4, "note": "x"})") << QByteArray(R"({"id": 4})") << false;
    QTest::newRow("an existing line's id kept") << QByteArray(R"({"lines": [{"id": 9, "p": 5}]})")
                                                << QByteArray(R"({"lines": [{"id": 9, "p": 5}]})") << true;
    // id is in the list, yet 8 against 9 is false: the list excuses an id that was not sent, as
    // for a new line, not one that differs.
    QTest::newRow("a line of another id") << QByteArray(R"({"lines": [{"id": 8, "p": 5}]})")
                                          << QByteArray(R"({"lines": [{"id": 9, "p": 5}]})") << false;
    QTest::newRow("a member changed")
        << QByteArray(R"({"id": 4, "note": "y"})") << QByteArray(R"({"id": 4, "note": "x"})") << false;
}

void TestJsonHolds::same()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, sent);
    QFETCH(bool, same);
    QCOMPARE(jsonSame(parsed(stored), parsed(sent),
                 { QStringLiteral("id"), QStringLiteral("numberBE"), QStringLiteral("lineIndex") }),
        same);
}

QTEST_GUILESS_MAIN(TestJsonHolds)
#include "test_json_holds.moc"
