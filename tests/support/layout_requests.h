#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace zantiro::test {

// Counts the layout requests that reach a widget or one of its children.
class LayoutRequestCounter : public QObject {
public:
    explicit LayoutRequestCounter(QWidget* root)
        : m_root(root)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~LayoutRequestCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_root || m_root->isAncestorOf(widget))
                ++m_count;
        }
        return false;
    }

private:
    QWidget* m_root;
    int m_count = 0;
};

// One turn of the event loop: what was posted, then what else waits.
inline void eventLoopTurn()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The layout requests a page handles while it is left alone once settled: turns of the event loop
// until one handles none for it (at most `maxTurns`), then `idleTurns` more, whose requests are
// counted. -1 when it never settled. No timer runs meanwhile: only what the page posts itself.
inline int layoutRequestsOnceSettled(QWidget* root, int maxTurns = 100, int idleTurns = 50)
{
    LayoutRequestCounter requests(root);
    bool settled = false;
    for (int i = 0; i < maxTurns && !settled; ++i) {
        const int before = requests.count();
        eventLoopTurn();
        settled = requests.count() == before;
    }
    if (!settled)
        return -1;
    const int settledAt = requests.count();
    for (int i = 0; i < idleTurns; ++i)
        eventLoopTurn();
    return requests.count() - settledAt;
}

} // namespace zantiro::test
