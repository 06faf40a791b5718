/*
 * Checks how typed amounts are read as numbers and how an entry field accepts, cleans or refuses
 * an edit. Readers take a text and give a value or the problem found. Formatters take the value
 * before an edit and the edited one, and return the value to keep, with its cursor and anchor.
 * Most tests are tables: a function ending in _data adds the rows, and the test of the same name
 * runs once per row, fetching columns by name. Column types, the values streamed into a row and
 * the fetched types must therefore agree.
 */
#include "common/money/parse_amount.h"
#include "common/money/text_input_formatters.h"

#include <QString>
#include <QTest>

#include <array>
#include <cmath>
#include <memory>

using namespace zantiro;

// Lets whole edit values be stored in table columns, which Qt Test keeps by metatype. The macro
// has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(zantiro::TextEditValue)

namespace zantiro {
// Found by QCOMPARE through argument-dependent lookup.
char* toString(const TextEditValue& value)
{
    // Cursor and anchor are printed as well, since some rows differ from a wrong result by those
    // alone. QCOMPARE frees the returned string after printing it.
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
    void decimalFormatterCleansWhatItTakes_data();
    void decimalFormatterCleansWhatItTakes();
    void readAmountByRule_data();
    void readAmountByRule();
    void problemsInWords_data();
    void problemsInWords();
    void characterFilter_data();
    void characterFilter();
    void chainRunsInOrderAgainstTheOldValue();
};

// Rows without a value carry 0.0 as a filler that is not compared.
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
    // Blanks between groups of three digits are dropped, so this reads as 1234.5. The plain,
    // no-break and narrow no-break spaces all count as grouping; further down, a tab or a group of
    // two digits does not.
    QTest::newRow("grouped with space") << QStringLiteral("1 234,5") << true << 1234.5;
    QTest::newRow("grouped with no-break space") << QStringLiteral("1\u00a0234,5") << true << 1234.5;
    QTest::newRow("grouped with narrow no-break space") << QStringLiteral("1\u202f234,5") << true << 1234.5;
    QTest::newRow("blanks around") << QStringLiteral("  12,500 \n") << true << 12.5;
    QTest::newRow("no integer digits") << QStringLiteral(",5") << true << 0.5;
    QTest::newRow("no decimal digits") << QStringLiteral("5.") << true << 5.0;
    QTest::newRow("decimal point") << QStringLiteral("12.5") << true << 12.5;
    QTest::newRow("blanks around a digit") << QStringLiteral("  3 ") << true << 3.0;
    QTest::newRow("minus zero") << QStringLiteral("-0") << true << 0.0;
    // These are the digits 1 and 2 in Arabic-Indic form. The next row adds U+066B, the Arabic
    // decimal separator, and a 5, which gives 12.5.
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0661\u0662") << true << 12.0;
    QTest::newRow("arabic-indic with arabic separator")
        << QStringLiteral("\u0661\u0662\u066b\u0665") << true << 12.5;
    QTest::newRow("eastern arabic-indic digits") << QStringLiteral("\u06f3\u06f0") << true << 30.0;
    QTest::newRow("leading zeros") << QStringLiteral("000012,50") << true << 12.5;
    // Twelve digits and three decimals make 15, the most a double is sure to give back unchanged.
    // The next row has 13 and three, 16 in all, and is refused rather than rounded.
    QTest::newRow("15 significant digits") << QStringLiteral("123456789012,345") << true << 123456789012.345;
    QTest::newRow("16 significant digits") << QStringLiteral("1234567890123,456") << false << 0.0;
    QTest::newRow("exponent") << QStringLiteral("1,5E-2") << false << 0.0;
    QTest::newRow("exponent without point") << QStringLiteral("1e9") << false << 0.0;
    QTest::newRow("exponent past a double") << QStringLiteral("1e400") << false << 0.0;
    // Past the largest double, which is about 1.8e308: the answer is no value, not infinity.
    QTest::newRow("400 digits") << QString(400, u'9') << false << 0.0;
    // Dropping every blank would turn this into 1020. Only a space followed by a full group of
    // three digits may go.
    QTest::newRow("two numbers") << QStringLiteral("10 20") << false << 0.0;
    QTest::newRow("two lines") << QStringLiteral("10\n20") << false << 0.0;
    QTest::newRow("tab inside") << QStringLiteral("12\t5") << false << 0.0;
    QTest::newRow("grouping not by threes") << QStringLiteral("1 23,5") << false << 0.0;
    // Two different separators leave it open which one marks the decimals, so the text is refused
    // rather than guessed at.
    QTest::newRow("dot grouping and comma") << QStringLiteral("1.234,56") << false << 0.0;
    QTest::newRow("two commas") << QStringLiteral("1,2,3") << false << 0.0;
    QTest::newRow("lone point") << QStringLiteral(".") << false << 0.0;
    QTest::newRow("lone minus") << QStringLiteral("-") << false << 0.0;
    QTest::newRow("two signs") << QStringLiteral("--1") << false << 0.0;
    QTest::newRow("empty exponent") << QStringLiteral("1e") << false << 0.0;
    QTest::newRow("exponent only") << QStringLiteral("e5") << false << 0.0;
    QTest::newRow("trailing letter") << QStringLiteral("12a") << false << 0.0;
    QTest::newRow("currency") << QStringLiteral("12 DT") << false << 0.0;
    // Words that common text-to-double conversions accept, and that would bring a value no sum
    // recovers from.
    QTest::newRow("infinity word") << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("nan word") << QStringLiteral("NaN") << false << 0.0;
    QTest::newRow("hex") << QStringLiteral("0x10") << false << 0.0;
    QTest::newRow("infinity") << QStringLiteral("infinity") << false << 0.0;
    QTest::newRow("overflows a double") << QStringLiteral("1e999") << false << 0.0;
}

