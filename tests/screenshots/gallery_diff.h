#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace zantiro::test {

// How one screenshot of the second folder stands against the first's of the same name.
struct ShotDifference {
    enum class Kind { same, differs, otherSize, onlyInFirst, onlyInSecond, unreadable };
    QString name;
    Kind kind = Kind::same;
    qint64 pixels = 0; // the pixels that differ
    qint64 total = 0; // the pixels of the shot
    QRect box; // around every pixel that differs
};

// The PNG files of both folders compared pixel by pixel, by name in order; a pixel differs when
// one of its channels differs by more than `tolerance`. When `diffFolder` is given, each shot
// that differs is written there: the second shot faded, its differing pixels in red, their box
// outlined.
QList<ShotDifference> compareShots(
    const QString& first, const QString& second, int tolerance = 0, const QString& diffFolder = {});

} // namespace zantiro::test
