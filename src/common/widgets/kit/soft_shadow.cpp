/*
 * Paints a rounded box's shadow by cutting one small blurred image into nine and stretching its
 * edges, so the cost of a blur is not paid at each paint. draw() asks shadowImage() for the image,
 * which is made on first use and then kept in a cache shared by the effects of the process. It
 * lays out four corners and four sides around the shifted box, then paints the source on top.
 * boundingRectFor() announces the larger area this needs.
 */
#include "common/widgets/kit/soft_shadow.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zantiro {

namespace {

// One axis of a Gaussian blur of the image's alpha, in place (sigma half the blur radius, as wide
// as the radius on each side).
void blurAlpha(QImage& image, int radius, bool horizontal)
{
    // A zero radius would give a zero sigma and a division by zero below.
    if (radius <= 0)
        return;
    const double sigma = radius / 2.0;
    std::vector<double> kernel(std::size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[std::size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
        sum += kernel[std::size_t(i + radius)];
    }
    // The weights are brought to a sum of 1 so that a solid area keeps its opacity. For a radius
    // of 2, sigma is 1 and the weights come to about 0.05, 0.24, 0.40, 0.24, 0.05.
    for (double& k : kernel)
        k /= sum;
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    // Each line is copied before it is written: blurring straight in the image would mix pixels
    // already blurred into their neighbours.
    std::vector<double> source(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i) {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            source[std::size_t(i)] = image.constScanLine(y)[x];
        }
        for (int i = 0; i < length; ++i) {
            double value = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int at = i + k;
                // Samples beyond the image count as transparent, without spreading their weight
                // over the others.
                if (at >= 0 && at < length)
                    value += source[std::size_t(at)] * kernel[std::size_t(k + radius)];
            }
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            image.scanLine(y)[x] = uchar(std::clamp(int(std::lround(value)), 0, 255));
        }
    }
}

struct ShadowImage {
    QPixmap pixmap;
    int edge = 0; // the corner pieces' side, in logical pixels
};

// The shadow of a box wide enough that its straight middle is clear of the corners' blur: its
// corners and a one-pixel middle are what a box of any size needs.
ShadowImage shadowImage(int corner, int blur, const QColor& color, qreal dpr)
{
    // Up to 16 images are kept, each counting for one; the least recently used goes first.
    static QCache<QString, ShadowImage> made(16);
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(corner).arg(blur).arg(color.rgba()).arg(dpr);
    if (const ShadowImage* found = made.object(key))
        return *found;
    // A corner's blur reaches `blur` outside the box and `blur` inside past the curve. With a
    // corner of 12 and a blur of 16, edge is 12 + 32 = 44 and side 89, leaving one pixel for the
    // middle.
    const int edge = corner + 2 * blur;
    const int side = 2 * edge + 1;
    const int pixels = int(std::ceil(side * dpr));
    QImage alpha(pixels, pixels, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        QPainterPath box;
        box.addRoundedRect(QRectF(blur, blur, side - 2 * blur, side - 2 * blur), corner, corner);
        QColor solid = color; // only its opacity is kept here
        solid.setAlpha(255);
        p.fillPath(box, solid);
    }
    const int blurPixels = int(std::lround(blur * dpr));
    // A Gaussian splits into its two axes, so two passes give the full blur at a cost that grows
    // with the radius, not with its square.
    blurAlpha(alpha, blurPixels, true);
    blurAlpha(alpha, blurPixels, false);
    QImage tinted(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, alpha);
        // SourceIn keeps the colour only where the blurred alpha lies, multiplied by it, so the
        // colour's own opacity also counts.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), color);
    }
    auto* image = new ShadowImage { QPixmap::fromImage(tinted), edge };
    image->pixmap.setDevicePixelRatio(dpr);
    // Copied before insert(), which hands the object to the cache; the pixmap's data is shared,
    // not duplicated.
    const ShadowImage out = *image;
    made.insert(key, image);
    return out;
}

} // namespace

SoftShadow::SoftShadow(qreal cornerRadius, qreal blurRadius, QPointF offset, QColor color, QObject* parent)
    : QGraphicsEffect(parent)
    , m_corner(cornerRadius)
    , m_blur(blurRadius)
    , m_offset(offset)
    , m_color(color)
{
}

QRectF SoftShadow::boundingRectFor(const QRectF& rect) const
{
    // For a box 100 by 50 at the origin, an offset of (0, 4) and a blur of 12, this runs from
    // (-12, -8) to (112, 66). The box itself is united in because a large offset could leave part
    // of it outside.
    return rect.united(rect.translated(m_offset).adjusted(-m_blur, -m_blur, m_blur, m_blur));
}

void SoftShadow::draw(QPainter* painter)
{
    const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates).translated(m_offset);
    const int corner = int(std::lround(m_corner));
    const int blur = int(std::lround(m_blur));
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const ShadowImage shadow = shadowImage(corner, blur, m_color, dpr);
    // The image's box starts `blur` in from its sides: so does the box here. The middle, under the
    // opaque box, is left out.
    const QRectF target = QRectF(box.adjusted(-blur, -blur, blur, blur).toAlignedRect());
    // A box too small for two full corners gets cropped ones: a target 60 wide with an edge of 44
    // uses 30, and no width is left for the top and bottom strips.
    const qreal edge = std::min({ qreal(shadow.edge), target.width() / 2, target.height() / 2 });
    const qreal side = shadow.pixmap.width() / dpr;
    const qreal middle = side - 2 * shadow.edge;
    const qreal across = target.width() - 2 * edge;
    const qreal down = target.height() - 2 * edge;
    // Target positions are logical, while drawPixmap takes its source rectangle in the pixmap's
    // own pixels, hence the dpr factor. Empty pieces are skipped.
    const auto piece = [&](qreal x, qreal y, qreal w, qreal h, qreal sx, qreal sy, qreal sw, qreal sh) {
        if (w > 0 && h > 0)
            painter->drawPixmap(QRectF(target.left() + x, target.top() + y, w, h), shadow.pixmap,
                QRectF(sx * dpr, sy * dpr, sw * dpr, sh * dpr));
    };
    piece(0, 0, edge, edge, 0, 0, edge, edge);
    piece(edge + across, 0, edge, edge, side - edge, 0, edge, edge);
    piece(0, edge + down, edge, edge, 0, side - edge, edge, edge);
    piece(edge + across, edge + down, edge, edge, side - edge, side - edge, edge, edge);
    // The sides stretch the image's narrow middle, which starts at shadow.edge even when the
    // corners were cropped to a smaller edge.
    piece(edge, 0, across, edge, shadow.edge, 0, middle, edge);
    piece(edge, edge + down, across, edge, shadow.edge, side - edge, middle, edge);
    piece(0, edge, edge, down, 0, shadow.edge, edge, middle);
    piece(edge + across, edge, edge, down, side - edge, shadow.edge, edge, middle);
    drawSource(painter);
}

} // namespace zantiro
