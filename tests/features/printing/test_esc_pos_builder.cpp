/*
 * Pins the exact bytes that the receipt builder and the test ticket produce, and the characters
 * they refuse. A data function fills rows, the matching test builds a line from one row, and the
 * result is compared with a hex fixture in which quoted runs stand for their own characters. A
 * builder remembers the last style it sent, so earlier calls change what later ones emit, and the
 * tests make a fresh builder for each case. The test ticket is compared in the same way with
 * stored fixture files.
 */
#include "features/printing/hex_fixture.h"
#include "features/printing/public/esc_pos_builder.h"
#include "features/printing/public/test_ticket.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// QTest keeps column values as metatypes, and the profile is one of the columns below.
Q_DECLARE_METATYPE(zantiro::EscPosProfile)

class TestEscPosBuilder : public QObject {
    Q_OBJECT

private slots:
    void rightAlignedColumnPosition_data();
    void rightAlignedColumnPosition();
    void overflowGoesOnContinuationRows_data();
    void overflowGoesOnContinuationRows();
    void styleIsSentOnlyWhereItChanges();
    void rulesFollowThePaper();
    void encodingReplacesOrRefuses_data();
    void encodingReplacesOrRefuses();
    void testTicket_data();
    void testTicket();
    void testTicketRefusesANameOutsideLatin1();
};

// [7 units: empty][5 units: n digits, right aligned]: the second column's position is what moves.
void TestEscPosBuilder::rightAlignedColumnPosition_data()
{
    QTest::addColumn<EscPosProfile>("profile");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("position");
    // narrow: 378 - 12 n
    QTest::newRow("narrow 0") << EscPosProfile::narrow() << 0 << 378;
    QTest::newRow("narrow 1") << EscPosProfile::narrow() << 1 << 366;
    QTest::newRow("narrow 5") << EscPosProfile::narrow() << 5 << 318;
    // Twelve digits still fit: 378 - 12 * 12 = 234 lies right of the column's left edge at 223,
    // while a thirteenth digit would start at 222.
    QTest::newRow("narrow 12 (capacity)") << EscPosProfile::narrow() << 12 << 234;
    // wide: 506 - 12.190476 n, rounded half away from zero
    QTest::newRow("wide 1") << EscPosProfile::wide() << 1 << 494;
    // 506 - 3 * 12.190476 is 469.43 and goes down to 469, but the row for 7 gives 420.67 and goes
    // up to 421, so cutting off the fraction would fail there.
    QTest::newRow("wide 3") << EscPosProfile::wide() << 3 << 469;
    QTest::newRow("wide 5") << EscPosProfile::wide() << 5 << 445;
    QTest::newRow("wide 7") << EscPosProfile::wide() << 7 << 421;
    QTest::newRow("wide 9") << EscPosProfile::wide() << 9 << 396;
    QTest::newRow("wide 17 (capacity)") << EscPosProfile::wide() << 17 << 299;
}

void TestEscPosBuilder::rightAlignedColumnPosition()
{
    QFETCH(EscPosProfile, profile);
    QFETCH(int, length);
    QFETCH(int, position);
    EscPosBuilder builder(profile);
    const QString digits(length, QLatin1Char('9'));
    // The empty first cell still sends its position and FS . command, which is why the expected
    // bytes begin with a move to 0.
    builder.row({ { QString(), 7 }, { digits, 5, { .align = EscPosAlign::right } } });

    QByteArray expected = parseHexFixture("1B 24 00 00 1C 2E  1B 24");
    // ESC $ takes the position low byte first: 378 is 0x017A and goes out as 7A 01.
    expected += char(position & 0xFF);
    expected += char(position >> 8);
    expected += parseHexFixture("1B 61 32 1C 2E") + digits.toLatin1() + '\n';
    COMPARE_BYTES(builder.bytes(), expected);
}

void TestEscPosBuilder::overflowGoesOnContinuationRows_data()
{
    QTest::addColumn<EscPosProfile>("profile");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    // Capacity 18 then the second column at 223 (DF 00).
    QTest::newRow("narrow, 22 letters")
        << EscPosProfile::narrow() << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV") << parseHexFixture(R"(
            1B 24 00 00 1B 45 01 1C 2E "ABCDEFGHIJKLMNOPQR" 1B 24 DF 00 1B 45 00 1C 2E 0A
            1B 24 00 00 1B 45 01 1C 2E "STUV"               1B 24 DF 00 1B 45 00 1C 2E 0A)");
    // Capacity 24, the second column at 297.67 rounded: 298 (2A 01); 52 letters need two more rows.
    QTest::newRow("wide, 52 letters")
        << EscPosProfile::wide() << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
        << parseHexFixture(R"(
            1B 24 00 00 1B 45 01 1C 2E "ABCDEFGHIJKLMNOPQRSTUVWX" 1B 24 2A 01 1B 45 00 1C 2E 0A
            1B 24 00 00 1B 45 01 1C 2E "YZabcdefghijklmnopqrstuv" 1B 24 2A 01 1B 45 00 1C 2E 0A
            1B 24 00 00 1B 45 01 1C 2E "wxyz"                     1B 24 2A 01 1B 45 00 1C 2E 0A)");
    // A name that fills its column exactly must not leave an empty continuation row behind it.
    QTest::newRow("narrow, exactly the capacity")
        << EscPosProfile::narrow() << QStringLiteral("ABCDEFGHIJKLMNOPQR") << parseHexFixture(R"(
            1B 24 00 00 1B 45 01 1C 2E "ABCDEFGHIJKLMNOPQR" 1B 24 DF 00 1B 45 00 1C 2E 0A)");
}

