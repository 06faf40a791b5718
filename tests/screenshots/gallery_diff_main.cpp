// gallery_diff <before> <after> [diff folder] [tolerance]: the screenshots that differ between two
// gallery folders, and a diff image of each. Exits 1 when any differs, 2 when it cannot compare.
#include "gallery_diff.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

using namespace zantiro::test;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 3 || !QDir(args[1]).exists() || !QDir(args[2]).exists()) {
        out << "usage: gallery-diff <before folder> <after folder> [diff folder] [tolerance 0-255]\n";
        return 2;
    }
    const QString diffs = args.size() > 3 ? args[3] : QDir::cleanPath(args[2]) + QStringLiteral("-diff");
    bool valid = true;
    const int tolerance = args.size() > 4 ? args[4].toInt(&valid) : 0;
    if (!valid || tolerance < 0 || tolerance > 255) {
        out << "gallery-diff: the tolerance is a number from 0 to 255\n";
        return 2;
    }
    int changed = 0;
    int compared = 0;
    for (const ShotDifference& shot : compareShots(args[1], args[2], tolerance, diffs)) {
        ++compared;
        switch (shot.kind) {
        case ShotDifference::Kind::same:
            continue;
        case ShotDifference::Kind::differs:
            out << "differs  " << shot.name << ": " << shot.pixels << " pixels ("
                << QString::number(100.0 * double(shot.pixels) / double(shot.total), 'f', 2) << " %) in "
                << shot.box.width() << "x" << shot.box.height() << " at " << shot.box.x() << ","
                << shot.box.y() << "\n";
            break;
        case ShotDifference::Kind::otherSize:
            out << "size     " << shot.name << ": not the same size\n";
            break;
        case ShotDifference::Kind::onlyInFirst:
            out << "gone     " << shot.name << "\n";
            break;
        case ShotDifference::Kind::onlyInSecond:
            out << "new      " << shot.name << "\n";
            break;
        case ShotDifference::Kind::unreadable:
            out << "unread   " << shot.name << ": not a readable PNG\n";
            break;
        }
        ++changed;
    }
    out << changed << " of " << compared << " shots differ";
    if (changed > 0)
        out << "; diff images in " << diffs;
    out << "\n";
    return changed > 0 ? 1 : 0;
}
