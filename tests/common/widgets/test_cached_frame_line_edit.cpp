#include "common/widgets/cached_frame_line_edit.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace zantiro;

namespace {

enum class Look { rest, focused, disabled, readOnly, locked, off };

// Drawn from a kept picture, a pixel of the corners that the smoothing covers in part may be
// rounded a step or two away from the one drawn in place (out of 255): nothing the eye sees. A
// look that is not the field's differs by far more.
constexpr int kRounding = 2;

// The largest difference of one colour channel between two pictures, 256 when their sizes differ.
int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            largest = std::max({ largest, qAbs(qRed(l[x]) - qRed(r[x])), qAbs(qGreen(l[x]) - qGreen(r[x])),
                qAbs(qBlue(l[x]) - qBlue(r[x])) });
        }
    }
    return largest;
}

// A window holding an ordinary field and a field with a kept frame, alike in all else.
struct Pair {
    QWidget window;
    QLineEdit* plain = new QLineEdit(&window);
    CachedFrameLineEdit* cached = new CachedFrameLineEdit(&window);

    explicit Pair(Qt::LayoutDirection direction = Qt::LeftToRight, int width = 90)
    {
        window.setLayoutDirection(direction);
        // The window takes the keyboard first, so that neither field shows the focus unasked.
        window.setFocusPolicy(Qt::StrongFocus);
        window.resize(2 * width + 60, 120);
        for (QLineEdit* field : both()) {
            field->setObjectName(QStringLiteral("quantity"));
            field->setText(QStringLiteral("12,5"));
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            field->resize(width, field->sizeHint().height());
        }
        plain->move(20, 30);
        cached->move(width + 40, 30);
    }

    QList<QLineEdit*> both() const { return { plain, cached }; }

    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        window.setFocus();
        return QTest::qWaitFor([this] { return window.hasFocus(); });
    }

    // The field with a kept frame replaced by another alike, which has never painted itself.
    void replaceCached()
    {
        auto* twin = new CachedFrameLineEdit(&window);
        twin->setObjectName(cached->objectName());
        twin->setPlaceholderText(cached->placeholderText());
        twin->setText(cached->text());
        twin->setAlignment(cached->alignment());
        twin->setGeometry(cached->geometry());
        delete cached;
        cached = twin;
        twin->show();
    }

    // The field as the window shows it, over the window's own background.
    QImage shot(QLineEdit* field) { return window.grab(field->geometry()).toImage(); }

    void setLook(Look look)
    {
        for (QLineEdit* field : both()) {
            field->setEnabled(look != Look::disabled);
            field->setReadOnly(look == Look::readOnly);
            if (look == Look::locked || look == Look::off)
                field->setProperty("fieldState", look == Look::locked ? "locked" : "off");
            AppTheme::repolish(field);
        }
    }
};

// What a field at rest may show: a text that fits, one too long for it, its placeholder, a text
// typed then left, a selection made while it is not focused.
enum class Rest { fits, tooLong, placeholder, typedThenLeft, selected };

void showRest(Pair& pair, Rest rest)
{
    for (QLineEdit* field : pair.both()) {
        field->setPlaceholderText(QStringLiteral("Réel"));
        switch (rest) {
        case Rest::fits:
        case Rest::typedThenLeft:
            break;
        case Rest::tooLong:
            field->setText(QStringLiteral("123456789,125 unités comptées"));
            break;
        case Rest::placeholder:
            field->clear();
            break;
        case Rest::selected:
            field->setSelection(1, 2);
            break;
        }
    }
}

// The field's shot once the picture of its look and text could be made: the first paint of a look
// asks for it after the paint.
QImage restingShot(Pair& pair, QLineEdit* field)
{
    pair.shot(field);
    QCoreApplication::processEvents();
    return pair.shot(field);
}

// The field focused, as the keyboard leaves it there.
bool focus(QLineEdit* field)
{
    field->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([field] { return field->hasFocus(); });
}

} // namespace

