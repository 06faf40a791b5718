/*
 * Shows records as a table, a medium list or cards, on top of one shared view that reuses row
 * widgets and keeps columns aligned. setRows() stores the shape and the source, then RecycledRows
 * gets widgets through createRow() and binds records to them. Bound rows report the widths they
 * need; keepWhole() keeps the widest per column and applyFloors() turns them into least widths and
 * stretches, given alike to the heading titles and the shown rows. The table and the medium list
 * add a heading and work out the room left for cells. Both row callbacks read what setRows()
 * stores, so it comes first.
 */
#include "common/widgets/generic_list/generic_list_layouts.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/recycled_rows.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace zantiro {

using namespace listrows;

namespace {

constexpr int kTableHeading = 42;
constexpr int kMediumHeader = 38;

// Shares `room` among the columns that lack some, in the order of the columns, each taking what it
// lacks: the record's name, which comes first, then shows whole rather than every text being cut.
QList<int> shareRoom(const QList<int>& lacking, int room)
{
    // With {30, 0, 50} lacking and room for 60 the result is {30, 0, 30}: the first column is
    // served in full and the last takes the remainder.
    QList<int> given(lacking.size(), 0);
    QList<qsizetype> order;
    for (qsizetype i = 0; i < lacking.size(); ++i) {
        if (lacking[i] > 0)
            order.append(i);
    }
    for (const qsizetype i : order) {
        given[i] = qMin(lacking[i], room);
        room -= given[i];
    }
    return given;
}

QWidget* blank(int width, QWidget* parent)
{
    auto* spacer = new QWidget(parent);
    spacer->setFixedWidth(width);
    return spacer;
}

} // namespace

// The view

GenericListLayoutView::GenericListLayoutView(
    const QString& key, int rowSpacing, bool bordered, QWidget* parent)
    : SurfaceCard(parent)
{
    setObjectName(key);
    setBordered(bordered);
    m_frameLayout = new QVBoxLayout(this);
    const int border = bordered ? 1 : 0;
    m_frameLayout->setContentsMargins(border, border, border, border);
    m_frameLayout->setSpacing(0);
    m_rows = new RecycledRows([this](QWidget* host) { return createRow(*m_shape, host); },
        [this](QWidget* widget, int index) {
            auto* row = static_cast<GenericListRowWidget*>(widget);
            row->bind(m_source->row(index));
            // Before keepWhole(): a wider actions cell found here shrinks the budget that
            // keepWhole() shares out.
            rowBound(row);
            keepWhole(row);
        },
        rowSpacing, this);
    m_rows->verticalScrollBar()->installEventFilter(this);
    m_frameLayout->addWidget(m_rows, 1);
}

void GenericListLayoutView::setRows(const GenericListShape& shape, const GenericListRowSource* rows)
{
    // Pooled rows were built for the old shape, so a new one discards them; the same shape keeps
    // them for reuse.
    if (m_shape != shape) {
        m_rows->clearPool();
        m_shape = shape;
        shapeChanged(shape);
    }
    // The pointer is kept, not the rows: the source must stay valid until the next setRows(), as
    // later binds read it.
    m_source = rows;
    // These widths only grow while rows are bound, so new records start from nothing; the floors
    // then rest on the titles until rows report.
    m_whole.clear();
    m_texts.clear();
    m_wrapped.clear();
    rowsReset();
    applyFloors();
    m_rows->reset(rows->rowCount());
}

int GenericListLayoutView::rowCount() const { return m_rows->count(); }

QWidget* GenericListLayoutView::rowWidget(int index) const { return m_rows->rowWidget(index); }

int GenericListLayoutView::rowWidgetCount() const { return m_rows->poolSize(); }

QList<GenericListRowWidget*> GenericListLayoutView::shownRows() const
{
    QList<GenericListRowWidget*> rows;
    for (QWidget* row : m_rows->shownRows())
        rows.append(static_cast<GenericListRowWidget*>(row));
    return rows;
}

void GenericListLayoutView::rowBound(GenericListRowWidget*) { }

