/*
 * Draws records as table rows, medium rows or cards: widgets built once from a shape, then
 * refilled by bind() for one record after another. All three keep their values in CellSlots and
 * their action controls in ActionsSlot, while the base widget paints the frame and opens the
 * record on a click. The width queries measure what was last bound, so they mean something only
 * after bind(); the floors, stretches and action widths handed back then line the columns up
 * across rows. An action may cause its own row to be refilled while it runs, which is why old
 * controls are deleted later and callbacks are run from a copy.
 */
#include "common/widgets/generic_list/generic_list_rows.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/icon_tool_button.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

#include <optional>
#include <vector>

namespace zantiro {

namespace {

const QString kRowKey = QStringLiteral("generic_list_row");
const QString kCellKey = QStringLiteral("generic_list_cell");

constexpr int kCellFontPx = 13;
constexpr int kTableRowMin = 42;
constexpr int kTableRowMax = 48;
constexpr int kMediumRowMin = 56;
constexpr int kCardTitleWidth = 90;
constexpr int kActionIcon = 20;

using namespace listrows;

// Goes now from the screen and later from memory: it may be the sender of the running action.
void retire(QWidget* widget)
{
    // Null is expected here: an ActionsSlot has no control of the caller's to retire on its first
    // bind().
    if (!widget)
        return;
    // A hidden widget takes no room in its layout, so the old control leaves no gap beside its
    // successor while its deletion is pending.
    widget->hide();
    widget->deleteLater();
}

// The row actions are muted and show a pointing hand; the bin is red, as every deletion.
QToolButton* iconButton(AppIcon glyph, const QString& tip, const QString& key, QWidget* parent)
{
    const AppColors& colors = AppTheme::colors();
    QToolButton* button = iconToolButton(
        AppIcons::icon(glyph, glyph == AppIcon::remove ? colors.error : colors.textSecondary), tip, key,
        parent, kActionIcon);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Runs a copy: the action may refill the row that holds it.
void run(const std::function<void()>& action)
{
    // An empty action does nothing. The copy lives until the call returns, so what the action
    // captured stays valid even if the stored function is replaced meanwhile.
    if (const std::function<void()> copy = action)
        copy();
}

// The cells of one row, refilled in place: a text goes into the label already there, a control
// (built afresh for each record) takes the place of what was there.
class CellSlots {
public:
    // Texts that would be cut take a second line first (the table's rows have the height for it);
    // figures keep their one line.
    void setWrapsTexts(bool wraps) { m_wrapsTexts = wraps; }
    // Every slot starts as an empty text label. The order of the add() calls is the index the
    // other methods use, and the layout is kept per slot because each line of a card has its own.
    void add(QBoxLayout* layout, QWidget* parent, int stretch)
    {
        auto* label = textLabel(parent);
        layout->addWidget(label, stretch);
        m_slots.push_back({ layout, label, true });
    }
    // Shows the cell in slot `index`. A control is built without a parent and goes into a new
    // holder; when the cell is no control, or its builder returns null, the slot shows the cell's
    // text instead.
    void set(std::size_t index, const GenericListCell& cell)
    {
        Slot& slot = m_slots[index];
        QWidget* control = cell.isControl() ? cell.build(nullptr) : nullptr;
        if (!control) {
            // The previous record left a control here, so a label has to be put back before the
            // cast below is valid.
            if (!slot.isText)
                replace(slot, textLabel(slot.widget->parentWidget()), true);
            auto* label = static_cast<ElidedLabel*>(slot.widget);
            const QString text = cell.text();
            label->setTwoLines(m_wrapsTexts && !isFigureText(text));
            label->setText(text);
            return;
        }
        // A holder that takes the column's share, whatever the control asks for.
        auto* holder = new QWidget(slot.widget->parentWidget());
        // Ignored keeps the control's own width out of the layout's sums. The column's width then
        // comes from its stretch and floor alone, and stays the same in rows with a wide control
        // and rows with a narrow one.
        holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(control, 0, Qt::AlignVCenter);
        // Keeps the control at the leading edge, where the texts of the column start.
        row->addStretch(1);
        replace(slot, holder, false);
    }
    void setVisible(std::size_t index, bool visible) { m_slots[index].widget->setVisible(visible); }
    std::size_t size() const { return m_slots.size(); }
    // A row holding a plain text, a figure 48 pixels wide and a control 70 pixels wide gives 0,
    // 48, 70. textWidths() is the counterpart: it gives the text's width first, then 0, 0.
    QList<int> wholeWidths() const
    {
        QList<int> widths;
        for (const Slot& slot : m_slots) {
            if (slot.isText) {
                const auto* label = static_cast<const ElidedLabel*>(slot.widget);
                widths.append(isFigureText(label->text()) ? label->sizeHint().width() : 0);
            } else {
                // A slot that is not text holds the holder made in set(), so a layout is there to
                // ask. The layout reports what the control needs, without the minimum width set on
                // the holder.
                widths.append(slot.widget->layout()->sizeHint().width());
            }
        }
        return widths;
    }
    QList<int> textWidths() const
    {
        QList<int> widths;
        for (const Slot& slot : m_slots) {
            const auto* label = slot.isText ? static_cast<const ElidedLabel*>(slot.widget) : nullptr;
            widths.append(label && !isFigureText(label->text()) ? label->sizeHint().width() : 0);
        }
        return widths;
    }
    QList<int> wrappedWidths() const
    {
        QList<int> widths;
        for (const Slot& slot : m_slots) {
            const auto* label = slot.isText ? static_cast<const ElidedLabel*>(slot.widget) : nullptr;
            widths.append(label && !isFigureText(label->text()) ? label->wholeWidth() : 0);
        }
        return widths;
    }
    // Gives each cell its least width and its share of the rest. Lists that are too short are
    // allowed: a missing floor counts as 0 and a missing stretch as 1. With floors 0, 48 and the
    // single stretch 3, the first cell gets floor 0 and share 3, the second floor 48 and share 1.
    void setFloors(const QList<int>& floors, const QList<int>& stretches)
    {
        // Kept so that replace() can give the same floor to a widget that comes into the slot
        // later.
        m_floors = floors;
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            const Slot& slot = m_slots[i];
            slot.widget->setMinimumWidth(m_floors.value(qsizetype(i)));
            // The position is looked up by widget because a layout may hold other items before the
            // cell. A stretch below 1 is raised to 1, so the column still takes part in sharing
            // the free width.
            slot.layout->setStretch(
                slot.layout->indexOf(slot.widget), qMax(1, stretches.value(qsizetype(i), 1)));
        }
    }

private:
    struct Slot {
        QBoxLayout* layout;
        QWidget* widget;
        bool isText;
    };

    static ElidedLabel* textLabel(QWidget* parent)
    {
        auto* label = new ElidedLabel(QString(), parent);
        label->setObjectName(kCellKey);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        return label;
    }
    // Puts `next` where the slot's widget was. The old widget has to stay visible and in the slot
    // until its visibility has been copied, so it is retired after that and the slot is updated
    // last.
    void replace(Slot& slot, QWidget* next, bool isText)
    {
        // The index is worked out from the slot's address, so `slot` must be an element of m_slots
        // and not a copy. Before the first setFloors() the floor is 0.
        next->setMinimumWidth(m_floors.value(qsizetype(&slot - m_slots.data())));
        // replaceWidget() hands back the old layout item, which the caller owns. Deleting it frees
        // the item only; the widget itself is still needed below.
        delete slot.layout->replaceWidget(slot.widget, next);
        // isVisibleTo() asks whether the widget itself was hidden, even while the row is not on
        // screen, so a hidden cell of a card stays hidden. The call also shows a new child of a
        // row that is already visible, which would not appear by itself.
        next->setVisible(slot.widget->isVisibleTo(slot.widget->parentWidget()));
        retire(slot.widget);
        slot.widget = next;
        slot.isText = isText;
    }

    std::vector<Slot> m_slots;
    QList<int> m_floors;
    bool m_wrapsTexts = false;
};

// The actions of one row in a holder: the caller's control, else the edit and delete buttons
// given (made once, then shown or hidden per record).
class ActionsSlot {
public:
    // The button handlers capture this object, so it has to stay at one address. The rows
    // construct it in place inside an optional and do not move it.
    explicit ActionsSlot(QWidget* host)
        : m_host(host)
        , m_layout(new QHBoxLayout(host))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(4);
        // This stretch is item 0 and pushes the controls to the trailing end; the buttons are
        // inserted from index 1 on.
        m_layout->addStretch(1);
    }
    QWidget* host() const { return m_host; }

