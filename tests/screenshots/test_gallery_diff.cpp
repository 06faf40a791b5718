// The before/after comparison of the gallery finds the shots that changed and where.
#include "gallery_diff.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace zantiro::test;

namespace {

// Checks compareShots on small images written to temporary folders, reading back the
// ShotDifference it gives for each file name. The first test lays out one file for each kind of
// result, with a tolerance and a folder for diff images; the second leaves both arguments out to
// check the defaults. Both start from the solid image made here and change single pixels on a
// copy, so the expected counts and boxes can be worked out by hand.
QImage plain(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    // A QImage made from a size and a format has uninitialised pixels, so without the fill two
    // "white" images could differ at random.
    image.fill(colour);
    return image;
}

} // namespace

class TestGalleryDiff : public QObject {
    Q_OBJECT

private slots:
    void comparesByName()
    {
        // Each folder is deleted with its object at the end of the test, so the diff image has to
        // be read before then.
        QTemporaryDir before;
        QTemporaryDir after;
        QTemporaryDir diffs;
        const QImage white = plain(QSize(40, 30), Qt::white);
        white.save(before.filePath(QStringLiteral("articles_fr.png")));
        white.save(after.filePath(QStringLiteral("articles_fr.png")));
        // The copy shares its pixels with white until the first setPixel detaches it, so white
        // itself stays untouched for the files saved below.
        QImage moved = white;
        moved.setPixel(5, 7, qRgb(0, 0, 0));
        moved.setPixel(9, 8, qRgb(250, 250, 250)); // within the tolerance below
        white.save(before.filePath(QStringLiteral("depots_ar.png")));
        moved.save(after.filePath(QStringLiteral("depots_ar.png")));
        // One name is saved only on the first side and the next only on the second, which gives
        // the two one-sided kinds.
        white.save(before.filePath(QStringLiteral("gone_fr.png")));
        white.save(after.filePath(QStringLiteral("new_fr.png")));
        // The name exists on both sides, but at 40x20 here and 40x30 in the first folder, so it
        // must be reported as another size.
        plain(QSize(40, 20), Qt::white).save(after.filePath(QStringLiteral("wide_fr.png")));
        white.save(before.filePath(QStringLiteral("wide_fr.png")));

        // With a tolerance of 8, the pixel at (9, 8) is off by 255 - 250 = 5 in each channel and
        // is not counted, while the one at (5, 7) is off by 255 and is.
        const QList<ShotDifference> shots = compareShots(before.path(), after.path(), 8, diffs.path());
        QCOMPARE(shots.size(), 5);
        // The checks by index rely on the results coming in name order: articles, depots, gone,
        // new, wide.
        QCOMPARE(shots[0].name, QStringLiteral("articles_fr.png"));
        QCOMPARE(shots[0].kind, ShotDifference::Kind::same);
        QCOMPARE(shots[1].name, QStringLiteral("depots_ar.png"));
        QCOMPARE(shots[1].kind, ShotDifference::Kind::differs);
        QCOMPARE(shots[1].pixels, 1);
        QCOMPARE(shots[1].box, QRect(5, 7, 1, 1));
        QCOMPARE(shots[2].kind, ShotDifference::Kind::onlyInFirst);
        QCOMPARE(shots[3].kind, ShotDifference::Kind::onlyInSecond);
        QCOMPARE(shots[4].kind, ShotDifference::Kind::otherSize);

        // Only the shot that differs has a diff image, the pixel that changed in red.
        QCOMPARE(QDir(diffs.path()).entryList(QDir::Files), QStringList { QStringLiteral("depots_ar.png") });
        const QImage diff(diffs.filePath(QStringLiteral("depots_ar.png")));
        QCOMPARE(diff.pixel(5, 7), qRgb(230, 0, 0));
        // This pixel is white on both sides, so red here would mean that the diff marks more than
        // the changes.
        QVERIFY(diff.pixel(20, 20) != qRgb(230, 0, 0));
    }

    void noToleranceSeesEveryPixel()
    {
        QTemporaryDir before;
        QTemporaryDir after;
        const QImage white = plain(QSize(10, 10), Qt::white);
        QImage nearly = white;
        // Red goes from 255 to 254, the smallest step an 8-bit channel can take, so the default
        // tolerance has to count a difference of 1.
        nearly.setPixel(2, 3, qRgb(254, 255, 255));
        white.save(before.filePath(QStringLiteral("a.png")));
        nearly.save(after.filePath(QStringLiteral("a.png")));
        const QList<ShotDifference> shots = compareShots(before.path(), after.path());
        QCOMPARE(shots.size(), 1);
        QCOMPARE(shots[0].kind, ShotDifference::Kind::differs);
        QCOMPARE(shots[0].pixels, 1);
    }
};

QTEST_MAIN(TestGalleryDiff)
#include "test_gallery_diff.moc"
