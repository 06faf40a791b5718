/*
 * Turns operations on families into HTTP calls through a shared DioClient and decodes the JSON
 * answers into models. Each write puts the caller's idempotency key into the request options
 * before sending. The methods are coroutines that wait for the client's answer, so the client,
 * held only by reference, must outlive the pending calls.
 */
#include "features/articles/data/famille_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/articles/data/article_endpoints.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>

namespace zantiro {

namespace {

Q_LOGGING_CATEGORY(lcFamilies, "zantiro.families")

QString familyUrl(qint64 id)
{
    return ArticleEndpoints::familiesUrl() + QLatin1Char('/') + QString::number(id);
}

ApiError emptyAnswer(const QString& title, const QString& detail, const QString& path)
{
    // The first, third and fifth fields stay unset; `path` tells which request gave the unusable
    // answer.
    return ApiError(std::nullopt, title, std::nullopt, detail, std::nullopt, path);
}

} // namespace

FamilleRemoteDatasource::FamilleRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<PaginatedResponse<FamilleModel>> FamilleRemoteDatasource::fetchFamilles(
    int page, int size, std::optional<QString> query)
{
    // A missing query and one made only of spaces both end up empty and take the listing route;
    // otherwise the trimmed text is what gets searched.
    const QString trimmed = query.value_or(QString()).trimmed();
    QJsonObject answer;
    if (trimmed.isEmpty()) {
        // The listing is a POST with an empty JSON object as body, so paging travels in the URL:
        // page 0 and size 20 give "/search?page=0&size=20".
        const QString path
            = ArticleEndpoints::familiesUrl() + QStringLiteral("/search?page=%1&size=%2").arg(page).arg(size);
        QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(path, RequestData(QJsonObject {}));
        answer = co_await pending;
    } else {
        QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(
            ArticleEndpoints::familiesUrl() + QStringLiteral("/searchByCodeOrName"),
            QueryParameters { { QStringLiteral("value"), trimmed }, { QStringLiteral("page"), page },
                { QStringLiteral("size"), size } });
        answer = co_await pending;
    }
    co_return PaginatedResponse<FamilleModel>::fromJson(answer, &FamilleModel::fromJson);
}

QCoro::Task<FamilleModel> FamilleRemoteDatasource::addFamille(FamilleModel model, IdempotencyKey key)
{
    HttpOptions options;
    // The key has to be in the options before they are moved into the request.
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        ArticleEndpoints::familiesUrl(), RequestData(model.toJson()), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return FamilleModel::fromJson(answer);
}

QCoro::Task<FamilleModel> FamilleRemoteDatasource::updateFamille(FamilleModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.putJson<QJsonObject>(
        familyUrl(model.id), RequestData(model.toJson()), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return FamilleModel::fromJson(answer);
}

QCoro::Task<> FamilleRemoteDatasource::deleteFamille(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<> pending = m_client.deleteVoid(familyUrl(id), std::move(options));
    co_await pending;
}

QCoro::Task<QString> FamilleRemoteDatasource::getNextCode()
{
    const QString path = ArticleEndpoints::familiesUrl() + QStringLiteral("/nextCode");
    try {
        QCoro::Task<QJsonValue> pending
            = m_client.getJson<QJsonValue>(path, {}, HttpOptions { .responseType = ResponseType::plain });
        const QJsonValue answer = co_await pending;
        qCDebug(lcFamilies).noquote() << QStringLiteral("NEXTCODE DATA: ") + answer.toString();
        // Null or any other non-text value stops here, before toString() could pass it off as an
        // empty code.
        if (!answer.isString())
            throw emptyAnswer(QStringLiteral("Réponse vide"),
                QStringLiteral("Le serveur a renvoyé une réponse vide."), path);
        // Drops every double quote, then the outer spaces: "F012" sent with its quotes becomes
        // F012, and a bare pair of quotes becomes empty and fails below.
        const QString code = answer.toString().remove(QLatin1Char('"')).trimmed();
        if (code.isEmpty())
            throw emptyAnswer(
                QStringLiteral("Code vide"), QStringLiteral("Le serveur a renvoyé un code vide."), path);
        co_return code;
    } catch (const std::exception& error) {
        // Logs, then rethrows the same exception object, so the caller still sees its original
        // type.
        qCWarning(lcFamilies).noquote()
            << QStringLiteral("NEXTCODE ERROR: ") + QString::fromUtf8(error.what());
        throw;
    }
}

} // namespace zantiro
