#include "core/platform/known_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zantiro {

namespace {

std::optional<QString> writable(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> SystemKnownFolders::downloads() const
{
    return writable(QStandardPaths::DownloadLocation);
}

std::optional<QString> SystemKnownFolders::documents() const
{
    return writable(QStandardPaths::DocumentsLocation);
}

QString SystemKnownFolders::temporary() const
{
    // Not the system's temporary folder: every user of the computer can list it and read what
    // lands there.
    return ownFolderIn(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString SystemKnownFolders::ownFolderIn(const QString& root)
{
    if (root.isEmpty())
        return QString();
    const QString folder = QDir(root).filePath(QStringLiteral("fichiers"));
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QString();
    if (!QDir().mkpath(folder))
        return QString();
    if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return folder;
}

} // namespace zantiro
