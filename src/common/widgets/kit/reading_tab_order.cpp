#include "common/widgets/kit/reading_tab_order.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <utility>

namespace zantiro {

namespace {

bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTabBar*>(widget);
}

void collectLayout(QLayout* layout, QList<QWidget*>& stops);
void collectWidget(QWidget* widget, QList<QWidget*>& stops);

// The widgets in a view's cells (a row's "›") after the view, by rows and, within a row, by the
// columns as they are shown.
void collectCells(QAbstractItemView* view, QList<QWidget*>& stops)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const auto* table = qobject_cast<const QTableView*>(view);
    const int columns = model->columnCount(view->rootIndex());
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int shown = 0; shown < columns; ++shown) {
            const int column = table ? table->horizontalHeader()->logicalIndex(shown) : shown;
            if (QWidget* cell = view->indexWidget(model->index(row, column, view->rootIndex())))
                collectWidget(cell, stops);
        }
    }
}

void collectWidget(QWidget* widget, QList<QWidget*>& stops)
{
    if (!widget || widget->isWindow())
        return;
    // One that hands the keyboard to another has no place of its own: what it holds has.
    const bool proxied = widget->focusProxy() != nullptr;
    if (isControl(widget)) {
        if ((widget->focusPolicy() & Qt::TabFocus) && !proxied)
            stops.append(widget);
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            collectCells(view, stops);
        return;
    }
    // Any other part takes its place too (a stop when it takes Tab: a scrolling part, a card that
    // opens), then what it holds: what it makes later goes back there (tabInPlace).
    if (!proxied)
        stops.append(widget);
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (auto* scroll = qobject_cast<QScrollArea*>(widget); scroll && scroll->widget()) {
        collectWidget(scroll->widget(), stops);
        return;
    }
    // One that places its rows itself (a list's recycled rows): they keep the order they have.
    if (area) {
        const QList<QWidget*> rows = area->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* row : rows)
            collectWidget(row, stops);
        return;
    }
    if (widget->layout()) {
        collectLayout(widget->layout(), stops);
        return;
    }
    // A widget that places its children itself: they keep the order they have.
    const QList<QWidget*> children = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        collectWidget(child, stops);
}

void collectItem(QLayoutItem* item, QList<QWidget*>& stops)
{
    if (!item)
        return;
    if (QWidget* widget = item->widget())
        collectWidget(widget, stops);
    else if (QLayout* inner = item->layout())
        collectLayout(inner, stops);
}

void collectLayout(QLayout* layout, QList<QWidget*>& stops)
{
    // A grid or a form by rows then columns, whatever order its items were added in.
    struct Placed {
        int row;
        int column;
        QLayoutItem* item;
    };
    QList<Placed> placed;
    for (int i = 0; i < layout->count(); ++i) {
        int row = i;
        int column = 0;
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(i, &row, &role);
            column = int(role);
        }
        placed.append({ row, column, layout->itemAt(i) });
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const Placed& p : std::as_const(placed))
        collectItem(p.item, stops);
}

} // namespace

void tabInReadingOrder(QWidget* form)
{
    if (!form)
        return;
    QList<QWidget*> stops;
    if (form->layout())
        collectLayout(form->layout(), stops);
    else if (auto* scroll = qobject_cast<QScrollArea*>(form); scroll && scroll->widget())
        collectWidget(scroll->widget(), stops);
    tabInPlace(form, std::move(stops));
}

QList<QWidget*> readingStops(QWidget* part)
{
    QList<QWidget*> places;
    collectWidget(part, places);
    // The parts that hold a place without taking Tab are left out: only what Tab stops on.
    QList<QWidget*> stops;
    for (QWidget* place : std::as_const(places)) {
        if ((place->focusPolicy() & Qt::TabFocus) && !place->focusProxy())
            stops.append(place);
    }
    return stops;
}

void tabInPlace(QWidget* part, QList<QWidget*> stops)
{
    if (!part || stops.isEmpty())
        return;
    // Qt links in its chain only what takes Tab, and takes two stops with only what takes no Tab
    // between them as in order already, even round the chain's end: in a page still being made, its
    // own window, the last stop seemed to come before the first and stayed after it. So the window,
    // the part (holding the place of the first stop) and each place take Tab for a moment.
    QList<std::pair<QWidget*, Qt::FocusPolicy>> held;
    const auto hold = [&held](QWidget* widget) {
        // The widget a proxy stands for would give it the policy: left as it is.
        if (widget->focusProxy() || (widget->focusPolicy() & Qt::TabFocus))
            return;
        held.append({ widget, widget->focusPolicy() });
        widget->setFocusPolicy(Qt::TabFocus);
    };
    hold(part->window());
    hold(part);
    for (QWidget* stop : std::as_const(stops))
        hold(stop);
    if (!part->focusProxy())
        QWidget::setTabOrder(part, stops.first());
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        it->first->setFocusPolicy(it->second);
}

void tabStopAtCheckedChoice(QButtonGroup* group)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    QAbstractButton* stop = group->checkedButton();
    if (!stop && !buttons.isEmpty())
        stop = buttons.first();
    for (QAbstractButton* button : buttons) {
        const int policy = button->focusPolicy();
        button->setFocusPolicy(
            Qt::FocusPolicy(button == stop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
    }
    constexpr const char* kFollows = "zantiroTabStopFollowsCheck";
    if (group->property(kFollows).toBool())
        return;
    group->setProperty(kFollows, true);
    QObject::connect(group, &QButtonGroup::buttonToggled, group, [group](QAbstractButton*, bool checked) {
        if (checked)
            tabStopAtCheckedChoice(group);
    });
}

} // namespace zantiro
