#pragma once

#include <QFileInfo>
#include <QString>

namespace zantiro::test {

// Nobody but its owner may read, write or enter it (always true where the system has no such modes).
inline bool ownerOnly(const QString& path)
{
#ifdef Q_OS_UNIX
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return QFileInfo::exists(path) && (QFileInfo(path).permissions() & others) == QFileDevice::Permissions();
#else
    return QFileInfo::exists(path);
#endif
}

} // namespace zantiro::test
