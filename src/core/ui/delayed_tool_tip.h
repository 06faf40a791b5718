#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace zantiro {

// Shows a widget's tooltip after its own hover delay instead of the style's; belongs to the widget.
class DelayedToolTip : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSidebarDelay { 400 };

    static void install(QWidget* widget, std::chrono::milliseconds delay = kSidebarDelay);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DelayedToolTip(QWidget* widget, std::chrono::milliseconds delay);
    void show();

    QWidget* m_widget;
    QTimer m_timer;
};

} // namespace zantiro
