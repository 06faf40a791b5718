#pragma once

#include "common/widgets/snackbar.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <memory>

class QWidget;

namespace zantiro {

class ScheduledCall;
class Scheduler;
class TimerScheduler;

// The message area of one window: one message at a time, in a strip of its own at the foot of
// where it is read: the dialog or sheet that raised it (or the one open over the page that spoke),
// else the page area its page is shown in (markAsPageArea), else the window. The widget it stands
// in gives it room: its bottom contents margin grows by the strip's height, so its layout lays out
// the page above it (a scroll area shrinks and still scrolls to its last row), and a dialog that
// cannot shrink grows by that much.
//
// A message raised by a page or a dialog ends when that page or dialog is left or closed. One
// without an action that its page or dialog closes of itself right after saying it, before the user
// pressed anything ("Enregistrement effectué avec succès" and the form closes), goes on to the page
// shown next. A message of the shell (markAsShell: a session notice) ends with no page.
class SnackbarHost : public QObject {
    Q_OBJECT

public:
    // The host of the outermost window holding the widget, created on first use; null without a
    // widget.
    static SnackbarHost* of(QWidget* anyWidgetInWindow);
    // Where a shell shows its pages: the messages of those pages stand at its foot.
    static void markAsPageArea(QWidget* area);
    // A shell, whose own messages stay above every page.
    static void markAsShell(QWidget* shell);

    ~SnackbarHost() override;

    // Replaces the message shown, if any. `source` is the widget that raised it: its dialog or page
    // is where the message stands and what it ends with; none is the shell's.
    Snackbar* show(SnackbarOptions options, QWidget* source = nullptr);
    void dismiss();
    // Null when no message is shown.
    Snackbar* current() const { return m_current; }
    // The widget the message stands at the foot of; null when none is shown.
    QWidget* holder() const { return m_holder; }
    // The page or dialog the message ends with; null for the shell's.
    QWidget* owner() const { return m_owner; }

    // Closing delays run on this scheduler (the app gives its container's; real timers of the
    // host's own when null); not owned.
    void setScheduler(Scheduler* scheduler) { m_scheduler = scheduler; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackbarHost(QWidget* window);
    QWidget* ownerFor(QWidget* source) const;
    QWidget* holderFor(QWidget* owner) const;
    QWidget* frontPage() const;
    bool ours(const QWidget* window) const;
    void follow(QWidget* owner);
    void standIn(QWidget* holder);
    void giveRoomBack();
    void place();
    void keepOnScreen();
    void ownerLeft();
    void passOn();
    void dismissKeepingRoom(bool keepRoom);
    Scheduler& scheduler();

    QWidget* m_window;
    QPointer<Snackbar> m_current;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_holder;
    // The holder's own margins and size before the strip took its room.
    QMargins m_holderMargins;
    QSize m_holderSize;
    QPoint m_holderPos;
    bool m_movedUp = false;
    int m_room = 0;
    // A key or a click since the message showed: its page was left by the user, not by itself.
    bool m_touched = false;
    bool m_passing = false;
    std::unique_ptr<TimerScheduler> m_ownTimers;
    Scheduler* m_scheduler = nullptr;
    std::shared_ptr<ScheduledCall> m_closing;
};

} // namespace zantiro