void TestAmountInput::parseAmountOrNull()
{
    QFETCH(QString, text);
    QFETCH(bool, hasValue);
    QFETCH(double, value);
    const std::optional<double> got = zantiro::parseAmountOrNull(text);
    // Compared before the value is read, because a failure here leaves the function and an empty
    // optional is never dereferenced.
    QCOMPARE(got.has_value(), hasValue);
    if (hasValue) {
        QCOMPARE(*got, value);
        // 0.0 and -0.0 compare equal, so the check above can't tell them apart and the sign bit is
        // looked at by itself. A row such as -3,5 passes through the second half of the condition.
        QVERIFY(!std::signbit(*got) || value < 0); // "-0" reads as 0, never as a negative zero
    }
}

// Text that can't be read gives the same 0 as a typed "0". A caller that must tell them apart
// needs parseAmountOrNull.
void TestAmountInput::parseAmountDefaultsToZero()
{
    QCOMPARE(parseAmount(QString()), 0.0);
    QCOMPARE(parseAmount(QStringLiteral("abc")), 0.0);
    QCOMPARE(parseAmount(QStringLiteral("12,5")), 12.5);
}

// Texts are judged as steps on the way to a number, not as finished ones. A lone point is accepted
// here although parseAmountOrNull gives no value for it; otherwise ".5" could not be typed.
void TestAmountInput::decimalFormatter_data()
{
    QTest::addColumn<int>("decimalRange");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("empty") << 3 << false << QString() << true;
    QTest::newRow("comma, three decimals") << 3 << false << QStringLiteral("12,345") << true;
    // One decimal too many refuses the whole edit; the text isn't cut to 12,345.
    QTest::newRow("four decimals") << 3 << false << QStringLiteral("12,3456") << false;
    QTest::newRow("two points") << 3 << false << QStringLiteral("1.2.3") << false;
    QTest::newRow("comma then point") << 3 << false << QStringLiteral("1,2.3") << false;
    QTest::newRow("lone point") << 3 << false << QStringLiteral(".") << true;
    QTest::newRow("trailing point") << 3 << false << QStringLiteral("12.") << true;
    QTest::newRow("leading point") << 3 << false << QStringLiteral(".5") << true;
    // Without negatives the minus is stopped at its first keystroke, not once a digit follows it.
    QTest::newRow("lone minus refused") << 3 << false << QStringLiteral("-") << false;
    QTest::newRow("minus point refused") << 3 << false << QStringLiteral("-.") << false;
    QTest::newRow("negative refused") << 3 << false << QStringLiteral("-12") << false;
    QTest::newRow("letter") << 3 << false << QStringLiteral("12a") << false;
    QTest::newRow("plus") << 3 << false << QStringLiteral("+1") << false;
    QTest::newRow("blank inside") << 3 << false << QStringLiteral("1 2") << false;
    QTest::newRow("exponent") << 3 << false << QStringLiteral("1e9") << false;
    QTest::newRow("inf") << 3 << false << QStringLiteral("inf") << false;
    // With negatives allowed, a minus alone or before a point has to pass, or "-12,5" could never
    // be typed character by character.
    QTest::newRow("lone minus allowed") << 3 << true << QStringLiteral("-") << true;
    QTest::newRow("minus point allowed") << 3 << true << QStringLiteral("-.") << true;
    QTest::newRow("negative comma") << 3 << true << QStringLiteral("-12,5") << true;
    QTest::newRow("two minus") << 3 << true << QStringLiteral("--1") << false;
    QTest::newRow("minus inside") << 3 << true << QStringLiteral("1-2") << false;
    QTest::newRow("no decimals: whole") << 0 << false << QStringLiteral("12") << true;
    // With no decimals allowed nothing could follow a separator, so the separator itself is
    // refused.
    QTest::newRow("no decimals: separator refused") << 0 << false << QStringLiteral("12,") << false;
    // The limit applies while typing: this 13-digit number is refused, and the next row,
    // 999999999999,999, still passes.
    QTest::newRow("past the maximum") << 3 << false << QStringLiteral("1000000000000") << false;
    QTest::newRow("at the maximum") << 3 << false << QStringLiteral("999999999999,999") << true;
    QTest::newRow("no decimals: one decimal") << 0 << false << QStringLiteral("12,3") << false;
}

