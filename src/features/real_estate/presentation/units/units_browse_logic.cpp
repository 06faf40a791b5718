/*
 * Holds the rules behind the units browser as plain functions without widgets: wording and
 * colours, filtering by bounds, key figures, paging, the actions a unit offers and the floor
 * plan's grouping. They work on the list passed in and return new values, so the caller decides
 * when to recompute. Some must agree with each other: the price filter and the price per square
 * metre share one price, and the plan functions treat a missing block or floor alike.
 */
#include "features/real_estate/presentation/units/units_browse_logic.h"

#include "core/theme/app_theme.h"
#include "core/util/json_read.h"
#include "features/real_estate/presentation/real_estate_format.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace zantiro {

// A status not listed here is shown as received, so a new one stays visible instead of turning
// blank.
QString unitStatusText(const QString& status)
{
    if (status == u"AVAILABLE")
        return QStringLiteral("Disponible");
    if (status == u"RESERVED")
        return QStringLiteral("Réservée");
    if (status == u"SOLD")
        return QStringLiteral("Vendue");
    if (status == u"DELIVERED")
        return QStringLiteral("Livrée");
    if (status == u"CANCELED")
        return QStringLiteral("Annulée");
    return status;
}

// Grey serves cancelled units and any status not listed.
QColor unitStatusColor(const QString& status)
{
    const AppColors& colors = AppTheme::colors();
    if (status == u"AVAILABLE")
        return colors.statusGreen;
    if (status == u"RESERVED")
        return colors.statusAmber;
    if (status == u"SOLD")
        return colors.statusBlue;
    if (status == u"DELIVERED")
        return colors.statusViolet;
    return colors.statusGrey;
}

int UnitBounds::count() const
{
    return int(minPrice.has_value()) + int(maxPrice.has_value()) + int(minSurface.has_value())
        + int(maxSurface.has_value());
}

// One price for both the bounds and the price per square metre: salePriceTtc when present,
// otherwise salePrice.
std::optional<double> unitBoundPrice(const RealEstateUnitListItem& unit)
{
    return unit.salePriceTtc ? unit.salePriceTtc : unit.salePrice;
}

namespace {

// Both limits are inclusive. Without limits everything passes, even a missing value; with at least
// one, a missing value fails because it cannot be shown to lie within.
bool within(
    const std::optional<double>& value, const std::optional<double>& low, const std::optional<double>& high)
{
    if (!low && !high)
        return true;
    if (!value)
        return false;
    return (!low || *value >= *low) && (!high || *value <= *high);
}

} // namespace

QList<RealEstateUnitListItem> applyUnitBounds(
    const QList<RealEstateUnitListItem>& units, const UnitBounds& bounds)
{
    if (bounds.count() == 0)
        return units;
    QList<RealEstateUnitListItem> kept;
    for (const RealEstateUnitListItem& unit : units)
        if (within(unitBoundPrice(unit), bounds.minPrice, bounds.maxPrice)
            && within(unit.surfaceArea, bounds.minSurface, bounds.maxSurface))
            kept.append(unit);
    return kept;
}

QString UnitKpis::share(int count) const
{
    if (total == 0)
        return QStringLiteral("-");
    // The 100.0 forces floating-point division: 3 of 8 units give 37.5, where integers would drop
    // the fraction.
    return realEstateDecimal(100.0 * count / total, 1) + QLatin1Char('%');
}

QString UnitKpis::salesRate() const
{
    // Cancelled units are left out of the base. Of 10 units with 2 cancelled, 3 sold and 1
    // delivered, the rate is 4 of 8, or 50 percent. When nothing is left for sale the result is a
    // fixed zero, which avoids dividing by zero.
    const int forSale = total - canceled;
    if (forSale <= 0)
        return QStringLiteral("0.0%");
    return realEstateDecimal(100.0 * (sold + delivered) / forSale, 1) + QLatin1Char('%');
}

