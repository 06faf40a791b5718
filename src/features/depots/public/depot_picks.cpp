/*
 * Builds a depot picker's row text and filters the controller's first page of depots by the typed
 * text, which is compared with the raw name and code rather than with the label.
 */
#include "features/depots/public/depot_picks.h"

#include "core/util/joined_fields.h"
#include "features/depots/public/depot_controller.h"

namespace zantiro::DepotPicks {

QString label(const Depot& depot)
{
    const QString code = shownField(depot.code.value_or(QString()));
    return code.isEmpty() ? depot.shownName() : code + QStringLiteral(" - ") + depot.shownName();
}

bool matches(const Depot& depot, const QString& query)
{
    return query.isEmpty() || depot.name.contains(query, Qt::CaseInsensitive)
        || depot.code.value_or(QString()).contains(query, Qt::CaseInsensitive);
}

QCoro::Task<QList<Depot>> firstPageMatching(DepotController* depots, QString query)
{
    QCoro::Task<PaginatedResponse<Depot>> pending = depots->fetchPage(0, kPageSize);
    QList<Depot> found = (co_await pending).content;
    // The query is a by-value parameter, so the frame still holds it after the suspension.
    found.removeIf([&query](const Depot& depot) { return !matches(depot, query); });
    co_return found;
}

} // namespace zantiro::DepotPicks