void TestEscPosBuilder::overflowGoesOnContinuationRows()
{
    QFETCH(EscPosProfile, profile);
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    EscPosBuilder builder(profile);
    // Bold belongs to the first cell alone, so every row, continuation rows included, switches it
    // on for the name and off again for the empty second cell.
    builder.row({ { name, 7, { .bold = true } }, { QString(), 5 } });
    COMPARE_BYTES(builder.bytes(), expected);
}

void TestEscPosBuilder::styleIsSentOnlyWhereItChanges()
{
    EscPosBuilder builder(EscPosProfile::narrow());
    builder.reset();
    // GS ! packs the size into one byte as (width - 1) * 16 + (height - 1): 2 by 2 gives 11, and
    // the height of 2 used for D gives 01.
    const EscPosStyle big { .align = EscPosAlign::center, .bold = true, .width = 2, .height = 2 };
    builder.text(QStringLiteral("A"), big);
    builder.text(QStringLiteral("B"), big);
    // Centring is already in force, so just bold and size go back to normal.
    builder.text(QStringLiteral("C"), { .align = EscPosAlign::center });
    // ESC @ clears the printer's style, so the builder has to forget its own record as well. D
    // then sends its alignment and size again, but no command to turn bold off.
    builder.reset();
    builder.text(QStringLiteral("D"), { .align = EscPosAlign::right, .height = 2 });
    QCOMPARE(spacedHex(builder.bytes()), spacedHex(parseHexFixture(R"(
        1B 40
        1B 24 00 00 1B 61 31 1B 45 01 1D 21 11 1C 2E "A" 0A
        1B 24 00 00                            1C 2E "B" 0A
        1B 24 00 00          1B 45 00 1D 21 00 1C 2E "C" 0A
        1B 40
        1B 24 00 00 1B 61 32          1D 21 01 1C 2E "D" 0A)")));
}

void TestEscPosBuilder::rulesFollowThePaper()
{
    for (const EscPosProfile& profile :
        { EscPosProfile::narrow(), EscPosProfile::wide(), EscPosProfile::extraWide() }) {
        EscPosBuilder builder(profile);
        // Bold is left on here so that the rule has to send 1B 45 00 before its dots.
        builder.text(QStringLiteral("x"), { .bold = true });
        builder.rule(QLatin1Char('.'));
        const QByteArray rule
            = parseHexFixture("1B 24 00 00 1B 45 00 1C 2E") + QByteArray(profile.charsPerLine, '.') + '\n';
        QVERIFY(builder.bytes().endsWith(rule));
    }
}

void TestEscPosBuilder::encodingReplacesOrRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // empty: refused
    QTest::newRow("ascii") << QStringLiteral("Total 12,500") << QByteArray("Total 12,500");
    // é and « keep their Latin-1 bytes E9 and AB, while the closing » is expected as a plain
    // double quote.
    QTest::newRow("latin-1 kept") << QStringLiteral("Café «x»") << QByteArray("Caf\xE9 \xABx\"");
    QTest::newRow("replacements") << QStringLiteral("l’a´b\u00A0c•d") << QByteArray("l'a'b c.d");
    // Latin-1 has no euro sign and the encoder has no replacement for it, so the whole text is
    // refused.
    QTest::newRow("euro refused") << QStringLiteral("10 €") << QByteArray();
    QTest::newRow("arabic refused") << QStringLiteral("طابعة") << QByteArray();
}

void TestEscPosBuilder::encodingReplacesOrRefuses()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // Because empty bytes mark a refusal, no row can expect a text that encodes to nothing.
    if (bytes.isEmpty())
        QVERIFY_THROWS_EXCEPTION(EscPosEncodingError, EscPosBuilder::encode(text));
    else
        QCOMPARE(EscPosBuilder::encode(text), bytes);
}

void TestEscPosBuilder::testTicket_data()
{
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<QString>("fixture");
    QTest::newRow("named") << std::optional<QString>(QStringLiteral("Bixolon Café’s »1«"))
                           << QStringLiteral("test_ticket.hex");
    QTest::newRow("no name") << std::optional<QString>() << QStringLiteral("test_ticket_no_name.hex");
    // A name made of blanks counts as no name, hence the shared fixture.
    QTest::newRow("blank name") << std::optional<QString>(QStringLiteral("  "))
                                << QStringLiteral("test_ticket_no_name.hex");
}

void TestEscPosBuilder::testTicket()
{
    QFETCH(std::optional<QString>, name);
    QFETCH(QString, fixture);
    // Day, month, hour, minute and second are single digits, so a change in zero padding shows up
    // against the fixture.
    const QDateTime at(QDate(2026, 3, 4), QTime(9, 5, 7));
    COMPARE_BYTES(generateTestTicket(at, name), readHexFixture(fixture));
}

void TestEscPosBuilder::testTicketRefusesANameOutsideLatin1()
{
    QVERIFY_THROWS_EXCEPTION(EscPosEncodingError,
        generateTestTicket(QDateTime::currentDateTime(), QStringLiteral("Imprimante 收银")));
}

// The tests need no GUI application. The .moc include below is required because a Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestEscPosBuilder)
#include "test_esc_pos_builder.moc"
