#pragma once

#include <QString>

namespace zantiro {

// The company's business sector, stored by the sign-in under "sectorType".
enum class SectorType { retail, jewelry, restaurant };

// "JEWELRY" and "RESTAURANT" name their sectors, in any case; any other text is retail.
SectorType sectorTypeFromText(const QString& text);

} // namespace zantiro
