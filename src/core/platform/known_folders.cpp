#include "core/platform/known_folders.h"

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
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

} // namespace zantiro