class TestCachedFrameLineEdit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsAsAnOrdinaryField_data();
    void drawsAsAnOrdinaryField();
    void oneFieldFollowsItsFocusStateSizeAndDirection();
    void withoutTheThemeItIsAPlainField();
    void atRestDrawsAsAnOrdinaryField_data();
    void atRestDrawsAsAnOrdinaryField();
    void fieldsOfOneLookShareOnlyWhatTheyShow();
    void aClickPlacesTheCaretAsInAnOrdinaryField_data();
    void aClickPlacesTheCaretAsInAnOrdinaryField();
};

void TestCachedFrameLineEdit::initTestCase() { AppTheme::apply(*qApp); }

void TestCachedFrameLineEdit::drawsAsAnOrdinaryField_data()
{
    QTest::addColumn<Look>("look");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("width");
    QTest::newRow("at rest") << Look::rest << Qt::LeftToRight << 90;
    QTest::newRow("at rest, right to left") << Look::rest << Qt::RightToLeft << 90;
    QTest::newRow("at rest, wider") << Look::rest << Qt::LeftToRight << 180;
    QTest::newRow("focused: the wider edge") << Look::focused << Qt::LeftToRight << 90;
    QTest::newRow("focused, right to left, wider") << Look::focused << Qt::RightToLeft << 180;
    QTest::newRow("disabled") << Look::disabled << Qt::LeftToRight << 90;
    QTest::newRow("read-only") << Look::readOnly << Qt::LeftToRight << 90;
    QTest::newRow("locked") << Look::locked << Qt::LeftToRight << 90;
    QTest::newRow("off: the error tint") << Look::off << Qt::RightToLeft << 90;
}

// The frame, fill and text where an ordinary field of the theme has them, in every state.
void TestCachedFrameLineEdit::drawsAsAnOrdinaryField()
{
    QFETCH(Look, look);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, width);
    Pair pair(direction, width);
    QVERIFY(pair.show());
    QVERIFY(pair.cached->frameLeftOut());
    pair.setLook(look);
    QCOMPARE(pair.cached->size(), pair.plain->size());
    QImage plain;
    QImage cached;
    if (look == Look::focused) {
        QVERIFY(focus(pair.plain));
        plain = pair.shot(pair.plain);
        QVERIFY(focus(pair.cached));
        cached = pair.shot(pair.cached);
    } else {
        plain = pair.shot(pair.plain);
        cached = pair.shot(pair.cached);
    }
    const int difference = largestDifference(plain, cached);
    QVERIFY2(difference <= kRounding, qPrintable(QStringLiteral("differs by %1").arg(difference)));
}

// One field through a focus, an error, a new width and the other direction: each drawn from the
// picture of its own look, none from the one before.
void TestCachedFrameLineEdit::oneFieldFollowsItsFocusStateSizeAndDirection()
{
    Pair pair;
    QVERIFY(pair.show());
    const QImage rest = pair.shot(pair.cached);
    QVERIFY(largestDifference(rest, pair.shot(pair.plain)) <= kRounding);

    QVERIFY(focus(pair.cached));
    const QImage focused = pair.shot(pair.cached);
    QVERIFY(largestDifference(focused, rest) > kRounding);
    QVERIFY(focus(pair.plain));
    QVERIFY(largestDifference(focused, pair.shot(pair.plain)) <= kRounding);
    QVERIFY(largestDifference(pair.shot(pair.cached), rest) <= kRounding);

    pair.plain->clearFocus();
    pair.setLook(Look::off);
    QVERIFY(largestDifference(pair.shot(pair.cached), rest) > kRounding);
    QVERIFY(largestDifference(pair.shot(pair.cached), pair.shot(pair.plain)) <= kRounding);

    pair.window.resize(360, 120);
    for (QLineEdit* field : pair.both())
        field->resize(140, field->height());
    pair.cached->move(180, 30);
    QVERIFY(largestDifference(pair.shot(pair.cached), pair.shot(pair.plain)) <= kRounding);

    pair.window.setLayoutDirection(Qt::RightToLeft);
    QVERIFY(largestDifference(pair.shot(pair.cached), pair.shot(pair.plain)) <= kRounding);
}

