/*
 * Shows one page of units as a table, with a pagination bar under it when paging is given, and
 * reports user choices through the hooks instead of acting on them. The constructor cuts the
 * page's units out of the full list and keeps them; from then on a table row number is an index
 * into that kept list. The row buttons, the menus and the bar are wired while they are built, so
 * the card is replaced, not refilled, to show other units. Selection makes a round trip: a click
 * calls the hook, and the owner answers through markSelection, which repaints the rows.
 */
#include "features/real_estate/presentation/units/units_table_card.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/fitted_columns.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/presentation/units/units_view_parts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace zantiro {

UnitsTableCard::UnitsTableCard(Params params, Hooks hooks, QWidget* parent)
    : QFrame(parent)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("units_list"));
    setRole(this, Role::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    // Without paging the slice starts at 0 and spans the whole list, so the same mid() call keeps
    // every unit.
    const UnitPageSlice slice
        = params.paging.value_or(UnitPageSlice { .from = 0, .rows = int(params.units.size()) });
    m_rows = params.units.mid(slice.from, slice.rows);

    const QStringList headers { QStringLiteral("Référence"), QStringLiteral("Projet"), QStringLiteral("Bloc"),
        QStringLiteral("Étage"), QStringLiteral("Type"), QStringLiteral("Surface hab."),
        QStringLiteral("Surface tot."), QStringLiteral("Prix total"), QStringLiteral("Statut"),
        QStringLiteral("Disponibilité"), QStringLiteral("Client / Réservation"), QStringLiteral("Actions") };
    auto* table = new QTableWidget(int(m_rows.size()), int(headers.size()), this);
    table->setObjectName(QStringLiteral("units_table"));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    // The height set below fits all the rows, so vertical scrolling is left to whatever holds the
    // card.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->horizontalHeader()->setStretchLastSection(false);
    table->verticalHeader()->setDefaultSectionSize(40);
    // A view does not own its delegate; the table as parent is what frees it.
    table->setItemDelegate(new UnitsCellDirectionDelegate(table));
    for (int r = 0; r < m_rows.size(); ++r) {
        const RealEstateUnitListItem& unit = m_rows.at(r);
        // The order must match the headers, and the column numbers used further down (alignment,
        // widgets, width caps, drop order) count on it too. The two empty strings, at 8 and 11,
        // are places for the status chip and the action buttons. The price falls back to salePrice
        // only when salePriceTtc is absent.
        const QStringList cells { unitReference(unit), shownField(unit.projectName), unitTextOr(unit.block),
            unitFloorDigits(unit.floor), unit.typologyLabel(), unitSurfaceText(unit.surfaceArea),
            unitSurfaceText(unit.totalSurfaceArea),
            unitMoneyOr(unit.salePriceTtc ? unit.salePriceTtc : unit.salePrice), QString(),
            unit.disponibiliteLabel(), unitTextOr(unit.occupantLabel), QString() };
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (c >= 5 && c <= 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The check mark is set before itemChanged is connected, so filling the table selects
            // nothing.
            if (c == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            table->setItem(r, c, item);
        }
        auto* chipBox = new QWidget(table);
        auto* chipRow = new QHBoxLayout(chipBox);
        chipRow->setContentsMargins(4, 0, 4, 0);
        chipRow->addWidget(unitStatusChip(unit.status, chipBox));
        chipRow->addStretch(1);
        table->setCellWidget(r, 8, chipBox);
        table->setCellWidget(r, 11, buildRowActions(unit, params.busyUnitId, table));
    }
    table->resizeColumnsToContents();
    // These caps come after the fit to contents, which would undo them: a project column measured
    // at 320 px is cut to 180 and its longer texts are elided.
    table->setColumnWidth(1, std::min(table->columnWidth(1), 180));
    table->setColumnWidth(9, std::min(table->columnWidth(9), 200));
    // Narrow, the figures a user compares first give way last; the status and the actions stay.
    // Tall enough for its rows, and for the scroll bar only when the kept columns still overflow.
    const int height = table->horizontalHeader()->sizeHint().height() + 40 * int(m_rows.size()) + 4;
    // Captured by value because FittedColumns keeps this function after the constructor has
    // returned. Ten rows give the header's height plus 404, and the scroll bar's height is added
    // while the columns are wider than the viewport.
    const auto fitHeight = [table, height] {
        const bool scrolls = table->horizontalHeader()->length() > table->viewport()->width();
        table->setFixedHeight(height + (scrolls ? table->horizontalScrollBar()->sizeHint().height() : 0));
    };
    fitHeight();
    // The numbers are column indexes in the order they give way: total surface (6) goes first,
    // type (4) last. Reference (0), price (7), status (8) and actions (11) are not listed.
    FittedColumns::install(
        table, { .dropFirst = { 6, 10, 9, 2, 3, 5, 1, 4 }, .stretch = 1, .fitted = fitHeight });
    // The row number is used directly as an index, which holds as long as the table is not sorted
    // or its rows moved.
    connect(table, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < m_rows.size())
            m_hooks.select(m_rows.at(row));
    });
    // The check box selects too, whatever its mark; the selection is never cleared from here.
    connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Only column 0 carries a check mark. While nothing is marked as selected this handler
        // stays out, and a mouse click still selects through cellClicked.
        if (item->column() != 0 || item->row() >= m_rows.size() || !m_selectedId)
            return;
        // Acts only when the mark disagrees with the selection. With unit 7 selected, ticking unit
        // 9 selects 9, and unticking 7 selects 7 again, so the owner can put its mark back.
        const bool isSelected = m_rows.at(item->row()).id == *m_selectedId;
        // Waits until the table has finished reporting the change, as the hook may lead to this
        // card being rebuilt. With the card as context, the call is dropped if the card is gone by
        // then; the row is captured rather than the item, which might not outlive the wait.
        if ((item->checkState() == Qt::Checked) != isSelected)
            QTimer::singleShot(0, this, [this, row = item->row()] {
                if (row < m_rows.size())
                    m_hooks.select(m_rows.at(row));
            });
    });
    m_table = table;
    column->addWidget(table);
    if (params.paging)
        column->addWidget(buildPaginationBar(slice, params.pageSize, params.wheelGuard));
}

