#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace zantiro {

// An icon's SVG text drawn at a size in device pixels (premultiplied ARGB). The icons the sign-in
// page shows at its start are drawn ahead and kept among the resources
// (`assets/icons/prebuilt/`), so the start reads no SVG code: every other is drawn by Qt SVG.
QImage renderIconSvg(const QByteArray& svg, const QSize& pixels);
// Always drawn by Qt SVG: what a kept drawing must equal.
QImage renderIconSvgNow(const QByteArray& svg, const QSize& pixels);
// The name a drawing ahead of `svg` at `pixels` is kept under in `assets/icons/prebuilt/`.
QString prebuiltIconName(const QByteArray& svg, const QSize& pixels);

class ModuleLoader;
// Where Qt SVG's module is looked for (nullptr: the process's loader); a suite's own folder.
void renderIconsWith(ModuleLoader* loader);

// For the suite that keeps the drawings ahead: each icon drawn, and whether it came from them.
using IconRenderingWatch = std::function<void(const QByteArray& svg, const QSize& pixels, bool prebuilt)>;
void watchIconRendering(IconRenderingWatch watch);

} // namespace zantiro
