#pragma once

#include <QString>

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

// The mode's name in object names and keys.
inline QString appLayoutModeName(AppLayoutMode mode)
{
    switch (mode) {
    case AppLayoutMode::compact:
        return QStringLiteral("compact");
    case AppLayoutMode::medium:
        return QStringLiteral("medium");
    case AppLayoutMode::expanded:
        break;
    }
    return QStringLiteral("expanded");
}

} // namespace zantiro
