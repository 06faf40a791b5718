#include "common/widgets/kit/reading_tab_order.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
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

void collectWidget(QWidget* widget, QList<QWidget*>& stops)
{
    if (!widget || widget->isWindow())
        return;
    if (isControl(widget)) {
        if (widget->focusPolicy() & Qt::TabFocus)
            stops.append(widget);
        return;
    }
    // A scrolling part: itself when it is a stop, then what it holds.
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (area && (area->focusPolicy() & Qt::TabFocus))
        stops.append(area);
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
    if (!form || !form->layout())
        return;
    QList<QWidget*> stops;
    collectLayout(form->layout(), stops);
    tabInPlace(form, std::move(stops));
}

QList<QWidget*> readingStops(QWidget* part)
{
    QList<QWidget*> stops;
    collectWidget(part, stops);
    return stops;
}

void tabInPlace(QWidget* part, QList<QWidget*> stops)
{
    if (!part || stops.isEmpty())
        return;
    // The first stop goes where the part is, wherever the order of making left it: the part takes
    // Tab for a moment to hold the place.
    if (!part->focusProxy()) {
        const Qt::FocusPolicy policy = part->focusPolicy();
        part->setFocusPolicy(Qt::TabFocus);
        QWidget::setTabOrder(part, stops.first());
        part->setFocusPolicy(policy);
    }
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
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
