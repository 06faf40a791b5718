/*
 * Maps sector text to the enum after trimming and upper-casing it: " jewelry " gives jewelry,
 * "bakery" gives retail.
 */
#include "core/session/sector_type.h"

namespace zantiro {

SectorType sectorTypeFromText(const QString& text)
{
    const QString upper = text.trimmed().toUpper();
    if (upper == QStringLiteral("JEWELRY"))
        return SectorType::jewelry;
    if (upper == QStringLiteral("RESTAURANT"))
        return SectorType::restaurant;
    return SectorType::retail;
}

} // namespace zantiro