void GenericListLayoutView::keepWhole(GenericListRowWidget* row)
{
    const QList<int> wanted = row->wholeWidths();
    if (wanted.isEmpty() || titleLabels().isEmpty())
        return;
    bool grew = false;
    // Takes the maximum column by column: {40, 60} met by {50, 30} gives {50, 60} and sets grew. A
    // row that brings nothing wider skips the shared recalculation.
    const auto widen = [&grew](QList<int>& widest, const QList<int>& seen) {
        if (widest.size() < seen.size())
            widest.resize(seen.size());
        for (qsizetype i = 0; i < seen.size(); ++i) {
            if (seen[i] > widest[i]) {
                widest[i] = seen[i];
                grew = true;
            }
        }
    };
    widen(m_whole, wanted);
    widen(m_texts, row->textWidths());
    widen(m_wrapped, row->wrappedWidths());
    if (grew)
        applyFloors();
    // The row being bound may not count among those shown yet.
    row->setCellFloors(m_floors, m_stretches);
    matchGaps(row);
}

void GenericListLayoutView::applyFloors()
{
    const QList<ElidedLabel*> titles = titleLabels();
    if (titles.isEmpty())
        return;
    const qsizetype count = titles.size();
    QList<int> whole(count, 0);
    QList<int> wanted(count, 0);
    int wholeSum = 0;
    int wantedSum = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // whole is what the cells need at the least; wanted also makes room for the title's own
        // least width.
        whole[i] = m_whole.value(i);
        wanted[i] = qMax(whole[i], titles[i]->wholeWidth());
        wholeSum += whole[i];
        wantedSum += wanted[i];
    }
    // Every text whole on the lines its cell may take first, then on one line as far as the room
    // goes.
    QList<int> wrapping(count, 0);
    QList<int> unwrapping(count, 0);
    int lackingSum = 0;
    int wrappingSum = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // For a text 250 wide on one line and 130 when wrapped, over a wanted width of 50,
        // wrapping is 80 and unwrapping 120. A column with no wrapped width falls back to its
        // one-line width.
        const int wrapped = qMin(m_texts.value(i), m_wrapped.value(i, m_texts.value(i)));
        wrapping[i] = qMax(0, wrapped - wanted[i]);
        unwrapping[i] = qMax(0, m_texts.value(i) - qMax(wanted[i], wrapped));
        lackingSum += qMax(0, m_texts.value(i) - wanted[i]);
        wrappingSum += wrapping[i];
    }
    // Texts that would be cut may take from the gaps as the figures do: a name shown whole reads
    // better than a wide gap beside it; the gaps narrow further only for a text that would be cut
    // even on two lines.
    int budget = qMax(0, cellBudget());
    // First what is missing to show every text on one line, then what is missing even with
    // wrapping; the pixels taken from the gaps come back as extra budget.
    budget += narrowGaps(qMax(0, wantedSum + lackingSum - budget), qMax(0, wantedSum + wrappingSum - budget));
    m_stretches = QList<int>(count, 1);
    if (wantedSum <= budget) {
        m_floors = wanted;
        // The room left goes first to the texts that would be cut, each taking what it lacks, the
        // rest evenly. Given as the columns' shares rather than as their least widths, so the list
        // still narrows with its window.
        int spare = budget - wantedSum;
        // Continuing that case with a second column of 60 that lacks nothing and a budget of 300:
        // spare is 190, 80 goes to wrapping, the remaining 110 to unwrapping, and the stretches
        // end at 240 and 60.
        QList<int> given = shareRoom(wrapping, spare);
        for (const int extra : given)
            spare -= extra;
        const QList<int> more = shareRoom(unwrapping, spare);
        for (qsizetype i = 0; i < count; ++i) {
            given[i] += more[i];
            spare -= more[i];
        }
        for (qsizetype i = 0; i < count; ++i)
            m_stretches[i] = qMax(1, wanted[i] + given[i] + spare / int(count));
    } else if (wholeSum <= budget) {
        // The figures whole; what is left goes to the titles, in proportion to what each lacks.
        m_floors = whole;
        // whole {40, 60}, wanted {80, 100} and a budget of 140 leave 40 for a lack of 80, so the
        // floors become {60, 80}. lacking cannot be zero here, as wantedSum is over the budget and
        // wholeSum is not.
        const qint64 left = budget - wholeSum;
        const qint64 lacking = wantedSum - wholeSum;
        for (qsizetype i = 0; i < count; ++i)
            m_floors[i] += int((wanted[i] - whole[i]) * left / lacking);
    } else {
        // Too many figures for the row: each gives way in proportion, so none pushes the actions out.
        m_floors = whole;
        // {100, 200} in a budget of 150 becomes {50, 100}. Rounding down keeps the sum within the
        // budget, and the 64-bit product cannot overflow.
        for (int& floor : m_floors)
            floor = int(qint64(floor) * budget / qMax(1, wholeSum));
    }
    // The heading gets the same floors and stretches as the rows, which keeps the titles above
    // their cells.
    for (qsizetype i = 0; i < count; ++i) {
        titles[i]->setMinimumWidth(m_floors[i]);
        if (auto* line = qobject_cast<QBoxLayout*>(titles[i]->parentWidget()->layout()))
            line->setStretch(line->indexOf(titles[i]), m_stretches[i]);
    }
    for (GenericListRowWidget* shown : shownRows())
        shown->setCellFloors(m_floors, m_stretches);
}

