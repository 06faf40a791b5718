/*
 * Speaks to the server's register endpoints and turns the JSON answers into models. Reads and
 * creations check the outer shape of the answer before converting it, and report a wrong one as an
 * ApiError carrying the URL. Each write puts its idempotency key into the request options before
 * handing them to the client.
 */
#include "features/pos/registers/data/cash_register_remote_datasource.h"

#include "core/network/api_error.h"
#include "core/network/dio_client.h"
#include "features/pos/registers/data/cash_register_endpoints.h"

#include <QJsonArray>
#include <QJsonValue>

namespace zantiro {

namespace {

// Names the JSON kind for the error message. Undefined leaves the switch and shares the name
// "Null".
QString kindOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("Null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("String");
    case QJsonValue::Array:
        return QStringLiteral("List");
    case QJsonValue::Object:
        return QStringLiteral("Map");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("Null");
}

// Only builds the error; the caller throws it. The 500 is set here and does not come from the
// server. An object received where a list was expected reads "Format inattendu: Map".
ApiError unexpectedFormat(const QJsonValue& answer, const QString& url)
{
    return ApiError(std::nullopt, std::nullopt, 500, QStringLiteral("Format inattendu: ") + kindOf(answer),
        QStringLiteral("UNEXPECTED_FORMAT"), url);
}

// The check matters because toObject() on another kind gives an empty object, which fromJson would
// accept as an active register with id 0.
QJsonObject requireObject(const QJsonValue& answer, const QString& url)
{
    if (!answer.isObject())
        throw unexpectedFormat(answer, url);
    return answer.toObject();
}

} // namespace

// Keeps a reference, so the client must outlive this object and the requests it has running.
CashRegisterRemoteDatasource::CashRegisterRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<QList<CashRegisterModel>> CashRegisterRemoteDatasource::list()
{
    const QString url = CashRegisterEndpoints::cashRegistersUrl();
    const QJsonValue answer = co_await m_client.getJson(url);
    // Without this test toArray() would give an empty array, and a malformed answer would look
    // like a company with no registers.
    if (!answer.isArray())
        throw unexpectedFormat(answer, url);
    QList<CashRegisterModel> registers;
    for (const QJsonValue& element : answer.toArray()) {
        if (element.isObject())
            registers.append(CashRegisterModel::fromJson(element.toObject()));
    }
    co_return registers;
}

QCoro::Task<CashRegisterModel> CashRegisterRemoteDatasource::create(
    QString code, QString name, qint64 storeId, IdempotencyKey key)
{
    // Built through the model so the body has the same form that findCreated() in the controller
    // compares against.
    CashRegisterModel model;
    model.code = code;
    model.name = name;
    model.active = true;
    model.storeId = storeId;
    const QString url = CashRegisterEndpoints::cashRegistersUrl();
    HttpOptions options;
    key.applyTo(options);
    const QJsonValue answer = co_await m_client.postJson(url, model.toCreateJson(), {}, std::move(options));
    // The result is read from the answer, so it carries the id given by the server.
    co_return CashRegisterModel::fromJson(requireObject(answer, url));
}

QCoro::Task<> CashRegisterRemoteDatasource::activate(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    // The answer's content is ignored and the new state is not returned, which is why the
    // controller reads the list again afterwards.
    co_await m_client.putJson(
        CashRegisterEndpoints::registerUrl(id) + QStringLiteral("/activate"), {}, {}, std::move(options));
}

QCoro::Task<> CashRegisterRemoteDatasource::deactivate(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    co_await m_client.putJson(
        CashRegisterEndpoints::registerUrl(id) + QStringLiteral("/deactivate"), {}, {}, std::move(options));
}

QCoro::Task<PairingCodeModel> CashRegisterRemoteDatasource::generatePairingCode(qint64 id, IdempotencyKey key)
{
    const QString url = CashRegisterEndpoints::registerUrl(id) + QStringLiteral("/pairing-code");
    HttpOptions options;
    key.applyTo(options);
    const QJsonValue answer = co_await m_client.postJson(url, {}, {}, std::move(options));
    co_return PairingCodeModel::fromJson(requireObject(answer, url));
}

} // namespace zantiro
