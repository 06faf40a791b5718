#pragma once

#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QString>

#include <optional>

namespace zantiro {

// What the units browser asks for: the server's filters (project, block, floor, type, status and
// the typed search), the local bounds, and the page of the list. Any filter change goes back to
// the first page; a project's change drops its block and floor, which were that project's.
struct UnitsBrowseQuery {
    std::optional<qint64> projectId;
    std::optional<QString> block;
    std::optional<qint64> floor;
    std::optional<QString> unitType;
    std::optional<QString> status;
    UnitBounds bounds;
    int page = 0;
    int pageSize = 10;

    void setProject(std::optional<qint64> id);
    void setBlock(std::optional<QString> value);
    void setFloor(std::optional<qint64> value);
    void setUnitType(std::optional<QString> value);
    void setStatus(std::optional<QString> value);
    void setBounds(UnitBounds value);
    void setPage(int value); // never below the first
    void setPageSize(int value);
    // Every filter off, the first page; the page size stays.
    void reset();

    // The project alone narrows the scope, it is no filter: an empty list then invites a new unit.
    bool hasActiveFilters(const QString& search) const;
    // The request's filters; a blank search is none.
    RealEstateUnitFilters serverFilters(const QString& search) const;
};

} // namespace zantiro
