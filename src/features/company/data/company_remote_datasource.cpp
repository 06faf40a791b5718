/*
 * Exchanges the signed-in company with the server. The read and the update use the client's JSON
 * helpers, while the logo goes as a multipart form through the underlying dio object, so its reply
 * has to be checked here by hand. All three end in the same company decoding.
 */
#include "features/company/data/company_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/network/multipart_form.h"
#include "core/util/json_read.h"
#include "features/company/data/company_endpoints.h"

#include <stdexcept>

namespace zantiro {

CompanyRemoteDatasource::CompanyRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<CompanyModel> CompanyRemoteDatasource::fetchCurrent()
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(CompanyEndpoints::currentUrl());
    const QJsonObject answer = co_await pending;
    co_return CompanyModel::fromJson(answer);
}

QCoro::Task<CompanyModel> CompanyRemoteDatasource::updateCurrent(CompanyModel model, IdempotencyKey key)
{
    HttpOptions options;
    // Must come before the options are moved into the request.
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.putJson<QJsonObject>(
        CompanyEndpoints::currentUrl(), model.toJson(), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return CompanyModel::fromJson(answer);
}

QCoro::Task<CompanyModel> CompanyRemoteDatasource::uploadLogo(PickedFile file, IdempotencyKey key)
{
    MultipartForm form = MultipartForm::forKey(key);
    form.addFile(QStringLiteral("file"), file.name, file.bytes, QByteArray());
    HttpOptions options;
    // Taken from the same form as the body: a multipart reader needs the boundary named in this
    // header to split the parts.
    options.headers.set(QByteArrayLiteral("Content-Type"), form.contentType());
    key.applyTo(options);
    QCoro::Task<Response> pending
        = m_client.dio().post(CompanyEndpoints::currentLogoUrl(), RequestData(form.body()), {}, options);
    const Response answer = co_await pending;
    const QJsonValue json = answer.data.json();
    // No data, a JSON null and a blank text all count as empty. This is tested before the object
    // check, which would otherwise report a null as a wrong type.
    const bool empty = answer.data.isNone() || (answer.data.isJson() && json.isNull())
        || (answer.data.isText() && answer.data.text().trimmed().isEmpty());
    if (empty)
        throw EmptyAnswerError(QStringLiteral("Réponse logo vide.")); // it may well be stored
    if (!json.isObject())
        throw JsonTypeError(QStringLiteral("company logo: a JSON object was expected"));
    co_return CompanyModel::fromJson(json.toObject());
}

} // namespace zantiro
