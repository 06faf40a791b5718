#pragma once

#include "core/network/request_options.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace zantiro {

class DioClient;

// The longest file the app takes from the server as a download (an export, a report): a longer
// answer is refused, and never held whole.
inline constexpr qint64 kMaxDownloadBytes = 64 * 1024 * 1024;

// What a downloaded file must be, checked on its first bytes before anything is kept.
enum class DownloadKind {
    pdf, // starts with "%PDF-"
    text, // a CSV or another text export: never an HTML page (a sign-in or error page)
    any,
};

struct FileDownload {
    QString path; // a full URL or a path after the base URL
    QueryParameters query = {};
    QString accept = QStringLiteral("*/*");
    DownloadKind kind = DownloadKind::any;
    qint64 maxBytes = kMaxDownloadBytes;
};

// A GET whose answer goes straight into the file at `target` as it arrives, through the client's
// interceptors: the file is there whole once this returns, or left as it was. Returns the bytes
// written. Fails with an ApiError in French for a refused answer (the server's words), an answer
// past maxBytes (said as too large, refused from its Content-Length or as soon as it passes), an
// empty one, or one of another kind than asked (an HTML page as a CSV, anything but a PDF as a PDF);
// with a std::runtime_error in words when the file cannot be written.
QCoro::Task<qint64> downloadToFile(DioClient& client, FileDownload download, QString target);

// Whether the first bytes of an answer fit the kind asked (at most the first 64 are read).
bool fitsDownloadKind(DownloadKind kind, QByteArrayView head);

} // namespace zantiro
