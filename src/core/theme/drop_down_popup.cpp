#include "core/theme/drop_down_popup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

namespace zantiro {

namespace {

// Set on a list's window once it is watched: the style polishes a widget more than once.
constexpr char kWatched[] = "zantiroPopupWidthWatched";
// Set on a list's selection once it marks its current row.
constexpr char kMarked[] = "zantiroCurrentRowMarked";

// On the list's window: the drop-down has placed it at its own width just before it shows.
class PopupWidth final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            widen(static_cast<QWidget*>(watched));
            if (auto* combo = qobject_cast<QComboBox*>(static_cast<QWidget*>(watched)->parentWidget()))
                markCurrent(combo->view());
        }
        return false;
    }

private:
    // The row the keyboard is on is the one marked: a list opened on a drop-down with no choice yet
    // has its first row current but not selected, drawn as any other, and Down seemed to skip it.
    static void markCurrent(QAbstractItemView* view)
    {
        QItemSelectionModel* selection = view->selectionModel();
        if (!selection)
            return;
        const auto mark = [selection](const QModelIndex& current) {
            if (current.isValid() && !selection->isSelected(current))
                selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        };
        mark(selection->currentIndex());
        if (selection->property(kMarked).toBool())
            return;
        selection->setProperty(kMarked, true);
        QObject::connect(selection, &QItemSelectionModel::currentChanged, selection, mark);
    }

    static void widen(QWidget* popup)
    {
        auto* combo = qobject_cast<QComboBox*>(popup->parentWidget());
        if (!combo || combo->count() == 0)
            return;
        QAbstractItemView* view = combo->view();
        const bool scrolls = combo->count() > combo->maxVisibleItems();
        const QMargins margins = popup->contentsMargins();
        const int chrome = margins.left() + margins.right() + 2 * view->frameWidth()
            + (scrolls ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) : 0);
        // Qt may already have grown it to its layout's least width, to the right whatever the
        // direction: it is hung again from the field's reading-start edge.
        QRect place = popup->geometry();
        int width = qMax(place.width(), view->sizeHintForColumn(combo->modelColumn()) + chrome);
        const QRect screen = popup->screen() ? popup->screen()->availableGeometry() : QRect();
        if (screen.isValid())
            width = qMin(width, screen.width());
        const QRect field(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        place.setWidth(width);
        if (combo->isRightToLeft())
            place.moveRight(field.right());
        else
            place.moveLeft(field.left());
        if (screen.isValid()) {
            if (place.right() > screen.right())
                place.moveRight(screen.right());
            if (place.left() < screen.left())
                place.moveLeft(screen.left());
        }
        if (place == popup->geometry())
            return;
        popup->setGeometry(place);
    }
};

} // namespace

void fitDropDownPopup(QWidget* widget)
{
    // The list's window is a frame of the drop-down's own, made when it first opens.
    if (!widget->isWindow() || !qobject_cast<QComboBox*>(widget->parentWidget())
        || widget->property(kWatched).toBool())
        return;
    widget->setProperty(kWatched, true);
    widget->installEventFilter(new PopupWidth(widget));
}

} // namespace zantiro
