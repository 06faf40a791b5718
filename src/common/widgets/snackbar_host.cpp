#include "common/widgets/snackbar_host.h"

#include "common/widgets/phase_test_banner.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "core/ui/outermost_window.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <optional>
#include <utility>

namespace zantiro {

namespace {

// Every widget under the window, or none while a part of its tree is being deleted: Qt empties a
// child's entry in its parent's list before deleting it, and what lies under that entry is half
// gone (a page going with the dialog open over it hides the dialog from its destructor).
std::optional<QList<QWidget*>> wholeTree(const QWidget* window)
{
    QList<QWidget*> widgets;
    QList<const QObject*> pending { window };
    while (!pending.isEmpty()) {
        const QObject* node = pending.takeLast();
        for (QObject* child : node->children()) {
            if (!child)
                return std::nullopt;
            if (child->isWidgetType())
                widgets.append(static_cast<QWidget*>(child));
            pending.append(child);
        }
    }
    return widgets;
}

} // namespace

SnackbarHost* SnackbarHost::of(QWidget* anyWidgetInWindow)
{
    if (!anyWidgetInWindow)
        return nullptr;
    QWidget* window = outermostWindow(anyWidgetInWindow);
    if (auto* host = window->findChild<SnackbarHost*>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new SnackbarHost(window);
}

SnackbarHost::SnackbarHost(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("snackbarHost"));
    window->installEventFilter(this);
}

SnackbarHost::~SnackbarHost()
{
    if (m_closing)
        m_closing->cancel();
}

Snackbar* SnackbarHost::show(SnackbarOptions options, QWidget* source)
{
    dismiss();
    const bool closesByItself = options.closesByItself;
    const std::chrono::milliseconds duration = options.duration;
    auto* snackbar = new Snackbar(std::move(options), m_window);
    m_current = snackbar;
    connect(snackbar, &Snackbar::dismissRequested, this, [this, snackbar] {
        if (m_current == snackbar)
            dismiss();
    });
    if (!closesByItself) {
        // Its action acts on what that page shows: it has no meaning on another one.
        m_page = Navigator::pageOf(source);
        if (m_page) {
            m_page->installEventFilter(this);
            // The window may end first, its host with it, and the page with its children after.
            connect(m_page, &QObject::destroyed, snackbar, [host = QPointer<SnackbarHost>(this), snackbar] {
                if (host && host->m_current == snackbar)
                    host->dismiss();
            });
        }
    }
    if (QWidget* dialog = dialogFor(source)) {
        standAbove(dialog);
    } else {
        place();
        snackbar->show();
        snackbar->raise();
    }
    if (closesByItself) {
        m_closing = scheduler().schedule(duration, snackbar, [this, snackbar] {
            if (m_current == snackbar)
                dismiss();
        });
    }
    return snackbar;
}

void SnackbarHost::dismiss()
{
    if (m_closing) {
        m_closing->cancel();
        m_closing.reset();
    }
    if (m_page)
        m_page->removeEventFilter(this);
    m_page = nullptr;
    if (m_dialog)
        m_dialog->removeEventFilter(this);
    m_dialog = nullptr;
    if (Snackbar* old = m_current) {
        m_current = nullptr;
        old->hide();
        old->deleteLater();
    }
}

// The dialog holding the source, or the one the user is in while the page beneath speaks.
QWidget* SnackbarHost::dialogFor(QWidget* source) const
{
    const auto ours = [this](QWidget* top) {
        return top && top != m_window && top->isVisible() && outermostWindow(top) == m_window;
    };
    if (QWidget* top = source ? source->window() : nullptr; ours(top))
        return top;
    if (QWidget* modal = QApplication::activeModalWidget(); ours(modal))
        return modal;
    return nullptr;
}

// A window of its own over the dialog: a modal dialog lets its own windows take clicks (the
// message's action), and the window manager keeps them above it.
void SnackbarHost::standAbove(QWidget* dialog)
{
    m_dialog = dialog;
    dialog->installEventFilter(this);
    m_current->setParent(dialog, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_current->setAttribute(Qt::WA_ShowWithoutActivating);
    m_current->setAttribute(Qt::WA_TranslucentBackground);
    place();
    m_current->show();
    m_current->raise();
}

// The dialog went: the message stays on the window, which it belongs to.
void SnackbarHost::backOnTheWindow()
{
    if (m_dialog)
        m_dialog->removeEventFilter(this);
    m_dialog = nullptr;
    if (!m_current)
        return;
    // The window itself is going (its dialogs close as it deletes them): nothing to stand on.
    if (!m_window->isVisible()) {
        dismiss();
        return;
    }
    m_current->setParent(m_window, Qt::Widget);
    place();
    m_current->show();
    m_current->raise();
}

void SnackbarHost::place()
{
    if (!m_current)
        return;
    const AppSizes& sizes = AppTheme::sizes();
    const int available = m_window->width() - 2 * sizes.snackbarMargin;
    const int width = qMax(0, qMin(available, sizes.snackbarMaxWidth));
    const std::optional<QList<QWidget*>> widgets = wholeTree(m_window);
    if (!widgets) {
        placeLater();
        return;
    }
    QRect where = bottomPlace(*widgets, width, heightFor(width));
    if (m_current->isWindow()) {
        where = clearOfDialog(where);
        where.moveTopLeft(m_window->mapToGlobal(where.topLeft()));
    }
    m_current->setGeometry(where);
}

int SnackbarHost::heightFor(int width) const
{
    return m_current->hasHeightForWidth() ? m_current->heightForWidth(width) : m_current->sizeHint().height();
}

// What a message must leave in sight, in the window's coordinates: the buttons, fields and texts
// (names, figures, a title) among the root's widgets, each whole as the user sees it; not the
// message's own.
QList<QRect> SnackbarHost::controlsOf(QWidget* root, const QList<QWidget*>& widgets) const
{
    QList<QRect> controls;
    for (QWidget* widget : widgets) {
        const auto* label = qobject_cast<QLabel*>(widget);
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
            || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)
            || qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)
            || (label && !label->text().trimmed().isEmpty());
        if (!control || widget->window() != root->window() || !widget->isVisibleTo(root)
            || (m_current && m_current->isAncestorOf(widget)))
            continue;
        const QRect seen = widget->visibleRegion().boundingRect();
        if (seen.isEmpty())
            continue;
        controls.append(QRect(m_window->mapFromGlobal(widget->mapToGlobal(seen.topLeft())), seen.size()));
    }
    return controls;
}