void TestAmountInput::decimalFormatter()
{
    QFETCH(int, decimalRange);
    QFETCH(bool, allowNegative);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    const DecimalTextInputFormatter formatter(decimalRange, allowNegative);
    // The edit puts cursor and anchor at the end of the text, whereas the old value has them at 1
    // and 0. A refusal that restored the text but lost the selection would fail the comparison.
    const TextEditValue edited = typed(text);
    // Accepted as typed (a comma stays a comma), or the old text with its selection.
    QCOMPARE(formatter.formatEditUpdate(before, edited), accepted ? edited : before);
}

// Covers edits that are neither kept as typed nor simply refused: the text is cleaned, and the
// cursor has to land after the same character as before.
void TestAmountInput::decimalFormatterCleansWhatItTakes_data()
{
    QTest::addColumn<TextEditValue>("old");
    QTest::addColumn<TextEditValue>("edited");
    QTest::addColumn<TextEditValue>("kept");

    const TextEditValue empty;
    QTest::newRow("arabic-indic digits turn latin")
        << empty << typed(QStringLiteral("\u0661\u0662\u066b\u0665")) << typed(QStringLiteral("12,5"));
    QTest::newRow("blanks around a paste go")
        << empty << typed(QStringLiteral("  3 ")) << typed(QStringLiteral("3"));
    // The no-break space goes and the comma stays. The cursor moves from 7 to 6 because one
    // character before it was dropped.
    QTest::newRow("grouping of a paste goes")
        << empty << typed(QStringLiteral("1\u00a0234,5")) << typed(QStringLiteral("1234,5"));
    // "12,5" with "12" selected, replaced by a paste: the cursor after what was taken.
    QTest::newRow("paste over a selection")
        << TextEditValue { QStringLiteral("12,5"), 2, 0 } << TextEditValue { QStringLiteral(" 45 ,5"), 4, 4 }
        << TextEditValue { QStringLiteral("45,5"), 2, 2 };
    // Cleaning "12 " gives back "12", and the cursor must return to 2: left at 3, it would stand
    // past the end of the text.
    QTest::newRow("a typed blank changes nothing") << TextEditValue { QStringLiteral("12"), 2,
        2 } << typed(QStringLiteral("12 ")) << TextEditValue { QStringLiteral("12"), 2, 2 };
    // "10", a line break and "20" pasted after the 7. Dropping the break would make 71020, an
    // amount nobody entered, so the old value stays.
    QTest::newRow("two lines refused")
        << TextEditValue { QStringLiteral("7"), 1, 1 } << typed(QStringLiteral("710\n20"))
        << TextEditValue { QStringLiteral("7"), 1, 1 };
    // The same inside a number: "3", a line break and "4" pasted between 1 and 2 would join into
    // 1342.
    QTest::newRow("two numbers pasted inside refused")
        << TextEditValue { QStringLiteral("12"), 1, 1 } << TextEditValue { QStringLiteral("13\n42"), 4, 4 }
        << TextEditValue { QStringLiteral("12"), 1, 1 };
    // The pasted piece is a blank and a 3, a single number with a blank beside it, so the blank
    // goes and the cursor moves from 3 to 2. The whole text "1 32" would look like wrong grouping,
    // yet the edit is kept.
    QTest::newRow("one number pasted inside")
        << TextEditValue { QStringLiteral("12"), 1, 1 } << TextEditValue { QStringLiteral("1 32"), 3, 3 }
        << TextEditValue { QStringLiteral("132"), 2, 2 };
}

