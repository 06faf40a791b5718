/*
 * Writes the debug lines of a page load, from its start to its answer, failure or dropping, under
 * one logging category that switches them together.
 */
#include "common/paging/generic_controller.h"

#include <QLoggingCategory>

namespace zantiro::paging {

namespace {
Q_LOGGING_CATEGORY(lcPaging, "zantiro.paging")
}

void logLoading(int page, int size)
{
    qCDebug(lcPaging).noquote() << QStringLiteral("Loading page: %1, size: %2").arg(page).arg(size);
}

void logReceived(qsizetype count, int totalPages)
{
    qCDebug(lcPaging).noquote()
        << QStringLiteral("Data received: %1 items, totalPages: %2").arg(count).arg(totalPages);
}

void logFailed(const std::exception_ptr& error)
{
    qCDebug(lcPaging).noquote() << QStringLiteral("Error loading page: ") + exceptionMessage(error);
}

void logDropped(int page, int newerPage)
{
    // GenericController::loadPage also comes here when an outdated fetch failed; that error is
    // then not logged.
    qCDebug(lcPaging).noquote()
        << QStringLiteral("Answer for page %1 dropped: page %2 was asked since").arg(page).arg(newerPage);
}

} // namespace zantiro::paging
