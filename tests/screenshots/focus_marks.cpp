#include "focus_marks.h"

#include "page_checks.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace zantiro::test {

namespace {

// A mark may be drawn just outside the stop (a row's edge round its button) or inside it, as deep
// as a card's edge lies within its margin.
constexpr int kOutside = 3;
constexpr int kInside = 12;
// The contrast a focus indicator needs against the same pixels without the focus...
constexpr double kLeastContrast = 3.0;
// ...or a change of hue as plain (the primary ring on a chip's pink tint is as light as it).
constexpr int kLeastChannelChange = 128;

double luminance(QRgb pixel)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table {};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            table[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[qRed(pixel)] + 0.7152 * linear[qGreen(pixel)] + 0.0722 * linear[qBlue(pixel)];
}

bool standsApart(QRgb a, QRgb b)
{
    if (a == b)
        return false;
    if (std::max(
            { std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) })
        >= kLeastChannelChange)
        return true;
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05) >= kLeastContrast;
}

bool takesTab(const QWidget* widget, const QWidget* page)
{
    return widget->window() == page->window() && (widget == page || page->isAncestorOf(widget))
        && widget->isVisible() && widget->isEnabled() && !widget->focusProxy()
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Scrolled into view as Tab would bring it.
void bringIntoView(QWidget* stop)
{
    for (QWidget* up = stop->parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up);
            area && area->widget() && area->widget()->isAncestorOf(stop))
            area->ensureWidgetVisible(stop, kOutside, kOutside);
    }
}

// The stop's place in its window, as much of it as shows.
QRect shownRect(const QWidget* stop)
{
    const QRect shown = stop->visibleRegion().boundingRect();
    return shown.isEmpty() ? QRect() : QRect(stop->mapTo(stop->window(), shown.topLeft()), shown.size());
}

// Which of its sides show, the others cut off by what clips it.
ShownSides sidesShown(const QWidget* stop)
{
    const QRect shown = stop->visibleRegion().boundingRect();
    const QRect whole = stop->rect();
    return { shown.left() == whole.left(), shown.top() == whole.top(), shown.right() == whole.right(),
        shown.bottom() == whole.bottom() };
}

QImage drawn(QWidget* window, const QRect& area)
{
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

FocusMark focusMarkOf(const QImage& unfocused, const QImage& focused, const QRect& edge, ShownSides sides)
{
    FocusMark mark;
    mark.needed
        = ((sides.top + sides.bottom) * edge.width() + (sides.left + sides.right) * edge.height()) / 2;
    if (unfocused.size() != focused.size())
        return mark;
    const QRect band = edge.adjusted(-kOutside, -kOutside, kOutside, kOutside);
    const QRect inner = edge.adjusted(kInside, kInside, -kInside, -kInside);
    for (int y = std::max(0, band.top()); y <= std::min(band.bottom(), unfocused.height() - 1); ++y) {
        const auto* before = reinterpret_cast<const QRgb*>(unfocused.constScanLine(y));
        const auto* after = reinterpret_cast<const QRgb*>(focused.constScanLine(y));
        for (int x = std::max(0, band.left()); x <= std::min(band.right(), unfocused.width() - 1); ++x) {
            if (inner.contains(x, y))
                continue;
            if (standsApart(before[x], after[x]))
                ++mark.changed;
        }
    }
    return mark;
}

QStringList unmarkedStops(QWidget* page)
{
    QWidget* window = page->window();
    // Without an active window no widget holds the keyboard, and nothing could be told.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return { QStringLiteral("its window never became active") };
    QList<QPointer<QWidget>> stops;
    for (QWidget* next = window->nextInFocusChain(); next && next != window;
         next = next->nextInFocusChain()) {
        if (takesTab(next, page))
            stops.append(next);
    }
    const QPointer<QWidget> held = QApplication::focusWidget();
    const bool keyboardChange = window->testAttribute(Qt::WA_KeyboardFocusChange);
    QStringList found;
    for (const QPointer<QWidget>& stop : std::as_const(stops)) {
        if (!stop || !takesTab(stop, page))
            continue;
        // Given the keyboard first, as a list scrolls its row into view, then taken it back.
        bringIntoView(stop);
        stop->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        QCoreApplication::processEvents();
        if (!stop)
            continue;
        const QRect edge = shownRect(stop);
        // Mostly out of view, it is not what the user looks at.
        if (edge.width() * 2 < stop->width() || edge.height() * 2 < stop->height())
            continue;
        const QRect area = edge.adjusted(-kOutside, -kOutside, kOutside, kOutside) & window->rect();
        const QImage unfocused = drawn(window, area);
        // As Tab gives it: the window knows the keyboard moved the focus.
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        stop->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (!stop || !stop->hasFocus() || shownRect(stop) != edge)
            continue;
        const FocusMark mark
            = focusMarkOf(unfocused, drawn(window, area), edge.translated(-area.topLeft()), sidesShown(stop));
        if (!mark.shows())
            found << QStringLiteral("%1 shows no plain mark with the keyboard on it (%2 px of %3 changed)")
                         .arg(describe(stop))
                         .arg(mark.changed)
                         .arg(mark.needed);
    }
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    window->setAttribute(Qt::WA_KeyboardFocusChange, keyboardChange);
    if (held)
        held->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    return found;
}

} // namespace zantiro::test
