#pragma once

#include "features/real_estate/domain/real_estate_unit.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro {

// What the units browser computes over the rows the server gave: the local bounds, the key
// figures, the paging, and the words and colours of a unit.

// "Disponible", "Réservée", ... and their colours; another status is its code, in grey.
QString unitStatusText(const QString& status);
QColor unitStatusColor(const QString& status);
inline const QStringList kUnitStatuses { QStringLiteral("AVAILABLE"), QStringLiteral("RESERVED"),
    QStringLiteral("SOLD"), QStringLiteral("DELIVERED"), QStringLiteral("CANCELED") };
inline const QStringList kUnitTypes { QStringLiteral("APARTMENT"), QStringLiteral("PARKING"),
    QStringLiteral("CELLAR"), QStringLiteral("COMMERCIAL_LOCAL") };

// The price and surface bounds, applied on the loaded rows only. Inclusive.
struct UnitBounds {
    std::optional<double> minPrice {};
    std::optional<double> maxPrice {};
    std::optional<double> minSurface {};
    std::optional<double> maxSurface {};

    int count() const;
};

// The price a bound judges: including VAT, else excluding it.
std::optional<double> unitBoundPrice(const RealEstateUnitListItem& unit);
// A unit without price goes only under a price bound, one without living surface only under a
// surface bound.
QList<RealEstateUnitListItem> applyUnitBounds(
    const QList<RealEstateUnitListItem>& units, const UnitBounds& bounds);

// The counts of the key figures over the shown rows.
struct UnitKpis {
    int total = 0;
    int available = 0;
    int reserved = 0;
    int sold = 0;
    int delivered = 0;
    int canceled = 0;
    double portfolio = 0; // excluding VAT, a missing price counting 0

    // "37.5%", "-" without units.
    QString share(int count) const;
    // (sold + delivered) / (total - cancelled); "0.0%" when nothing is for sale.
    QString salesRate() const;
};
UnitKpis unitKpis(const QList<RealEstateUnitListItem>& units);

// The selection after a load: the same unit when it is still there, else the first, else none.
std::optional<RealEstateUnitListItem> reselectUnit(
    const QList<RealEstateUnitListItem>& result, std::optional<qint64> selectedId);

// The choices of the block and floor filters: distinct, in code-unit and numeric order.
QStringList unitBlockChoices(const QList<RealEstateUnitListItem>& units);
QList<qint64> unitFloorChoices(const QList<RealEstateUnitListItem>& units);

// "RDC", "1er", "2ème" .. "10ème", then the number and "ème" (-1ème, 11ème).
QString unitFloorLabel(qint64 floor);
// The panel's subtitle wording: "RDC", "1er étage", "3e étage", "-1e étage".
QString unitFloorWording(qint64 floor);
// The number, else "#" and the id.
QString unitReference(const RealEstateUnitListItem& unit);
// The price (including VAT, else excluding) over the surface (living, else total), without
// decimals, then " / m²"; "-" when either is missing or the surface is 0.
QString unitPriceLabel(const RealEstateUnitListItem& unit);
// A surface rounded to the whole square metre, "-" without one.
QString unitSurfaceText(const std::optional<double>& surface);

// One page of the list: the page shown (the asked one held within the pages, the asked index
// itself untouched), its rows and the bar's words.
struct UnitPageSlice {
    int pageCount = 1;
    int shownPage = 0;
    int from = 0; // index of the first row
    int rows = 0;
    QString text {}; // "Affichage 21 à 23 sur 23 unités"
    bool previousEnabled = false;
    bool nextEnabled = false;
    int buttonCount = 1; // at most 7, then "..."
    bool ellipsis = false;
};
UnitPageSlice unitPageSlice(int total, int pageSize, int page);

// One operation on a unit: its key for the dispatcher and the words of the place offering it.
struct UnitAction {
    QString key;
    QString label;
    bool operator==(const UnitAction&) const = default;
};
// A grid card's buttons, in order: reserve, view the reservation, create the contract, view the
// contract ("Voir le dossier" once delivered), deliver.
QList<UnitAction> unitCardActions(const RealEstateUnitListItem& unit);
// The row menu's and the panel's entries, in order: reserve, create a contract, view the
// reservation, view the contract, deliver, delete.
QList<UnitAction> unitMenuActions(const RealEstateUnitListItem& unit);

// One block of the plan: its label ("Sans bloc" for units without one), its unit count, its top
// floor (a missing floor is 0, never below 0) and its sold share (sold or delivered), a whole
// percentage rounded half away from zero.
struct PlanBlock {
    QString label;
    int units = 0;
    qint64 topFloor = 0;
    int soldPercent = 0;
};
inline const QString kPlanNoBlock = QStringLiteral("Sans bloc");
// In code-unit order ("B10" before "B2"), "Sans bloc" among them by the same rule.
QList<PlanBlock> planBlocks(const QList<RealEstateUnitListItem>& units);
// The floors of a block's units, a missing floor counting as 0, ascending.
QList<qint64> planFloors(const QList<RealEstateUnitListItem>& units, const QString& block);
// A block's units on one floor, by unit number in code-unit order (none sorts as empty).
QList<RealEstateUnitListItem> planFloorUnits(
    const QList<RealEstateUnitListItem>& units, const QString& block, qint64 floor);
// How many of a floor's n units the blueprint's upper row holds: ceil(n / 2).
int planUpperRowCount(int units);
// True when every unit of the floor has its four position figures: the canvas, else the blueprint.
bool planFullyPositioned(const QList<RealEstateUnitListItem>& floorUnits);
// The zoom one step (±0.1) further, kept within 0.5 and 2.0, and its text ("70%").
double planZoomStep(double zoom, int direction);
QString planZoomText(double zoom);

} // namespace zantiro
