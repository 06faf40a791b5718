#pragma once

#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <functional>

namespace zantiro {

// Pictures read by a plain GET of their address, on a network client of its own: no token, tenant
// or till header of the application ever reaches an image host. Nothing is kept.
class PlainImageLoader final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    explicit PlainImageLoader(QObject* parent = nullptr);

    // done(image) once, unless context is gone by then; a null image when it cannot be had (not
    // http or https, which answers at once, a failure, too large, not a picture).
    void load(const QUrl& url, QObject* context, std::function<void(const QImage&)> done);

private:
    QNetworkAccessManager m_network;
};

} // namespace zantiro
