/*
 * Shortens transitions to zero when the environment switches animations off, a choice read once,
 * at the first call.
 */
#include "core/theme/motion.h"

#include <QString>
#include <QtGlobal>

namespace zantiro {

std::chrono::milliseconds transitionDuration(std::chrono::milliseconds designed)
{
    static const bool off = qEnvironmentVariable("ZANTIRO_ANIMATIONS") == QLatin1String("off");
    return off ? std::chrono::milliseconds(0) : designed;
}

} // namespace zantiro
