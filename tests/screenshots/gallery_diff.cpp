#include "gallery_diff.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace zantiro::test {

namespace {

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// The second shot faded to grey, what differs in red, its box outlined.
QImage diffImage(const QImage& second, const QImage& changed, const QRect& box)
{
    QImage out = second.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* marks = changed.constScanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            const int grey = 160 + qGray(line[x]) * 95 / 255;
            line[x] = marks[x] ? qRgb(230, 0, 0) : qRgb(grey, grey, grey);
        }
    }
    QPainter painter(&out);
    painter.setPen(QPen(QColor(230, 0, 0), 2));
    painter.drawRect(box.adjusted(-3, -3, 3, 3));
    return out;
}

ShotDifference compareOne(const QString& name, const QString& first, const QString& second, int tolerance,
    const QString& diffFolder)
{
    ShotDifference result;
    result.name = name;
    const QImage a = QImage(QDir(first).filePath(name)).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(QDir(second).filePath(name)).convertToFormat(QImage::Format_ARGB32);
    if (a.isNull() || b.isNull()) {
        result.kind = ShotDifference::Kind::unreadable;
        return result;
    }
    if (a.size() != b.size()) {
        result.kind = ShotDifference::Kind::otherSize;
        return result;
    }
    result.total = qint64(a.width()) * a.height();
    QImage changed(a.size(), QImage::Format_Grayscale8);
    changed.fill(0);
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        auto* marks = changed.scanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            if (!near(lineA[x], lineB[x], tolerance)) {
                marks[x] = 1;
                ++result.pixels;
                result.box |= QRect(x, y, 1, 1);
            }
        }
    }
    if (result.pixels == 0)
        return result;
    result.kind = ShotDifference::Kind::differs;
    if (!diffFolder.isEmpty()) {
        QDir().mkpath(diffFolder);
        diffImage(b, changed, result.box).save(QDir(diffFolder).filePath(name));
    }
    return result;
}

} // namespace

QList<ShotDifference> compareShots(
    const QString& first, const QString& second, int tolerance, const QString& diffFolder)
{
    const QStringList filter { QStringLiteral("*.png") };
    const QStringList inFirst = QDir(first).entryList(filter, QDir::Files);
    const QStringList inSecond = QDir(second).entryList(filter, QDir::Files);
    QStringList names = inFirst + inSecond;
    names.sort();
    names.removeDuplicates();
    const QSet<QString> firstSet(inFirst.cbegin(), inFirst.cend());
    const QSet<QString> secondSet(inSecond.cbegin(), inSecond.cend());
    QList<ShotDifference> results;
    for (const QString& name : std::as_const(names)) {
        if (secondSet.contains(name) && firstSet.contains(name)) {
            results.append(compareOne(name, first, second, tolerance, diffFolder));
            continue;
        }
        ShotDifference alone;
        alone.name = name;
        alone.kind = secondSet.contains(name) ? ShotDifference::Kind::onlyInSecond
                                              : ShotDifference::Kind::onlyInFirst;
        results.append(alone);
    }
    return results;
}

} // namespace zantiro::test