// Moved up over each control it would cover, and none above `ceiling`; nothing when there is no
// such room.
std::optional<QRect> SnackbarHost::climbClear(QRect where, const QList<QRect>& controls, int ceiling)
{
    const int margin = AppTheme::sizes().snackbarMargin;
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& control : controls) {
            if (control.intersects(where)) {
                where.moveBottom(control.top() - margin - 1);
                moved = true;
            }
        }
        if (where.top() < ceiling)
            return std::nullopt;
    }
    return where;
}

// Centred above the bottom edge, and moved up over any control or text of the bottom half of the
// window it would cover: the actions along a page's foot ("Passer la commande", "Annuler" of a
// wizard), the figures of its footer ("Coût U."), a chip ("Acompte").
QRect SnackbarHost::bottomPlace(const QList<QWidget*>& widgets, int width, int height)
{
    const int margin = AppTheme::sizes().snackbarMargin;
    const QRect where((m_window->width() - width) / 2, bottomEdge(widgets) - margin - height, width, height);
    const int band = m_window->height() / 2;
    QList<QRect> controls;
    for (const QRect& control : controlsOf(m_window, widgets)) {
        if (control.top() >= band)
            controls.append(control);
    }
    // Over a control of the upper half rather than over the page's top.
    return climbClear(where, controls, margin).value_or(where);
}

// The window's bottom, or the top of the test-version banner along it, which stays readable.
// A banner laid out later moves the message with it. A page's main action at the bottom (its
// "Sauvegarder") marks itself with the property "keepsClearOfSnackbar": the message stands above it.
int SnackbarHost::bottomEdge(const QList<QWidget*>& widgets)
{
    int bottom = m_window->height();
    for (QWidget* widget : widgets) {
        if (auto* banner = qobject_cast<PhaseTestBanner*>(widget)) {
            banner->installEventFilter(this);
            if (banner->isVisibleTo(m_window))
                bottom = qMin(bottom, banner->mapTo(m_window, QPoint(0, 0)).y());
        }
    }
    for (QWidget* action : widgets) {
        if (action->property("keepsClearOfSnackbar").toBool() && action->isVisibleTo(m_window)
            && action->window() == m_window)
            bottom = qMin(bottom, action->mapTo(m_window, QPoint(0, 0)).y());
    }
    return bottom;
}

// Once the deletion under way is over: the event loop runs it after the destructors.
void SnackbarHost::placeLater()
{
    if (m_placeQueued)
        return;
    m_placeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placeQueued = false;
            place();
        },
        Qt::QueuedConnection);
}

