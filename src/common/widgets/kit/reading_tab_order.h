#pragma once

#include <QList>

class QButtonGroup;
class QWidget;

namespace zantiro {

// Tab goes through a form's fields in the order its layouts place them: row by row, and within a
// row from its start to its end, which Qt mirrors in a right-to-left window (Arabic). Widgets made
// before their row and moved into it afterwards (a pair of fields side by side) otherwise keep the
// order of their making, the second of a pair first. A control (a field, a button, a drop-down, a
// list) is one stop, the widgets of its cells after it; any other part that takes Tab (a scroll
// area, a tile that opens, a card pressed by Enter) is one before what it holds; a widget laid out
// of sight keeps its place for when it shows. Every part takes its place in the chain too, so that
// what it makes again later goes back there (tabInPlace). A scroll area given as the form: what it
// holds (made again once loaded), at the area's place.
void tabInReadingOrder(QWidget* form);

// The stops `part` holds, in that same reading order (for a part whose rows are placed by hand, to
// give Tab the order they are shown in).
QList<QWidget*> readingStops(QWidget* part);

// Controls made after their part was placed (a strip rebuilt for another width or selection, a
// list's rows taken back from its pool) go to the end of the window's Tab chain, after everything
// the page made since. This takes them back to the part's own place, in the order given.
void tabInPlace(QWidget* part, QList<QWidget*> stops);

// A group of choices is one Tab stop, at its checked choice (the first while none is), whatever
// checked it; the arrows move between its choices. Qt sets this only when a choice takes the
// keyboard, so a choice checked by the program left every choice a stop, the first one first.
void tabStopAtCheckedChoice(QButtonGroup* group);

} // namespace zantiro