void TestCachedFrameLineEdit::withoutTheThemeItIsAPlainField()
{
    qApp->setStyleSheet(QString());
    {
        Pair pair;
        QVERIFY(pair.show());
        QVERIFY(!pair.cached->frameLeftOut());
        QCOMPARE(pair.shot(pair.cached), pair.shot(pair.plain));
    }
    AppTheme::apply(*qApp);
}

void TestCachedFrameLineEdit::atRestDrawsAsAnOrdinaryField_data()
{
    QTest::addColumn<Rest>("rest");
    QTest::addColumn<Look>("look");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("a text that fits") << Rest::fits << Look::rest << Qt::LeftToRight;
    QTest::newRow("a text that fits, right to left") << Rest::fits << Look::rest << Qt::RightToLeft;
    QTest::newRow("too long: cut where the caret left it") << Rest::tooLong << Look::rest << Qt::LeftToRight;
    QTest::newRow("too long, right to left") << Rest::tooLong << Look::rest << Qt::RightToLeft;
    QTest::newRow("the placeholder") << Rest::placeholder << Look::rest << Qt::LeftToRight;
    QTest::newRow("the placeholder, right to left") << Rest::placeholder << Look::rest << Qt::RightToLeft;
    QTest::newRow("typed, then left") << Rest::typedThenLeft << Look::rest << Qt::LeftToRight;
    QTest::newRow("a selection left unfocused") << Rest::selected << Look::rest << Qt::LeftToRight;
    QTest::newRow("disabled") << Rest::fits << Look::disabled << Qt::LeftToRight;
    QTest::newRow("read-only") << Rest::fits << Look::readOnly << Qt::RightToLeft;
    QTest::newRow("locked") << Rest::fits << Look::locked << Qt::LeftToRight;
    QTest::newRow("off: the error tint") << Rest::fits << Look::off << Qt::LeftToRight;
    QTest::newRow("off, the placeholder") << Rest::placeholder << Look::off << Qt::RightToLeft;
}

// At rest the field is drawn from the picture of its look and text: as an ordinary field draws
// itself, whatever it shows.
void TestCachedFrameLineEdit::atRestDrawsAsAnOrdinaryField()
{
    QFETCH(Rest, rest);
    QFETCH(Look, look);
    QFETCH(Qt::LayoutDirection, direction);
    Pair pair(direction);
    QVERIFY(pair.show());
    pair.setLook(look);
    showRest(pair, rest);
    if (rest == Rest::typedThenLeft) {
        for (QLineEdit* field : pair.both()) {
            QVERIFY(focus(field));
            QTest::keyClick(field, Qt::Key_Home);
            QTest::keyClicks(field, QStringLiteral("3"));
            pair.window.setFocus();
            QTRY_VERIFY(!field->hasFocus());
        }
        QCOMPARE(pair.cached->text(), QStringLiteral("312,5"));
    }
    const QImage plain = restingShot(pair, pair.plain);
    const int difference = largestDifference(restingShot(pair, pair.cached), plain);
    QVERIFY2(difference <= kRounding, qPrintable(QStringLiteral("differs by %1").arg(difference)));
}

