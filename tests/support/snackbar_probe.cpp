/*
 * Measures in global coordinates what a snackbar's strip hides, and returns each finding as a line
 * of text that a failed comparison can print. Both checks ask the host found for the given widget
 * for its current bar, then search that bar's whole window, so the widget passed in only picks the
 * host. A widget's rectangle clipped by its ancestors is compared with the bar's rectangle grown
 * by the theme's padding. The reach check also scrolls areas and runs pending events, so the
 * page's own handlers may run during it.
 */
#include "support/snackbar_probe.h"

#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "core/theme/app_theme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

namespace zantiro::test {

QString shownSnackbar(QWidget* anyWidget)
{
    SnackbarHost* host = SnackbarHost::of(anyWidget);
    return host && host->current() ? host->current()->message() : QString();
}

namespace {

// Where the widget shows, in global coordinates: its rectangle cut by every widget it lies in.
QRect seenRect(const QWidget* widget, const QWidget* root)
{
    QRect seen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // A 40x20 button at x 90 in a parent 100 wide is seen as 10x20. An empty intersection ends the
    // walk, since no further ancestor can widen it. Siblings lying on top are not subtracted.
    for (const QWidget* up = widget->parentWidget(); up && seen.isValid(); up = up->parentWidget()) {
        seen &= QRect(up->mapToGlobal(QPoint(0, 0)), up->size());
        if (up == root)
            break;
    }
    return seen;
}

QString wordsOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().isEmpty() ? button->toolTip() : button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    return widget->objectName();
}

QString said(const QWidget* widget, const QRect& seen)
{
    return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
        .arg(QString::fromLatin1(widget->metaObject()->className()), wordsOf(widget))
        .arg(seen.x())
        .arg(seen.y())
        .arg(seen.width())
        .arg(seen.height());
}

// The message's strip in global coordinates: its bar and the padding around it.
QRect stripOf(const Snackbar* bar)
{
    // With a padding of 8, a 300x40 bar at 100,500 gives a 316x56 strip at 92,492.
    const int padding = AppTheme::sizes().snackbarStripPadding;
    return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).adjusted(-padding, -padding, padding, padding);
}

} // namespace

QStringList coveredBySnackbar(QWidget* anyWidget)
{
    SnackbarHost* host = SnackbarHost::of(anyWidget);
    Snackbar* bar = host ? host->current() : nullptr;
    if (!bar || !bar->isVisible())
        return { QStringLiteral("<no message shown>") };
    const QRect strip = stripOf(bar);
    QWidget* root = bar->window();
    QStringList covered;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(widget);
        // A label counts only when its text is more than blanks, so one that shows just a picture
        // is no finding.
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
            || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)
            || qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)
            || (label && !label->text().trimmed().isEmpty());
        // findChildren also returns widgets of child windows such as dialogs, which are left out
        // here, as are the bar's own parts, which lie inside the strip by nature.
        if (!control || widget == bar || bar->isAncestorOf(widget) || widget->window() != root
            || !widget->isVisible())
            continue;
        const QRect seen = seenRect(widget, root);
        if (seen.isValid() && seen.intersects(strip))
            covered.append(said(widget, seen));
    }
    return covered;
}

QStringList outOfReachUnderSnackbar(QWidget* anyWidget)
{
    SnackbarHost* host = SnackbarHost::of(anyWidget);
    Snackbar* bar = host ? host->current() : nullptr;
    if (!bar || !bar->isVisible())
        return { QStringLiteral("<no message shown>") };
    const QRect strip = stripOf(bar);
    QStringList problems;
    QWidget* root = bar->window();
    // A window grown past the screen, or one within it whose strip is not.
    const QScreen* screen = bar->screen();
    const QRect screenRect = screen ? screen->geometry() : QRect();
    // On a screen 768 high, a window 800 high is a problem wherever its strip lies. A window no
    // taller than the screen but moved partly off it is not judged.
    if (screen
        && (root->height() > screenRect.height()
            || (screenRect.contains(root->geometry()) && !screenRect.contains(strip))))
        problems.append(QStringLiteral("the message's strip %1,%2 %3x%4 is off the screen: the page did not "
                                       "give it room")
                            .arg(strip.x())
                            .arg(strip.y())
                            .arg(strip.width())
                            .arg(strip.height()));
    for (QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || area->window() != root || bar->isAncestorOf(area))
            continue;
        QWidget* viewport = area->viewport();
        const QRect seen = seenRect(viewport, root);
        if (!seen.isValid() || seen.isEmpty())
            continue;
        // Scrolled to its end, its last row shows in the viewport, which lies above the strip.
        QScrollBar* scroll = area->verticalScrollBar();
        const int was = scroll->value();
        scroll->setValue(scroll->maximum());
        if (auto* view = qobject_cast<QAbstractItemView*>(area); view && view->model()) {
            // Lets the view finish layout still pending before visualRect is asked for the
            // scrolled position.
            QCoreApplication::processEvents();
            const int rows = view->model()->rowCount(view->rootIndex());
            const QModelIndex last
                = rows > 0 ? view->model()->index(rows - 1, 0, view->rootIndex()) : QModelIndex();
            const QRect row = last.isValid() ? view->visualRect(last) : QRect();
            // Both rectangles are in viewport coordinates, and a partly visible row is enough. An
            // empty model leaves the row invalid and reports nothing.
            if (row.isValid() && !viewport->rect().intersects(row))
                problems.append(
                    said(area, seen) + QStringLiteral(": its last row does not scroll into view"));
        }
        // Leaves the page scrolled as it was found; the viewport itself did not move, so its
        // rectangle taken earlier still holds.
        scroll->setValue(was);
        // A viewport covering y 0 to 499 clears a strip that starts at 500, but not one that
        // starts at 492.
        if (seen.intersects(strip))
            problems.append(said(area, seen) + QStringLiteral(": it reaches under the message"));
    }
    return problems;
}

} // namespace zantiro::test
