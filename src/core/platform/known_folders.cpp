#include "core/platform/known_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
// windows.h first: it declares what these use.
#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace zantiro {

namespace {

#ifdef Q_OS_WIN
// The user's %LOCALAPPDATA% as the shell names it (not the environment's variable, which any parent
// process may set), in Qt's separators; empty when the shell has none.
QString localAppData()
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

// Whether `path` lies inside `folder`, both as the file system resolves them (links and
// junctions followed); Windows compares names without case.
bool liesInside(const QString& path, const QString& folder)
{
    const QString inner = QFileInfo(path).canonicalFilePath();
    const QString outer = QFileInfo(folder).canonicalFilePath();
    if (inner.isEmpty() || outer.isEmpty())
        return false;
    return inner.startsWith(outer.endsWith(u'/') ? outer : outer + u'/', Qt::CaseInsensitive);
}
#endif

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
#ifdef Q_OS_WIN
    // Windows keeps no owner bits (setPermissions only sets the read-only attribute): a folder
    // inside the user's %LOCALAPPDATA% inherits its rights (the user, SYSTEM, the administrators),
    // which no other user of the computer has. A folder elsewhere (a shared drive, the public
    // profile) is refused rather than trusted.
    if (!liesInside(folder, localAppData()))
        return QString();
#else
    if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
#endif
    return folder;
}

} // namespace zantiro
