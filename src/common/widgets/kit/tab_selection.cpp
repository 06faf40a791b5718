/*
 * Holds the current tab and tells of real changes only, so two sides following each other settle
 * instead of looping.
 */
#include "common/widgets/kit/tab_selection.h"

#include <algorithm>

namespace zantiro {

TabSelection::TabSelection(int count, QObject* parent)
    : QObject(parent)
    , m_count(std::max(count, 0))
{
}

void TabSelection::setIndex(int index)
{
    // Without tabs the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    const int clamped = m_count == 0 ? 0 : std::clamp(index, 0, m_count - 1);
    if (clamped == m_index)
        return;
    m_index = clamped;
    emit indexChanged(m_index);
}

} // namespace zantiro
