#include "core/platform/host_platform.h"

#include <QSysInfo>

namespace zantiro {

QString hostPlatformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    // Another system: the name Qt knows it by, never an empty line.
    const QString name = QSysInfo::productType();
    return name.isEmpty() ? QSysInfo::kernelType() : name;
#endif
}

} // namespace zantiro