// Below the dialog, else above it, where the window has room; else beside it; else inside it,
// between its controls, clear of its title ("Payer crédit — … (Reste 25.500)") and its fields;
// else over its top rather than over its buttons.
QRect SnackbarHost::clearOfDialog(const QRect& place) const
{
    const QRect frame = m_dialog->frameGeometry();
    const QRect dialog(m_window->mapFromGlobal(frame.topLeft()), frame.size());
    if (!dialog.intersects(place))
        return place;
    const int margin = AppTheme::sizes().snackbarMargin;
    QRect moved = place;
    moved.moveTop(dialog.bottom() + 1 + margin);
    if (moved.bottom() + margin < m_window->height())
        return moved;
    moved.moveBottom(dialog.top() - 1 - margin);
    if (moved.top() >= margin)
        return moved;
    // Beside it, along its bottom, as wide as the room there.
    const int before = dialog.left() - 2 * margin;
    const int after = m_window->width() - dialog.right() - 1 - 2 * margin;
    const int side = qMin(qMax(before, after), place.width());
    if (side >= AppTheme::sizes().snackbarMaxWidth / 2) {
        const int height = heightFor(side);
        const int left = after >= before ? dialog.right() + 1 + margin : dialog.left() - margin - side;
        const QRect beside(left, qMin(dialog.bottom(), m_window->height() - margin) - height, side, height);
        if (beside.top() >= margin)
            return beside;
    }
    QRect inside = place;
    inside.moveBottom(qMin(place.bottom(), dialog.bottom() - margin));
    if (const std::optional<QList<QWidget*>> widgets = wholeTree(m_dialog)) {
        const QList<QRect> controls = controlsOf(m_dialog, *widgets);
        if (const std::optional<QRect> free = climbClear(inside, controls, dialog.top() + margin))
            return *free;
        if (const std::optional<QRect> free = besideControls(dialog, controls, place.width()))
            return *free;
    }
    moved.moveTop(dialog.top() + margin);
    return moved;
}

// Inside a dialog drawn over the whole window (the till's payment sheet, a card on a dimmed
// surface): in the wider of the columns its controls leave free along its sides, at its foot.
std::optional<QRect> SnackbarHost::besideControls(
    const QRect& dialog, const QList<QRect>& controls, int width) const
{
    if (controls.isEmpty())
        return std::nullopt;
    const AppSizes& sizes = AppTheme::sizes();
    const int margin = sizes.snackbarMargin;
    int left = dialog.right();
    int right = dialog.left();
    for (const QRect& control : controls) {
        left = qMin(left, control.left());
        right = qMax(right, control.right());
    }
    const int before = left - dialog.left() - 2 * margin;
    const int after = dialog.right() - right - 2 * margin;
    const int side = qMin(qMax(before, after), width);
    if (side < sizes.snackbarNarrowest)
        return std::nullopt;
    const int height = heightFor(side);
    const int x = after >= before ? right + 1 + margin : left - margin - side;
    return climbClear(
        QRect(x, dialog.bottom() - margin - height, side, height), controls, dialog.top() + margin);
}

void SnackbarHost::keepClearOf(QWidget* actions)
{
    if (!actions)
        return;
    if (!actions->property("keepsClearOfSnackbar").toBool()) {
        actions->setProperty("keepsClearOfSnackbar", true);
        actions->installEventFilter(this);
    }
    place();
}

bool SnackbarHost::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_window) {
        if (type == QEvent::Resize || type == QEvent::Move)
            place();
        else if (type == QEvent::ChildAdded && m_current && !m_current->isWindow())
            m_current->raise(); // a page added to the window must not cover the message
    } else if (watched == m_dialog) {
        if (type == QEvent::Hide)
            backOnTheWindow();
        else if (type == QEvent::Move || type == QEvent::Resize)
            place();
    } else if (watched == m_page) {
        // Left: another page pushed above it, the shell showing another one, or popped.
        if (type == QEvent::Hide && !event->spontaneous())
            dismiss();
    } else if (qobject_cast<PhaseTestBanner*>(watched)
        || watched->property("keepsClearOfSnackbar").toBool()) {
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)
            place();
    }
    return false;
}

Scheduler& SnackbarHost::scheduler()
{
    if (m_scheduler)
        return *m_scheduler;
    if (!m_ownTimers)
        m_ownTimers = std::make_unique<TimerScheduler>();
    return *m_ownTimers;
}

} // namespace zantiro
