/*
 * Sends real HTTP requests for tests and turns a finished reply into a plain value. A blocking
 * call goes from get through send into the request coroutine, which starts the request, awaits it
 * and passes the reply to collect. A test that must act while the request is running uses start
 * and collect itself and keeps the reply alive in between.
 */
#include "devserver/standin_client.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkRequest>

namespace zantiro::test {

QByteArray ClientReply::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    // An absent header and an empty one look the same to the caller.
    return {};
}

// A body that is not a JSON object gives an empty object, not an error.
QJsonObject ClientReply::json() const { return QJsonDocument::fromJson(body).object(); }

StandinClient::StandinClient(QUrl baseUrl)
    : m_baseUrl(std::move(baseUrl))
{
    // A fault in the server must fail the test, not hang it.
    m_nam.setTransferTimeout(10000);
}

std::unique_ptr<QNetworkReply> StandinClient::start(
    const QByteArray& method, const QString& path, const QByteArray& body, const RequestHeaders& headers)
{
    // Base URL + path as text: resolving would drop the base path.
    QNetworkRequest request(QUrl(m_baseUrl.toString() + path));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return std::unique_ptr<QNetworkReply>(m_nam.sendCustomRequest(request, method, body));
}

// The parameters are values because the coroutine can resume after the caller's arguments are
// gone.
QCoro::Task<ClientReply> StandinClient::request(
    QByteArray method, QString path, QByteArray body, RequestHeaders headers)
{
    std::unique_ptr<QNetworkReply> reply = start(method, path, body, headers);
    co_await reply.get();
    co_return collect(*reply);
}

ClientReply StandinClient::send(
    const QByteArray& method, const QString& path, const QByteArray& body, const RequestHeaders& headers)
{
    return QCoro::waitFor(request(method, path, body, headers));
}

ClientReply StandinClient::get(const QString& path, const RequestHeaders& headers)
{
    return send("GET", path, {}, headers);
}

ClientReply StandinClient::collect(QNetworkReply& reply)
{
    ClientReply result;
    // Stays 0 when the connection ended before any status line came.
    result.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply.error();
    // This drains the reply, so collecting it twice gives an empty body the second time.
    result.body = reply.readAll();
    result.headers = reply.rawHeaderPairs();
    return result;
}

} // namespace zantiro::test
