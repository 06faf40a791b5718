#pragma once

#include "features/real_estate/domain/real_estate_unit.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QTableWidget;

namespace zantiro {

// The units browser's table card: one row a unit with its status chip and actions, and under it,
// when paged, the bar of pages. A click or the row's check box selects; the selection is the
// page's and comes back through markSelection.
class UnitsTableCard : public QFrame {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void(const RealEstateUnitListItem&)> select;
        std::function<void(const RealEstateUnitListItem&)> edit;
        std::function<void(const QString&, const RealEstateUnitListItem&)> action;
        std::function<void(int)> page;
        std::function<void(int)> pageSize;
    };
    struct Params {
        QList<RealEstateUnitListItem> units; // every unit; the slice picks the page's
        std::optional<UnitPageSlice> paging; // none: every unit, no bar
        int pageSize = 10;
        std::optional<qint64> busyUnitId;
        QObject* wheelGuard = nullptr; // filters the page-size drop-down's wheel
    };

    UnitsTableCard(Params params, Hooks hooks, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    void markSelection(std::optional<qint64> selectedId);

private:
    QWidget* buildPaginationBar(const UnitPageSlice& slice, int pageSize, QObject* wheelGuard);
    QWidget* buildRowActions(
        const RealEstateUnitListItem& unit, std::optional<qint64> busyUnitId, QWidget* parent);

    Hooks m_hooks;
    QTableWidget* m_table = nullptr;
    QList<RealEstateUnitListItem> m_rows;
    std::optional<qint64> m_selectedId;
};

} // namespace zantiro
