#pragma once

#include <QObject>

#include <chrono>
#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace zantiro {

class ScheduledCall;
class Scheduler;

// Shows a widget's tooltip after its own hover delay instead of the style's; belongs to the widget.
// The delay runs on the given scheduler (the container's), which outlives the widget.
class DelayedToolTip : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSidebarDelay { 400 };

    static void install(
        QWidget* widget, Scheduler& scheduler, std::chrono::milliseconds delay = kSidebarDelay);

    ~DelayedToolTip() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DelayedToolTip(QWidget* widget, Scheduler& scheduler, std::chrono::milliseconds delay);
    void show();
    void cancel();

    QWidget* m_widget;
    Scheduler& m_scheduler;
    std::chrono::milliseconds m_delay;
    std::shared_ptr<ScheduledCall> m_pending;
};

} // namespace zantiro
