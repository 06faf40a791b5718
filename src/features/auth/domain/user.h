#pragma once

#include <QString>

namespace zantiro {

// The signed-in user as the domain sees it.
struct User {
    QString username;
};

// The company's business sector.
enum class SectorType { retail, jewelry, restaurant };

// "JEWELRY" and "RESTAURANT" name their sectors; any other text is retail.
SectorType sectorTypeFromText(const QString& text);

} // namespace zantiro
