/*
 * Turns a till layout into its name and back; the way back compares with posLayoutName, so the
 * names are written once.
 */
#include "features/pos/state/pos_layout.h"

#include <array>

namespace zantiro {

namespace {
// A layout left out of this list would have a name that posLayoutFromName cannot read back.
constexpr std::array kLayouts { PosLayout::scan, PosLayout::grid, PosLayout::kiosk };
}

QString posLayoutName(PosLayout layout)
{
    switch (layout) {
    case PosLayout::scan:
        return QStringLiteral("scan");
    case PosLayout::kiosk:
        return QStringLiteral("kiosk");
    case PosLayout::grid:
        break;
    }
    return QStringLiteral("grid");
}

std::optional<PosLayout> posLayoutFromName(const QString& name)
{
    for (const PosLayout layout : kLayouts) {
        if (posLayoutName(layout) == name)
            return layout;
    }
    return std::nullopt;
}

} // namespace zantiro
