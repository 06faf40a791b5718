/*
 * Fits a table's columns to the width of its viewport. measure records the columns' own widths in
 * m_widths, where 0 marks a column the page hid; fit works from a copy of them, so repeated fits
 * do not add up. It narrows the gaps, then the named columns, then drops columns, and finally
 * shares out what is left. An event filter on the viewport runs it again when the width has
 * changed.
 */
#include "common/widgets/kit/fitted_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace zantiro {

FittedColumns::FittedColumns(QTableView* view, Options options)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_options(std::move(options))
{
    m_viewport->installEventFilter(this);
}

// The object is a child of the view, which deletes it. The header needs its columns already, since
// measure reads them at once.
FittedColumns* FittedColumns::install(QTableView* view, Options options)
{
    auto* fitted = new FittedColumns(view, std::move(options));
    fitted->measure();
    return fitted;
}

// Size the columns to their contents again before calling this: sizes left by an earlier fit
// include gaps and stretch, which would be counted as content.
void FittedColumns::measure()
{
    QHeaderView* header = m_view->horizontalHeader();
    const int columns = header->count();
    QList<int> widths(columns, 0);
    for (int c = 0; c < columns; ++c) {
        // A column dropped by an earlier fit is hidden but still has a recorded width. A hidden
        // section reports size 0, so it is shown again and the recorded width is used.
        const bool ours = c < m_widths.size() && m_widths.at(c) > 0 && header->isSectionHidden(c);
        if (ours) {
            header->setSectionHidden(c, false);
            widths[c] = m_widths.at(c);
        } else {
            // A column the page hid itself stays out of the count.
            widths[c] = header->isSectionHidden(c) ? 0 : header->sectionSize(c);
        }
    }
    m_widths = widths;
    m_fittedFor = -1;
    fit();
}

void FittedColumns::fit()
{
    // Changing sections can alter the viewport and bring another resize event here; the flag keeps
    // fit from entering itself.
    if (m_fitting)
        return;
    m_fitting = true;
    QHeaderView* header = m_view->horizontalHeader();
    const int room = m_view->viewport()->width();
    const int columns = std::min(int(m_widths.size()), header->count());
    QList<int> widths = m_widths.mid(0, columns);
    int total = 0;
    int shown = 0;
    for (int c = 0; c < columns; ++c) {
        total += widths.at(c);
        shown += widths.at(c) > 0 ? 1 : 0;
    }
    // The gaps first, down to the least.
    int gap = m_options.gap;
    // Four columns totalling 500 with a gap of 20 need 580; in a room of 550 the gap becomes (550
    // - 500) / 4 = 12, unless leastGap is larger.
    if (shown > 0 && total + shown * gap > room)
        gap = std::max(m_options.leastGap, (room - total) / shown);
    for (int c = 0; c < columns; ++c) {
        if (widths.at(c) > 0) {
            widths[c] += gap;
            total += gap;
        }
    }
    // Then the long names, each down to its least.
    for (const Narrowing& narrowing : m_options.narrowFirst) {
        if (total <= room)
            break;
        const int c = narrowing.column;
        if (c < 0 || c >= columns || widths.at(c) == 0)
            continue;
        // Takes no more than is missing: 22 too many and a column of 200 with a least of 150 gives
        // min(22, 50) = 22. The floor of 1 keeps the width above 0, which would mean hidden.
        const int cut = std::min(total - room, widths.at(c) - std::max(1, narrowing.least));
        if (cut > 0) {
            widths[c] -= cut;
            total -= cut;
        }
    }
    QList<bool> dropped(columns, false);
    for (const int c : m_options.dropFirst) {
        if (total <= room)
            break;
        if (c < 0 || c >= columns || widths.at(c) == 0)
            continue;
        dropped[c] = true;
        total -= widths.at(c);
    }
    const int stretch = m_options.stretch;
    if (stretch < 0 && total < room) {
        QList<int> growing;
        for (int c = 0; c < columns; ++c) {
            const bool narrows = std::any_of(m_options.narrowFirst.cbegin(), m_options.narrowFirst.cend(),
                [c](const Narrowing& narrowing) { return narrowing.column == c; });
            if (widths.at(c) > 0 && !dropped.at(c) && !narrows)
                growing << c;
        }
        // The remainder goes out a pixel at a time from the first column: 10 over three columns
        // gives 4, 3 and 3.
        const int extra = room - total;
        for (qsizetype i = 0; i < growing.size(); ++i)
            widths[growing.at(i)] += extra / int(growing.size()) + (i < extra % growing.size() ? 1 : 0);
    }
    for (int c = 0; c < columns; ++c) {
        if (widths.at(c) == 0)
            continue;
        header->setSectionHidden(c, dropped.at(c));
        if (!dropped.at(c) && c != stretch)
            header->resizeSection(c, widths.at(c));
    }
    // The stretch column takes what the others leave: with 450 used by them, a room of 600 gives
    // it 150. In a room of 500 it would get 50, so a title needing 90 wins and the table is wider
    // than its view.
    if (stretch >= 0 && stretch < columns && widths.at(stretch) > 0 && !dropped.at(stretch)) {
        const int others = total - widths.at(stretch);
        const int title = header->sectionSizeHint(stretch);
        header->resizeSection(stretch, std::max(title, room - others));
    }
    m_fittedFor = room;
    m_fitting = false;
    // Runs after m_fitting is cleared, so a change of width caused by new row heights can start
    // another fit.
    if (m_options.fitted)
        m_options.fitted();
}

// Skips a width already fitted, and passes the event on in every case.
bool FittedColumns::eventFilter(QObject* watched, QEvent* event)
{
    // Resized while hidden, a view may come into sight at a width it heard nothing of: it fits on
    // showing too.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && m_viewport
        && watched == m_viewport.data() && m_viewport->width() != m_fittedFor)
        fit();
    return QObject::eventFilter(watched, event);
}

} // namespace zantiro
