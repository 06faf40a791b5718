/*
 * Turns receipt-order calls into HTTP requests and reads the JSON answers back into AchatModel.
 * Each path is the receipt-orders base URL plus a suffix. The JSON POSTs that carry a key meet in
 * post(), while search, update and the OCR upload build their own requests. Methods that write put
 * the caller's idempotency key into the options before those are moved into the client call.
 */
#include "features/purchase/data/receipt_order/achat_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/network/multipart_form.h"
#include "features/purchase/data/purchase_endpoints.h"

#include <QJsonArray>
#include <QMimeDatabase>
#include <QMimeType>

#include <utility>

namespace zantiro {

namespace {

// Joined as is, so a suffix must bring its own leading slash; an empty one, as add() passes,
// addresses the collection itself.
QString receiptOrdersPath(const QString& suffix) { return PurchaseEndpoints::receiptOrdersUrl() + suffix; }

using PurchaseEndpoints::idPath;

} // namespace

// Only a reference is kept: the client must outlive this object and the requests it has started.
AchatRemoteDatasource::AchatRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QByteArray AchatRemoteDatasource::contentTypeOf(const QString& fileName)
{
    // Matching by extension alone never opens the file, which matters because only its name and
    // bytes arrive here, not a path.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QByteArrayLiteral("application/octet-stream");
    return type.name().toLatin1();
}

QCoro::Task<PaginatedResponse<AchatModel>> AchatRemoteDatasource::searchAchats(
    AchatFilterRequest filter, int page, int size)
{
    // Paging travels as query parameters and the filter as the body; page and size are passed on
    // unchecked.
    const QueryParameters parameters { { QStringLiteral("page"), page }, { QStringLiteral("size"), size } };
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        receiptOrdersPath(QStringLiteral("/search")), RequestData(filter.toJson()), parameters);
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<AchatModel>::fromJson(answer, &AchatModel::fromJson);
}

QCoro::Task<AchatModel> AchatRemoteDatasource::findById(qint64 id)
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(receiptOrdersPath(idPath(id)));
    const QJsonObject answer = co_await pending;
    co_return AchatModel::fromJson(answer);
}

// The parameters are taken by value because callers hand in temporaries and return at once; the
// coroutine needs its own copies across the wait.
QCoro::Task<AchatModel> AchatRemoteDatasource::post(
    QString suffix, std::optional<QJsonObject> body, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    // No body and an empty object are different requests: validate() passes nullopt and gets the
    // former.
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        receiptOrdersPath(suffix), body ? RequestData(*body) : RequestData(), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return AchatModel::fromJson(answer);
}

QCoro::Task<AchatModel> AchatRemoteDatasource::add(AchatModel model, IdempotencyKey key)
{
    // The model is turned into JSON before the task is returned, so the request no longer depends
    // on it.
    return post(QString(), model.toJson(), key);
}

QCoro::Task<AchatModel> AchatRemoteDatasource::update(qint64 id, AchatModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    // A PUT, so it cannot go through post(), but it treats key and answer the same way.
    QCoro::Task<QJsonObject> pending = m_client.putJson<QJsonObject>(
        receiptOrdersPath(idPath(id)), RequestData(model.toJson()), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return AchatModel::fromJson(answer);
}

QCoro::Task<AchatModel> AchatRemoteDatasource::validate(qint64 id, IdempotencyKey key)
{
    // The server's name for this action is "post"; the id says it all, so there is no body.
    return post(idPath(id, QStringLiteral("/post")), std::nullopt, key);
}

QCoro::Task<AchatModel> AchatRemoteDatasource::correct(qint64 id, AchatModel model, IdempotencyKey key)
{
    return post(idPath(id, QStringLiteral("/correct")), model.toJson(), key);
}

QCoro::Task<AchatModel> AchatRemoteDatasource::cancel(
    qint64 id, std::optional<QString> reason, IdempotencyKey key)
{
    QJsonObject body;
    // Without a reason the key is left out rather than sent as null; an empty reason is still
    // sent.
    if (reason)
        body.insert(QStringLiteral("reason"), *reason);
    body.insert(QStringLiteral("force"), false);
    return post(idPath(id, QStringLiteral("/cancel")), body, key);
}

QCoro::Task<AchatModel> AchatRemoteDatasource::correctPrices(
    qint64 id, QList<PriceCorrection> prices, IdempotencyKey key)
{
    // Each correction becomes an object such as {"lineId": 12, "newUnitCostHt": 3.5}; an empty
    // list still sends an empty "lines" array.
    QJsonArray lines;
    for (const PriceCorrection& price : prices)
        lines.append(QJsonObject { { QStringLiteral("lineId"), price.lineId },
            { QStringLiteral("newUnitCostHt"), price.newUnitCostHt } });
    return post(idPath(id, QStringLiteral("/correct-prices")),
        QJsonObject { { QStringLiteral("lines"), lines } }, key);
}

QCoro::Task<QJsonObject> AchatRemoteDatasource::ingestFromOcr(
    QByteArray bytes, QString fileName, qint64 supplierId, qint64 warehouseId, IdempotencyKey key)
{
    MultipartForm form = MultipartForm::forKey(key);
    form.addFile(QStringLiteral("file"), fileName, bytes, contentTypeOf(fileName));
    form.addField(QStringLiteral("supplierId"), QString::number(supplierId));
    form.addField(QStringLiteral("warehouseId"), QString::number(warehouseId));
    HttpOptions options;
    // Must come from the same form as the body, since a multipart content type names the boundary
    // that separates the parts.
    options.headers.set("Content-Type", form.contentType());
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        receiptOrdersPath(QStringLiteral("/from-ocr")), RequestData(form.body()), {}, std::move(options));
    co_return co_await pending;
}

} // namespace zantiro
