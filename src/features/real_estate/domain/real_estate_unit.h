#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro {

// "Appartement", "Parking", "Cellier", "Local commercial"; another code shows as itself. Prospects
// and reservations name unit types by the same codes.
QString unitTypeLabel(const QString& code);

// One sellable part of a project (an apartment, a parking space, a cellar, a shop), placed in a
// block and on a floor, with its surfaces, price, sale status and its rectangle on the floor plan
// (left, top, width and height in percent of the plan).
struct RealEstateUnit {
    std::optional<qint64> id;
    qint64 projectId = 0;
    QString unitType = QStringLiteral("APARTMENT");
    std::optional<QString> block;
    std::optional<qint64> floor;
    std::optional<QString> unitNumber;
    std::optional<double> surfaceArea;
    std::optional<double> totalSurfaceArea;
    std::optional<double> salePrice; // excluding tax
    std::optional<QString> orientation;
    std::optional<qint64> roomCount;
    std::optional<QString> photoUrl;
    std::optional<double> positionX;
    std::optional<double> positionY;
    std::optional<double> positionWidth;
    std::optional<double> positionHeight;
    QString status = QStringLiteral("AVAILABLE");
    // The apartment a parking space or a cellar belongs to.
    std::optional<qint64> parentUnitId;
    // Set by the server; never sent back.
    std::optional<QDateTime> saleDate;

    QString typeLabel() const;
    // "S+3" for an apartment of three rooms; otherwise the type label.
    QString typologyLabel() const;
    // Type label, block and number, blank pieces left out ("Appartement B 12"); "Unité #31" when
    // nothing is left.
    QString displayLabel() const;
    // "Disponible", "Réservée", "Vendue", "Livrée", "Annulée"; another code shows as itself.
    QString statusLabel() const;
    bool isAvailable() const;
    bool isSold() const;

    // The same unit when the ids are set and equal; an unsaved unit equals only itself.
    bool operator==(const RealEstateUnit& other) const { return this == &other || (id && id == other.id); }
};

inline size_t qHash(const RealEstateUnit& unit, size_t seed = 0) noexcept
{
    return unit.id ? ::qHash(*unit.id, seed) : seed;
}

// One row of the units browser: a unit of any project with what holds it (reservation, contract).
// Rows are not compared: the browser reloads them whole.
struct RealEstateUnitListItem {
    qint64 id = 0;
    qint64 projectId = 0;
    QString projectName;
    QString unitType = QStringLiteral("APARTMENT");
    std::optional<QString> block;
    std::optional<qint64> floor;
    std::optional<QString> unitNumber;
    std::optional<double> surfaceArea;
    std::optional<double> totalSurfaceArea;
    std::optional<double> salePrice; // excluding tax
    std::optional<double> salePriceTtc; // including tax
    std::optional<QString> orientation;
    std::optional<qint64> roomCount;
    std::optional<QString> photoUrl;
    std::optional<double> positionX;
    std::optional<double> positionY;
    std::optional<double> positionWidth;
    std::optional<double> positionHeight;
    QString status = QStringLiteral("AVAILABLE");
    std::optional<QDateTime> deliveryDate;
    // The client who holds the unit and the reference of the contract that holds it.
    std::optional<QString> occupantLabel;
    std::optional<QString> occupantReference;
    std::optional<int> activeReservationId;
    std::optional<int> activeContractId;
    std::optional<QDateTime> reservationExpirationDate;

    QString typologyLabel() const;
    // "Disponible immédiatement", "Réservée jusqu'au 05/03/2025", "Livrée le 05/03/2025", ...
    QString disponibiliteLabel() const;

    // What the browser offers for the row.
    bool canReserve() const;
    bool canDelete() const;
    bool canEdit() const;
    bool canDeliver() const;
    bool canViewReservation() const;
    bool canCreateContract() const;
    bool canViewContract() const;
};

// A unit proposed for a prospect's requirement, with the criteria it meets and misses.
struct RealEstateUnitMatch {
    RealEstateUnit unit;
    QString projectName;
    QString matchCategory = QStringLiteral("OUTSIDE_CRITERIA");
    QStringList matchedCriteria;
    QStringList unmatchedCriteria;
    QStringList warnings;

    // "Exacte", "Partielle", "Hors critères"; another code shows as itself.
    QString categoryLabel() const;
};

// One refused line of a units import.
struct RealEstateUnitImportError {
    int line = 0;
    std::optional<QString> reference;
    QString code;
    QString message;

    // The line names a unit already in the file or in the project.
    bool isDuplicate() const;
};

// The answer of a units import, trial or real.
struct RealEstateUnitImportResult {
    int totalLines = 0;
    int validLines = 0;
    int invalidLines = 0;
    int duplicateCount = 0;
    // Whether the real import may go ahead.
    bool allowed = false;
    int successCount = 0;
    QList<RealEstateUnitImportError> errors;
};

} // namespace zantiro
