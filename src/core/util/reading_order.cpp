#include "core/util/reading_order.h"

#include <QStringList>

namespace zantiro {

namespace {

constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kPopDirectionalIsolate(0x2069);

bool needsIsolate(QStringView line)
{
    bool leftToRight = false;
    for (const QChar c : line) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
            // Right-to-left words keep the paragraph's order; an isolate already placed stays.
            return false;
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirAN:
            leftToRight = true;
            break;
        default:
            break;
        }
    }
    return leftToRight;
}

} // namespace

QString keepReadingOrder(const QString& text, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft || text.isEmpty())
        return text;
    // An isolate ends with its paragraph: each line is set off on its own.
    QStringList lines = text.split(QLatin1Char('\n'));
    bool changed = false;
    for (QString& line : lines) {
        if (needsIsolate(line)) {
            line = kLeftToRightIsolate + line + kPopDirectionalIsolate;
            changed = true;
        }
    }
    return changed ? lines.join(QLatin1Char('\n')) : text;
}

} // namespace zantiro
