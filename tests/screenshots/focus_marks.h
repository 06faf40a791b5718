#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>

class QWidget;

namespace zantiro::test {

// What a stop's mark changes, read from two pictures of the same place: the stop without the
// keyboard and with it. A pixel counts when its two colours stand at least 3:1 apart (the contrast
// a focus indicator needs against its unfocused state), or differ by half the range in one channel
// (a change of hue as plain, blue on a pink tint); the mark shows when the pixels counted
// within a few pixels of the stop's edge (`edge`, in the pictures' coordinates) would draw a line
// along half of it, the sides shown (`sides`: the stop cut by what clips it is measured on the
// sides that show). Fields (a wider edge turning primary), the theme's rings and a dashed edge
// turning primary all reach it; a tint of the fill or of a thin edge does not.
struct FocusMark {
    int changed = 0; // pixels changed with enough contrast along the edge
    int needed = 0; // half the length of the sides shown
    bool shows() const { return changed >= needed; }
};
struct ShownSides {
    bool left = true, top = true, right = true, bottom = true;
};
FocusMark focusMarkOf(
    const QImage& unfocused, const QImage& focused, const QRect& edge, ShownSides sides = {});

// The Tab stops of the page whose mark is too faint to see: each visited as Tab reaches it, drawn
// (with a few pixels around it) without the keyboard and with it. The keyboard is given back to
// the widget that held it.
QStringList unmarkedStops(QWidget* page);

} // namespace zantiro::test
