#pragma once

#include "common/widgets/snackbar.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>

class QWidget;

namespace zantiro {

class ScheduledCall;
class Scheduler;
class TimerScheduler;

// The message area of one window: shows one snack bar at a time, floating above the content at
// the bottom edge, and keeps it there when the window is resized or gets new children.
//
// A message raised while a dialog is open (from the dialog, or from the page beneath it) shows
// above that dialog, clear of it where the window has room, and still reads once the dialog is
// gone: messages belong to the window, so they outlive the dialog. A message never covers a
// button along the bottom of the window (a page's main action). A message that stays until its
// action is pressed ends when the page that raised it is left.
class SnackbarHost : public QObject {
    Q_OBJECT

public:
    // The host of the outermost window holding the widget, created on first use; null without a
    // widget.
    static SnackbarHost* of(QWidget* anyWidgetInWindow);

    ~SnackbarHost() override;

    // Replaces the message shown, if any. `source` is the widget that raised it: it tells the
    // dialog to stand above and the page a lasting message ends with.
    Snackbar* show(SnackbarOptions options, QWidget* source = nullptr);
    void dismiss();
    // Null when no message is shown.
    Snackbar* current() const { return m_current; }
    // The dialog the message stands above; null while it stands on the window.
    QWidget* dialogAbove() const { return m_dialog; }

    // A page's main actions along the bottom, shown after the message may be (a sheet's buttons
    // once its record is read): the message stands above them, and moves when they show, hide or
    // move.
    void keepClearOf(QWidget* actions);

    // Closing delays run on this scheduler (the app gives its container's; real timers of the
    // host's own when null); not owned.
    void setScheduler(Scheduler* scheduler) { m_scheduler = scheduler; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackbarHost(QWidget* window);
    QWidget* dialogFor(QWidget* source) const;
    void standAbove(QWidget* dialog);
    void backOnTheWindow();
    void place();
    // The message's rectangle in the window's coordinates.
    QRect bottomPlace(const QList<QWidget*>& widgets, int width, int height);
    int bottomEdge(const QList<QWidget*>& widgets);
    void placeLater();
    QRect clearOfDialog(const QRect& place) const;
    std::optional<QRect> besideControls(const QRect& dialog, const QList<QRect>& controls, int width) const;
    int heightFor(int width) const;
    QList<QRect> controlsOf(QWidget* root, const QList<QWidget*>& widgets) const;
    static std::optional<QRect> climbClear(QRect where, const QList<QRect>& controls, int ceiling);
    Scheduler& scheduler();

    QWidget* m_window;
    QPointer<Snackbar> m_current;
    QPointer<QWidget> m_dialog;
    QPointer<QWidget> m_page; // the page a lasting message ends with
    std::unique_ptr<TimerScheduler> m_ownTimers;
    Scheduler* m_scheduler = nullptr;
    std::shared_ptr<ScheduledCall> m_closing;
    bool m_placeQueued = false;
};

} // namespace zantiro