void TestAmountInput::decimalFormatterCleansWhatItTakes()
{
    QFETCH(TextEditValue, old);
    QFETCH(TextEditValue, edited);
    QFETCH(TextEditValue, kept);
    QCOMPARE(DecimalTextInputFormatter(3, false).formatEditUpdate(old, edited), kept);
}

// The rows also settle which problem is named when a text could have several. Those with a problem
// carry 0.0 as a filler.
void TestAmountInput::readAmountByRule_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("negatives");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("problem");
    QTest::addColumn<double>("value");

    const double top = kAmountMaximum;
    // Problems go through the table as plain integers, so the enum needs no metatype, and the test
    // compares them as integers too.
    const auto p = [](AmountProblem problem) { return int(problem); };
    QTest::newRow("comma") << 3 << false << top << "12,5" << p(AmountProblem::none) << 12.5;
    QTest::newRow("empty") << 3 << false << top << "" << p(AmountProblem::empty) << 0.0;
    QTest::newRow("blanks") << 3 << false << top << "   " << p(AmountProblem::empty) << 0.0;
    // Something was typed but holds no digit yet, which is told apart from a field with only
    // blanks in it.
    QTest::newRow("lone comma") << 3 << false << top << "," << p(AmountProblem::incomplete) << 0.0;
    QTest::newRow("lone minus allowed") << 3 << true << top << "-" << p(AmountProblem::incomplete) << 0.0;
    // Where negatives are refused, the sign is reported before the missing digits; in the row
    // above, the same text is merely incomplete.
    QTest::newRow("lone minus refused") << 3 << false << top << "-" << p(AmountProblem::negative) << 0.0;
    QTest::newRow("negative refused") << 3 << false << top << "-5" << p(AmountProblem::negative) << 0.0;
    QTest::newRow("negative allowed") << 3 << true << top << "-5" << p(AmountProblem::none) << -5.0;
    QTest::newRow("minus zero") << 3 << true << top << "-0,000" << p(AmountProblem::none) << 0.0;
    QTest::newRow("fourth decimal") << 3 << false << top << "0,0001" << p(AmountProblem::tooManyDecimals)
                                    << 0.0;
    // Decimals are counted as written. The value 1.5 would fit in three, but four were typed.
    QTest::newRow("trailing zeros count")
        << 3 << false << top << "1,5000" << p(AmountProblem::tooManyDecimals) << 0.0;
    QTest::newRow("whole only") << 0 << false << top << "3,5" << p(AmountProblem::tooManyDecimals) << 0.0;
    QTest::newRow("whole") << 0 << false << top << "35" << p(AmountProblem::none) << 35.0;
    // The maximum itself is allowed. The next row passes it by 0.001, still within three decimals,
    // so being too large is its only problem.
    QTest::newRow("at the maximum") << 3 << false << 100.0 << "100" << p(AmountProblem::none) << 100.0;
    QTest::newRow("past the maximum")
        << 3 << false << 100.0 << "100,001" << p(AmountProblem::tooLarge) << 0.0;
    // The maximum bounds the size on both sides of zero: -150 is too large against 100 even though
    // it is the lower number.
    QTest::newRow("negative past the maximum")
        << 3 << true << 100.0 << "-150" << p(AmountProblem::tooLarge) << 0.0;
    // Far more digits than a double can hold, but still plainly a number, so it is called too
    // large and not unreadable. The text 1e400 below is no number at all by these rules.
    QTest::newRow("50 digits") << 3 << false << top << QString(50, u'9') << p(AmountProblem::tooLarge) << 0.0;
    QTest::newRow("inf") << 3 << false << top << "inf" << p(AmountProblem::notANumber) << 0.0;
    QTest::newRow("nan") << 3 << false << top << "nan" << p(AmountProblem::notANumber) << 0.0;
    QTest::newRow("1e400") << 3 << false << top << "1e400" << p(AmountProblem::notANumber) << 0.0;
    QTest::newRow("blanks around") << 3 << false << top << "  3 " << p(AmountProblem::none) << 3.0;
}