void GenericListLayoutView::resizeEvent(QResizeEvent* event)
{
    SurfaceCard::resizeEvent(event);
    applyFloors();
}

void GenericListLayoutView::rowsReset() { }

void GenericListLayoutView::setStrip(QWidget* strip)
{
    m_strip = strip;
    m_frameLayout->insertWidget(0, strip);
    strip->show(); // made after the card was shown
    alignStrip();
}

bool GenericListLayoutView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_rows->verticalScrollBar()
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        alignStrip();
    return SurfaceCard::eventFilter(watched, event);
}

// The rows' chevrons point the other way: they are made again.
void GenericListLayoutView::changeEvent(QEvent* event)
{
    SurfaceCard::changeEvent(event);
    // Apart from the rows, since the strip's margins must swap sides even before rows are set.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignStrip();
    if (event->type() == QEvent::LayoutDirectionChange && m_shape && m_source) {
        m_rows->clearPool();
        // The records are unchanged, so the widest cell widths are kept; only what rowsReset()
        // clears is measured again.
        rowsReset();
        m_rows->reset(m_source->rowCount());
    }
}

void GenericListLayoutView::alignStrip()
{
    if (!m_strip || !m_strip->layout())
        return;
    // isVisibleTo() gives the bar's state within the list even while the window itself is not yet
    // shown.
    const int reserved = m_rows->verticalScrollBar()->isVisibleTo(m_rows) ? scrollBarRoom() : 0;
    // Margins are not mirrored: the bar stands on the left in right to left.
    if (layoutDirection() == Qt::RightToLeft)
        m_strip->layout()->setContentsMargins(kTableMargin + reserved, 0, kTableMargin, 0);
    else
        m_strip->layout()->setContentsMargins(kTableMargin, 0, kTableMargin + reserved, 0);
}

int GenericListLayoutView::scrollBarRoom() const { return m_rows->verticalScrollBar()->sizeHint().width(); }

// Table

GenericListTable::GenericListTable(QWidget* parent)
    : GenericListLayoutView(QStringLiteral("generic_list_expanded"), 0, true, parent)
{
}

GenericListRowWidget* GenericListTable::createRow(const GenericListShape& shape, QWidget* parent)
{
    return GenericListRowWidget::tableRow(shape, parent);
}

