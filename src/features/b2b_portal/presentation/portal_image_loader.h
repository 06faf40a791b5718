#pragma once

#include "core/state/providers.h"
#include "core/ui/platform/plain_image_loader.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

namespace zantiro::b2b {

// Product pictures from wherever the supplier keeps them, by plain requests: no portal token or
// tenant header ever reaches an image host. Answers are kept in memory.
class PortalImageLoader final : public QObject {
    Q_OBJECT
public:
    explicit PortalImageLoader(QObject* parent = nullptr);

    // done(image) once, at once when known; a null image when it cannot be had (not http or
    // https, an error, too large, not a picture). Nothing runs once context is gone.
    void load(const QUrl& url, QObject* context, std::function<void(const QImage&)> done);

private:
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(const QImage&)> done;
    };
    void finish(const QUrl& url, const QImage& image);

    PlainImageLoader m_plain;
    QCache<QUrl, QImage> m_cache;
    QHash<QUrl, QList<Waiter>> m_waiting;
};

// One loader for the signed-in user's session.
extern const Provider<std::shared_ptr<PortalImageLoader>> portalImageLoaderProvider;

// A picture cropped to fill its fixed size with rounded corners; an inventory glyph without a
// URL, a broken-image glyph when it cannot be loaded.
class PortalImage : public QLabel {
    Q_OBJECT
public:
    enum class Shown { placeholder, loading, image, broken };

    PortalImage(const std::optional<QString>& url, QSize size, int radius, int glyphSize,
        PortalImageLoader* loader, QWidget* parent = nullptr);
    Shown shown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showGlyph(const QString& name);

    QSize m_size;
    int m_radius;
    int m_glyph;
    Shown m_shown = Shown::placeholder;
};

} // namespace zantiro::b2b
