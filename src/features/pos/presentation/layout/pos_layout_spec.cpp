/*
 * Maps a width to one of three shared layout specs, and a mode to its name.
 */
#include "features/pos/presentation/layout/pos_layout_spec.h"

namespace zantiro {

const PosLayoutSpec PosLayoutSpec::compact { PosLayoutMode::compact };
const PosLayoutSpec PosLayoutSpec::medium { PosLayoutMode::medium };
const PosLayoutSpec PosLayoutSpec::expanded { PosLayoutMode::expanded };

QString posLayoutModeName(PosLayoutMode mode)
{
    switch (mode) {
    case PosLayoutMode::compact:
        return QStringLiteral("compact");
    case PosLayoutMode::medium:
        return QStringLiteral("medium");
    case PosLayoutMode::expanded:
        break;
    }
    return QStringLiteral("expanded");
}

PosLayoutSpec PosLayoutSpec::forWidth(std::optional<double> width)
{
    // The missing width is tested first, as the comparisons read it. Each bound belongs to the
    // wider mode: 599 is compact, 600 medium, 1100 expanded.
    if (!width || *width >= kExpandedFrom)
        return expanded;
    return *width < kMediumFrom ? compact : medium;
}

} // namespace zantiro
