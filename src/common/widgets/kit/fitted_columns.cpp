#include "common/widgets/kit/fitted_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace zantiro {

FittedColumns::FittedColumns(QTableView* view, Options options)
    : QObject(view)
    , m_view(view)
    , m_options(std::move(options))
{
    view->viewport()->installEventFilter(this);
}

FittedColumns* FittedColumns::install(QTableView* view, Options options)
{
    auto* fitted = new FittedColumns(view, std::move(options));
    fitted->measure();
    return fitted;
}

void FittedColumns::measure()
{
    QHeaderView* header = m_view->horizontalHeader();
    const int columns = header->count();
    QList<int> widths(columns, 0);
    for (int c = 0; c < columns; ++c) {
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
    if (m_fitting)
        return;
    m_fitting = true;
    QHeaderView* header = m_view->horizontalHeader();
    const int room = m_view->viewport()->width();
    const int columns = std::min(int(m_widths.size()), header->count());
    int total = 0;
    for (int c = 0; c < columns; ++c)
        total += m_widths.at(c);
    QList<bool> dropped(columns, false);
    for (const int c : m_options.dropFirst) {
        if (total <= room)
            break;
        if (c < 0 || c >= columns || m_widths.at(c) == 0)
            continue;
        dropped[c] = true;
        total -= m_widths.at(c);
    }
    for (int c = 0; c < columns; ++c) {
        if (m_widths.at(c) == 0)
            continue;
        header->setSectionHidden(c, dropped.at(c));
        if (!dropped.at(c) && c != m_options.stretch)
            header->resizeSection(c, m_widths.at(c));
    }
    const int stretch = m_options.stretch;
    if (stretch >= 0 && stretch < columns && m_widths.at(stretch) > 0 && !dropped.at(stretch)) {
        const int others = total - m_widths.at(stretch);
        const int title = header->sectionSizeHint(stretch);
        header->resizeSection(stretch, std::max(title, room - others));
    }
    m_fittedFor = room;
    m_fitting = false;
    if (m_options.fitted)
        m_options.fitted();
}

bool FittedColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize
        && m_view->viewport()->width() != m_fittedFor)
        fit();
    return QObject::eventFilter(watched, event);
}

} // namespace zantiro
