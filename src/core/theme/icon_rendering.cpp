/*
 * Turns an icon's SVG text into a bitmap of a given size. It looks first for a kept drawing, whose
 * file name is derived from the text and the size, and falls back to the SVG module when none
 * fits. Both ways end in premultiplied ARGB, so a caller cannot tell them apart by format. The
 * loader and the watch are process-wide and affect only drawings made after they are set.
 */
#include "core/theme/icon_rendering.h"

#include "core/ui/bundled_image.h"
#include "core/util/assets.h"
#include "core/util/module_loader.h"
#include "modules/svg/svg_module.h"

#include <QCryptographicHash>
#include <QFile>

namespace zantiro {

namespace {

// Not owned: a loader set here must stay alive until another, or null, replaces it.
ModuleLoader* s_loader = nullptr;

IconRenderingWatch& renderingWatch()
{
    static IconRenderingWatch watch;
    return watch;
}

QString prebuiltPath(const QByteArray& svg, const QSize& pixels)
{
    return QStringLiteral(":/assets/icons/prebuilt/") + prebuiltIconName(svg, pixels);
}

// Kept as a bitmap with its alpha, read without any image plugin.
QImage prebuilt(const QByteArray& svg, const QSize& pixels)
{
    ensureAssets();
    const QString path = prebuiltPath(svg, pixels);
    if (!QFile::exists(path))
        return {};
    QImage image = readBundledImage(path, "bmp");
    // A null image has size 0 by 0, so a failed read normally ends here too and the icon is
    // rendered instead.
    if (image.size() != pixels)
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QString prebuiltIconName(const QByteArray& svg, const QSize& pixels)
{
    // The name follows the content: edited SVG text gets another digest, so its old drawing is no
    // longer found.
    const QByteArray digest = QCryptographicHash::hash(svg, QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("%1_%2x%3.bmp")
        .arg(QString::fromLatin1(digest))
        .arg(pixels.width())
        .arg(pixels.height());
}

QImage renderIconSvgNow(const QByteArray& svg, const QSize& pixels)
{
    ModuleLoader& loader = s_loader ? *s_loader : ModuleLoader::shared();
    SvgModule* module = loader.load<SvgModule>(QStringLiteral("zantiro_svg"));
    QImage image = module ? module->render(svg, pixels) : QImage();
    if (image.size() != pixels || image.format() != QImage::Format_ARGB32_Premultiplied) {
        // Without the module (the loader says why) or readable text, an empty place, as Qt SVG
        // leaves one for text it cannot read.
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    return image;
}

QImage renderIconSvg(const QByteArray& svg, const QSize& pixels)
{
    QImage image = prebuilt(svg, pixels);
    const bool kept = !image.isNull();
    if (!kept)
        image = renderIconSvgNow(svg, pixels);
    if (renderingWatch())
        renderingWatch()(svg, pixels, kept);
    return image;
}

void renderIconsWith(ModuleLoader* loader) { s_loader = loader; }

void watchIconRendering(IconRenderingWatch watch) { renderingWatch() = std::move(watch); }

} // namespace zantiro
