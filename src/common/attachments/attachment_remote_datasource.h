#pragma once

#include "core/platform/picked_file.h"

#include "common/attachments/attachment.h"
#include "core/network/write_intent.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

class DioClient;

// A file chosen by the user, its content loaded.
// The documents attached to server records. Listing, history, download and deletion go through
// the client's JSON and byte operations (ApiError on failure); the two uploads and the metadata
// update go through its raw pipeline and fail with the transport's own errors.
class AttachmentRemoteDatasource {
public:
    static inline const QString kEmptyUpload
        = QStringLiteral("Réponse vide lors de l'envoi de la pièce jointe.");
    static inline const QString kEmptyNewVersion
        = QStringLiteral("Réponse vide lors de l'envoi de la nouvelle version.");
    static inline const QString kEmptyUpdate
        = QStringLiteral("Réponse vide lors de la modification du document.");

    explicit AttachmentRemoteDatasource(DioClient& client);

    QCoro::Task<QList<Attachment>> findByEntity(QString entityType, qint64 entityId);
    // No category: no "category" part at all. Every write goes under the key of the user's intent,
    // given by the caller: none has a default, so a write without its key does not compile.
    QCoro::Task<Attachment> upload(QString entityType, qint64 entityId, PickedFile file,
        std::optional<QString> category, IdempotencyKey key);
    // "Accept" is the content type, "*/*" when there is none.
    QCoro::Task<QByteArray> downloadContent(qint64 id, std::optional<QString> contentType);
    QCoro::Task<> deleteAttachment(qint64 id, IdempotencyKey key);
    QCoro::Task<Attachment> uploadNewVersion(qint64 id, PickedFile file, IdempotencyKey key);
    QCoro::Task<QList<Attachment>> fetchVersions(qint64 id);
    QCoro::Task<Attachment> updateMetadata(
        qint64 id, std::optional<QString> category, std::optional<QString> fileName, IdempotencyKey key);

private:
    QCoro::Task<Attachment> sendForAttachment(QByteArray method, QString path, QByteArray contentType,
        QByteArray body, QString emptyMessage, IdempotencyKey key);

    DioClient& m_client;
};

} // namespace zantiro