void TestAmountInput::readAmountByRule()
{
    QFETCH(int, decimals);
    QFETCH(bool, negatives);
    QFETCH(double, maximum);
    QFETCH(QString, text);
    QFETCH(int, problem);
    QFETCH(double, value);
    const AmountRule rule { .decimals = decimals, .allowNegative = negatives, .maximum = maximum };
    const AmountReading reading = readAmount(text, rule);
    QCOMPARE(int(reading.problem), problem);
    // A reading holds a value exactly when it has no problem, so callers may test either one.
    QCOMPARE(reading.value.has_value(), problem == int(AmountProblem::none));
    if (reading.value) {
        QCOMPARE(*reading.value, value);
        QVERIFY(std::isfinite(*reading.value));
        // Checked in both directions: "-0,000" must come out without a sign, and -5 must keep its
        // own.
        QCOMPARE(std::signbit(*reading.value), value < 0);
    }
}

// The messages are French and agree with their noun, so each kind needs its own wording: "négatif"
// for an amount, "négative" for a quantity.
void TestAmountInput::problemsInWords_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("message");

    const int amount = int(AmountKind::amount);
    const int quantity = int(AmountKind::quantity);
    const int rate = int(AmountKind::rate);
    QTest::newRow("not a number") << amount << 3 << kAmountMaximum << int(AmountProblem::notANumber)
                                  << "Montant invalide : un seul nombre, en chiffres.";
    QTest::newRow("empty") << amount << 3 << kAmountMaximum << int(AmountProblem::empty)
                           << "Montant invalide.";
    QTest::newRow("negative amount") << amount << 3 << kAmountMaximum << int(AmountProblem::negative)
                                     << "Montant négatif refusé.";
    QTest::newRow("negative quantity")
        << quantity << 3 << kAmountMaximum << int(AmountProblem::negative) << "Quantité négative refusée.";
    QTest::newRow("decimals") << amount << 3 << kAmountMaximum << int(AmountProblem::tooManyDecimals)
                              << "Montant invalide : 3 décimales au plus.";
    // A limit of one takes the singular "décimale", where three takes the plural.
    QTest::newRow("one decimal") << rate << 1 << kAmountMaximum << int(AmountProblem::tooManyDecimals)
                                 << "Taux invalide : 1 décimale au plus.";
    // With no decimals allowed the message asks for a whole number instead of naming a limit of 0.
    QTest::newRow("whole pieces") << quantity << 0 << 999999.0 << int(AmountProblem::tooManyDecimals)
                                  << "Quantité invalide : un nombre entier.";
    QTest::newRow("rate past 100") << rate << 3 << 100.0 << int(AmountProblem::tooLarge)
                                   << "Taux trop élevé : 100 au plus.";
    // The maximum is written the French way, its thousands parted by a no-break space so that the
    // figure can't be split over two lines. A test against a plain space would fail.
    QTest::newRow("quantity past its maximum") << quantity << 3 << 999999.0 << int(AmountProblem::tooLarge)
                                               << "Quantité trop élevée : 999\u00a0999 au plus.";
    // A maximum with decimals shows a comma and no padding zeros: 45,5 and not 45,500.
    QTest::newRow("amount past a cap")
        << amount << 3 << 45.5 << int(AmountProblem::tooLarge) << "Montant trop élevé : 45,5 au plus.";
    QTest::newRow("none") << amount << 3 << kAmountMaximum << int(AmountProblem::none) << "";
}

