#pragma once

#include "features/real_estate/domain/real_estate_project_overview.h"

#include <QColor>
#include <QString>

namespace zantiro {

// The one piece of advice the overview opens with: the first of its rules that holds.
struct ProjectAdvice {
    enum class Tone { blue, red, grey, amber, green };
    Tone tone = Tone::green;
    QString icon; // a bundled glyph name
    QString text;

    QColor color() const;
};

// No unit; a budget overrun; a negative margin on signed sales; late instalments; no real cost
// yet; payments expected tomorrow; else all is well.
ProjectAdvice projectAdvice(const RealEstateProjectOverview& overview, const RealEstateProjectAlerts& alerts);

} // namespace zantiro
