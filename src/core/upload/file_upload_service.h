#pragma once

#include "core/network/write_intent.h"
#include "core/state/providers.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace zantiro {

class DioClient;

// Uploads a picked image through the raw pipeline (the interceptors' headers, but transport
// failures rather than ApiError), and turns a stored image path into an address to show.
class FileUploadService {
public:
    explicit FileUploadService(DioClient& client);

    // The URL or path under which the server stored the file, sent under the key of the user's
    // intent. Throws TransportError for a refusal, EmptyAnswerError "URL image vide." when the
    // answer names none (the file may be stored all the same).
    QCoro::Task<QString> uploadImage(QString fileName, QByteArray bytes, IdempotencyKey key);
    // Absolute URLs unchanged; a stored path appended to the client's base URL.
    QString fullImageUrl(const QString& path) const;
    // The bytes of the picture at fullImageUrl(path), at most kMaxImageBytes. Throws ApiError.
    QCoro::Task<QByteArray> loadImage(QString path);
    static constexpr qint64 kMaxImageBytes = 10 * 1024 * 1024;

private:
    DioClient& m_client;
};

extern const Provider<std::shared_ptr<FileUploadService>> fileUploadServiceProvider;

} // namespace zantiro
