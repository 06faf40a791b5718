/*
 * Reads a chosen file whole into memory under a size limit. The path is checked first for
 * existence, kind and size on disk, then the content is read in chunks and counted again, since
 * the size on disk may not match what is read. Failures leave as exceptions whose French text can
 * name the file but not its folder.
 */
#include "core/platform/picked_file.h"

#include "core/util/byte_size_text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zantiro {

namespace {

constexpr qint64 kChunk = 256 * 1024;

[[noreturn]] void cannotRead(const QString& name)
{
    throw std::runtime_error(
        QStringLiteral("Impossible de lire le fichier « %1 ». Vérifiez qu'il existe et réessayez.")
            .arg(name)
            .toStdString());
}

} // namespace

FileTooLargeError::FileTooLargeError(qint64 fileSize, qint64 limit)
    : std::runtime_error(
        QStringLiteral("Fichier trop volumineux : %1 au plus.").arg(byteSizeText(limit)).toStdString())
    , size(fileSize)
    , maxBytes(limit)
{
}

PickedFile readPickedFile(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // isFile() follows a link to what it names: a device or a pipe is not a file to read.
    if (!info.exists())
        cannotRead(name);
    if (!info.isFile())
        throw std::runtime_error(QStringLiteral("« %1 » n'est pas un fichier ordinaire : il n'a pas été lu.")
                                     .arg(name)
                                     .toStdString());
    if (info.size() > maxBytes)
        throw FileTooLargeError(info.size(), maxBytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        cannotRead(name);
    QByteArray bytes;
    bytes.reserve(std::min(info.size(), maxBytes));
    for (;;) {
        // One byte more than the limit is allowed in: with maxBytes 10 and 10 bytes read, room is
        // 1, and an eleventh byte proves the file too large while an empty read ends it.
        const qint64 room = maxBytes + 1 - bytes.size();
        const QByteArray chunk = file.read(std::min(kChunk, room));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > maxBytes)
            throw FileTooLargeError(bytes.size(), maxBytes);
    }
    // An empty chunk means either the end of the file or a failed read; only the error state tells
    // them apart.
    if (file.error() != QFileDevice::NoError)
        cannotRead(name);
    return { name, std::move(bytes) };
}

} // namespace zantiro
