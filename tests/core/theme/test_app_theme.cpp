#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTest>

#include <memory>

using zantiro::AppIcon;
using zantiro::AppIcons;
using zantiro::AppTheme;

Q_DECLARE_METATYPE(AppIcon)

namespace {

// Pixels whose colour is close to the wanted one; antialiased edges are not counted.
int pixelsOf(const QImage& image, const QColor& wanted)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && qAbs(c.red() - wanted.red()) < 8 && qAbs(c.green() - wanted.green()) < 8
                && qAbs(c.blue() - wanted.blue()) < 8)
                ++count;
        }
    }
    return count;
}

// The smallest rectangle holding the pixels of that colour.
QRect boundsOf(const QImage& image, const QColor& wanted)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - wanted.red()) < 8 && qAbs(c.green() - wanted.green()) < 8
                && qAbs(c.blue() - wanted.blue()) < 8)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The text's pixels, dark on the light background.
QRect textBounds(const QImage& image, int fromX)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = fromX; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() < 110)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

class TestAppTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void styleSheetParsesAndStylesButtons();
    void inputsFollowFocus();
    void checkBoxKeepsItsSizeWhenTicked();
    void scrollBarHandleIsDarkerThanItsTrackWithoutArrows();
    void icons_data();
    void icons();
};

void TestAppTheme::initTestCase() { AppTheme::apply(*qApp); }

void TestAppTheme::styleSheetParsesAndStylesButtons()
{
    // Qt reports a style sheet it cannot parse as a warning when it first polishes a widget.
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("stylesheet"), QRegularExpression::CaseInsensitiveOption));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* raised = new QPushButton(QStringLiteral("Valider"), &window);
    auto* flat = new QPushButton(QStringLiteral("Annuler"), &window);
    flat->setFlat(true);
    column->addWidget(raised);
    column->addWidget(flat);
    column->addWidget(new QLineEdit(&window));
    column->addWidget(new QComboBox(&window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.palette().color(QPalette::Window), AppTheme::colors().background);
    const QImage raisedImage = raised->grab().toImage();
    QCOMPARE(raisedImage.pixelColor(raisedImage.width() / 2, 3), AppTheme::colors().primary);
    // A flat button is a text button: no fill, its label in the primary colour.
    const QImage flatImage = flat->grab().toImage();
    QVERIFY(flatImage.pixelColor(flatImage.width() / 2, 3) != AppTheme::colors().primary);
    QVERIFY(pixelsOf(flatImage, AppTheme::colors().primary) > 0);
}

void TestAppTheme::inputsFollowFocus()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    column->addWidget(edit);
    column->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    const int restBorder = pixelsOf(edit->grab().toImage(), AppTheme::colors().primaryDark);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    const int focusedBorder = pixelsOf(edit->grab().toImage(), AppTheme::colors().primaryDark);
    QCOMPARE(restBorder, 0);
    QVERIFY2(focusedBorder > 100, qPrintable(QString::number(focusedBorder)));
    // The wider focused border does not change the field's size.
    QCOMPARE(edit->sizeHint(), other->sizeHint());
}

void TestAppTheme::checkBoxKeepsItsSizeWhenTicked()
{
    QCheckBox box(QStringLiteral("Rester connecté"));
    box.setFocusPolicy(Qt::NoFocus); // a focused box has a darker border
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage unticked = box.grab().toImage();
    box.setChecked(true);
    const QImage ticked = box.grab().toImage();

    // The indicator's side, not the label's antialiased grey.
    const QRect side(0, 0, AppTheme::sizes().checkIndicator + 4, box.height());
    const QRect untickedBox = boundsOf(unticked.copy(side), AppTheme::colors().checkBorder);
    const QRect tickedBox = boundsOf(ticked.copy(side), AppTheme::colors().primary);
    QVERIFY(!untickedBox.isEmpty());
    QCOMPARE(untickedBox, tickedBox);
    QCOMPARE(untickedBox.width(), AppTheme::sizes().checkIndicator);
    // The label does not move.
    const int labelFrom = untickedBox.right() + 2;
    QCOMPARE(textBounds(ticked, labelFrom), textBounds(unticked, labelFrom));
}

void TestAppTheme::scrollBarHandleIsDarkerThanItsTrackWithoutArrows()
{
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    bar.setPageStep(25);
    bar.resize(bar.sizeHint().width(), 300);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCOMPARE(bar.width(), AppTheme::sizes().scrollBarThickness);
    const QImage image = bar.grab().toImage();
    const int middle = image.width() / 2;
    // The handle starts at the very top, with no arrow above it, and the track reaches the bottom.
    // (The handle is at rest or under the pointer, which the test does not place.)
    const QColor handle = image.pixelColor(middle, 8);
    const QColor track = image.pixelColor(middle, image.height() - 2);
    QVERIFY(handle == AppTheme::colors().scrollHandle || handle == AppTheme::colors().scrollHandleActive);
    QCOMPARE(track, AppTheme::colors().scrollTrack);
    QVERIFY(handle.lightness() < track.lightness());
}

void TestAppTheme::icons_data()
{
    QTest::addColumn<AppIcon>("glyph");
    for (int i = 0; i <= static_cast<int>(AppIcon::chevronDown); ++i)
        QTest::addRow("glyph %d", i) << static_cast<AppIcon>(i);
}

void TestAppTheme::icons()
{
    QFETCH(AppIcon, glyph);
    const QColor red(0xFF, 0x00, 0x00);
    QVERIFY(QSvgRenderer(AppIcons::svg(glyph, red)).isValid());

    const QIcon icon = AppIcons::icon(glyph, red);
    const QImage normal = icon.pixmap(QSize(48, 48)).toImage();
    const QImage disabled = icon.pixmap(QSize(48, 48), QIcon::Disabled).toImage();
    QCOMPARE(normal.size(), QSize(48, 48));
    QVERIFY(pixelsOf(normal, red) > 40);
    QCOMPARE(pixelsOf(disabled, red), 0);
    QCOMPARE(normal.pixelColor(0, 0).alpha(), 0); // transparent around the drawing
    // Sharp on high-density screens: drawn at the device size, not scaled up.
    const QPixmap dense = icon.pixmap(QSize(24, 24), 2.0);
    QCOMPARE(dense.size(), QSize(48, 48));
}

QTEST_MAIN(TestAppTheme)
#include "test_app_theme.moc"
