/*
 * Reads and changes withholding tax types over HTTP, turning JSON answers into models. The list
 * and creation use the collection URL, while update and removal append the id to it. Each write
 * applies its idempotency key to fresh options before handing them to the client. Errors are not
 * caught here, so they reach whoever awaits the task.
 */
#include "features/purchase/withholding/data/withholding_tax_type_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/network/write_intent.h"
#include "core/util/json_read.h"
#include "features/purchase/data/purchase_endpoints.h"

#include <QJsonArray>

namespace zantiro {

namespace {

QString typeUrl(qint64 id)
{
    return PurchaseEndpoints::withholdingTaxTypesUrl() + QStringLiteral("/") + QString::number(id);
}

} // namespace

// Only a reference is stored, so the client must outlive this object.
WithholdingTaxTypeRemoteDatasource::WithholdingTaxTypeRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

// Does no filtering on the active flag: whatever the server lists is returned.
QCoro::Task<QList<WithholdingTaxTypeModel>> WithholdingTaxTypeRemoteDatasource::findActive()
{
    QCoro::Task<QJsonArray> pending
        = m_client.getJson<QJsonArray>(PurchaseEndpoints::withholdingTaxTypesUrl());
    const QJsonArray answer = co_await pending;
    QList<WithholdingTaxTypeModel> types;
    types.reserve(answer.size());
    for (qsizetype i = 0; i < answer.size(); ++i) {
        // One bad element fails the whole list, and the index in the message counts from 0: a
        // number in second place is reported as type 1.
        if (!answer.at(i).isObject())
            throw JsonTypeError(QStringLiteral("withholding tax type %1: expected an object").arg(i));
        types.append(WithholdingTaxTypeModel::fromJson(answer.at(i).toObject()));
    }
    co_return types;
}

QCoro::Task<WithholdingTaxTypeModel> WithholdingTaxTypeRemoteDatasource::create(
    WithholdingTaxTypeModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        PurchaseEndpoints::withholdingTaxTypesUrl(), model.toJson(), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    // The result is read from the answer, not from the model sent, so it carries the id the server
    // returned.
    co_return WithholdingTaxTypeModel::fromJson(answer);
}

QCoro::Task<WithholdingTaxTypeModel> WithholdingTaxTypeRemoteDatasource::update(
    qint64 id, WithholdingTaxTypeModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    // The URL takes the id argument while the body carries the model's own id; the two are not
    // compared.
    QCoro::Task<QJsonObject> pending
        = m_client.putJson<QJsonObject>(typeUrl(id), model.toJson(), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return WithholdingTaxTypeModel::fromJson(answer);
}

QCoro::Task<> WithholdingTaxTypeRemoteDatasource::remove(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<> pending = m_client.deleteVoid(typeUrl(id), std::move(options));
    co_await pending;
}

} // namespace zantiro
