#include "core/theme/svg_icon_engine.h"

#include "core/theme/app_theme.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace zantiro {

namespace {

class SvgIconEngine final : public QIconEngine {
public:
    SvgIconEngine(TintedSvg svg, QColor color)
        : m_svg(std::move(svg))
        , m_color(std::move(color))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QSvgRenderer renderer(m_svg(mode == QIcon::Disabled ? AppTheme::colors().disabled : m_color));
        renderer.render(painter, QRectF(rect));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Qt hands the size in device pixels already.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            paint(&painter, image.rect(), mode, state);
        }
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QIconEngine* clone() const override { return new SvgIconEngine(m_svg, m_color); }

private:
    TintedSvg m_svg;
    QColor m_color;
};

} // namespace

QIcon tintedSvgIcon(TintedSvg svg, const QColor& color)
{
    return QIcon(new SvgIconEngine(std::move(svg), color));
}

} // namespace zantiro
