/*
 * Logs the fault under the caller's own category and returns; NDEBUG picks the level at compile
 * time.
 */
#include "core/util/soft_assert.h"

#include <QLoggingCategory>

namespace zantiro {

void softAssertFailed(const QLoggingCategory& category, const QString& fault)
{
#ifdef NDEBUG
    qCWarning(category).noquote() << fault;
#else
    qCCritical(category).noquote() << "ASSERT failure:" << fault;
#endif
}

} // namespace zantiro
