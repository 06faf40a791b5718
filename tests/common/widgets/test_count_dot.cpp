#include "common/widgets/kit/count_dot.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QImage>
#include <QTest>

using namespace zantiro;

class TestCountDot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void countIsWhiteOnThePrimaryPill_data();
    void countIsWhiteOnThePrimaryPill();
};

void TestCountDot::initTestCase() { AppTheme::apply(*qApp); }

void TestCountDot::countIsWhiteOnThePrimaryPill_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("disc");
    QTest::newRow("one figure: a disc") << QStringLiteral("3") << true;
    QTest::newRow("two figures: a pill") << QStringLiteral("12") << false;
    QTest::newRow("three figures: a pill") << QStringLiteral("128") << false;
}

void TestCountDot::countIsWhiteOnThePrimaryPill()
{
    QFETCH(QString, count);
    QFETCH(bool, disc);
    QWidget window;
    auto* dot = new CountDot(&window);
    dot->setText(count);
    dot->resize(dot->sizeHint());
    window.resize(200, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QSize size = dot->size();
    QCOMPARE(size.height(), 16);
    // A disc for one figure; wider than its figures for more, never cutting them.
    if (disc)
        QCOMPARE(size.width(), 16);
    else
        QVERIFY(size.width() > dot->fontMetrics().horizontalAdvance(count));

    const QImage image = dot->grab().toImage();
    // The pill in the primary colour above its figures, the figures in white.
    QCOMPARE(image.pixelColor(size.width() / 2, 2).rgb(), AppTheme::colors().primary.rgb());
    bool white = false;
    for (int x = 0; x < image.width() && !white; ++x)
        for (int y = 4; y < 12 && !white; ++y)
            white = image.pixelColor(x, y).lightness() > 240;
    QVERIFY(white);
    // Its corners are the window's: a pill, not a square.
    QVERIFY(image.pixelColor(0, 0).rgb() != AppTheme::colors().primary.rgb());
}

QTEST_MAIN(TestCountDot)
#include "test_count_dot.moc"