    // Switches the actions to another record. When the caller's builder returns a control, both
    // stored callbacks are emptied, which hides the buttons; otherwise each button shows exactly
    // when its callback is set.
    void bind(const GenericListRow& row)
    {
        retire(m_own);
        m_own = row.ownActions ? row.ownActions(m_host) : nullptr;
        m_onEdit = m_own ? std::function<void()>() : row.onEdit;
        m_onDelete = m_own ? std::function<void()>() : row.onDelete;
        if (m_own) {
            m_layout->addWidget(m_own);
            // A child added to a parent that is already visible stays hidden until it is shown.
            m_own->show();
        }
        if (m_onEdit && !m_edit) {
            m_edit = iconButton(
                AppIcon::edit, QStringLiteral("Modifier"), QStringLiteral("generic_row_edit"), m_host);
            // Connected once, when the button is made. The handler reads m_onEdit at the time of
            // the click, so it acts on the record bound last.
            QObject::connect(m_edit, &QToolButton::clicked, m_edit, [this] { run(m_onEdit); });
            m_layout->insertWidget(1, m_edit);
        }
        if (m_onDelete && !m_delete) {
            m_delete = iconButton(
                AppIcon::remove, QStringLiteral("Supprimer"), QStringLiteral("generic_row_delete"), m_host);
            QObject::connect(m_delete, &QToolButton::clicked, m_delete, [this] { run(m_onDelete); });
            // Edit stays before delete whichever is made first: delete goes to index 2 when edit
            // exists, else to 1, and an edit button made later is inserted at 1 and moves delete
            // back.
            m_layout->insertWidget(m_edit ? 2 : 1, m_delete);
        }
        if (m_edit)
            m_edit->setVisible(static_cast<bool>(m_onEdit));
        if (m_delete)
            m_delete->setVisible(static_cast<bool>(m_onDelete));
    }
    bool isEmpty() const { return !m_own && !m_onEdit && !m_onDelete; }

private:
    QWidget* m_host;
    QHBoxLayout* m_layout;
    // Becomes null if the caller's control is deleted elsewhere, so neither isEmpty() nor the next
    // bind() touches a dead widget.
    QPointer<QWidget> m_own;
    QToolButton* m_edit = nullptr;
    QToolButton* m_delete = nullptr;
    std::function<void()> m_onEdit;
    std::function<void()> m_onDelete;
};

// A fixed-width area that keeps its one child at its trailing end; a child wider than the area is
// cut at its leading side and scrolls with the wheel.
class TrailingStrip : public QWidget {
public:
    TrailingStrip(QWidget* child, int width, QWidget* parent)
        : QWidget(parent)
        , m_child(child)
    {
        setFixedWidth(width);
        child->setParent(this);
    }
    // To be called whenever the child's content changes: the child is in no layout here, so
    // nothing else passes on its new size. The scroll goes back to the trailing end, so one record
    // does not inherit the position of another.
    void refresh()
    {
        m_offset = 0;
        setMinimumHeight(m_child->sizeHint().height());
        place();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void wheelEvent(QWheelEvent* event) override
    {
        // The part that does not fit: a child 250 pixels wide in a strip of 192 hides 58.
        const int hidden = qMax(0, m_child->sizeHint().width() - width());
        if (hidden == 0) {
            // With nothing to scroll, the event is left to the parent, so the wheel still moves
            // whatever scrolls around the row.
            event->ignore();
            return;
        }
        const QPoint delta = event->angleDelta();
        // Sideways movement wins over vertical. A usual wheel step of 120 moves 30 pixels, so with
        // 58 hidden two steps go from 0 to 30 to 58, and the bound stops there.
        m_offset = qBound(0, m_offset + (delta.x() != 0 ? delta.x() : delta.y()) / 4, hidden);
        place();
    }

private:
    void place()
    {
        const QSize hint = m_child->sizeHint();
        const int w = qMax(hint.width(), 0);
        const int h = qMin(hint.height(), height());
        // In a strip of 192, a child 250 wide starts at -58 and loses its leading 58 pixels;
        // scrolled by 58 it starts at 0. A child 100 wide starts at 92 and ends at the edge. Right
        // to left the position is mirrored, so the unscrolled wide child starts at 0 and is cut on
        // the right.
        const int leading = width() - w + m_offset; // the child's left edge, left to right
        const int x = isRightToLeft() ? width() - leading - w : leading;
        m_child->setGeometry(x, (height() - h) / 2, w, h);
    }

    QWidget* m_child;
    int m_offset = 0; // pixels scrolled back from the trailing end
};

} // namespace

GenericListRowWidget::GenericListRowWidget(Look look, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
{
    setObjectName(kRowKey);
    QFont cellFont = font();
    cellFont.setPixelSize(kCellFontPx);
    // Set on the row so that the children inherit it; labels with a text style of their own
    // differ.
    setFont(cellFont);
}

// An empty `open` turns opening off and brings the arrow cursor back. `outside` may be null when
// the row has no actions.
void GenericListRowWidget::setOpen(std::function<void()> open, QWidget* outside)
{
    m_open = std::move(open);
    m_outside = outside;
    setCursor(m_open ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GenericListRowWidget::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press is what brings the matching release to this widget. Any other press is
    // ignored and passes on to the parent.
    event->setAccepted(
        m_open && event->button() == Qt::LeftButton && !inOutside(event->position().toPoint()));
}

void GenericListRowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The release must also fall on the row and off the actions, so a press can be called off by
    // dragging away. The action may refill this row, hence run().
    if (m_open && event->button() == Qt::LeftButton && !inOutside(pos) && rect().contains(pos))
        run(m_open);
}

void GenericListRowWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const AppColors& c = AppTheme::colors();
    if (m_look == Look::divider) {
        painter.setPen(c.divider);
        painter.drawLine(0, height() - 1, width(), height() - 1);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(c.divider);
    painter.setBrush(c.surface);
    // The half-pixel inset centres the one-pixel pen inside the widget; on the bare edge, half of
    // the border would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

bool GenericListRowWidget::inOutside(const QPoint& pos) const
{
    // geometry() is in the coordinates of the widget's parent, so `outside` must be a direct child
    // of the row. Hidden actions keep no area to themselves.
    return m_outside && m_outside->isVisible() && m_outside->geometry().contains(pos);
}

namespace {

// The full-width row: one cell for every column of the shape, then the view link and the actions.
// Cells and columns share the same index here, unlike in the other two rows.
class TableRow final : public GenericListRowWidget {
public:
    TableRow(const GenericListShape& shape, QWidget* parent)
        : GenericListRowWidget(Look::divider, parent)
        , m_canView(shape.canView)
    {
        setMinimumHeight(kTableRowMin);
        setMaximumHeight(kTableRowMax);
        auto* line = new QHBoxLayout(this);
        m_line = line;
        line->setContentsMargins(kTableMargin, 0, kTableMargin, 0);
        line->setSpacing(kTableSpacing);
        m_cells.setWrapsTexts(true);
        for (qsizetype i = 0; i < shape.columns.size(); ++i)
            m_cells.add(line, this, 1);
        // The link has no click handler of its own; the row around it opens the record.
        if (shape.canView)
            line->addWidget(viewLink(this));
        if (shape.hasActions) {
            m_actions.emplace(new QWidget(this));
            line->addWidget(m_actions->host());
        }
    }
    void bind(const GenericListRow& row) override
    {
        // A record with fewer cells than columns is fine: value() gives a default cell past the
        // end, which also clears what the previous record left.
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            m_cells.set(i, row.cells.value(qsizetype(i)));
        if (m_actions)
            m_actions->bind(row);
        setOpen(m_canView ? row.onView : std::function<void()>(), m_actions ? m_actions->host() : nullptr);
    }
    int actionsWidth() const override
    {
        // Asks the layout and not the host, so a width fixed earlier by setActionsWidth() does not
        // distort a new measurement. Hidden buttons do not count.
        return m_actions && !m_actions->isEmpty() ? m_actions->host()->layout()->sizeHint().width() : 0;
    }
    void setActionsWidth(int width) override
    {
        if (m_actions)
            m_actions->host()->setFixedWidth(width);
    }
    QList<int> wholeWidths() const override { return m_cells.wholeWidths(); }
    QList<int> textWidths() const override { return m_cells.textWidths(); }
    QList<int> wrappedWidths() const override { return m_cells.wrappedWidths(); }
    void setCellFloors(const QList<int>& floors, const QList<int>& stretches) override
    {
        m_cells.setFloors(floors, stretches);
    }
    void setCellGap(int gap) override { m_line->setSpacing(gap); }

private:
    bool m_canView;
    QHBoxLayout* m_line = nullptr;
    CellSlots m_cells;
    std::optional<ActionsSlot> m_actions;
};

// The narrower row: only the visible columns, a chevron button for viewing, and the actions in a
// strip that scrolls when they do not fit. Its cells keep to one line, so the base class's
// wrappedWidths(), which returns textWidths(), suits it.
class MediumRow final : public GenericListRowWidget {
public:
    MediumRow(const GenericListShape& shape, QWidget* parent)
        : GenericListRowWidget(Look::divider, parent)
        , m_canView(shape.canView)
    {
        setMinimumHeight(kMediumRowMin);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(kTableMargin, 0, kTableMargin, 0);
        line->setSpacing(kMediumSpacing);
        for (qsizetype i = 0; i < shape.visibleColumns.size(); ++i)
            m_cells.add(line, this, 1);
        if (shape.canView) {
            QToolButton* chevron = iconButton(
                forwardChevron(parent), QStringLiteral("Voir"), QStringLiteral("generic_row_view"), this);
            chevron->setFixedWidth(kMediumViewWidth);
            // The button takes its own clicks, so the row does not open the record a second time.
            // The callback is read at the click, as the chevron outlives each record.
            QObject::connect(chevron, &QToolButton::clicked, chevron, [this] { run(m_onView); });
            line->addWidget(chevron);
        }
        if (shape.hasActions) {
            m_actions.emplace(new QWidget);
            m_strip = new TrailingStrip(m_actions->host(), kMediumActionsWidth, this);
            line->addWidget(m_strip);
        }
        m_columns = shape.visibleColumns;
    }
    void bind(const GenericListRow& row) override
    {
        // Slot i shows column m_columns[i]: with visible columns 0 and 3, the second slot takes
        // the record's cell 3.
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            m_cells.set(i, row.cells.value(m_columns[qsizetype(i)]));
        if (m_actions) {
            m_actions->bind(row);
            // Must follow the bind above, since the strip measures the controls that are now in
            // the host.
            m_strip->refresh();
        }
        m_onView = row.onView;
        setOpen(m_canView ? row.onView : std::function<void()>(), m_strip);
    }
    int actionsWidth() const override
    {
        return m_actions && !m_actions->isEmpty() ? m_actions->host()->sizeHint().width() : 0;
    }
    void setActionsWidth(int width) override
    {
        // An unchanged width is skipped because refresh() would throw away the user's scroll
        // position.
        if (m_strip && m_strip->width() != width) {
            m_strip->setFixedWidth(width);
            m_strip->refresh();
        }
    }
    QList<int> wholeWidths() const override { return m_cells.wholeWidths(); }
    QList<int> textWidths() const override { return m_cells.textWidths(); }
    void setCellFloors(const QList<int>& floors, const QList<int>& stretches) override
    {
        m_cells.setFloors(floors, stretches);
    }

private:
    bool m_canView;
    QList<int> m_columns;
    CellSlots m_cells;
    std::optional<ActionsSlot> m_actions;
    TrailingStrip* m_strip = nullptr;
    std::function<void()> m_onView;
};

// The narrow form: a title and a value on each line, with the actions underneath. Slot i,
// m_titles[i] and m_columns[i] belong together. It overrides none of the width methods, so
// measuring a card gives empty lists and setting floors does nothing.
class CardRow final : public GenericListRowWidget {
public:
    CardRow(const GenericListShape& shape, QWidget* parent)
        : GenericListRowWidget(Look::card, parent)
        , m_canView(shape.canView)
    {
        const AppColors& c = AppTheme::colors();
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(14, 12, 14, 12);
        stack->setSpacing(8);
        auto* main = new QHBoxLayout;
        main->setSpacing(8);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(6);
        for (const int i : shape.visibleColumns) {
            // An index past the titles is skipped before anything is added, so the slots, titles
            // and columns keep growing in step.
            if (i >= shape.columns.size())
                continue;
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            ElidedLabel* title = titleLabel(shape.columns[i], 12, QFont::Bold, c.textSecondary, this);
            title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            title->setFixedWidth(kCardTitleWidth);
            line->addWidget(title);
            m_cells.add(line, this, 1);
            lines->addLayout(line);
            m_titles.append(title);
            m_columns.append(i);
        }
        main->addLayout(lines, 1);
        if (shape.canView)
            main->addWidget(viewLink(this), 0, Qt::AlignVCenter);
        stack->addLayout(main);
        if (shape.hasActions) {
            m_actions.emplace(new QWidget(this));
            stack->addWidget(m_actions->host());
        }
    }
    void bind(const GenericListRow& row) override
    {
        // A value the record does not give has no line.
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            const int column = m_columns[qsizetype(i)];
            // With three cells in the record, column 3 is absent: its title and value are hidden,
            // and the layout closes the gap.
            const bool present = column < row.cells.size();
            m_titles[qsizetype(i)]->setVisible(present);
            // Set before the content: if set() swaps the widget, replace() copies this visibility
            // to the new one.
            m_cells.setVisible(i, present);
            m_cells.set(i, row.cells.value(column));
        }
        QWidget* actions = nullptr;
        if (m_actions) {
            m_actions->bind(row);
            // An empty host would still cost the stack its spacing, so it is hidden until a record
            // brings actions.
            m_actions->host()->setVisible(!m_actions->isEmpty());
            actions = m_actions->host();
        }
        setOpen(m_canView ? row.onView : std::function<void()>(), actions);
    }

private:
    bool m_canView;
    QList<int> m_columns;
    QList<ElidedLabel*> m_titles;
    CellSlots m_cells;
    std::optional<ActionsSlot> m_actions;
};

} // namespace

// Row factories

GenericListRowWidget* GenericListRowWidget::tableRow(const GenericListShape& shape, QWidget* parent)
{
    return new TableRow(shape, parent);
}

GenericListRowWidget* GenericListRowWidget::mediumRow(const GenericListShape& shape, QWidget* parent)
{
    return new MediumRow(shape, parent);
}

GenericListRowWidget* GenericListRowWidget::card(const GenericListShape& shape, QWidget* parent)
{
    return new CardRow(shape, parent);
}

namespace listrows {

AppIcon forwardChevron(const QWidget* widget)
{
    const bool rightToLeft = widget ? widget->isRightToLeft() : QGuiApplication::isRightToLeft();
    return rightToLeft ? AppIcon::chevronLeft : AppIcon::chevronRight;
}

ElidedLabel* titleLabel(
    const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    label->setObjectName(QStringLiteral("generic_list_column_title"));
    label->setTextStyle(pixelSize, weight);
    label->setColor(color);
    // Ignored lets the title shrink or grow with its column whatever its text; a card line
    // overrides this with a fixed width.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

QWidget* viewLink(QWidget* parent)
{
    auto* link = new QWidget(parent);
    link->setObjectName(QStringLiteral("generic_row_view"));
    auto* row = new QHBoxLayout(link);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* text = new ElidedLabel(QStringLiteral("Voir"), link);
    text->setTextStyle(12, QFont::DemiBold);
    text->setColor(AppTheme::colors().textSecondary);
    auto* chevron = new QLabel(link);
    chevron->setPixmap(
        AppIcons::icon(forwardChevron(parent), AppTheme::colors().textSecondary).pixmap(16, 16));
    row->addWidget(text);
    row->addWidget(chevron);
    // Measured once both parts are in the layout, then fixed, so the link takes the same width in
    // every row and the columns before it stay aligned.
    link->setFixedWidth(link->sizeHint().width());
    return link;
}

} // namespace listrows

} // namespace zantiro
