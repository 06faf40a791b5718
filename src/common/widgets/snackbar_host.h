#pragma once

#include "common/widgets/snackbar.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace zantiro {

class ScheduledCall;
class Scheduler;
class TimerScheduler;

// The message area of one window: shows one snack bar at a time, floating above the content at
// the bottom edge, and keeps it there when the window is resized or gets new children.
class SnackbarHost : public QObject {
    Q_OBJECT

public:
    // The host of the outermost window holding the widget, created on first use; null without a
    // widget. Messages of a dialog go to the window beneath, so they outlive the dialog.
    static SnackbarHost* of(QWidget* anyWidgetInWindow);

    ~SnackbarHost() override;

    // Replaces the message shown, if any.
    Snackbar* show(SnackbarOptions options);
    void dismiss();
    // Null when no message is shown.
    Snackbar* current() const { return m_current; }

    // Closing delays run on this scheduler (the app gives its container's; real timers of the
    // host's own when null); not owned.
    void setScheduler(Scheduler* scheduler) { m_scheduler = scheduler; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackbarHost(QWidget* window);
    void place();
    int bottomEdge();
    Scheduler& scheduler();

    QWidget* m_window;
    QPointer<Snackbar> m_current;
    std::unique_ptr<TimerScheduler> m_ownTimers;
    Scheduler* m_scheduler = nullptr;
    std::shared_ptr<ScheduledCall> m_closing;
};

} // namespace zantiro
