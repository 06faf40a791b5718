#pragma once

// Draws an icon's SVG text with Qt SVG, which the program's start does without: the icons the
// sign-in page shows are kept drawn ahead (core/theme/icon_rendering.h), and Qt SVG comes with the
// first other icon a page shows.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtPlugin>

namespace zantiro {

class SvgModule {
public:
    virtual ~SvgModule() = default;
    // The drawing scaled to `pixels` (premultiplied ARGB, transparent around it); a null image for
    // text Qt SVG cannot read.
    virtual QImage render(const QByteArray& svg, const QSize& pixels) = 0;
};

} // namespace zantiro

#define ZANTIRO_SVG_MODULE_IID "com.zantiro.SvgModule/1"
Q_DECLARE_INTERFACE(zantiro::SvgModule, ZANTIRO_SVG_MODULE_IID)
