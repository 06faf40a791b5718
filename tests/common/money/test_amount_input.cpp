#include "common/money/parse_amount.h"
#include "common/money/text_input_formatters.h"

#include <QString>
#include <QTest>

#include <array>
#include <memory>

using namespace zantiro;

Q_DECLARE_METATYPE(zantiro::TextEditValue)

namespace zantiro {
// Found by QCOMPARE through argument-dependent lookup.
char* toString(const TextEditValue& value)
{
    return QTest::toString(
        QStringLiteral("\"%1\" cursor %2 anchor %3").arg(value.text).arg(value.cursor).arg(value.anchor));
}
} // namespace zantiro

namespace {

// An edit that typed or pasted up to the end of the text.
TextEditValue typed(const QString& text) { return { text, int(text.size()), int(text.size()) }; }

// The value before every edit below: "12" with its first character selected.
const TextEditValue before { QStringLiteral("12"), 1, 0 };

} // namespace

class TestAmountInput : public QObject {
    Q_OBJECT

private slots:
    void parseAmountOrNull_data();
    void parseAmountOrNull();
    void parseAmountDefaultsToZero();
    void decimalFormatter_data();
    void decimalFormatter();
    void singleSeparatorFormatter_data();
    void singleSeparatorFormatter();
    void characterFilter_data();
    void characterFilter();
    void chainRunsInOrderAgainstTheOldValue();
};

void TestAmountInput::parseAmountOrNull_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<double>("value");

    QTest::newRow("no text") << QString() << false << 0.0;
    QTest::newRow("empty") << QStringLiteral("") << false << 0.0;
    QTest::newRow("blanks") << QStringLiteral(" \t ") << false << 0.0;
    QTest::newRow("comma") << QStringLiteral("12,5") << true << 12.5;
    QTest::newRow("negative comma") << QStringLiteral("-3,5") << true << -3.5;
    QTest::newRow("plus sign") << QStringLiteral("+2") << true << 2.0;
    QTest::newRow("grouped with space") << QStringLiteral("1 234,5") << true << 1234.5;
    QTest::newRow("grouped with no-break space") << QStringLiteral("1\u00a0234,5") << true << 1234.5;
    QTest::newRow("grouped with narrow no-break space") << QStringLiteral("1\u202f234,5") << true << 1234.5;
    QTest::newRow("blanks around") << QStringLiteral("  12,500 \n") << true << 12.5;
    QTest::newRow("no integer digits") << QStringLiteral(",5") << true << 0.5;
    QTest::newRow("no decimal digits") << QStringLiteral("5.") << true << 5.0;
    QTest::newRow("exponent") << QStringLiteral("1,5E-2") << true << 0.015;
    QTest::newRow("dot grouping and comma") << QStringLiteral("1.234,56") << false << 0.0;
    QTest::newRow("two commas") << QStringLiteral("1,2,3") << false << 0.0;
    QTest::newRow("lone point") << QStringLiteral(".") << false << 0.0;
    QTest::newRow("lone minus") << QStringLiteral("-") << false << 0.0;
    QTest::newRow("two signs") << QStringLiteral("--1") << false << 0.0;
    QTest::newRow("empty exponent") << QStringLiteral("1e") << false << 0.0;
    QTest::newRow("exponent only") << QStringLiteral("e5") << false << 0.0;
    QTest::newRow("trailing letter") << QStringLiteral("12a") << false << 0.0;
    QTest::newRow("currency") << QStringLiteral("12 DT") << false << 0.0;
    QTest::newRow("infinity word") << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("nan word") << QStringLiteral("NaN") << false << 0.0;
    QTest::newRow("hex") << QStringLiteral("0x10") << false << 0.0;
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0661\u0662") << false << 0.0;
    QTest::newRow("overflows a double") << QStringLiteral("1e999") << false << 0.0;
}

void TestAmountInput::parseAmountOrNull()
{
    QFETCH(QString, text);
    QFETCH(bool, hasValue);
    QFETCH(double, value);
    const std::optional<double> got = zantiro::parseAmountOrNull(text);
    QCOMPARE(got.has_value(), hasValue);
    if (hasValue)
        QCOMPARE(*got, value);
}

void TestAmountInput::parseAmountDefaultsToZero()
{
    QCOMPARE(parseAmount(QString()), 0.0);
    QCOMPARE(parseAmount(QStringLiteral("abc")), 0.0);
    QCOMPARE(parseAmount(QStringLiteral("12,5")), 12.5);
}

