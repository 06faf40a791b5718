#include "common/widgets/cached_frame_line_edit.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QList>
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

QTEST_MAIN(TestCachedFrameLineEdit)
#include "test_cached_frame_line_edit.moc"
