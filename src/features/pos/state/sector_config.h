#pragma once

#include "core/session/sector_type.h"

#include <QCoroTask>
#include <QString>

namespace zantiro {

class Preferences;

// The quantity rules of the company's sector: one constant per sector.
struct SectorConfig {
    SectorType sector = SectorType::retail;
    QString unit; // shown as "Quantité (unit)"
    int qtyDecimals = 3; // every cart quantity is rounded to these
    double qtyStep = 1; // + and - keys, and a catalogue tap on a line already there
    double defaultQty = 1; // a tap or a scan; a typed 0; the least the line dialog accepts
    bool usesPieces = false; // lines count pieces beside the weight

    static const SectorConfig retail;
    static const SectorConfig jewelry;
    static const SectorConfig restaurant;

    static const SectorConfig& forSector(SectorType sector);
    // The rules of the sector stored in "sectorType"; retail when none is stored.
    static QCoro::Task<SectorConfig> load(const Preferences& preferences);

    // x written with qtyDecimals decimals and read back.
    double roundQ(double x) const;

    friend bool operator==(const SectorConfig&, const SectorConfig&) = default;
};

} // namespace zantiro
