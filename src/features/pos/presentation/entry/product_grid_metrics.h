#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"

namespace zantiro {

// The catalogue's tile geometry, from the width the grid itself is given.
struct ProductGridMetrics {
    double articleMaxExtent = 0; // the widest an article tile may be
    double familyMaxExtent = 0;
    int spacing = 0; // between tiles, both ways
    int margin = 0; // around the grid, and the header's side margin
    double articleAspectRatio = 0; // width to height
    bool dense = true;

    static constexpr double kFamilyAspectRatio = 1.05;

    friend bool operator==(const ProductGridMetrics&, const ProductGridMetrics&) = default;
};

// Three width bands (below 520, below 720, from 720); outside the expanded mode tiles are at most
// 200 wide whatever the band.
ProductGridMetrics resolveProductGridMetrics(const PosLayoutSpec& spec, double width);

} // namespace zantiro
