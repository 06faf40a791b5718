#include "core/ui/focus_return.h"

#include "core/navigation/navigator.h"
#include "core/ui/enter_on_buttons.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zantiro {

namespace {

bool takesKeys(const QWidget* widget, const QWidget* window)
{
    return widget && widget->window() == window && widget->isVisible() && widget->isEnabled()
        && (widget->focusPolicy() & Qt::TabFocus);
}

// The first widget Tab reaches inside `area`.
QWidget* firstField(QWidget* area, const QWidget* window)
{
    for (QWidget* next = area->nextInFocusChain(); next && next != area; next = next->nextInFocusChain()) {
        if (!area->isAncestorOf(next))
            continue;
        if (takesKeys(next, window))
            return next;
    }
    return nullptr;
}

class FocusReturn final : public QObject {
public:
    explicit FocusReturn(QApplication* app)
        : QObject(app)
    {
        connect(app, &QApplication::focusChanged, this, &FocusReturn::moved);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
                opened(dialog);
            break;
        case QEvent::Hide:
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
                closed(dialog);
            break;
        case QEvent::EnabledChange:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->isEnabled())
                disabled(widget);
            break;
        case QEvent::WindowActivate:
            // Before Qt hands the keyboard to the window's focus widget, or, without one, to the
            // first widget of the whole window (the sidebar).
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow())
                give(window);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Where the keyboard was when a dialog opened over a window: the widget and its parents up to
    // the window, nearest first.
    struct Return {
        QPointer<QWidget> window;
        QList<QPointer<QWidget>> places {};
        // Where Qt handed the window's keyboard when the widget holding it was disabled meanwhile
        // (it moves it along the chain, to the sidebar once the page's controls are all disabled).
        QPointer<QWidget> handedOn {};
    };

    void opened(QDialog* dialog)
    {
        QWidget* owner = dialog->parentWidget();
        if (!owner)
            return;
        Return back { owner->window(), {} };
        QWidget* opener = back.window->focusWidget();
        if (!opener || !back.window->isAncestorOf(opener))
            opener = owner;
        for (QWidget* place = opener; place && place != back.window; place = place->parentWidget())
            back.places.append(place);
        back.handedOn = opener;
        if (!m_open.contains(dialog))
            connect(dialog, &QObject::destroyed, this, [this](QObject* gone) { m_open.remove(gone); });
        m_open.insert(dialog, back);
    }

    void closed(QDialog* dialog)
    {
        const auto found = m_open.constFind(dialog);
        if (found == m_open.cend())
            return;
        const Return back = *found;
        m_open.remove(dialog);
        if (!back.window)
            return;
        m_pending.insert(back.window.data(), back);
        // A window that stayed active (or is never told so) is seen to once the dialog's own
        // answer has run.
        QTimer::singleShot(0, this, [this, window = back.window] {
            if (window && window->isActiveWindow())
                give(window);
        });
    }

    // Qt has already handed the window's keyboard on when the widget that held it is told.
    void disabled(const QWidget* widget)
    {
        for (QHash<QObject*, Return>* returns : { &m_open, &m_pending }) {
            for (Return& back : *returns) {
                if (back.window && back.handedOn == widget)
                    back.handedOn = back.window->focusWidget();
            }
        }
    }

    void give(QWidget* window)
    {
        const auto found = m_pending.constFind(window);
        if (found == m_pending.cend())
            return;
        const Return back = *found;
        m_pending.remove(window);
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        if (QWidget* held = window->focusWidget(); takesKeys(held, window) && pagesChoice(held, back))
            return;
        for (const QPointer<QWidget>& place : back.places) {
            if (!place || !place->isVisible())
                continue;
            QWidget* target = takesKeys(place, window) ? place.data() : firstField(place, window);
            if (target) {
                target->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }

    // The keyboard left a widget that went or hid while it held it (a list read again, its row
    // made anew) and Qt handed it on along the window's chain, off the page (the sidebar, the
    // header): it goes back to the nearest part of that page still shown around where it was.
    void moved(QWidget*, QWidget* now)
    {
        const QList<QPointer<QWidget>> before = m_held;
        m_held.clear();
        if (QWidget* page = now ? Navigator::pageOf(now) : nullptr) {
            for (QWidget* place = now; place && !place->isWindow(); place = place->parentWidget()) {
                m_held.append(place);
                if (place == page)
                    break;
            }
        }
        if (before.isEmpty() || (before.first() && before.first()->isVisible()))
            return; // the user or the page moved it
        const QPointer<QWidget> page = before.last();
        if (!page || !page->isVisible() || !Navigator::isPage(page))
            return; // the page went with it: its navigator sees to the keyboard
        for (const QPointer<QWidget>& place : before) {
            if (!place || !place->isVisible())
                continue;
            if (now && place->isAncestorOf(now))
                return;
            const QPointer<QWidget> handed = now;
            const QPointer<QWidget> area = place;
            // Once the page has done what it does after the change (its own choice wins).
            QTimer::singleShot(0, this, [handed, area] {
                if (!area || !area->isVisible() || QApplication::focusWidget() != handed.data())
                    return;
                QWidget* window = area->window();
                QWidget* target = takesKeys(area, window) ? area.data() : firstField(area, window);
                // A part still loading has no field yet: it holds the keyboard itself, and Tab
                // goes on into it.
                (target ? target : area.data())->setFocus(Qt::OtherFocusReason);
            });
            return;
        }
    }

    // Whether the window's focus widget was put there by the opener's page (its next field after a
    // pick, a page it pushed), not handed on by Qt from a control disabled a moment (a card read
    // again), and not off the page (the sidebar, the header) while that page is still shown.
    static bool pagesChoice(const QWidget* held, const Return& back)
    {
        if (held == back.handedOn)
            return false;
        for (const QPointer<QWidget>& place : back.places) {
            if (place && Navigator::isPage(place))
                return !place->isVisible() || place == held || place->isAncestorOf(held);
        }
        return true;
    }

    QHash<QObject*, Return> m_open;
    QHash<QObject*, Return> m_pending;
    // Where the keyboard is: the widget and its parents up to its page, nearest first.
    QList<QPointer<QWidget>> m_held;
};

} // namespace

void installFocusReturn(QApplication& app)
{
    static QPointer<FocusReturn> installed;
    if (installed)
        return;
    installed = new FocusReturn(&app);
    app.installEventFilter(installed);
    // The window's other keyboard rule goes in with it.
    installEnterOnButtons(app);
}

} // namespace zantiro