// A field of the same look showing the same text is drawn from the first one's picture as soon as
// it shows; one showing another text, in another font or colour, or focused, is not.
void TestCachedFrameLineEdit::fieldsOfOneLookShareOnlyWhatTheyShow()
{
    Pair pair;
    QVERIFY(pair.show());
    const QImage first = restingShot(pair, pair.cached);
    QVERIFY(largestDifference(first, pair.shot(pair.plain)) <= kRounding);

    auto* another = new CachedFrameLineEdit(&pair.window);
    another->setObjectName(pair.cached->objectName());
    another->setText(pair.cached->text());
    another->setAlignment(pair.cached->alignment());
    another->setGeometry(pair.cached->geometry().translated(0, 45));
    another->show();
    QVERIFY(largestDifference(pair.shot(another), first) <= kRounding);

    for (QLineEdit* field : pair.both())
        field->setText(QStringLiteral("7,25"));
    QVERIFY(largestDifference(pair.shot(pair.cached), first) > kRounding);
    QVERIFY(largestDifference(restingShot(pair, pair.cached), pair.shot(pair.plain)) <= kRounding);

    QFont bold = pair.cached->font();
    bold.setBold(true);
    QPalette red = pair.cached->palette();
    red.setColor(QPalette::Text, AppTheme::colors().error);
    for (QLineEdit* field : pair.both()) {
        field->setText(another->text());
        field->setFont(bold);
    }
    QVERIFY(largestDifference(pair.shot(pair.cached), first) > kRounding);
    QVERIFY(largestDifference(restingShot(pair, pair.cached), pair.shot(pair.plain)) <= kRounding);
    for (QLineEdit* field : pair.both()) {
        field->setFont(another->font());
        field->setPalette(red);
    }
    QVERIFY(largestDifference(pair.shot(pair.cached), first) > kRounding);
    QVERIFY(largestDifference(restingShot(pair, pair.cached), pair.shot(pair.plain)) <= kRounding);

    // Focused, the same text shows the wider edge and the caret.
    QVERIFY(focus(another));
    QVERIFY(largestDifference(pair.shot(another), first) > kRounding);
}

void TestCachedFrameLineEdit::aClickPlacesTheCaretAsInAnOrdinaryField_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<Rest>("rest");
    QTest::addColumn<int>("caret");
    QTest::newRow("after the first figure") << Qt::LeftToRight << Rest::fits << 1;
    QTest::newRow("before the decimals") << Qt::LeftToRight << Rest::fits << 3;
    QTest::newRow("right to left, after the first figure") << Qt::RightToLeft << Rest::fits << 1;
    QTest::newRow("too long, within its start") << Qt::LeftToRight << Rest::tooLong << 2;
}

// Drawn from a picture, the field still knows where its text lies: a click, typing and an undo
// then do what they do in an ordinary field.
void TestCachedFrameLineEdit::aClickPlacesTheCaretAsInAnOrdinaryField()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(Rest, rest);
    QFETCH(int, caret);
    Pair pair(direction);
    QVERIFY(pair.show());
    showRest(pair, rest);
    for (QLineEdit* field : pair.both()) {
        restingShot(pair, field);
        field->setCursorPosition(0);
    }
    // Drawn from the picture the first field made.
    pair.replaceCached();
    pair.cached->setCursorPosition(0);
    QVERIFY(largestDifference(pair.shot(pair.cached), pair.shot(pair.plain)) <= kRounding);
    // Where the ordinary field, which painted itself, puts the caret.
    int x = 0;
    while (x < pair.plain->width() && pair.plain->cursorPositionAt(QPoint(x, 10)) != caret)
        ++x;
    QVERIFY(x < pair.plain->width());
    for (QLineEdit* field : pair.both()) {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(x, field->height() / 2));
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(field->cursorPosition(), caret);
        QTest::keyClicks(field, QStringLiteral("4"));
    }
    QCOMPARE(pair.cached->text(), pair.plain->text());
    pair.window.setFocus();
    QTRY_VERIFY(pair.window.hasFocus());
    QVERIFY(largestDifference(restingShot(pair, pair.cached), pair.shot(pair.plain)) <= kRounding);
    for (QLineEdit* field : pair.both()) {
        QVERIFY(focus(field));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(pair.cached->text(), pair.plain->text());
}

QTEST_MAIN(TestCachedFrameLineEdit)
#include "test_cached_frame_line_edit.moc"
