#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// How a till view arranges itself, chosen from the width it is given.
enum class PosLayoutMode { compact, medium, expanded };

// "compact", "medium" or "expanded": the end of the test keys of layout-dependent views.
QString posLayoutModeName(PosLayoutMode mode);

// The mode handed to the till's views.
struct PosLayoutSpec {
    PosLayoutMode mode = PosLayoutMode::expanded;

    static const PosLayoutSpec compact;
    static const PosLayoutSpec medium;
    static const PosLayoutSpec expanded;

    static constexpr double kMediumFrom = 600;
    static constexpr double kExpandedFrom = 1100;

    // Below 600 compact, below 1100 medium, else (and without a bound) expanded.
    static PosLayoutSpec forWidth(std::optional<double> width);

    friend bool operator==(const PosLayoutSpec&, const PosLayoutSpec&) = default;
};

} // namespace zantiro