void GenericListTable::shapeChanged(const GenericListShape& shape)
{
    const AppColors& c = AppTheme::colors();
    // Deleting the heading deletes its titles and blanks as well, so the pointers to them are
    // replaced below before use.
    delete m_heading;
    m_heading = new QWidget(this);
    m_heading->setObjectName(QStringLiteral("generic_list_heading"));
    m_heading->setFixedHeight(kTableHeading);
    m_heading->setAutoFillBackground(true);
    QPalette p = m_heading->palette();
    p.setColor(QPalette::Window, c.background);
    m_heading->setPalette(p);
    auto* line = new QHBoxLayout(m_heading);
    m_headingLine = line;
    // The new line starts at the full gap; a stale m_gap could make narrowGaps() see no change and
    // leave the heading at it.
    m_gap = kTableSpacing;
    line->setContentsMargins(kTableMargin, 0, kTableMargin, 0);
    line->setSpacing(kTableSpacing);
    m_headingTitles.clear();
    for (const QString& title : shape.columns) {
        m_headingTitles.append(titleLabel(title, 13, QFont::ExtraBold, c.textPrimary, m_heading));
        m_headingTitles.last()->setTwoLines(true);
        line->addWidget(m_headingTitles.last(), 1);
    }
    m_viewLinkWidth = 0;
    if (shape.canView) {
        // Built only to be measured: it has no parent, so the unique_ptr destroys it.
        const std::unique_ptr<QWidget> probe(viewLink(nullptr));
        m_viewLinkWidth = probe->width();
        line->addWidget(blank(m_viewLinkWidth, m_heading));
    }
    m_headingActionsBlank = shape.hasActions ? blank(0, m_heading) : nullptr;
    if (m_headingActionsBlank)
        line->addWidget(m_headingActionsBlank);
    setStrip(m_heading);
}

// Every row's actions cell, and the heading's, as wide as the widest actions seen.
void GenericListTable::rowBound(GenericListRowWidget* row)
{
    if (!m_headingActionsBlank)
        return;
    if (const int width = row->actionsWidth(); width > m_actionsWidth) {
        // If the widest so far is 80 and this row needs 120, the shown rows and the heading go to
        // 120 and the cells lose 40.
        m_actionsWidth = width;
        for (GenericListRowWidget* shown : shownRows())
            shown->setActionsWidth(width);
        m_headingActionsBlank->setFixedWidth(width);
        applyFloors();
    }
    row->setActionsWidth(m_actionsWidth);
}

int GenericListTable::gapCount() const
{
    // Three titles have two gaps between them; a view link and an actions cell add one each,
    // making four.
    return int(qMax<qsizetype>(0, m_headingTitles.size() - 1)) + (m_viewLinkWidth > 0 ? 1 : 0)
        + (m_headingActionsBlank ? 1 : 0);
}

// At the full gap: narrowGaps() says what a narrower one gives back.
int GenericListTable::cellBudget() const
{
    // The scroll bar's room is set aside whether or not the bar is shown, so its coming and going
    // does not move the floors. The result may be negative; applyFloors() raises it to zero.
    int taken = 2 * kTableMargin + gapCount() * kTableSpacing + scrollBarRoom();
    if (m_viewLinkWidth > 0)
        taken += m_viewLinkWidth;
    if (m_headingActionsBlank)
        taken += m_actionsWidth;
    return width() - taken;
}

int GenericListTable::narrowGaps(int wanted, int cut)
{
    // Down to 12 for a text that would take a second line; down to 8 for one cut even on two.
    constexpr int kNarrowGap = 12;
    constexpr int kNarrowestGap = 8;
    const int gaps = gapCount();
    int gap = kTableSpacing;
    // The shortage is split over the gaps and rounded up: 10 missing over 4 gaps takes 3 from each
    // and gives back 12, unless the limit stops it sooner.
    if (wanted > 0 && gaps > 0)
        gap = qMax(kNarrowGap, kTableSpacing - (wanted + gaps - 1) / gaps);
    if (cut > 0 && gaps > 0)
        gap = qMin(gap, qMax(kNarrowestGap, kTableSpacing - (cut + gaps - 1) / gaps));
    if (gap != m_gap && m_headingLine) {
        m_gap = gap;
        m_headingLine->setSpacing(gap);
        for (GenericListRowWidget* shown : shownRows())
            shown->setCellGap(gap);
    }
    return (kTableSpacing - gap) * gaps;
}

void GenericListTable::rowsReset()
{
    // Cleared so that new records with fewer actions can have a narrower cell.
    m_actionsWidth = 0;
    if (m_headingActionsBlank)
        m_headingActionsBlank->setFixedWidth(0);
}

