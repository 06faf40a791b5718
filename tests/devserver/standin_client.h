#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include <memory>

namespace zantiro::test {

using RequestHeaders = QList<QPair<QByteArray, QByteArray>>;

// What a finished reply carried, kept after the reply object is gone.
struct ClientReply {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    QByteArray header(QByteArrayView name) const;
    QJsonObject json() const;
};

// Real HTTP requests to the stand-in, through a QNetworkAccessManager.
class StandinClient {
public:
    explicit StandinClient(QUrl baseUrl);

    // Starts a request and leaves it running (delayed and streamed answers).
    std::unique_ptr<QNetworkReply> start(const QByteArray& method, const QString& path,
        const QByteArray& body = {}, const RequestHeaders& headers = {});
    QCoro::Task<ClientReply> request(
        QByteArray method, QString path, QByteArray body = {}, RequestHeaders headers = {});
    // Waits for the answer, running the event loop meanwhile.
    ClientReply send(const QByteArray& method, const QString& path, const QByteArray& body = {},
        const RequestHeaders& headers = {});
    ClientReply get(const QString& path, const RequestHeaders& headers = {});

    static ClientReply collect(QNetworkReply& reply);

private:
    QUrl m_baseUrl;
    QNetworkAccessManager m_nam;
};

} // namespace zantiro::test
