#pragma once

namespace zantiro {

enum class AppLayoutMode { compact, medium, expanded };

struct AppLayoutSpec {
    static constexpr double kCompactBelow = 600;
    static constexpr double kMediumBelow = 1100;

    // A width that is not a number counts as expanded.
    static constexpr AppLayoutMode modeForWidth(double width)
    {
        if (width < kCompactBelow)
            return AppLayoutMode::compact;
        if (width < kMediumBelow)
            return AppLayoutMode::medium;
        return AppLayoutMode::expanded;
    }
};

} // namespace zantiro