UnitKpis unitKpis(const QList<RealEstateUnitListItem>& units)
{
    UnitKpis k;
    k.total = int(units.size());
    // A unit with an unlisted status counts in the total but in no status counter, so the counters
    // can add up to less than the total. The portfolio sums salePrice over all statuses, and a
    // missing price adds nothing.
    for (const RealEstateUnitListItem& unit : units) {
        if (unit.status == u"AVAILABLE")
            ++k.available;
        else if (unit.status == u"RESERVED")
            ++k.reserved;
        else if (unit.status == u"SOLD")
            ++k.sold;
        else if (unit.status == u"DELIVERED")
            ++k.delivered;
        else if (unit.status == u"CANCELED")
            ++k.canceled;
        k.portfolio += unit.salePrice.value_or(0);
    }
    return k;
}

// Keeps the selection across a reload or filter when the unit is still in the list, and otherwise
// falls back to the first one. The returned unit comes from the new list, so its data is current.
std::optional<RealEstateUnitListItem> reselectUnit(
    const QList<RealEstateUnitListItem>& result, std::optional<qint64> selectedId)
{
    if (selectedId)
        for (const RealEstateUnitListItem& unit : result)
            if (unit.id == *selectedId)
                return unit;
    if (result.isEmpty())
        return std::nullopt;
    return result.first();
}

