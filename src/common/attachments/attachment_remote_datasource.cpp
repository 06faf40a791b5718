/*
 * Turns each operation on attachments into one HTTP request and its answer into Attachment values
 * or bytes. Listings, downloads and deletions call the client's own helpers, while uploads, new
 * versions and metadata updates prepare a body and pass it to sendForAttachment, which sends it
 * and checks the answer. Every write carries the caller's IdempotencyKey. The methods are
 * coroutines whose arguments are taken by value, so these live on across the suspension; the
 * datasource and its client must also live until the task ends.
 */
#include "common/attachments/attachment_remote_datasource.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "core/network/multipart_form.h"
#include "core/util/json_read.h"

#include <QJsonDocument>

#include <stdexcept>

namespace zantiro {

namespace {

// The base that the content, versions, metadata and deletion requests extend or use as it stands:
// id 7 gives the attachments URL followed by "/7".
QString attachmentPath(qint64 id)
{
    return ApiConstants::attachmentsUrl() + QLatin1Char('/') + QString::number(id);
}

} // namespace

AttachmentRemoteDatasource::AttachmentRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<QList<Attachment>> AttachmentRemoteDatasource::findByEntity(QString entityType, qint64 entityId)
{
    QCoro::Task<QJsonValue> request = m_client.getJson<QJsonValue>(ApiConstants::attachmentsUrl(),
        { { QStringLiteral("entityType"), entityType }, { QStringLiteral("entityId"), entityId } });
    const QJsonValue answer = co_await request;
    co_return Attachment::listFromJson(answer);
}

QCoro::Task<Attachment> AttachmentRemoteDatasource::upload(
    QString entityType, qint64 entityId, PickedFile file, std::optional<QString> category, IdempotencyKey key)
{
    // The form takes the key here, before std::move hands it to sendForAttachment below;
    // afterwards the local key must not be read.
    MultipartForm form = MultipartForm::forKey(key);
    form.addField(QStringLiteral("entityType"), entityType);
    form.addField(QStringLiteral("entityId"), QString::number(entityId));
    form.addFile(QStringLiteral("file"), file.name, file.bytes);
    if (category)
        form.addField(QStringLiteral("category"), *category);
    QCoro::Task<Attachment> sending = sendForAttachment(QByteArrayLiteral("POST"),
        ApiConstants::attachmentsUrl(), form.contentType(), form.body(), kEmptyUpload, std::move(key));
    co_return co_await sending;
}

QCoro::Task<QByteArray> AttachmentRemoteDatasource::downloadContent(
    qint64 id, std::optional<QString> contentType)
{
    QCoro::Task<QByteArray> request = m_client.getBytes(
        attachmentPath(id) + QStringLiteral("/content"), contentType.value_or(QStringLiteral("*/*")));
    co_return co_await request;
}

QCoro::Task<> AttachmentRemoteDatasource::deleteAttachment(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    // The key has to be in the options before the request is made from them.
    key.applyTo(options);
    QCoro::Task<> request = m_client.deleteVoid(attachmentPath(id), options);
    co_await request;
}

QCoro::Task<Attachment> AttachmentRemoteDatasource::uploadNewVersion(
    qint64 id, PickedFile file, IdempotencyKey key)
{
    MultipartForm form = MultipartForm::forKey(key);
    form.addFile(QStringLiteral("file"), file.name, file.bytes);
    QCoro::Task<Attachment> sending
        = sendForAttachment(QByteArrayLiteral("POST"), attachmentPath(id) + QStringLiteral("/versions"),
            form.contentType(), form.body(), kEmptyNewVersion, std::move(key));
    co_return co_await sending;
}

QCoro::Task<QList<Attachment>> AttachmentRemoteDatasource::fetchVersions(qint64 id)
{
    QCoro::Task<QJsonValue> request
        = m_client.getJson<QJsonValue>(attachmentPath(id) + QStringLiteral("/versions"));
    const QJsonValue answer = co_await request;
    co_return Attachment::listFromJson(answer);
}

QCoro::Task<Attachment> AttachmentRemoteDatasource::updateMetadata(
    qint64 id, std::optional<QString> category, std::optional<QString> fileName, IdempotencyKey key)
{
    // Both members are present even without a value: a missing optional is sent as JSON null, not
    // left out. Renaming to "a.pdf" with no category sends {"category":null,"fileName":"a.pdf"}.
    const QJsonObject body {
        { QStringLiteral("fileName"), fileName ? QJsonValue(*fileName) : QJsonValue() },
        { QStringLiteral("category"), category ? QJsonValue(*category) : QJsonValue() },
    };
    QCoro::Task<Attachment> sending = sendForAttachment(QByteArrayLiteral("PUT"), attachmentPath(id),
        QByteArrayLiteral("application/json; charset=utf-8"),
        QJsonDocument(body).toJson(QJsonDocument::Compact), kEmptyUpdate, std::move(key));
    co_return co_await sending;
}

// The shared end of the three writes that answer with an attachment. The caller gives the content
// type matching its body (for a form, both from the same form, as the header names the boundary
// that separates the parts) and the message to fail with when the answer is empty.
QCoro::Task<Attachment> AttachmentRemoteDatasource::sendForAttachment(QByteArray method, QString path,
    QByteArray contentType, QByteArray body, QString emptyMessage, IdempotencyKey key)
{
    HttpOptions options;
    options.headers.set(QByteArrayLiteral("Content-Type"), contentType);
    key.applyTo(options);
    QCoro::Task<Response> request = m_client.dio().request(method, path, {}, RequestData(body), options);
    const Response answer = co_await request;
    const QJsonValue json = answer.data.json();
    // Tested before the object check: a null answer is not an object either, and would otherwise
    // fail as a wrong type rather than with the caller's message.
    if (answer.data.isNone() || json.isNull() || json.isUndefined())
        throw EmptyAnswerError(emptyMessage);
    if (!json.isObject())
        throw JsonTypeError(QStringLiteral("attachment: a JSON object was expected"));
    co_return Attachment::fromJson(json.toObject());
}

} // namespace zantiro
