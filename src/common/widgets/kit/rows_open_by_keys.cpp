/*
 * Lets a table's rows be opened from the keyboard. openRowsByKeys sets the view to select one
 * whole row and hangs a RowKeys filter on it, owned by the view. The filter makes sure a row is
 * current once focus arrives, then turns an opening key into a call of the stored function with
 * that row.
 */
#include "common/widgets/kit/rows_open_by_keys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace zantiro {

namespace {

class RowKeys final : public QObject {
public:
    RowKeys(QAbstractItemView* view, std::function<void(int)> open)
        : QObject(view)
        , m_view(view)
        , m_open(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returns false so that the view still handles its own focus change; an empty model leaves
        // no current row.
        if (event->type() == QEvent::FocusIn) {
            if (!m_view->currentIndex().isValid() && m_view->model() && m_view->model()->rowCount() > 0)
                m_view->setCurrentIndex(m_view->model()->index(0, 0));
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool opens
            = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // The keypad's Enter carries KeypadModifier, so that one is let through; Ctrl+Enter or
        // Shift+Space stays with the view.
        if (!opens || (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)))
            return false;
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            return false;
        // A copy: opening may replace the view.
        const std::function<void(int)> open = m_open;
        open(current.row());
        // Consumed, so that the view does not act on the same key.
        return true;
    }

private:
    QAbstractItemView* m_view;
    std::function<void(int)> m_open;
};

} // namespace

void openRowsByKeys(QAbstractItemView* view, std::function<void(int row)> open)
{
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setTabKeyNavigation(false);
    view->setFocusPolicy(Qt::StrongFocus);
    view->installEventFilter(new RowKeys(view, std::move(open)));
}

} // namespace zantiro
