/*
 * Fetches one picture per call and hands it, decoded, to a callback. Success, failure and an abort
 * for size all end in the same finished handler, where any error leaves the image null.
 */
#include "core/ui/platform/plain_image_loader.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace zantiro {

PlainImageLoader::PlainImageLoader(QObject* parent)
    : QObject(parent)
{
    // Redirects are followed, except from https down to http.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network.setTransferTimeout(30000);
}

void PlainImageLoader::load(const QUrl& url, QObject* context, std::function<void(const QImage&)> done)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        done(QImage());
        return;
    }
    QNetworkReply* reply = m_network.get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The total is -1 when the server announces no size, so the bytes received are checked as
        // well.
        if (received > kMaxBytes || total > kMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this,
        [reply, wanted = QPointer<QObject>(context), done = std::move(done)] {
            reply->deleteLater();
            QImage image;
            if (reply->error() == QNetworkReply::NoError)
                image.loadFromData(reply->readAll());
            if (wanted)
                done(image);
        });
}

} // namespace zantiro
