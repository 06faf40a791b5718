#pragma once

#include <QString>
#include <QUrl>

namespace zantiro {

// Opens a file or a URL with the application the system chose for it.
class SystemOpener {
public:
    virtual ~SystemOpener() = default;

    // False when nothing could open it.
    virtual bool openUrl(const QUrl& url) = 0;
    bool openFile(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }
};

} // namespace zantiro