QStringList unitBlockChoices(const QList<RealEstateUnitListItem>& units)
{
    QSet<QString> seen;
    QStringList blocks;
    for (const RealEstateUnitListItem& unit : units)
        if (unit.block && !seen.contains(*unit.block)) {
            seen.insert(*unit.block);
            blocks.append(*unit.block);
        }
    // Plain code-unit order: "B10" before "B2", as the server's own listing does.
    std::sort(
        blocks.begin(), blocks.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return blocks;
}

// Units without a floor offer no choice here, whereas the plan functions count them on floor 0.
QList<qint64> unitFloorChoices(const QList<RealEstateUnitListItem>& units)
{
    QList<qint64> floors;
    for (const RealEstateUnitListItem& unit : units)
        if (unit.floor && !floors.contains(*unit.floor))
            floors.append(*unit.floor);
    std::sort(floors.begin(), floors.end());
    return floors;
}

// The short form: floor 2 gives "2ème", where unitFloorWording gives "2e étage".
QString unitFloorLabel(qint64 floor)
{
    if (floor == 0)
        return QStringLiteral("RDC");
    if (floor == 1)
        return QStringLiteral("1er");
    return QString::number(floor) + QStringLiteral("ème");
}

QString unitFloorWording(qint64 floor)
{
    if (floor == 0)
        return QStringLiteral("RDC");
    if (floor == 1)
        return QStringLiteral("1er étage");
    return QString::number(floor) + QStringLiteral("e étage");
}

// A unit without a number is named by its id, such as "#42".
QString unitReference(const RealEstateUnitListItem& unit)
{
    if (unit.unitNumber && !unit.unitNumber->isEmpty())
        return *unit.unitNumber;
    return QLatin1Char('#') + QString::number(unit.id);
}

QString unitPriceLabel(const RealEstateUnitListItem& unit)
{
    const std::optional<double> price = unitBoundPrice(unit);
    // surfaceArea comes first and totalSurfaceArea only stands in for it: 180000 over 90 gives
    // 2000 per square metre. A zero surface ends in the dash below, before the division.
    const std::optional<double> surface = unit.surfaceArea ? unit.surfaceArea : unit.totalSurfaceArea;
    if (!price || !surface || *surface == 0)
        return QStringLiteral("-");
    // Two figures within bounds may still divide past them (a price near the bound over 1e-300 m²).
    const double perSquareMetre = *price / *surface;
    // Written as a negated comparison so that NaN is caught too, since each comparison with NaN is
    // false.
    if (!(std::fabs(perSquareMetre) <= json::kMaxFigure))
        return QStringLiteral("illisible");
    return realEstateUnitMoney(perSquareMetre, 0) + QStringLiteral(" / m²");
}

QString unitSurfaceText(const std::optional<double>& surface)
{
    // Rounded only within what a figure reaches: rounding 1e308 to an integer is undefined.
    if (!surface || !(std::fabs(*surface) <= json::kMaxFigure))
        return QStringLiteral("-");
    return QString::number(std::llround(*surface)) + QStringLiteral(" m²");
}

// Pages count from 0. With 45 units, 20 a page and page 2, there are 3 pages, the slice starts at
// 40 with 5 rows, and the text says 41 to 45 of 45.
UnitPageSlice unitPageSlice(int total, int pageSize, int page)
{
    UnitPageSlice s;
    const int size = std::max(1, pageSize);
    // Rounds up and keeps at least one page, so an empty list still has a page 0 to show.
    s.pageCount = std::clamp((total + size - 1) / size, 1, 999999);
    // A page left over from a longer list is pulled back to the last one. The offset and rows
    // below depend on this corrected page, not on the requested one.
    s.shownPage = std::clamp(page, 0, s.pageCount - 1);
    s.from = s.shownPage * size;
    s.rows = std::clamp(total - s.from, 0, size);
    const int first = total == 0 ? 0 : s.from + 1;
    const int last = std::min((s.shownPage + 1) * size, total);
    s.text = QStringLiteral("Affichage %1 à %2 sur %3 unités").arg(first).arg(last).arg(total);
    s.previousEnabled = s.shownPage >= 1;
    s.nextEnabled = s.shownPage < s.pageCount - 1;
    s.buttonCount = std::min(s.pageCount, 7);
    s.ellipsis = s.pageCount > 7;
    return s;
}

// The order of the tests is the order of the buttons. The keys are the same as in unitMenuActions,
// so one dispatcher can serve both, while the labels may differ.
QList<UnitAction> unitCardActions(const RealEstateUnitListItem& unit)
{
    QList<UnitAction> out;
    if (unit.canReserve())
        out.append({ QStringLiteral("reserve"), QStringLiteral("Réserver") });
    if (unit.canViewReservation())
        out.append({ QStringLiteral("viewReservation"), QStringLiteral("Voir la réservation") });
    if (unit.canCreateContract())
        out.append({ QStringLiteral("contract"), QStringLiteral("Créer le contrat") });
    if (unit.canViewContract())
        out.append({ QStringLiteral("viewContract"),
            unit.status == u"DELIVERED" ? QStringLiteral("Voir le dossier")
                                        : QStringLiteral("Voir le contrat") });
    if (unit.canDeliver())
        out.append({ QStringLiteral("deliver"), QStringLiteral("Livrer") });
    return out;
}

QList<UnitAction> unitMenuActions(const RealEstateUnitListItem& unit)
{
    QList<UnitAction> out;
    if (unit.canReserve())
        out.append({ QStringLiteral("reserve"), QStringLiteral("Réserver cette unité") });
    if (unit.canCreateContract())
        out.append({ QStringLiteral("contract"), QStringLiteral("Créer un contrat") });
    if (unit.canViewReservation())
        out.append({ QStringLiteral("viewReservation"), QStringLiteral("Voir la réservation") });
    if (unit.canViewContract())
        out.append({ QStringLiteral("viewContract"), QStringLiteral("Voir le contrat") });
    if (unit.canDeliver())
        out.append({ QStringLiteral("deliver"), QStringLiteral("Livrer") });
    // Deletion is offered in the menu only, not on the card. UnitDetailPanel looks for this key to
    // place the button last.
    if (unit.canDelete())
        out.append({ QStringLiteral("delete"), QStringLiteral("Supprimer") });
    return out;
}

QList<PlanBlock> planBlocks(const QList<RealEstateUnitListItem>& units)
{
    QStringList labels = unitBlockChoices(units);
    // "Sans bloc" takes its place among the others by its own letters, not last.
    if (!labels.contains(kPlanNoBlock)
        && std::ranges::any_of(units, [](const auto& u) { return !u.block; })) {
        labels.append(kPlanNoBlock);
        std::sort(labels.begin(), labels.end(),
            [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    }
    QList<PlanBlock> blocks;
    for (const QString& label : labels) {
        PlanBlock block { .label = label };
        int sold = 0;
        for (const RealEstateUnitListItem& unit : units) {
            // A unit with a block belongs to the label equal to it, and one without belongs to the
            // "no block" label alone.
            if (unit.block ? *unit.block != label : label != kPlanNoBlock)
                continue;
            ++block.units;
            block.topFloor = std::max(block.topFloor, unit.floor.value_or(0));
            if (unit.status == u"SOLD" || unit.status == u"DELIVERED")
                ++sold;
        }
        // Whole numbers: n * 100 / total, halves away from zero.
        block.soldPercent = block.units ? int((sold * 200 + block.units) / (2 * block.units)) : 0;
        blocks.append(block);
    }
    return blocks;
}

namespace {

// The same membership rule as in planBlocks; the two must change together, or a block's count
// would differ from the units shown in it.
bool inPlanBlock(const RealEstateUnitListItem& unit, const QString& block)
{
    return unit.block ? *unit.block == block : block == kPlanNoBlock;
}

} // namespace

// A missing floor counts as 0 here and in planFloorUnits, so such a unit appears on the ground
// floor instead of vanishing from the plan.
QList<qint64> planFloors(const QList<RealEstateUnitListItem>& units, const QString& block)
{
    QList<qint64> floors;
    for (const RealEstateUnitListItem& unit : units)
        if (inPlanBlock(unit, block) && !floors.contains(unit.floor.value_or(0)))
            floors.append(unit.floor.value_or(0));
    std::sort(floors.begin(), floors.end());
    return floors;
}

QList<RealEstateUnitListItem> planFloorUnits(
    const QList<RealEstateUnitListItem>& units, const QString& block, qint64 floor)
{
    QList<RealEstateUnitListItem> out;
    for (const RealEstateUnitListItem& unit : units)
        if (inPlanBlock(unit, block) && unit.floor.value_or(0) == floor)
            out.append(unit);
    // Numbers are compared as text, so "A10" comes before "A2" and units without a number come
    // first. The stable sort keeps equal ones in their incoming order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.unitNumber.value_or(QString()).compare(b.unitNumber.value_or(QString())) < 0;
    });
    return out;
}

// The upper row takes the odd unit: 5 units give 3 above, leaving 2. Zero and negative counts give
// 0.
int planUpperRowCount(int units) { return (std::max(units, 0) + 1) / 2; }

// all_of is true for an empty list, hence the separate test. A single unit lacking one of its four
// values makes the whole floor count as not positioned.
bool planFullyPositioned(const QList<RealEstateUnitListItem>& floorUnits)
{
    return !floorUnits.isEmpty() && std::ranges::all_of(floorUnits, [](const RealEstateUnitListItem& u) {
        return u.positionX && u.positionY && u.positionWidth && u.positionHeight;
    });
}

// One step is a tenth, kept between 0.5 and 2.0: from 1.0 upwards gives 1.1, and at 2.0 it stays
// there. Any direction that is not positive zooms out.
double planZoomStep(double zoom, int direction)
{
    // Tenths counted whole, so ten steps never drift off the grid.
    const int tenths = int(std::lround(zoom * 10)) + (direction > 0 ? 1 : -1);
    return std::clamp(tenths, 5, 20) / 10.0;
}

// Rounding hides binary fractions, so 1.1 reads as 110%.
QString planZoomText(double zoom) { return QStringLiteral("%1%").arg(std::lround(zoom * 100)); }

} // namespace zantiro
