#pragma once

#include <QString>

class QLoggingCategory;

namespace zantiro {

// A programming fault the program survives (a key registered twice): the caller refuses what was
// asked and this says so. A debug build reports it as a failed assertion, at the critical level,
// which QT_FATAL_CRITICALS=1 turns into a stop under a debugger; the suites run on without it. A
// release build logs it as a warning.
void softAssertFailed(const QLoggingCategory& category, const QString& fault);

} // namespace zantiro
