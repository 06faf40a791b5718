/*
 * Keeps the browser's criteria and turns them into what the server is asked. The filter setters
 * rewind the page in the same call, because a page index means nothing once the list behind it
 * changes. The request's filters carry neither the project nor the price and surface bounds.
 */
#include "features/real_estate/presentation/units/units_browse_query.h"

#include <algorithm>
#include <utility>

namespace zantiro {

void UnitsBrowseQuery::setProject(std::optional<qint64> id)
{
    projectId = id;
    block.reset();
    floor.reset();
    page = 0;
}

void UnitsBrowseQuery::setBlock(std::optional<QString> value)
{
    block = std::move(value);
    page = 0;
}

void UnitsBrowseQuery::setFloor(std::optional<qint64> value)
{
    floor = value;
    page = 0;
}

void UnitsBrowseQuery::setUnitType(std::optional<QString> value)
{
    unitType = std::move(value);
    page = 0;
}

void UnitsBrowseQuery::setStatus(std::optional<QString> value)
{
    status = std::move(value);
    page = 0;
}

void UnitsBrowseQuery::setBounds(UnitBounds value)
{
    bounds = value;
    page = 0;
}

void UnitsBrowseQuery::setPage(int value) { page = std::max(0, value); }

void UnitsBrowseQuery::setPageSize(int value)
{
    pageSize = value;
    page = 0;
}

void UnitsBrowseQuery::reset()
{
    // Saved first, because the assignment below puts every member back to its default, the page
    // size to 10 included.
    const int size = pageSize;
    *this = {};
    pageSize = size;
}

bool UnitsBrowseQuery::hasActiveFilters(const QString& search) const
{
    // The search is a parameter because its text is not held in this struct.
    return block || floor || unitType || status || bounds.count() > 0 || !search.trimmed().isEmpty();
}

RealEstateUnitFilters UnitsBrowseQuery::serverFilters(const QString& search) const
{
    const QString typed = search.trimmed();
    return { .block = block,
        .floor = floor ? std::optional<int>(int(*floor)) : std::nullopt,
        .unitType = unitType,
        .status = status,
        .search = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed) };
}

} // namespace zantiro