// Medium list

GenericListMedium::GenericListMedium(QWidget* parent)
    : GenericListLayoutView(QStringLiteral("generic_list_medium"), 0, true, parent)
{
}

GenericListRowWidget* GenericListMedium::createRow(const GenericListShape& shape, QWidget* parent)
{
    return GenericListRowWidget::mediumRow(shape, parent);
}

void GenericListMedium::shapeChanged(const GenericListShape& shape)
{
    const AppColors& c = AppTheme::colors();
    delete m_header;
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("generic_list_medium_header"));
    m_header->setFixedHeight(kMediumHeader);
    m_header->setAutoFillBackground(true);
    QPalette p = m_header->palette();
    QColor tint = c.primary;
    tint.setAlphaF(0.06f);
    p.setColor(QPalette::Window, tint);
    m_header->setPalette(p);
    auto* line = new QHBoxLayout(m_header);
    line->setContentsMargins(kTableMargin, 0, kTableMargin, 0);
    line->setSpacing(kMediumSpacing);
    m_headerTitles.clear();
    for (const int i : shape.visibleColumns) {
        m_headerTitles.append(titleLabel(shape.columns.value(i), 12, QFont::Bold, c.textSecondary, m_header));
        m_headerTitles.last()->setTwoLines(true);
        line->addWidget(m_headerTitles.last(), 1);
    }
    if (shape.canView)
        line->addWidget(blank(kMediumViewWidth, m_header));
    m_canView = shape.canView;
    m_headerActionsBlank = shape.hasActions ? blank(actionsWidthFor(m_widestActions), m_header) : nullptr;
    if (m_headerActionsBlank)
        line->addWidget(m_headerActionsBlank);
    setStrip(m_header);
}

int GenericListMedium::actionsWidthFor(int wanted) const
{
    // At 600 wide, a wish of 350 is held to 300. The minimum is applied last, so it wins when half
    // the view is smaller.
    return qMax(kMediumActionsWidth, qMin(wanted, width() / 2));
}

void GenericListMedium::applyActionsWidth()
{
    const int width = actionsWidthFor(m_widestActions);
    if (m_headerActionsBlank)
        m_headerActionsBlank->setFixedWidth(width);
    for (GenericListRowWidget* shown : shownRows())
        shown->setActionsWidth(width);
}

void GenericListMedium::rowBound(GenericListRowWidget* row)
{
    if (!m_headerActionsBlank)
        return;
    if (const int wanted = row->actionsWidth(); wanted > m_widestActions) {
        // Kept uncapped, so the cell can widen again when the view does.
        m_widestActions = wanted;
        applyActionsWidth();
        applyFloors();
    }
    row->setActionsWidth(actionsWidthFor(m_widestActions));
}

int GenericListMedium::cellBudget() const
{
    int taken = 2 * kTableMargin + int(m_headerTitles.size()) * kMediumSpacing + scrollBarRoom();
    if (m_canView)
        taken += kMediumViewWidth + kMediumSpacing;
    if (m_headerActionsBlank)
        taken += actionsWidthFor(m_widestActions);
    return width() - taken;
}

void GenericListMedium::rowsReset()
{
    m_widestActions = 0;
    applyActionsWidth();
}

void GenericListMedium::resizeEvent(QResizeEvent* event)
{
    // The cap of half the width moves with the view, so the cell is set again; the base class then
    // shares out what remains.
    applyActionsWidth();
    GenericListLayoutView::resizeEvent(event);
}

// Cards

GenericListCards::GenericListCards(QWidget* parent)
    : GenericListLayoutView(QStringLiteral("generic_list_compact"), kCardGap, false, parent)
{
}

GenericListRowWidget* GenericListCards::createRow(const GenericListShape& shape, QWidget* parent)
{
    return GenericListRowWidget::card(shape, parent);
}

// Cards have no heading to build, so no strip is set here for alignStrip() to align.
void GenericListCards::shapeChanged(const GenericListShape&) { }

} // namespace zantiro
