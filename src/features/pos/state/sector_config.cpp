/*
 * Holds the quantity rules of three sectors, picks one set by a given or stored sector, and rounds
 * quantities to the decimals of that set.
 */
#include "features/pos/state/sector_config.h"

#include "core/platform/preferences.h"
#include "core/session/session_service.h"

namespace zantiro {

const SectorConfig SectorConfig::retail { SectorType::retail, QStringLiteral("pcs"), 3, 1, 1, false };
const SectorConfig SectorConfig::jewelry { SectorType::jewelry, QStringLiteral("g"), 3, 0.005, 0.001, true };
const SectorConfig SectorConfig::restaurant { SectorType::restaurant, QStringLiteral("pcs"), 0, 1, 1, false };

const SectorConfig& SectorConfig::forSector(SectorType sector)
{
    switch (sector) {
    case SectorType::jewelry:
        return jewelry;
    case SectorType::restaurant:
        return restaurant;
    case SectorType::retail:
        break;
    }
    // Reached by retail and by a value outside the enum.
    return retail;
}

QCoro::Task<SectorConfig> SectorConfig::load(const Preferences& preferences)
{
    co_return forSector(
        sectorTypeFromText(preferences.getString(SessionService::kSectorType).value_or(QString())));
}

// Goes through decimal text: with 3 decimals, 1.23456 is written "1.235" and read back as 1.235.
double SectorConfig::roundQ(double x) const { return QString::number(x, 'f', qtyDecimals).toDouble(); }

} // namespace zantiro
