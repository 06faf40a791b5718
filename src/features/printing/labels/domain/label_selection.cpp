/*
 * Keeps the ticks in a hash for quick lookup and the ids in a list beside it, because a QHash has
 * no order of its own.
 */
#include "features/printing/labels/domain/label_selection.h"

#include <algorithm>

namespace zantiro {

void LabelSelection::set(qint64 id, bool ticked)
{
    // Has to come before the insert, after which a new id would look known.
    if (!m_ticked.contains(id))
        m_order.append(id);
    m_ticked.insert(id, ticked);
}

bool LabelSelection::anyTicked() const
{
    return std::any_of(m_ticked.cbegin(), m_ticked.cend(), [](bool ticked) { return ticked; });
}

QList<qint64> LabelSelection::ticked() const
{
    QList<qint64> ids;
    for (qint64 id : m_order) {
        if (m_ticked.value(id))
            ids.append(id);
    }
    return ids;
}

} // namespace zantiro
