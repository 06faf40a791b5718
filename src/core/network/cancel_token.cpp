/*
 * Sets the flag before emitting, so slots already see it; later calls emit nothing.
 */
#include "core/network/cancel_token.h"

namespace zantiro {

void CancelToken::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

} // namespace zantiro