void TestAmountInput::problemsInWords()
{
    QFETCH(int, kind);
    QFETCH(int, decimals);
    QFETCH(double, maximum);
    QFETCH(int, problem);
    QFETCH(QString, message);
    // The rule's sign setting is left at its default: the problem is handed over already found,
    // and only its wording is checked here.
    const AmountRule rule { .decimals = decimals, .maximum = maximum, .kind = AmountKind(kind) };
    QCOMPARE(amountProblemMessage(AmountProblem(problem), rule), message);
}

// A looser filter than the decimal one: digits and at most one separator, with no limit on
// decimals. Any sign, letter or blank refuses the edit.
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

// This formatter drops the characters it doesn't allow and keeps the rest, where the other two
// refuse the edit. A dropped comma therefore joins the digits around it: "1,5" becomes 15.
void TestAmountInput::characterFilter_data()
{
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<TextEditValue>("edited");
    QTest::addColumn<TextEditValue>("expected");

    const QString digits = QStringLiteral("0123456789");
    QTest::newRow("comma dropped") << digits << typed(QStringLiteral("1,5")) << typed(QStringLiteral("15"));
    QTest::newRow("minus dropped") << digits << typed(QStringLiteral("-1")) << typed(QStringLiteral("1"));
    // The cursor stands before the anchor, as in a selection made backwards, and both must stay as
    // they are.
    QTest::newRow("nothing to drop") << digits << TextEditValue { QStringLiteral("123"), 1, 3 }
                                     << TextEditValue { QStringLiteral("123"), 1, 3 };
    // Cursor and anchor move back by the characters dropped before them only.
    QTest::newRow("selection follows") << digits << TextEditValue { QStringLiteral("1a2b3"), 4, 1 }
                                       << TextEditValue { QStringLiteral("123"), 2, 1 };
    // Characters are judged one by one, so two separators pass; limiting them is left to another
    // formatter. The minus and the x go, and the cursor moves from 7 to 5.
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
    // The order matters: the second formatter refuses negatives, so it would turn down "-1,23" if
    // the first had not already removed the minus.
    const std::array<std::unique_ptr<TextInputFormatter>, 2> chain {
        std::make_unique<CharacterFilterFormatter>(QStringLiteral("0123456789,.")),
        std::make_unique<DecimalTextInputFormatter>(2, false),
    };
    const TextEditValue old { QStringLiteral("1,2"), 3, 3 };
    // The first filter cleans the text, the second checks what it left.
    const TextEditValue cleaned { QStringLiteral("1,23"), 4, 4 };
    // The minus is dropped and 1,23 has the two decimals allowed. The cursor goes from 5 to 4, as
    // it does in the next case, where the dropped character lies inside the text.
    QCOMPARE(applyFormatters(chain, old, typed(QStringLiteral("-1,23"))), cleaned);
    QCOMPARE(applyFormatters(chain, old, typed(QStringLiteral("1,2x3"))), cleaned);
    // A refusal by the second filter gives back the value before the edit, not the first filter's output.
    QCOMPARE(applyFormatters(chain, old, typed(QStringLiteral("x1,234"))), old);
}

// Runs without an application object, which is enough for functions on text. A test that needs
// widgets or fonts would have to use QTEST_MAIN.
QTEST_APPLESS_MAIN(TestAmountInput)
#include "test_amount_input.moc"
