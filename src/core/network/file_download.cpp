/*
 * Streams the answer of a GET into a QSaveFile, so that the target changes only at the final
 * commit. The coroutine waits for the headers, refuses what they already rule out, then lets the
 * stream's signals fill a shared Receiving record while it waits on that record's Completion. The
 * handlers raise flags and stop the stream; the coroutine turns the flags into errors after it
 * wakes. Handlers must be connected before start() and cut off before the file goes.
 */
#include "core/network/file_download.h"

#include "core/network/answer_size_limit.h"
#include "core/network/api_error.h"
#include "core/network/completion.h"
#include "core/network/dio_client.h"
#include "core/network/response_stream.h"
#include "core/network/transport_error.h"

#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <optional>
#include <stdexcept>

namespace zantiro {

namespace {

// Room for what fitsDownloadKind looks for: 5 bytes for a PDF; for text a 3-byte mark, up to 47
// blanks and the 14 characters of a doctype.
constexpr qsizetype kHeadBytes = 64;

// The callers here keep the default status: the transport accepted the answer, and only its
// content is refused.
ApiError downloadFailure(const QString& words, const QString& code, int status = 200)
{
    return ApiError(std::nullopt, std::nullopt, status, words, code, std::nullopt);
}

ApiError tooLarge(qint64 maxBytes)
{
    return downloadFailure(AnswerSizeLimit::messageFor(maxBytes), QStringLiteral("ANSWER_TOO_LARGE"));
}

ApiError otherKind(DownloadKind kind)
{
    return downloadFailure(kind == DownloadKind::pdf
            ? QStringLiteral(
                "Le serveur n'a pas envoyé un document PDF : rien n'a été enregistré. Réessayez plus tard.")
            : QStringLiteral("Le serveur n'a pas envoyé le fichier attendu : rien n'a été enregistré. "
                             "Réessayez plus tard."),
        kind == DownloadKind::pdf ? QStringLiteral("NOT_A_PDF") : QStringLiteral("NOT_THE_FILE"));
}

// What one streamed answer did, filled by its signals.
struct Receiving {
    std::shared_ptr<Completion> done = std::make_shared<Completion>();
    // Borrowed from the coroutine's frame: valid only while downloadToFile runs.
    QSaveFile* file = nullptr;
    // Counts a chunk before it is written, so a failed write is not taken for an empty answer.
    qint64 written = 0;
    QByteArray head;
    // Stays false for an answer shorter than kHeadBytes, which is then judged after its end.
    bool headChecked = false;
    bool tooLarge = false;
    bool wrongKind = false;
    bool writeFailed = false;
    std::optional<QString> broken;
};

} // namespace

bool fitsDownloadKind(DownloadKind kind, QByteArrayView head)
{
    switch (kind) {
    case DownloadKind::pdf:
        return head.startsWith("%PDF-");
    case DownloadKind::text: {
        // The byte order mark is not white space to trimmed(): left in place, it would hide an
        // HTML page behind it.
        QByteArrayView rest = head;
        if (rest.startsWith("\xEF\xBB\xBF"))
            rest = rest.sliced(3);
        rest = rest.trimmed();
        // 14 is the length of "<!doctype html"; lower case makes "<!DOCTYPE HTML" match too.
        const QByteArray start = rest.first(std::min<qsizetype>(rest.size(), 14)).toByteArray().toLower();
        return !start.startsWith("<!doctype html") && !start.startsWith("<html");
    }
    case DownloadKind::any:
        break;
    }
    return true;
}

// The client is used only to start the request; download and target are taken by value because
// they are read again after the waits.
QCoro::Task<qint64> downloadToFile(DioClient& client, FileDownload download, QString target)
{
    HttpOptions options;
    options.responseType = ResponseType::stream;
    options.headers.set(QByteArrayLiteral("Accept"), download.accept.toUtf8());
    // A success of the transport is a file (204: an empty one); any other status is read whole, as
    // a refusal.
    options.validateStatus = [](int status) { return status >= 200 && status < 300; };
    // A refusal is read whole: never past the file's own bound.
    options.maxResponseBytes = download.maxBytes;
    std::optional<Response> head;
    // Only a TransportError is translated to an ApiError; another exception leaves as it came.
    std::optional<ApiError> refused;
    try {
        QCoro::Task<Response> asking
            = client.dio().request(QByteArrayLiteral("GET"), download.path, download.query, {}, options);
        head = co_await asking;
    } catch (const TransportError& error) {
        refused = DioClient::_toApiError(nullptr, &error);
    }
    if (refused)
        throw *refused;
    const std::shared_ptr<ResponseStream> stream = head->stream;
    if (!stream)
        throw downloadFailure(
            QStringLiteral("Le fichier est vide : le serveur n'a envoyé aucune donnée. Réessayez plus tard."),
            QStringLiteral("EMPTY_DOCUMENT"));
    // A missing or unreadable length does not refuse the download: the count kept chunk by chunk
    // is then the only bound. With the default limit, a declared 67108864 bytes passes and
    // 67108865 is refused before any file is opened.
    bool knownLength = false;
    const qint64 length = head->headers.value("Content-Length").trimmed().toLongLong(&knownLength);
    if (knownLength && length > download.maxBytes) {
        stream->cancel();
        throw tooLarge(download.maxBytes);
    }

    // Bytes go to a temporary file that is dropped unless commit() is reached, so each throw below
    // leaves the target as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        stream->cancel();
        throw std::runtime_error(
            QStringLiteral("Impossible d'écrire le fichier %1. Choisissez un autre dossier et réessayez.")
                .arg(QFileInfo(target).fileName())
                .toStdString());
    }
    // Shared with the handlers, since a queued one may still hold it when this frame has ended.
    const auto receiving = std::make_shared<Receiving>();
    receiving->file = &file;
    // The handlers capture a plain pointer: a shared one, stored in the stream's own connections,
    // would keep the stream alive through itself.
    ResponseStream* source = stream.get();
    // Whatever ends this frame, the stream writes no more into its file.
    struct Unhook {
        ResponseStream* source;
        // Declared after the stream and the file, so it runs before either is released.
        // Disconnecting comes first, so that cancel() cannot reach the handlers.
        ~Unhook()
        {
            source->disconnect();
            source->cancel();
        }
    } unhook { source };
    const auto stop = [receiving, source] {
        source->cancel();
        // Out of the signal that stopped it before the waiter goes on (and drops the stream).
        QMetaObject::invokeMethod(
            source, [receiving] { receiving->done->complete(); }, Qt::QueuedConnection);
    };
    QObject::connect(
        source, &ResponseStream::chunk, source, [receiving, stop, download](const QByteArray& bytes) {
            Receiving& r = *receiving;
            if (!r.headChecked) {
                // Chunks of 40 and 100 bytes give the head 40, then 24: the check runs on the
                // second chunk, before that one is written.
                r.head += bytes.first(std::min<qsizetype>(bytes.size(), kHeadBytes - r.head.size()));
                if (r.head.size() >= kHeadBytes) {
                    r.headChecked = true;
                    if (!fitsDownloadKind(download.kind, r.head)) {
                        r.wrongKind = true;
                        return stop();
                    }
                }
            }
            r.written += bytes.size();
            // Tested before the write: with a limit of 100, chunks of 60 and 50 stop at 110, and
            // only the first 60 reach the temporary file.
            if (r.written > download.maxBytes) {
                r.tooLarge = true;
                return stop();
            }
            if (r.file->write(bytes) != bytes.size()) {
                r.writeFailed = true;
                return stop();
            }
        });
    // Queued for the same reason as stop: the waiter may release the stream, which must not happen
    // inside its own signal.
    QObject::connect(
        source, &ResponseStream::finished, source, [receiving] { receiving->done->complete(); },
        Qt::QueuedConnection);
    QObject::connect(
        source, &ResponseStream::failed, source,
        [receiving](const QString& message) {
            receiving->broken = message;
            receiving->done->complete();
        },
        Qt::QueuedConnection);
    // Started only once the handlers are connected, or the first chunks could be lost.
    source->start();
    co_await receiving->done->wait();