// Marks each row whose unit has the given id and clears the others; an id that is not on this
// page, or none, leaves every row plain.
void UnitsTableCard::markSelection(std::optional<qint64> selectedId)
{
    m_selectedId = selectedId;
    QColor selectedTint = AppTheme::colors().primary;
    selectedTint.setAlphaF(0.1F);
    // Setting marks and backgrounds raises itemChanged; unblocked, this repaint would be taken for
    // the user ticking boxes and call the select hook.
    const QSignalBlocker quiet(m_table);
    for (int r = 0; r < m_rows.size(); ++r) {
        const bool selected = selectedId && m_rows.at(r).id == *selectedId;
        if (QTableWidgetItem* item = m_table->item(r, 0))
            item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
        // Columns 8 and 11 have empty items beneath their widgets, so the tint covers the full
        // row.
        for (int c = 0; c < m_table->columnCount(); ++c)
            if (QTableWidgetItem* item = m_table->item(r, c))
                item->setBackground(selected ? selectedTint : AppTheme::colors().surface);
    }
    m_table->viewport()->update();
}

// Page numbers are zero-based in the slice and the page hook, and one-based on the buttons. The
// bar is made without a parent; the constructor's layout adopts it.
QWidget* UnitsTableCard::buildPaginationBar(const UnitPageSlice& slice, int pageSize, QObject* wheelGuard)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("units_pagination"));
    auto* flow = new FlowLayout(bar, 8);
    flow->setContentsMargins(4, 4, 4, 4);
    auto* text = new QLabel(slice.text, bar);
    text->setObjectName(QStringLiteral("units_page_text"));
    setRole(text, Role::muted);
    flow->addWidget(text);
    auto* size = new QComboBox(bar);
    size->setObjectName(QStringLiteral("units_page_size"));
    // A pageSize other than these three leaves the first entry, 10, showing.
    for (const int choice : { 10, 25, 50 }) {
        size->addItem(QString::number(choice) + QStringLiteral(" / page"), choice);
        if (choice == pageSize)
            size->setCurrentIndex(size->count() - 1);
    }
    // StrongFocus leaves out the wheel, so scrolling over the drop-down does not focus it.
    // UnitsWheelGuard depends on this, since it lets a focused drop-down have the wheel.
    size->setFocusPolicy(Qt::StrongFocus);
    // "10 / page" reads left to right in every language.
    size->setLayoutDirection(Qt::LeftToRight);
    if (wheelGuard)
        size->installEventFilter(wheelGuard);
    // activated comes from the user's pick and not from setCurrentIndex, so the preselection above
    // does not call the hook.
    connect(size, &QComboBox::activated, this,
        [this, size](int index) { m_hooks.pageSize(size->itemData(index).toInt()); });
    flow->addWidget(size);
    QToolButton* previous = iconToolButton(
        AppIcon::chevronLeft, QStringLiteral("Page précédente"), QStringLiteral("units_page_previous"), bar);
    // Nothing clamps shownPage - 1; the disabled state is what keeps page -1 from being asked for.
    // The slice is copied into the handler because the reference does not outlive the constructor.
    previous->setEnabled(slice.previousEnabled);
    connect(previous, &QToolButton::clicked, this, [this, slice] { m_hooks.page(slice.shownPage - 1); });
    flow->addWidget(previous);
    // With shownPage 2 the button reading "3" is current, and pressing it hands 2 to the hook.
    // When shownPage is at or past buttonCount, no button is current.
    for (int p = 0; p < slice.buttonCount; ++p) {
        auto* button = new QPushButton(QString::number(p + 1), bar);
        button->setObjectName(QStringLiteral("units_page_button"));
        button->setFixedSize(28, 28);
        const bool current = p == slice.shownPage;
        button->setProperty("variant", QStringLiteral("pageNumber"));
        button->setProperty("current", current);
        connect(button, &QPushButton::clicked, this, [this, p] { m_hooks.page(p); });
        flow->addWidget(button);
    }
    if (slice.ellipsis) {
        auto* more = new QLabel(QStringLiteral("..."), bar);
        more->setObjectName(QStringLiteral("units_page_more"));
        flow->addWidget(more);
    }
    QToolButton* next = iconToolButton(
        AppIcon::chevronRight, QStringLiteral("Page suivante"), QStringLiteral("units_page_next"), bar);
    next->setEnabled(slice.nextEnabled);
    connect(next, &QToolButton::clicked, this, [this, slice] { m_hooks.page(slice.shownPage + 1); });
    flow->addWidget(next);
    return bar;
}

