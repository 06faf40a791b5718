#include "common/widgets/whole_height.h"

#include <QEvent>
#include <QLayout>
#include <QObject>
#include <QWidget>

namespace zantiro {

namespace {

class WholeHeight final : public QObject {
public:
    explicit WholeHeight(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
            fit();
        return false;
    }

private:
    void fit()
    {
        QLayout* layout = m_window->layout();
        if (!layout)
            return;
        // The layout sets the window's minimum as it activates: activated first, its minimum
        // stands and this one is set after it.
        layout->activate();
        const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(m_window->width())
                                                       : layout->totalMinimumSize().height();
        m_window->setMinimumHeight(needed);
        if (m_window->height() < needed)
            m_window->resize(m_window->width(), needed);
    }

    QWidget* m_window;
};

} // namespace

void keepWholeHeight(QWidget* window) { new WholeHeight(window); }

} // namespace zantiro
