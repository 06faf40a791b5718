/*
 * Restricts files and folders to their owner through Unix permission bits; elsewhere only the
 * folder creation has an effect.
 */
#include "core/platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace zantiro {

namespace {

#ifdef Q_OS_UNIX
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// The execute bit lets the owner enter the folder: 0600 becomes 0700.
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;
#endif

} // namespace

// Only the last folder of the path gets these permissions; parents created on the way follow the
// umask.
bool makePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
#ifdef Q_OS_UNIX
    return QFile::setPermissions(path, kOwnerFolder);
#else
    return true;
#endif
}

void keepPrivate(QFileDevice& file)
{
#ifdef Q_OS_UNIX
    file.setPermissions(kOwnerFile);
#else
    Q_UNUSED(file);
#endif
}

void keepPrivate(const QString& filePath)
{
#ifdef Q_OS_UNIX
    QFile::setPermissions(filePath, kOwnerFile);
#else
    Q_UNUSED(filePath);
#endif
}

void createPrivateFiles()
{
#ifdef Q_OS_UNIX
    ::umask(077);
#endif
}

} // namespace zantiro