    const Receiving& r = *receiving;
    // An answer under 64 bytes, such as a short HTML page sent for a CSV, is judged here. The
    // other failures are excluded first, so a cut connection is not reported as a wrong kind.
    if (!r.tooLarge && !r.wrongKind && !r.writeFailed && !r.broken && !r.headChecked
        && !fitsDownloadKind(download.kind, r.head))
        throw otherKind(download.kind);
    if (r.tooLarge)
        throw tooLarge(download.maxBytes);
    if (r.wrongKind)
        throw otherKind(download.kind);
    if (r.broken)
        throw ApiError(std::nullopt, std::nullopt, 0, *r.broken,
            kindName(TransportErrorKind::connectionError), std::nullopt);
    if (r.written == 0)
        throw downloadFailure(
            QStringLiteral("Le fichier est vide : le serveur n'a envoyé aucune donnée. Réessayez plus tard."),
            QStringLiteral("EMPTY_DOCUMENT"));
    // After a failed write, commit() is not even tried; otherwise it is the step that puts the
    // file in place, and its failure counts as a write failure.
    if (r.writeFailed || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Impossible d'écrire le fichier %1. Choisissez un autre dossier et réessayez.")
                .arg(QFileInfo(target).fileName())
                .toStdString());
    co_return r.written;
}

} // namespace zantiro
