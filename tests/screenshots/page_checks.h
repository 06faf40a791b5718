#pragma once

#include <QString>
#include <QStringList>

class QAbstractButton;
class QWidget;

namespace zantiro::test {

// What the gallery checks on each page; each check lists what it finds wrong, empty when all is
// well, in words a reviewer can find on the screenshot.
enum class PageCheck {
    settles, // the page loads and nothing on it still turns
    scrollBar, // no horizontal scroll bar
    tooWide, // no child wider than the page, its card or its scroll area's viewport
    figureCut, // no money, count or date wider than its label
    figureForm, // every drawn money, quantity and date in the app's one form
    textCut, // no label, button, drop-down or column title clipped
    statusColumn, // a list shows its status column
    rowActions, // a list shows its rows' actions
    backButton, // a pushed page has a visible back button of normal size
    escape, // Escape leaves a pushed page
    altLeft, // Alt+Left leaves a pushed page
    keyboard, // a pushed page or a dialog holds the keyboard, in an active window
    rightToLeft, // in Arabic the page reads right to left and its back arrow points right
    message, // a message of each kind covers nothing the page shows and leaves its last row in reach
    messageEnds, // a message raised on a pushed page or a dialog is gone once it is left
    directionControl, // no text drawn holds a direction control (a name would turn what follows)
    backToOpener, // left, a page or dialog gives the keyboard back to what opened it
    focusMark, // every Tab stop shows plainly that it has the keyboard
    tabOrder, // Tab goes through the page in reading order (rows, mirrored in Arabic)
};

QString checkName(PageCheck check);

// How a widget is named in a finding: its class, object name and text.
QString describe(const QWidget* widget);

// Horizontal scroll bars with something to scroll.
QStringList horizontalScrollBars(const QWidget* root);
// Widgets reaching past the left or right edge of their parent (a scroll area's content past its
// viewport when it cannot scroll sideways), the root past its window's, table columns past their
// view's edge.
QStringList widgetsTooWide(const QWidget* root);
// Whether a text is a figure: money, a count, a date, a number (as many digits as letters).
bool isFigure(const QString& text);
// Texts holding a figure (money, counts, dates) that their label, cell or field cannot show whole.
QStringList cutFigures(const QWidget* root);
// Labels, buttons, drop-downs and column titles whose text does not fit (clipped, or a title cut
// with an ellipsis); a name cut with an ellipsis in a list's cell is the list's choice.
QStringList cutTexts(const QWidget* root);
// Texts drawn by labels, list cells, buttons, drop-downs, tabs and item views that leave a direction
// embedding, override or isolate open (U+202A..U+202E, U+2066..U+2068): the server's names carry
// one under the gallery's fault, and one drawn reverses what follows it. Fields being edited keep
// the value as stored and are not read.
QStringList directionControls(const QWidget* root);
// Lists with a status column that is not shown whole.
QStringList hiddenStatusColumns(const QWidget* root);
// Lists whose rows give actions that are not shown.
QStringList hiddenRowActions(const QWidget* root);

// The visible buttons that lead back (an arrow back, "Retour").
QList<QAbstractButton*> backButtons(const QWidget* page);
// What is wrong with the way back of a pushed page: none shown, or too small.
QStringList backButtonProblems(const QWidget* page);
// What keeps the keyboard off a pushed page or dialog: no active window, nothing holding it, or a
// widget outside the page.
QStringList keyboardProblems(const QWidget* page);
// The control a keyboard user holds to open what the press on `pressed` opens: the control itself,
// else the first stop of the nearest part of `page` around it (a row's "⋮"); null when none.
QWidget* openerOf(QWidget* pressed, const QWidget* page);
// Where the keyboard went once a page or dialog opened from `opener` on `page` was left: back on the
// opener, or, when that one is gone or hidden, somewhere on the page (its list's first row), never
// outside it (the shell's header, the sidebar) or nowhere.
QStringList openerProblems(const QWidget* page, const QWidget* opener, bool openerShown);
// The stops Tab goes through on a page or dialog, from the first one Tab reaches on it: shown,
// enabled widgets that take Tab, in the order of Qt's focus chain.
QList<QWidget*> tabStops(const QWidget* page);
// Where Tab goes against reading order: by rows top to bottom (widgets side by side when they
// overlap by half the height of the smaller), within a row from the leading edge (left in French,
// right in Arabic). What a scroll area, a list or a tab widget holds is placed as that one is, so
// its own order is its own.
QStringList tabOrderProblems(const QWidget* page);
// Which way a back button's arrow points, drawn as it is on screen: -1 left, 1 right, 0 unknown.
int arrowDirection(QAbstractButton* button);
// What keeps a page from reading right to left.
QStringList rightToLeftProblems(const QWidget* page);

} // namespace zantiro::test
