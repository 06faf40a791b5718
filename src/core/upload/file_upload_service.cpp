/*
 * Sends an image to the server as a multipart form and fetches stored images back. uploadImage
 * returns whatever address the server gave, absolute or relative, and fullImageUrl turns either
 * kind into one that loadImage can request.
 */
#include "core/upload/file_upload_service.h"

#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "core/network/multipart_form.h"
#include "core/util/json_read.h"

#include <QJsonObject>

#include <stdexcept>

namespace zantiro {

namespace {

const QString kUploadPath = QStringLiteral("/api/uploads/images/familles");

} // namespace

// Only a reference is kept, so the client must outlive the service.
FileUploadService::FileUploadService(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<QString> FileUploadService::uploadImage(QString fileName, QByteArray bytes, IdempotencyKey key)
{
    MultipartForm form = MultipartForm::forKey(key);
    form.addFile(QStringLiteral("file"), fileName, bytes);
    HttpOptions options;
    // The type comes from the form because it names the boundary that separates the parts of this
    // very body.
    options.headers.set("Content-Type", form.contentType());
    // The key that built the form also marks the request, so both carry the same intent.
    key.applyTo(options);
    QCoro::Task<Response> pending = m_client.dio().post(kUploadPath, RequestData(form.body()), {}, options);
    const Response response = co_await pending;
    const QJsonValue answer = response.data.json();
    // An answer that is not a JSON object reads as an empty one, and so ends in the same error as
    // a blank url.
    const QString url
        = json::lenientText(answer.toObject().value(QStringLiteral("url"))).value_or(QString()).trimmed();
    if (url.isEmpty())
        throw EmptyAnswerError(QStringLiteral("URL image vide."));
    co_return url;
}

QString FileUploadService::fullImageUrl(const QString& path) const
{
    const QString trimmed = path.trimmed();
    // Stays empty, rather than becoming the bare base URL.
    if (trimmed.isEmpty())
        return {};
    if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://")))
        return trimmed;
    // Joined as they stand: no slash is added or removed between the two.
    return m_client.dio().options().baseUrl + trimmed;
}

QCoro::Task<QByteArray> FileUploadService::loadImage(QString path)
{
    HttpOptions options;
    options.maxResponseBytes = kMaxImageBytes;
    QCoro::Task<QByteArray> pending
        = m_client.getBytes(fullImageUrl(path), QStringLiteral("image/*"), {}, std::move(options));
    co_return co_await pending;
}

const Provider<std::shared_ptr<FileUploadService>> fileUploadServiceProvider(
    [](Ref& ref) { return std::make_shared<FileUploadService>(*ref.read(dioClientProvider)); });

} // namespace zantiro
