#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace zantiro {

// A file the user chose, read whole.
struct PickedFile {
    QString name; // without its folder
    QByteArray bytes;
    qint64 size() const { return bytes.size(); }
};

// The largest file a picker reads when its caller names no smaller limit.
inline constexpr qint64 kMaxPickedFileBytes = 32 * 1024 * 1024;

// A chosen file above the size its caller takes; it was not read (beyond the limit).
class FileTooLargeError : public std::runtime_error {
public:
    FileTooLargeError(qint64 size, qint64 maxBytes);
    qint64 size; // what was known of it: its size on disk, or the limit passed while reading
    qint64 maxBytes;
};

// The one way a chosen file is read: only a regular file (not a device such as /dev/zero, a pipe
// or a folder), and never more than maxBytes of it, whatever its size on disk says (a device
// reports 0, a file may grow while read). Throws FileTooLargeError or std::runtime_error saying
// in French what stopped it, without the path.
PickedFile readPickedFile(const QString& path, qint64 maxBytes = kMaxPickedFileBytes);

} // namespace zantiro
