#include "core/theme/svg_icon_engine.h"

#include "core/theme/app_theme.h"
#include "core/theme/icon_rendering.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>

namespace zantiro {

namespace {

// The name an icon of ours answers QIcon::name() with: its glyph and colour.
QString iconKey(const QString& glyphKey, const QColor& color)
{
    return QStringLiteral("zantiro-svg:") + glyphKey + QLatin1Char('/') + color.name(QColor::HexArgb);
}

struct Glyph {
    QString key;
    TintedSvg svg;
    QColor color;
    IconDirection direction;
};

// Every icon made so far, by its name, so another colour of the same glyph can be made.
QHash<QString, Glyph>& glyphs()
{
    static QHash<QString, Glyph> made;
    return made;
}

class SvgIconEngine final : public QIconEngine {
public:
    SvgIconEngine(QString name, TintedSvg svg, QColor color, IconDirection direction)
        : m_name(std::move(name))
        , m_svg(std::move(svg))
        , m_color(std::move(color))
        , m_direction(direction)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Rendered once per size, mode and direction: lists paint the same few icons on every row,
    // so finding one is a walk over the few kept, with no text made for a key.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const bool mirrored
            = m_direction == IconDirection::followsReading && QGuiApplication::isRightToLeft();
        const Rendering wanted { size, scale, mode, mirrored, {} };
        for (const Rendering& kept : std::as_const(m_rendered)) {
            if (kept.sameAs(wanted))
                return kept.pixmap;
        }
        // Qt hands the size in device pixels already.
        QImage image
            = renderIconSvg(m_svg(mode == QIcon::Disabled ? AppTheme::colors().disabled : m_color), size);
        if (mirrored)
            image = image.mirrored(true, false);
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(scale);
        m_rendered.append(Rendering { size, scale, mode, mirrored, pixmap });
        return pixmap;
    }

    QIconEngine* clone() const override { return new SvgIconEngine(m_name, m_svg, m_color, m_direction); }
    QString iconName() override { return m_name; }

private:
    QString m_name;
    TintedSvg m_svg;
    QColor m_color;
    IconDirection m_direction;

    struct Rendering {
        QSize size;
        qreal scale;
        QIcon::Mode mode;
        bool mirrored;
        QPixmap pixmap;

        bool sameAs(const Rendering& other) const
        {
            return size == other.size && qFuzzyCompare(scale, other.scale) && mode == other.mode
                && mirrored == other.mirrored;
        }
    };
    QList<Rendering> m_rendered;
};

} // namespace

QIcon tintedSvgIcon(const QString& glyphKey, TintedSvg svg, const QColor& color, IconDirection direction)
{
    static QHash<QString, QIcon> icons;
    const QString key = iconKey(glyphKey, color);
    if (const auto found = icons.constFind(key); found != icons.constEnd())
        return *found;
    const QIcon icon(new SvgIconEngine(key, svg, color, direction));
    icons.insert(key, icon);
    glyphs().insert(key, Glyph { glyphKey, std::move(svg), color, direction });
    return icon;
}

QIconEngine* newFixedSvgIconEngine(QByteArray svg)
{
    return new SvgIconEngine(
        QString(), [svg = std::move(svg)](const QColor&) { return svg; }, QColor(), IconDirection::fixed);
}

std::optional<QColor> tintOfSvgIcon(const QIcon& icon)
{
    const auto found = glyphs().constFind(icon.name());
    if (found == glyphs().constEnd())
        return std::nullopt;
    return found->color;
}

QIcon retintedSvgIcon(const QIcon& icon, const QColor& color)
{
    const auto found = glyphs().constFind(icon.name());
    if (found == glyphs().constEnd())
        return icon;
    const Glyph glyph = *found; // the hash may grow below
    return tintedSvgIcon(glyph.key, glyph.svg, color, glyph.direction);
}

} // namespace zantiro
