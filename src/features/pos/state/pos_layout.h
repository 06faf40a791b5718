#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// The cashier's choice of till page, kept by name in "posLayout".
enum class PosLayout { scan, grid, kiosk };

QString posLayoutName(PosLayout layout);
// The layout of exactly that name (case counts); none for any other text.
std::optional<PosLayout> posLayoutFromName(const QString& name);

} // namespace zantiro
