/*
 * Gives the display text and the rules for units, their rows in the browser, proposed matches and
 * import errors. A unit and a browser row share one typology function, so the same apartment reads
 * alike in both. What a row offers depends on its status and, for opening a reservation or a
 * contract, on the matching id being set. The rules build on each other: canCreateContract relies
 * on canViewReservation, so a change to the latter moves both.
 */
#include "features/real_estate/domain/real_estate_unit.h"

#include "common/dates/day_text.h"
#include "features/real_estate/domain/real_estate_labels.h"

namespace zantiro {

namespace {

QString typology(const QString& unitType, const std::optional<qint64>& roomCount)
{
    // Only the presence of a count matters, so 0 gives "S+0". An apartment without a count reads
    // "Appartement", and a parking space with a count still reads "Parking".
    if (unitType == u"APARTMENT" && roomCount)
        return QStringLiteral("S+%1").arg(*roomCount);
    return unitTypeLabel(unitType);
}

} // namespace

QString unitTypeLabel(const QString& code)
{
    return labelOf(code,
        {
            { "APARTMENT", "Appartement" },
            { "PARKING", "Parking" },
            { "CELLAR", "Cellier" },
            { "COMMERCIAL_LOCAL", "Local commercial" },
        });
}

QString RealEstateUnit::typeLabel() const { return unitTypeLabel(unitType); }

QString RealEstateUnit::typologyLabel() const { return typology(unitType, roomCount); }

QString RealEstateUnit::displayLabel() const
{
    QStringList pieces;
    // The type label is wrapped in an optional because the elements of the braced list must share
    // one type. The list order is the display order.
    for (const std::optional<QString>& piece : { std::optional<QString>(typeLabel()), block, unitNumber }) {
        if (piece && !piece->trimmed().isEmpty())
            pieces.append(*piece);
    }
    // The fallback below is reached only when the type label, the block and the number are all
    // blank.
    if (!pieces.isEmpty())
        return pieces.join(QLatin1Char(' '));
    // An unsaved unit has no number to show.
    return id ? QStringLiteral("Unité #%1").arg(*id) : QStringLiteral("Unité");
}

QString RealEstateUnit::statusLabel() const
{
    return labelOf(status,
        {
            { "AVAILABLE", "Disponible" },
            { "RESERVED", "Réservée" },
            { "SOLD", "Vendue" },
            { "DELIVERED", "Livrée" },
            { "CANCELED", "Annulée" },
        });
}

bool RealEstateUnit::isAvailable() const { return status == u"AVAILABLE"; }

bool RealEstateUnit::isSold() const { return status == u"SOLD"; }

QString RealEstateUnitListItem::typologyLabel() const { return typology(unitType, roomCount); }

QString RealEstateUnitListItem::disponibiliteLabel() const
{
    if (status == u"AVAILABLE")
        return QStringLiteral("Disponible immédiatement");
    if (status == u"RESERVED") {
        // The expiry date may be missing on a reserved row; the text then drops the date and keeps
        // the status.
        return reservationExpirationDate
            ? QStringLiteral("Réservée jusqu'au ") + DayText::slashed(*reservationExpirationDate)
            : QStringLiteral("Réservée");
    }
    if (status == u"SOLD")
        return QStringLiteral("Vendue");
    if (status == u"DELIVERED")
        return deliveryDate ? QStringLiteral("Livrée le ") + DayText::slashed(*deliveryDate)
                            : QStringLiteral("Livrée");
    if (status == u"CANCELED")
        return QStringLiteral("Non disponible");
    // A status not handled above shows as its raw code, as in the label tables.
    return status;
}

bool RealEstateUnitListItem::canReserve() const { return status == u"AVAILABLE"; }

bool RealEstateUnitListItem::canDelete() const { return status == u"AVAILABLE"; }

// A cancelled unit can be edited but not deleted or reserved.
bool RealEstateUnitListItem::canEdit() const { return status == u"AVAILABLE" || status == u"CANCELED"; }

bool RealEstateUnitListItem::canDeliver() const { return status == u"SOLD"; }

bool RealEstateUnitListItem::canViewReservation() const
{
    return status == u"RESERVED" && activeReservationId.has_value();
}

bool RealEstateUnitListItem::canCreateContract() const
{
    // A free unit can be sold directly. A reserved one needs its reservation id: RESERVED without
    // an id offers neither the reservation nor a contract.
    return status == u"AVAILABLE" || canViewReservation();
}

bool RealEstateUnitListItem::canViewContract() const
{
    // Delivery does not close access to the contract: a DELIVERED row with a contract id still
    // opens it.
    return (status == u"SOLD" || status == u"DELIVERED") && activeContractId.has_value();
}

QString RealEstateUnitMatch::categoryLabel() const
{
    return labelOf(matchCategory,
        {
            { "EXACT", "Exacte" },
            { "PARTIAL", "Partielle" },
            { "OUTSIDE_CRITERIA", "Hors critères" },
        });
}

bool RealEstateUnitImportError::isDuplicate() const
{
    return code == u"DUPLICATE_IN_FILE" || code == u"DUPLICATE_IN_DB";
}

} // namespace zantiro
