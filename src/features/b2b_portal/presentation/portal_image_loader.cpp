/*
 * Fetches product pictures once per URL and paints them, cropped and rounded, into a label. A
 * request is answered from the cache, or joins the waiters for its URL, and the first waiter
 * starts the download. When the answer comes, it is cached and handed to the waiters whose context
 * still exists. The label shows a glyph when there is no URL or the picture fails.
 */
#include "features/b2b_portal/presentation/portal_image_loader.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/material_icons.h"
#include "features/b2b_portal/presentation/portal_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zantiro::b2b {

const Provider<std::shared_ptr<PortalImageLoader>> portalImageLoaderProvider(
    userScoped, [](Ref&) { return std::make_shared<PortalImageLoader>(); });

PortalImageLoader::PortalImageLoader(QObject* parent)
    : QObject(parent)
    , m_cache(64 * 1024 * 1024) // cost: bytes
{
}

void PortalImageLoader::load(const QUrl& url, QObject* context, std::function<void(const QImage&)> done)
{
    if (const QImage* known = m_cache.object(url)) {
        done(*known);
        return;
    }
    // Read before the append below, which creates the entry. The waiter is stored before the
    // download starts, so finish finds it however soon the answer comes.
    const bool asked = m_waiting.contains(url);
    m_waiting[url].append(Waiter { context, std::move(done) });
    if (!asked)
        m_plain.load(url, this, [this, url](const QImage& image) { finish(url, image); });
}

void PortalImageLoader::finish(const QUrl& url, const QImage& image)
{
    // A failure is kept too: the page does not ask again for what the host refused.
    m_cache.insert(url, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
    // Taken out before the callbacks run, so one that calls load again cannot change the list
    // being walked.
    const QList<Waiter> waiting = m_waiting.take(url);
    for (const Waiter& waiter : waiting) {
        if (waiter.context)
            waiter.done(image);
    }
}

PortalImage::PortalImage(const std::optional<QString>& url, QSize size, int radius, int glyphSize,
    PortalImageLoader* loader, QWidget* parent)
    : QLabel(parent)
    , m_size(size)
    , m_radius(radius)
    , m_glyph(glyphSize)
{
    setObjectName(QStringLiteral("portalImage"));
    setAlignment(Qt::AlignCenter);
    if (size.width() > 0)
        setFixedSize(size);
    else
        setFixedHeight(size.height());
    if (!url || url->isEmpty() || !loader) {
        showGlyph(QStringLiteral("inventory_2"));
        return;
    }
    // Set before load, because a cached picture runs the callback inside this constructor and its
    // result must not be overwritten.
    m_shown = Shown::loading;
    loader->load(QUrl(*url), this, [this](const QImage& image) {
        if (image.isNull()) {
            m_shown = Shown::broken;
            showGlyph(QStringLiteral("image")); // the broken picture: a bare frame glyph
            return;
        }
        m_shown = Shown::image;
        // A width of 0 means the layout decides it, so the label's current width is used, with 200
        // as the least.
        const QSize target = m_size.width() > 0 ? m_size : QSize(std::max(width(), 200), m_size.height());
        const qreal ratio = devicePixelRatioF();
        QPixmap canvas(target * ratio);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(target)), m_radius, m_radius);
        painter.setClipPath(clip);
        // For a 100 by 100 target at ratio 2, an 800 by 400 picture becomes 400 by 200. The x
        // offset is (200 - 400) / 2 = -100, which cuts 100 device pixels from each side.
        const QImage scaled
            = image.scaled(target * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QPointF offset((target.width() * ratio - scaled.width()) / 2.0,
            (target.height() * ratio - scaled.height()) / 2.0);
        // Undoes the canvas's pixel ratio, so the scaled picture is drawn one to one in device
        // pixels. The clip was set before this, in logical units, and keeps its place.
        painter.scale(1 / ratio, 1 / ratio);
        painter.drawImage(offset, scaled);
        painter.end();
        setPixmap(canvas);
    });
}

void PortalImage::paintEvent(QPaintEvent* event)
{
    // A light backdrop with the caller's corners, under the picture or the glyph.
    QPainter painter(this);
    kit::paintTintedPill(painter, rect(), PortalColors::outlineVariant.lighter(115), 1.0, 0.0, m_radius);
    // Ended first because QLabel opens its own painter on the same widget.
    painter.end();
    QLabel::paintEvent(event);
}

void PortalImage::showGlyph(const QString& name)
{
    setPixmap(MaterialIcons::icon(name, PortalColors::outline).pixmap(m_glyph, m_glyph));
}

} // namespace zantiro::b2b
