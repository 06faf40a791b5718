#include "common/widgets/snackbar_host.h"

#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "core/ui/outermost_window.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <utility>

namespace zantiro {

namespace {

constexpr const char* kPageArea = "zantiroMessageArea";
constexpr const char* kShell = "zantiroShell";

bool marked(const QWidget* widget, const char* mark) { return widget && widget->property(mark).toBool(); }

// A key a shortcut takes (a sheet's Escape) reaches no widget as a press: only its override asks.
bool isInput(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::MouseButtonPress
        || type == QEvent::MouseButtonDblClick || type == QEvent::TouchBegin;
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

void SnackbarHost::markAsPageArea(QWidget* area) { area->setProperty(kPageArea, true); }

void SnackbarHost::markAsShell(QWidget* shell) { shell->setProperty(kShell, true); }

SnackbarHost::SnackbarHost(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("snackbarHost"));
}

SnackbarHost::~SnackbarHost()
{
    if (m_closing)
        m_closing->cancel();
    if (qApp)
        qApp->removeEventFilter(this);
}

Snackbar* SnackbarHost::show(SnackbarOptions options, QWidget* source)
{
    QWidget* owner = ownerFor(source);
    QWidget* holder = holderFor(owner);
    // The same place keeps its room: a run of scans does not lay the page out at each one.
    dismissKeepingRoom(holder == m_holder);
    const bool closesByItself = options.closesByItself;
    const std::chrono::milliseconds duration = options.duration;
    auto* snackbar = new Snackbar(std::move(options), holder);
    m_current = snackbar;
    connect(snackbar, &Snackbar::dismissRequested, this, [this, snackbar] {
        if (m_current == snackbar)
            dismiss();
    });
    m_touched = false;
    qApp->installEventFilter(this);
    follow(owner);
    standIn(holder);
    if (closesByItself) {
        m_closing = scheduler().schedule(duration, snackbar, [this, snackbar] {
            if (m_current == snackbar)
                dismiss();
        });
    }
    return snackbar;
}

void SnackbarHost::dismiss() { dismissKeepingRoom(false); }

void SnackbarHost::dismissKeepingRoom(bool keepRoom)
{
    if (m_closing) {
        m_closing->cancel();
        m_closing.reset();
    }
    qApp->removeEventFilter(this);
    follow(nullptr);
    m_passing = false;
    Snackbar* old = m_current;
    m_current = nullptr;
    // Before it hides: a focused action hidden would hand the keyboard to the next widget in line.
    if (old)
        old->giveFocusBack();
    if (!keepRoom)
        giveRoomBack();
    if (old) {
        old->hide();
        old->deleteLater();
    }
}

bool SnackbarHost::ours(const QWidget* top) const
{
    return top && top != m_window && top->isWindow() && top->isVisible()
        && outermostWindow(const_cast<QWidget*>(top)) == m_window;
}

// The dialog that raised it, else the page; none for the shell or a widget on no page.
QWidget* SnackbarHost::ownerFor(QWidget* source) const
{
    if (!source)
        return nullptr;
    if (QWidget* top = source->window(); ours(top))
        return top;
    QWidget* page = Navigator::pageOf(source);
    return marked(page, kShell) ? nullptr : page;
}

// Its dialog, or the dialog the user is in while the page beneath speaks, else its page's area.
QWidget* SnackbarHost::holderFor(QWidget* owner) const
{
    if (owner && owner->isWindow())
        return owner;
    if (QWidget* modal = QApplication::activeModalWidget(); ours(modal))
        return modal;
    for (QWidget* up = owner ? owner->parentWidget() : nullptr; up && up != m_window;
         up = up->parentWidget()) {
        if (marked(up, kPageArea))
            return up;
    }
    return m_window;
}

// The page the user now sees: an open dialog, the top page, or the page a shell shows in its area;
// none when that is the shell alone.
QWidget* SnackbarHost::frontPage() const
{
    if (QWidget* modal = QApplication::activeModalWidget(); ours(modal))
        return modal;
    auto* navigator = m_window->findChild<Navigator*>();
    QWidget* page = navigator ? navigator->currentPage() : nullptr;
    if (!page)
        return nullptr;
    for (QWidget* inner : page->findChildren<QWidget*>()) {
        if (Navigator::pageOf(inner) == inner && inner->isVisibleTo(page))
            return inner;
    }
    return marked(page, kShell) ? nullptr : page;
}

void SnackbarHost::follow(QWidget* owner)
{
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_owner = owner;
    if (owner)
        owner->installEventFilter(this);
}

void SnackbarHost::standIn(QWidget* holder)
{
    if (holder != m_holder) {
        giveRoomBack();
        m_holder = holder;
        m_holderMargins = holder->contentsMargins();
        m_holderSize = holder->size();
        m_holderPos = holder->pos();
        m_movedUp = false;
        m_room = 0;
        holder->installEventFilter(this);
    }
    if (m_current->parentWidget() != holder)
        m_current->setParent(holder);
    place();
    m_current->show();
    m_current->raise();
}

void SnackbarHost::giveRoomBack()
{
    QWidget* holder = m_holder;
    m_holder = nullptr;
    if (!holder)
        return;
    holder->removeEventFilter(this);
    if (m_room == 0)
        return;
    m_room = 0;
    holder->setContentsMargins(m_holderMargins);
    // A dialog grown for the strip takes its height back (no lower than its layout allows).
    if (holder->isWindow() && holder != m_window && holder->height() > m_holderSize.height())
        holder->resize(holder->width(), m_holderSize.height());
    if (m_movedUp)
        holder->move(m_holderPos);
    m_movedUp = false;
}

// A dialog grown for the strip past its screen's foot moves up, no higher than the screen's top.
void SnackbarHost::keepOnScreen()
{
    const QScreen* screen = m_holder->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = m_holder->frameGeometry();
    const int up = qMin(frame.bottom() - room.bottom(), frame.top() - room.top());
    if (up <= 0)
        return;
    m_movedUp = true;
    m_holder->move(m_holder->x(), m_holder->y() - up);
}

// The strip across the holder's foot, below its contents margin grown by the strip's height.
void SnackbarHost::place()
{
    if (!m_current || !m_holder)
        return;
    const int padding = AppTheme::sizes().snackbarStripPadding;
    const int width = qMax(0, m_holder->width() - 2 * padding);
    m_current->ensurePolished();
    const int height
        = m_current->hasHeightForWidth() ? m_current->heightForWidth(width) : m_current->sizeHint().height();
    const int room = height + 2 * padding;
    if (room != m_room) {
        m_room = room;
        QMargins margins = m_holderMargins;
        margins.setBottom(margins.bottom() + room);
        m_holder->setContentsMargins(margins);
    }
    m_current->setGeometry(padding, m_holder->height() - room + padding, width, height);
    if (m_holder->isWindow() && m_holder != m_window)
        keepOnScreen();
}

// Its page or dialog closed: the user left it, or it closed itself right after a piece of news,
// which goes on with the page shown next.
void SnackbarHost::ownerLeft()
{
    if (m_passing || !m_current)
        return;
    // The window itself is going (its dialogs close as it deletes them): nothing to go on to.
    if (m_touched || !m_window->isVisible() || !m_current->closesByItself() || m_current->actionButton()) {
        dismiss();
        return;
    }
    follow(nullptr);
    if (m_holder && m_holder->isWindow() && m_holder != m_window) {
        // A dialog closing deletes what it holds.
        giveRoomBack();
        m_current->hide();
        m_current->setParent(m_window);
    }
    m_passing = true;
    // Once the page revealed or opened is in front.
    QMetaObject::invokeMethod(this, &SnackbarHost::passOn, Qt::QueuedConnection);
}

void SnackbarHost::passOn()
{
    if (!m_passing || !m_current)
        return;
    m_passing = false;
    QWidget* page = frontPage();
    follow(page);
    standIn(holderFor(page));
}

bool SnackbarHost::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (isInput(type)) {
        m_touched = true;
        return false;
    }
    if (watched == m_owner) {
        if (type == QEvent::Hide && !event->spontaneous())
            ownerLeft();
        return false;
    }
    if (watched != m_holder)
        return false;
    if (type == QEvent::Resize) {
        place();
    } else if (type == QEvent::ChildAdded && m_current) {
        m_current->raise(); // a page added later stands above the strip, not over it
    } else if (type == QEvent::Hide && !event->spontaneous() && m_holder != m_window
        && m_holder->isWindow()) {
        // The dialog the page beneath spoke into closed: the message goes back to its page.
        if (!m_window->isVisible()) {
            dismiss();
            return false;
        }
        giveRoomBack();
        if (m_current) {
            m_current->hide();
            m_current->setParent(m_window);
            m_passing = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_passing || !m_current)
                        return;
                    m_passing = false;
                    standIn(holderFor(m_owner));
                },
                Qt::QueuedConnection);
        }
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
