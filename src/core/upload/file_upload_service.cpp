#include "core/upload/file_upload_service.h"

#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "core/util/json_read.h"

#include <QJsonObject>
#include <QUuid>

#include <stdexcept>

namespace zantiro {

namespace {

const QString kUploadPath = QStringLiteral("/api/uploads/images/familles");

// Quotes and line breaks would end the header's quoted file name early.
QByteArray quotedFileName(const QString& fileName)
{
    QByteArray name = fileName.toUtf8();
    name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return name;
}

} // namespace

FileUploadService::FileUploadService(DioClient& client)
    : m_client(client)
{
}

FileUploadService::MultipartBody FileUploadService::multipartFile(
    const QString& fileName, const QByteArray& bytes)
{
    const QByteArray boundary = "----zantiro" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray body;
    body += "--" + boundary + "\r\n";
    body
        += "Content-Disposition: form-data; name=\"file\"; filename=\"" + quotedFileName(fileName) + "\"\r\n";
    body += "Content-Type: application/octet-stream\r\n\r\n";
    body += bytes;
    body += "\r\n--" + boundary + "--\r\n";
    return { "multipart/form-data; boundary=" + boundary, body };
}

QCoro::Task<QString> FileUploadService::uploadImage(QString fileName, QByteArray bytes)
{
    const MultipartBody form = multipartFile(fileName, bytes);
    HttpOptions options;
    options.headers.set("Content-Type", form.contentType);
    QCoro::Task<Response> pending = m_client.dio().post(kUploadPath, RequestData(form.bytes), {}, options);
    const Response response = co_await pending;
    const QJsonValue answer = response.data.json();
    const QString url
        = json::lenientText(answer.toObject().value(QStringLiteral("url"))).value_or(QString()).trimmed();
    if (url.isEmpty())
        throw std::runtime_error("URL image vide.");
    co_return url;
}

QString FileUploadService::fullImageUrl(const QString& path) const
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://")))
        return trimmed;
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
