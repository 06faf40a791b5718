#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// The bundled glyph shown for a menu item's icon key; the outlined circle for an unknown key.
QString sidebarIconName(const std::optional<QString>& key);

} // namespace zantiro
