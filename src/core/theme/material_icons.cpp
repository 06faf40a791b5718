/*
 * Looks up bundled glyphs by name and hands them to the icon engine with a function that writes a
 * colour into their SVG text. The text is read once and kept uncoloured, so one glyph serves every
 * tint.
 */
#include "core/theme/material_icons.h"

#include "core/theme/svg_icon_engine.h"
#include "core/util/assets.h"

#include <QFile>
#include <QHash>

namespace zantiro {

namespace {

QString resourcePath(const QString& name)
{
    ensureAssets();
    return QStringLiteral(":/assets/icons/material/%1.svg").arg(name);
}

// The glyph's SVG text, read once per name.
QByteArray glyph(const QString& name)
{
    static QHash<QString, QByteArray> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    QFile file(resourcePath(name));
    QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A name whose file cannot be opened is kept as empty text, so has() answers false for it
    // without trying the file again.
    cache.insert(name, svg);
    return svg;
}

} // namespace

bool MaterialIcons::has(const QString& name) { return !name.isEmpty() && !glyph(name).isEmpty(); }

QIcon MaterialIcons::icon(const QString& name, const QColor& color)
{
    const QString shown = has(name) ? name : QStringLiteral("circle");
    QByteArray svg = glyph(shown);
    // The back arrow points where reading starts: right, in Arabic. Chevrons stay as drawn, since
    // pages choose theirs by the direction.
    const IconDirection direction
        = shown == u"arrow_back" ? IconDirection::followsReading : IconDirection::fixed;
    return tintedSvgIcon(
        QStringLiteral("material/") + shown,
        [svg](const QColor& tint) {
            // The captured text stays untouched, as the function may run again with another
            // colour.
            QByteArray out = svg;
            const QByteArray fill = QByteArray("<svg fill=\"")
                                        .append(tint.name(QColor::HexRgb).toLatin1())
                                        .append("\" fill-opacity=\"")
                                        .append(QByteArray::number(tint.alphaF(), 'f', 3))
                                        .append("\" ");
            // The root gets the fill its shapes inherit: opaque red gives <svg fill="#ff0000"
            // fill-opacity="1.000" and then its own attributes. HexRgb carries no alpha, hence the
            // separate opacity.
            out.replace(QByteArrayView("<svg "), QByteArrayView(fill));
            return out;
        },
        color, direction);
}

} // namespace zantiro