void TestAmountInput::decimalFormatter_data()
{
    QTest::addColumn<int>("decimalRange");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("empty") << 3 << false << QString() << true;
    QTest::newRow("comma, three decimals") << 3 << false << QStringLiteral("12,345") << true;
    QTest::newRow("four decimals") << 3 << false << QStringLiteral("12,3456") << false;
    QTest::newRow("two points") << 3 << false << QStringLiteral("1.2.3") << false;
    QTest::newRow("comma then point") << 3 << false << QStringLiteral("1,2.3") << false;
    QTest::newRow("lone point") << 3 << false << QStringLiteral(".") << true;
    QTest::newRow("trailing point") << 3 << false << QStringLiteral("12.") << true;
    QTest::newRow("leading point") << 3 << false << QStringLiteral(".5") << true;
    QTest::newRow("lone minus refused") << 3 << false << QStringLiteral("-") << false;
    QTest::newRow("minus point refused") << 3 << false << QStringLiteral("-.") << false;
    QTest::newRow("negative refused") << 3 << false << QStringLiteral("-12") << false;
    QTest::newRow("letter") << 3 << false << QStringLiteral("12a") << false;
    QTest::newRow("plus") << 3 << false << QStringLiteral("+1") << false;
    QTest::newRow("arabic-indic digits") << 3 << false << QStringLiteral("\u0661\u0662") << false;
    QTest::newRow("lone minus allowed") << 3 << true << QStringLiteral("-") << true;
    QTest::newRow("minus point allowed") << 3 << true << QStringLiteral("-.") << true;
    QTest::newRow("negative comma") << 3 << true << QStringLiteral("-12,5") << true;
    QTest::newRow("two minus") << 3 << true << QStringLiteral("--1") << false;
    QTest::newRow("minus inside") << 3 << true << QStringLiteral("1-2") << false;
    QTest::newRow("no decimals: whole") << 0 << false << QStringLiteral("12") << true;
    QTest::newRow("no decimals: separator only") << 0 << false << QStringLiteral("12,") << true;
    QTest::newRow("no decimals: one decimal") << 0 << false << QStringLiteral("12,3") << false;
}

void TestAmountInput::decimalFormatter()
{
    QFETCH(int, decimalRange);
    QFETCH(bool, allowNegative);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    const DecimalTextInputFormatter formatter(decimalRange, allowNegative);
    const TextEditValue edited = typed(text);
    // Accepted as typed (a comma stays a comma), or the old text with its selection.
    QCOMPARE(formatter.formatEditUpdate(before, edited), accepted ? edited : before);
}

void TestAmountInput::singleSeparatorFormatter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("empty") << QString() << true;
    QTest::newRow("comma") << QStringLiteral("3,5") << true;
    QTest::newRow("comma then point") << QStringLiteral("3,5.") << false;
    QTest::newRow("two points") << QStringLiteral("3..") << false;
    QTest::newRow("letter") << QStringLiteral("3a") << false;
    QTest::newRow("many decimals") << QStringLiteral("12.345678") << true;
    QTest::newRow("lone separator") << QStringLiteral(",") << true;
    QTest::newRow("sign") << QStringLiteral("-3") << false;
    QTest::newRow("blank") << QStringLiteral("3 5") << false;
}

void TestAmountInput::singleSeparatorFormatter()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    const TextEditValue edited = typed(text);
    QCOMPARE(SingleDecimalSeparatorFormatter().formatEditUpdate(before, edited), accepted ? edited : before);
}

void TestAmountInput::characterFilter_data()
{
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<TextEditValue>("edited");
    QTest::addColumn<TextEditValue>("expected");

    const QString digits = QStringLiteral("0123456789");
    QTest::newRow("comma dropped") << digits << typed(QStringLiteral("1,5")) << typed(QStringLiteral("15"));
    QTest::newRow("minus dropped") << digits << typed(QStringLiteral("-1")) << typed(QStringLiteral("1"));
    QTest::newRow("nothing to drop") << digits << TextEditValue { QStringLiteral("123"), 1, 3 }
                                     << TextEditValue { QStringLiteral("123"), 1, 3 };
    // Cursor and anchor move back by the characters dropped before them only.
    QTest::newRow("selection follows") << digits << TextEditValue { QStringLiteral("1a2b3"), 4, 1 }
                                       << TextEditValue { QStringLiteral("123"), 2, 1 };
    QTest::newRow("separators kept") << QStringLiteral("0123456789,.") << typed(QStringLiteral("-1,5x.2"))
                                     << typed(QStringLiteral("1,5.2"));
}

void TestAmountInput::characterFilter()
{
    QFETCH(QString, allowed);
    QFETCH(TextEditValue, edited);
    QFETCH(TextEditValue, expected);
    QCOMPARE(CharacterFilterFormatter(allowed).formatEditUpdate(before, edited), expected);
}

void TestAmountInput::chainRunsInOrderAgainstTheOldValue()
{
    const std::array<std::unique_ptr<TextInputFormatter>, 2> chain {
        std::make_unique<CharacterFilterFormatter>(QStringLiteral("0123456789,.")),
        std::make_unique<DecimalTextInputFormatter>(2, false),
    };
    const TextEditValue old { QStringLiteral("1,2"), 3, 3 };
    // The first filter cleans the text, the second checks what it left.
    const TextEditValue cleaned { QStringLiteral("1,23"), 4, 4 };
    QCOMPARE(applyFormatters(chain, old, typed(QStringLiteral("-1,23"))), cleaned);
    QCOMPARE(applyFormatters(chain, old, typed(QStringLiteral("1,2x3"))), cleaned);
    // A refusal by the second filter gives back the value before the edit, not the first filter's output.
    QCOMPARE(applyFormatters(chain, old, typed(QStringLiteral("x1,234"))), old);
}

QTEST_APPLESS_MAIN(TestAmountInput)
#include "test_amount_input.moc"
