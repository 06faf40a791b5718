/*
 * Draws SVG text into a new transparent image, stretched to the size asked; invalid text or an
 * empty size gives a null image.
 */
#include "modules/svg/svg_renderer.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zantiro {

QImage QtSvgRenderer::render(const QByteArray& svg, const QSize& pixels)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(image.rect()));
    return image;
}

} // namespace zantiro
