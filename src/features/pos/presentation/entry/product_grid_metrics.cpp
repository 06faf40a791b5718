/*
 * Chooses tile sizes, gaps and ratios by width band, then overrides the widest extents outside the
 * expanded mode.
 */
#include "features/pos/presentation/entry/product_grid_metrics.h"

namespace zantiro {

namespace {

constexpr double kNarrowBelow = 520;
constexpr double kWideFrom = 720;
constexpr double kFoldedMaxExtent = 200;

} // namespace

ProductGridMetrics resolveProductGridMetrics(const PosLayoutSpec& spec, double width)
{
    ProductGridMetrics m;
    if (width < kNarrowBelow)
        m = { 150, 150, 4, 6, 1.65, true };
    else if (width < kWideFrom)
        m = { 160, 170, 5, 8, 1.85, true };
    else
        m = { 180, 190, 6, 10, 2.1, true };
    // Only the extents change: at width 600 they become 200, while spacing 5 and ratio 1.85 stay.
    if (spec.mode != PosLayoutMode::expanded) {
        m.articleMaxExtent = kFoldedMaxExtent;
        m.familyMaxExtent = kFoldedMaxExtent;
    }
    return m;
}

} // namespace zantiro
