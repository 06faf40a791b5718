/*
 * Runs placeTileRows twice on the same widgets for each data row, first to measure and then to
 * place. The measuring pass must return the height and leave the geometries as they were; the
 * placing pass must return that same height and set the expected rectangles. A data row carries
 * inputs and results together, so a new case needs no new test code.
 */
#include "common/widgets/kit/tile_rows.h"

#include <QApplication>
#include <QList>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace zantiro;

// Key-figure tiles placed in rows: where each one stands, in both directions and with widths that
// are not whole pixels, and the height the rows take.
class TestTileRows : public QObject {
    Q_OBJECT

private slots:
    void theTilesStandInRows_data();
    void theTilesStandInRows();
};

// In the first case the tallest of 80, 100 and 90 makes the row 100 high, the next row starts at
// 100 + 12 = 112, and its lone tile keeps its own 70: 182 in total.
void TestTileRows::theTilesStandInRows_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("tileWidth");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QList<int>>("heights"); // what each tile asks
    QTest::addColumn<QList<QRect>>("placed");
    QTest::addColumn<int>("height");

    // Gaps of 12 throughout.
    QTest::newRow("two rows, the last one short")
        << 612 << 3 << 196.0 << false << QList<int> { 80, 100, 90, 70 }
        << QList<QRect> { { 0, 0, 196, 100 }, { 208, 0, 196, 100 }, { 416, 0, 196, 100 },
               { 0, 112, 196, 70 } }
        << 182;
    // Each x becomes width - x - tile width: 612 - 0 - 196 = 416, so the lone last tile stands at
    // the right.
    QTest::newRow("mirrored") << 612 << 3 << 196.0 << true << QList<int> { 80, 100, 90, 70 }
                              << QList<QRect> { { 416, 0, 196, 100 }, { 208, 0, 196, 100 },
                                     { 0, 0, 196, 100 }, { 416, 112, 196, 70 } }
                              << 182;
    // 3 tiles in 500 pixels: 158.67 each, rounded at both edges so no pixel is lost or shared.
    QTest::newRow("widths of fractions")
        << 500 << 3 << (500 - 24) / 3.0 << false << QList<int> { 50, 50, 50 }
        << QList<QRect> { { 0, 0, 159, 50 }, { 171, 0, 158, 50 }, { 341, 0, 159, 50 } } << 50;
    // The middle tile spans 170.67 to 329.33, rounded to 171 and 329, hence 158 wide between two
    // of 159.
    QTest::newRow("widths of fractions, mirrored")
        << 500 << 3 << (500 - 24) / 3.0 << true << QList<int> { 50, 50, 50 }
        << QList<QRect> { { 341, 0, 159, 50 }, { 171, 0, 158, 50 }, { 0, 0, 159, 50 } } << 50;
    // Zero columns counts as one: the second tile starts at 40 + 12 = 52 and ends at 112.
    QTest::newRow("no columns asked: one a row")
        << 300 << 0 << 300.0 << false << QList<int> { 40, 60 }
        << QList<QRect> { { 0, 0, 300, 40 }, { 0, 52, 300, 60 } } << 112;
    QTest::newRow("no tiles") << 300 << 2 << 144.0 << false << QList<int>() << QList<QRect>() << 0;
}

void TestTileRows::theTilesStandInRows()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(double, tileWidth);
    QFETCH(bool, rightToLeft);
    QFETCH(QList<int>, heights);
    QFETCH(QList<QRect>, placed);
    QWidget host;
    QList<QWidget*> tiles;
    for (int i = 0; i < heights.size(); ++i) {
        auto* tile = new QWidget(&host);
        // The asked height travels on the widget itself, where heightOf reads it back.
        tile->setProperty("asks", heights.at(i));
        tiles.append(tile);
    }
    auto heightOf = [](const QWidget* tile) { return tile->property("asks").toInt(); };
    // Measuring moves nothing.
    const QList<QRect> before = [&] {
        QList<QRect> rects;
        for (QWidget* tile : tiles)
            rects.append(tile->geometry());
        return rects;
    }();
    // The false flag asks for the height alone; QTEST compares it with the "height" column.
    QTEST(placeTileRows(tiles, width, columns, tileWidth, 12, rightToLeft, false, heightOf), "height");
    for (int i = 0; i < tiles.size(); ++i)
        QCOMPARE(tiles.at(i)->geometry(), before.at(i));
    QTEST(placeTileRows(tiles, width, columns, tileWidth, 12, rightToLeft, true, heightOf), "height");
    QList<QRect> got;
    for (QWidget* tile : tiles)
        got.append(tile->geometry());
    QCOMPARE(got, placed);
}

QTEST_MAIN(TestTileRows)
#include "test_tile_rows.moc"