// Each handler holds its own copy of the unit, so it does not depend on the row number or on the
// caller's reference.
QWidget* UnitsTableCard::buildRowActions(
    const RealEstateUnitListItem& unit, std::optional<qint64> busyUnitId, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("unit_row_actions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    QToolButton* view = iconToolButton(
        AppIcon::visibility, QStringLiteral("Voir le détail"), QStringLiteral("unit_row_view"), box);
    connect(view, &QToolButton::clicked, this, [this, unit] { m_hooks.select(unit); });
    row->addWidget(view);
    if (unit.canEdit()) {
        QToolButton* edit
            = iconToolButton(AppIcon::edit, QStringLiteral("Modifier"), QStringLiteral("unit_row_edit"), box);
        connect(edit, &QToolButton::clicked, this, [this, unit] { m_hooks.edit(unit); });
        row->addWidget(edit);
    }
    const QList<UnitAction> entries = unitMenuActions(unit);
    if (!entries.isEmpty()) {
        QToolButton* more
            = iconToolButton(MaterialIcons::icon(QStringLiteral("more_vert"), AppTheme::colors().mutedText),
                QStringLiteral("Plus d'actions"), QStringLiteral("unit_row_more"), box);
        more->setPopupMode(QToolButton::InstantPopup);
        setRole(more, Role::menuButton);
        more->setProperty("actionUnit", unit.id);
        // An absent busy id differs from every id, so all menus are enabled. With unit 12 busy
        // only its menu is disabled; its view and edit buttons still work.
        more->setEnabled(busyUnitId != unit.id);
        auto* menu = new QMenu(more);
        menu->setObjectName(QStringLiteral("unit_row_menu"));
        for (const UnitAction& entry : entries) {
            QAction* action = menu->addAction(entry.label);
            action->setData(entry.key);
            if (entry.key == u"delete") {
                action->setIcon(
                    MaterialIcons::icon(QStringLiteral("delete_outline"), AppTheme::toneColor(Tone::danger)));
                setTone(action, Tone::danger);
            }
            // The hook gets the entry's key, not its label, so labels can change freely.
            connect(action, &QAction::triggered, this,
                [this, key = entry.key, unit] { m_hooks.action(key, unit); });
        }
        // setMenu does not take ownership; the menu is freed with the button, its parent.
        more->setMenu(menu);
        row->addWidget(more);
    }
    row->addStretch(1);
    return box;
}

} // namespace zantiro
